/*
 * Keeps the queued pairs packed at the front of two parallel arrays, index 0 being the oldest,
 * under one mutex. WaitForKey only reports that a pair is there; taking it is a separate locked
 * call, which can still find the queue empty if another thread came first.
 */
#include "KeyCodeQD.h"

#include <algorithm>

bool KeyCodeQD::Push(int32_t code1, int32_t code2) {
    {
        std::lock_guard guard(lock);
        if (count >= capacity) return false;
        codes1[count] = code1;
        codes2[count] = code2;
        ++count;
    }
    keyQueued.notify_all();
    return true;
}

bool KeyCodeQD::Pop(int32_t& code1, int32_t& code2) {
    return TakeFirst([](int32_t, int32_t) { return true; }, code1, code2);
}

// match runs with the lock held, so it must not call back into this queue.
bool KeyCodeQD::TakeFirst(const std::function<bool(int32_t, int32_t)>& match, int32_t& code1, int32_t& code2) {
    std::lock_guard guard(lock);
    for (int32_t i = 0; i < count; ++i) {
        if (!match(codes1[i], codes2[i])) continue;
        code1 = codes1[i];
        code2 = codes2[i];
        // With count 4 and i 1, entries 2 and 3 move to 1 and 2.
        std::copy(codes1.begin() + i + 1, codes1.begin() + count, codes1.begin() + i);
        std::copy(codes2.begin() + i + 1, codes2.begin() + count, codes2.begin() + i);
        --count;
        return true;
    }
    code1 = 0;
    code2 = 0;
    return false;
}

bool KeyCodeQD::WaitForKey(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& cancelled) {
    std::unique_lock guard(lock);
    keyQueued.wait_until(guard, deadline, [&] { return count > 0 || cancelled(); });
    // A queued key wins over cancellation.
    return count > 0;
}

void KeyCodeQD::WakeWaiters() {
    // Taking the lock orders the caller's change before the waiter's next check.
    { std::lock_guard guard(lock); }
    keyQueued.notify_all();
}

void KeyCodeQD::Clear() {
    std::lock_guard guard(lock);
    count = 0;
}

int32_t KeyCodeQD::Count() const {
    std::lock_guard guard(lock);
    return count;
}
