// The process-wide simulator behind SimU8.h: one Core, one simulator thread.
//
// Threading: the simulator thread holds `mutex` while it executes a batch of instructions and
// releases it between batches when another thread has announced (through `waiters`) that it
// wants the core, while it waits in STOP mode, and while the host callback runs. Every access to
// the core from any thread happens under `mutex`, so memory reads and writes from the UI thread
// are race-free and see the core between two instructions.
#include "SimU8.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "U8Core.h"

namespace {

// Instructions per batch: bounds how long another thread waits for the core and how late a stop
// or reset request is noticed, without costing speed.
constexpr uint64_t kBatch = 4096;
// How long SimStop waits for the simulator thread before it returns anyway.
constexpr auto kStopWait = std::chrono::milliseconds(300);

class Simulator {
  public:
    // Another thread's access to the core; the simulator thread yields at its next batch end.
    class Access {
      public:
        explicit Access(Simulator& s) : sim_(s) {
            sim_.waiters_.fetch_add(1, std::memory_order_acq_rel);
            lock_ = std::unique_lock<std::mutex>(sim_.mutex_);
        }
        ~Access() {
            lock_.unlock();
            sim_.waiters_.fetch_sub(1, std::memory_order_acq_rel);
        }
        Access(const Access&) = delete;
        Access& operator=(const Access&) = delete;
        u8sim::Core& core() { return sim_.core_; }
        // Memory changed: a STOP-mode wait may be over.
        void Wake() {
            sim_.wakeHint_ = true;
            sim_.cv_.notify_all();
        }

      private:
        Simulator& sim_;
        std::unique_lock<std::mutex> lock_;
    };

    int Start() {
        if (std::this_thread::get_id() == simThreadId_.load()) {
            // From inside the callback after a SimStop there: simply keep running.
            stop_.store(false);
            return 0;
        }
        std::lock_guard<std::mutex> control(controlMutex_);
        if (thread_.joinable()) {
            if (!stop_.load()) return 0;  // already running
            // A thread left behind by a SimStop that timed out (its callback was blocked): it
            // executes nothing more, but it must end before a new one starts.
            thread_.join();
        }
        stop_.store(false);
        {
            std::lock_guard<std::mutex> lock(finishMutex_);
            finished_ = false;
        }
        thread_ = std::thread([this] { ThreadMain(); });
        return 0;
    }

    int Stop() {
        stop_.store(true);
        {
            // Under the core's lock, so that a thread about to wait in STOP mode sees the flag.
            Access access(*this);
            access.Wake();
        }
        if (std::this_thread::get_id() == simThreadId_.load()) return 0;  // from the callback
        std::lock_guard<std::mutex> control(controlMutex_);
        if (!thread_.joinable()) return 0;
        bool finished;
        {
            std::unique_lock<std::mutex> lock(finishMutex_);
            finished = finishCv_.wait_for(lock, kStopWait, [this] { return finished_; });
        }
        if (finished) thread_.join();
        return 0;
    }

    int Reset() {
        if (std::this_thread::get_id() == simThreadId_.load()) {
            // Inside the callback: done when the callback returns, before anything executes.
            resetPending_.store(true);
            return 0;
        }
        Access access(*this);
        if (running_) {
            resetPending_.store(true);
            access.Wake();
        } else {
            access.core().Reset();
        }
        return 0;
    }

    bool ResetPending() const { return resetPending_.load(); }

    int SetCallback(SimCallbackProc callback, void* user) {
        Access access(*this);
        callback_ = callback;
        user_ = user;
        return 0;
    }

    int SetWait(int wait) {
        Access access(*this);
        wait_ = wait;
        return 0;
    }

  private:
    void ThreadMain() {
        simThreadId_.store(std::this_thread::get_id());
        std::unique_lock<std::mutex> lock(mutex_);
        running_ = true;
        while (!stop_.load()) {
            if (resetPending_.exchange(false)) core_.Reset();
            const u8sim::RunResult result = core_.Run(kBatch);
            if (result == u8sim::RunResult::kStandby) {
                if (core_.InStop() && core_.StopEntries() != reportedStopEntries_) {
                    reportedStopEntries_ = core_.StopEntries();
                    SimCallbackProc callback = callback_;
                    void* user = user_;
                    if (callback) {
                        lock.unlock();
                        callback(SimCallbackServiceRequest, user);
                        lock.lock();
                    }
                    continue;
                }
                // Nothing pending: sleep until the host writes memory, resets or stops.
                cv_.wait(lock, [this] { return stop_.load() || wakeHint_ || resetPending_.load(); });
                wakeHint_ = false;
                continue;
            }
            if (waiters_.load(std::memory_order_acquire) != 0) {
                lock.unlock();
                while (waiters_.load(std::memory_order_acquire) != 0) std::this_thread::yield();
                lock.lock();
            }
        }
        running_ = false;
        lock.unlock();
        simThreadId_.store(std::thread::id());
        std::lock_guard<std::mutex> finish(finishMutex_);
        finished_ = true;
        finishCv_.notify_all();
    }

