// Two codes that name one calculator key; (-1, -1) is "no key" for the face's pressed key.
#pragma once

struct KeyPair {
    int code1 = -1;
    int code2 = -1;

    bool IsNone() const { return code1 == -1 && code2 == -1; }
    bool operator==(const KeyPair&) const = default;
};

inline constexpr KeyPair kNoKey{-1, -1};
