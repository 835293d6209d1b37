/*
 * Passes a handler from one thread to another and sleeps until it has run, with Close able to end
 * that sleep early. Everything shared sits in one State behind one mutex and one condition
 * variable. Each posted closure keeps its own pointer to that State and checks the closed flag and
 * its epoch before it runs the handler.
 */
#include "WindowCallGate.h"

WindowCallGate::WindowCallGate() : state(std::make_shared<State>()) {}

void WindowCallGate::Open() {
    std::lock_guard lock(state->mutex);
    state->closed = false;
    // A call posted under epoch 3 finds 4 after Close and Open, and returns without running its
    // handler.
    ++state->epoch;
}

void WindowCallGate::Close() {
    std::unique_lock lock(state->mutex);
    state->closed = true;
    state->changed.notify_all();
    // A handler running on this very thread (Stop from inside a nested loop) cannot be waited for.
    state->changed.wait(
        lock, [&] { return state->running == 0 || state->runningThread == std::this_thread::get_id(); });
}

bool WindowCallGate::IsClosed() const {
    std::lock_guard lock(state->mutex);
    return state->closed;
}

bool WindowCallGate::Call(CoreNotify& target, std::function<void()> handler) {
    const std::shared_ptr<State> shared = state;
    const auto done = std::make_shared<bool>(false);  // guarded by shared->mutex
    uint64_t epoch;
    {
        std::lock_guard lock(shared->mutex);
        if (shared->closed) return false;
        epoch = shared->epoch;
    }
    target.PostToWindow([shared, done, epoch, handler = std::move(handler)] {
        {
            std::lock_guard lock(shared->mutex);
            if (shared->closed || shared->epoch != epoch) return;
            ++shared->running;
            shared->runningThread = std::this_thread::get_id();
        }
        // The mutex is released here, so the handler can call Close itself.
        handler();
        std::lock_guard lock(shared->mutex);
        --shared->running;
        *done = true;
        shared->changed.notify_all();
    });
    std::unique_lock lock(shared->mutex);
    shared->changed.wait(lock, [&] { return *done || shared->closed; });
    return *done;
}

bool WindowCallGate::WaitFor(std::chrono::milliseconds duration, const std::function<bool()>& voided) {
    std::unique_lock lock(state->mutex);
    // wait_for returns the predicate's value, hence the negation. The mutex is held while voided
    // runs, so voided must not call the gate's locking methods.
    return !state->changed.wait_for(lock, duration, [&] { return state->closed || (voided && voided()); });
}

void WindowCallGate::Wake() {
    // Taking the lock orders the caller's change before a waiter's next check.
    std::lock_guard lock(state->mutex);
    state->changed.notify_all();
}
