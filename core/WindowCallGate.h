// The simulator thread's only way to wait: for a call it posted to the window's thread, or for a
// stretch of time. Close() (from Stop) releases every such wait at once, so shut-down never hangs
// on a window that no longer takes calls, and no call posted before it runs afterwards.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "CoreNotify.h"

class WindowCallGate {
  public:
    WindowCallGate();

    // Allows waits again (a new start).
    void Open();
    // Releases every wait and stops posted calls that have not begun. Waits for a call that is
    // running on another thread to end, so the core may be destroyed after it returns.
    void Close();
    bool IsClosed() const;

    // Posts handler to the window's thread and waits until it has run. False when the gate was
    // closed before it ran.
    bool Call(CoreNotify& target, std::function<void()> handler);
    // Waits for duration; false when the gate was (or got) closed, or when voided() became true
    // (checked whenever Wake is called).
    bool WaitFor(std::chrono::milliseconds duration, const std::function<bool()>& voided = {});
    // Makes every wait check its voided condition again.
    void Wake();

  private:
    // Shared with the posted calls, which may outlive the core on the window's queue.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool closed = false;
        uint64_t epoch = 0;  // counts Open: a call posted before a restart never runs after it
        int running = 0;     // calls inside their handler, all on the window's thread
        std::thread::id runningThread;
    };
    std::shared_ptr<State> state;
};
