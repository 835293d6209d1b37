// The key queue between the window thread, where clicks and PC keys become calculator keys, and
// the simulator thread, where the firmware's key wait takes them. It also carries the
// display-blank flag that the break check sets and every renderer reads.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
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
    // Empties the queue; the next push goes to the front.
    void Clear();
    int32_t Count() const;

    bool LcdBlank() const { return lcdBlank.load(std::memory_order_acquire); }
    void SetLcdBlank(bool blank) { lcdBlank.store(blank, std::memory_order_release); }

  private:
    mutable std::mutex lock;
    std::array<int32_t, capacity> codes1{};
    std::array<int32_t, capacity> codes2{};
    int32_t count = 0;
    std::atomic<bool> lcdBlank{false};
};