    std::mutex controlMutex_;  // serialises Start and Stop; guards thread_
    std::thread thread_;
    std::atomic<bool> stop_{true};
    std::mutex finishMutex_;  // guards finished_
    std::condition_variable finishCv_;
    bool finished_ = true;
    std::mutex mutex_;  // guards core_ and everything below it
    std::condition_variable cv_;
    std::atomic<int> waiters_{0};
    std::atomic<bool> resetPending_{false};
    std::atomic<std::thread::id> simThreadId_{};
    u8sim::Core core_;
    SimCallbackProc callback_ = nullptr;
    void* user_ = nullptr;
    int wait_ = 0;  // accepted for the interface; the core always runs at full speed
    bool running_ = false;
    bool wakeHint_ = false;
    uint64_t reportedStopEntries_ = 0;
};

// Never destroyed: a simulator thread may outlive main while a callback is blocked.
Simulator& Sim() {
    static Simulator* const instance = new Simulator;
    return *instance;
}

constexpr uint32_t kDataMask = u8sim::Core::kDataSpaceSize - 1;

}  // namespace

int SetMemoryModel(int model) {
    if (model != 0 && model != 1) return -1;
    Simulator::Access access(Sim());
    access.core().SetMemoryModel(model == 1 ? u8sim::MemoryModel::kLarge : u8sim::MemoryModel::kSmall);
    return 0;
}

int SetCodeMemorySize(uint32_t firstAddress, uint32_t lastAddress) {
    Simulator::Access access(Sim());
    return access.core().SetCodeMemoryRange(firstAddress, lastAddress) ? 0 : -1;
}

int SetDataMemorySize(uint32_t firstAddress, uint32_t lastAddress) {
    Simulator::Access access(Sim());
    return access.core().SetDataMemoryRange(firstAddress, lastAddress) ? 0 : -1;
}

int SetRomWindowSize(uint32_t firstAddress, uint32_t lastAddress) {
    Simulator::Access access(Sim());
    return access.core().SetRomWindow(firstAddress, lastAddress) ? 0 : -1;
}

int SetCodeMemoryDefaultCode(uint8_t code) {
    Simulator::Access access(Sim());
    access.core().SetDefaultCode(code);
    return 0;
}

int SetInterruptTable(int count, const InterruptTableEntry* table) {
    if (count < 0 || (count > 0 && table == nullptr)) return -1;
    std::vector<u8sim::InterruptSource> sources;
    for (int i = 0; i < count; ++i) {
        // The table may come from foreign memory: copy each record before reading its fields.
        InterruptTableEntry e;
        std::memcpy(&e, &table[i], sizeof e);
        if (e.enableBit > 7 || e.requestBit > 7) return -1;
        sources.push_back({e.vector, e.enableRegister & kDataMask, e.enableBit, e.requestRegister & kDataMask,
                           e.requestBit});
    }
    Simulator::Access access(Sim());
    access.core().SetInterruptSources(std::move(sources));
    return 0;
}

int SetCallbackFunc(SimCallbackProc callback, void* user) { return Sim().SetCallback(callback, user); }

int SetWait(int wait) { return Sim().SetWait(wait); }

int WriteCodeMemory(uint32_t address, uint32_t length, const uint8_t* data) {
    if (length < 1 || length > 16 || data == nullptr) return -1;
    Simulator::Access access(Sim());
    return access.core().WriteCode(address, std::span<const uint8_t>(data, length)) ? 0 : -1;
}

int ReadDataMemory(uint32_t address, uint32_t length, uint8_t* out) {
    if (length > 0 && out == nullptr) return -1;
    Simulator::Access access(Sim());
    for (uint32_t i = 0; i < length; ++i) out[i] = access.core().ReadData((address + i) & kDataMask);
    return 0;
}

int WriteDataMemory(uint32_t address, uint32_t length, const uint8_t* data) {
    if (length > 0 && data == nullptr) return -1;
    Simulator::Access access(Sim());
    for (uint32_t i = 0; i < length; ++i) access.core().WriteData((address + i) & kDataMask, data[i]);
    access.Wake();
    return 0;
}

int WriteBitDataMemory(uint32_t address, int bit, int value) {
    if (bit < 0 || bit > 7) return -1;
    Simulator::Access access(Sim());
    access.core().WriteDataBit(address & kDataMask, bit, value != 0);
    access.Wake();
    return 0;
}

int SimReset() { return Sim().Reset(); }

bool SimResetPending() { return Sim().ResetPending(); }

int SimStart() { return Sim().Start(); }

int SimStop() { return Sim().Stop(); }
