#include "KeyCodeQD.h"

#include <algorithm>

bool KeyCodeQD::Push(int32_t code1, int32_t code2) {
    std::lock_guard guard(lock);
    if (count >= capacity) return false;
    codes1[count] = code1;
    codes2[count] = code2;
    ++count;
    return true;
}

bool KeyCodeQD::Pop(int32_t& code1, int32_t& code2) {
    std::lock_guard guard(lock);
    if (count == 0) {
        code1 = 0;
        code2 = 0;
        return false;
    }
    code1 = codes1[0];
    code2 = codes2[0];
    std::copy(codes1.begin() + 1, codes1.begin() + count, codes1.begin());
    std::copy(codes2.begin() + 1, codes2.begin() + count, codes2.begin());
    --count;
    return true;
}

void KeyCodeQD::Clear() {
    std::lock_guard guard(lock);
    count = 0;
}

int32_t KeyCodeQD::Count() const {
    std::lock_guard guard(lock);
    return count;
}
