// The runner's window: it takes the core's posted calls on the main thread and presses the
// keys one after the other, each when the firmware waits for a key again after the previous
// one was taken; the run is over at the first key wait after the last key was taken.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/CoreNotify.h"
#include "core/KeyCodeQD.h"
#include "core/LcdImage.h"

class U8Control;

struct RunnerKey {
    std::string name;
    KeyCodePair pair;
};

class KeyPresser final : public CoreNotify {
  public:
    KeyPresser(U8Control& core, std::vector<RunnerKey> keys, bool trace);

    void PostToWindow(std::function<void()> call) override;
    void OnCoreMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // From now on key waits count; calls posted before (by the boot before the reset that starts
    // the run) are handled but ignored.
    void BeginRun() { live.store(true); }
    // Runs posted calls on this thread until the run is over; false at the deadline.
    bool Run(std::chrono::steady_clock::time_point deadline);
    // The display at the key wait that ended the run.
    const LcdImage& Screen() const { return screen; }
    // Keys pressed so far.
    size_t Pressed() const { return next; }
    // How many of the last keys taken left the display as it was. The firmware refuses a key
    // (one more token on a full input line, UP at the oldest history entry) with a short flash
    // and no other change; a key typed beyond the visible part of the line counts as well.
    size_t UnchangedInARow() const { return unchangedInARow; }

  private:
    U8Control& core;
    const std::vector<RunnerKey> keys;
    const bool trace;
    std::atomic<bool> live{false};
    bool handlingStaleCall = false;  // main thread only
    size_t next = 0;
    bool done = false;
    LcdImage screen{};
    LcdImage shownAtPress{};
    size_t unchangedInARow = 0;

    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> queue;
};
