/*
 * Connects the core's threads to the test thread through a locked queue. PostToWindow may be
 * called from another thread; the queued calls run in PumpUntil or RunPosted, on the thread that
 * calls them.
 */
#include "TestWindow.h"

#include "core/U8Control.h"

void TestWindow::PostToWindow(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(call));
    posted_.notify_all();
}

void TestWindow::OnCoreMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // The snapshot is stored before onMessage runs, so a handler that counts messages already
    // finds the current one included.
    messages.push_back({message, wParam, lParam, core_.LcdBlank(), core_.GetLcdImage(), core_.GetQrText()});
    if (onMessage) onMessage(messages.back());
}

bool TestWindow::PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        std::function<void()> call;
        {
            std::unique_lock lock(mutex_);
            // Waits at most 2 ms at a time, because done() may depend on simulator memory, which
            // changes without a posted call.
            if (!posted_.wait_until(
                    lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(2)),
                    [&] { return !queue_.empty(); })) {
                if (std::chrono::steady_clock::now() >= deadline) return false;
                continue;
            }
            // Taken out under the lock but run after it is released, so the call may post again
            // without deadlock.
            call = std::move(queue_.front());
            queue_.pop_front();
        }
        call();
    }
    return true;
}

bool TestWindow::WaitForPostedCall(std::chrono::seconds limit) {
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, limit, [&] { return !queue_.empty(); });
}

void TestWindow::RunPosted() {
    std::deque<std::function<void()>> calls;
    {
        std::lock_guard lock(mutex_);
        calls.swap(queue_);
    }
    for (auto& call : calls) call();
}

std::vector<RecordedMessage> TestWindow::Messages(uint32_t message) const {
    std::vector<RecordedMessage> found;
    for (const auto& m : messages)
        if (m.message == message) found.push_back(m);
    return found;
}
