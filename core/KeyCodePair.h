// Two integers that name one calculator key, produced by the face hit test and by the model
// library's PC-key map. (-1, -1) is "no key" where the face keeps its pressed key; (0, 0) is
// what a pop from an empty key queue gives.
#pragma once

#include <cstdint>

struct KeyCodePair {
    int32_t code1 = 0;
    int32_t code2 = 0;

    bool IsNone() const { return code1 == -1 && code2 == -1; }
    friend bool operator==(const KeyCodePair&, const KeyCodePair&) = default;
};

inline constexpr KeyCodePair kNoKey{-1, -1};
