// The key queue between the window thread, where clicks and PC keys become calculator keys, and
// the simulator thread, where the firmware's key wait takes them. It also carries the
// display-blank flag that the break check sets and every renderer reads.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "KeyCodePair.h"


// Bounded first-in first-out queue of 32 key pairs. A push into a full queue drops the key.
// Every member may be called from any thread: the count is only read and changed under the
// lock, and lcdBlank is atomic.
class KeyCodeQD {
  public:
    static constexpr int32_t capacity = 32;

    KeyCodeQD() = default;
    KeyCodeQD(const KeyCodeQD&) = delete;
    KeyCodeQD& operator=(const KeyCodeQD&) = delete;
    ~KeyCodeQD() = default;

    // True when the pair was queued, false when the queue was full and the pair was dropped.
    bool Push(int32_t code1, int32_t code2);
    // True with the oldest pair; false with (0, 0) when the queue is empty.
    bool Pop(int32_t& code1, int32_t& code2);
    // Takes the oldest pair for which match(code1, code2) holds; every other pair stays queued,
    // in order. False with (0, 0) when no pair matches.
    bool TakeFirst(const std::function<bool(int32_t, int32_t)>& match, int32_t& code1, int32_t& code2);
    // Blocks until a pair is queued (true), or until the deadline passes or cancelled() holds
    // (false). cancelled is checked at the start and whenever WakeWaiters is called.
    bool WaitForKey(std::chrono::steady_clock::time_point deadline, const std::function<bool()>& cancelled);
    // Makes a WaitForKey check its cancelled condition again.
    void WakeWaiters();
    // Empties the queue; the next push goes to the front.
    void Clear();
    int32_t Count() const;

    bool LcdBlank() const { return lcdBlank.load(std::memory_order_acquire); }
    void SetLcdBlank(bool blank) { lcdBlank.store(blank, std::memory_order_release); }

  private:
    mutable std::mutex lock;
    std::condition_variable keyQueued;  // a push, or WakeWaiters
    std::array<int32_t, capacity> codes1{};
    std::array<int32_t, capacity> codes2{};
    int32_t count = 0;
    std::atomic<bool> lcdBlank{false};
};
