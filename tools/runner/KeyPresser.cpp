/*
 * Runs posted calls and presses a fixed list of keys from inside them. PostToWindow queues a call
 * under the mutex, Run executes it on its own thread, and OnCoreMessage, reached from such calls,
 * pushes the next key or sets done, which ends Run's loop.
 */
#include "KeyPresser.h"

#include <cstdio>

#include "core/CoreMessages.h"
#include "core/U8Control.h"

KeyPresser::KeyPresser(U8Control& core, std::vector<RunnerKey> keys, bool trace)
    : core(core), keys(std::move(keys)), trace(trace) {}

void KeyPresser::PostToWindow(std::function<void()> call) {
    // Decided when posting, so a call queued before BeginRun stays ignored even if it runs later.
    const bool stale = !live.load();
    std::lock_guard lock(mutex);
    queue.push_back([this, stale, call = std::move(call)] {
        handlingStaleCall = stale;
        call();
        handlingStaleCall = false;
    });
    posted.notify_one();
}

void KeyPresser::OnCoreMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (trace)
        std::fprintf(stderr, "message 0x%04X (%zu, %zd)\n", message, static_cast<size_t>(wParam), lParam);
    // The break check sends the same refresh with the display blanked; only a key wait counts.
    if (message != WM_EMU_LCD_REFRESH || core.LcdBlank() || handlingStaleCall || done) return;
    // The previous key has not been taken yet.
    if (core.Count() != 0) return;
    const LcdImage now = core.GetLcdImage();
    // Waits showing A, A, B give 0, 1, 0; the first has no key before it.
    if (next > 0) unchangedInARow = now == shownAtPress ? unchangedInARow + 1 : 0;
    shownAtPress = now;
    if (next < keys.size()) {
        const RunnerKey& key = keys[next++];
        if (trace) std::fprintf(stderr, "press %s\n", key.name.c_str());
        core.Push(key.pair.code1, key.pair.code2);
        return;
    }
    done = true;
    screen = now;
}

bool KeyPresser::Run(std::chrono::steady_clock::time_point deadline) {
    while (!done) {
        std::function<void()> call;
        {
            std::unique_lock lock(mutex);
            // The deadline matters only while the queue is empty.
            if (!posted.wait_until(lock, deadline, [&] { return !queue.empty(); })) return false;
            call = std::move(queue.front());
            queue.pop_front();
        }
        // The mutex is released by now, so a call may post another.
        call();
    }
    return true;
}
