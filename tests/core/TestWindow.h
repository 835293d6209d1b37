// A window for the core's tests: it queues the core's posted calls and runs them only while the
// test pumps (on the test's own thread, which is the thread that started the core), and records
// every message with what the core showed at that moment.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreNotify.h"
#include "core/LcdImage.h"

class U8Control;

struct RecordedMessage {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    bool lcdBlank;
    LcdImage lcd;
    std::optional<std::string> qrText;
};

class TestWindow final : public CoreNotify {
  public:
    explicit TestWindow(U8Control& core) : core_(core) {}

    void PostToWindow(std::function<void()> call) override;
    void OnCoreMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    // Runs posted calls until done() holds; false when it still does not after a generous limit
    // (a hang guard, not a timing check).
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(20));
    // Waits, without running anything, until a call has been posted.
    bool WaitForPostedCall(std::chrono::seconds limit = std::chrono::seconds(20));
    // Runs the calls posted so far.
    void RunPosted();

    // Called for every message, after it was recorded (on the test's thread).
    std::function<void(const RecordedMessage&)> onMessage;
    std::vector<RecordedMessage> messages;

    std::vector<RecordedMessage> Messages(uint32_t message) const;

  private:
    U8Control& core_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
};
