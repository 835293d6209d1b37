// The process-wide interface: the simulator thread, the STOP callback, reset and stop from the
// other threads and from inside the callback, and memory access while the core runs. These
// tests also run under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "sim/SimU8.h"

namespace {

using namespace std::chrono_literals;

// At 0x1000: count boots at 0xD002, enable XI0INT and TM0INT, then forever: count at 0xD000,
// clear the requests, enter STOP, two NOPs.
const std::vector<uint16_t> kServiceLoop = {
    0x9310, 0xD002, 0x1301, 0x9311, 0xD002,  // L R3,0D002h; ADD R3,#1; ST R3,0D002h
    0x0022, 0x9011, 0xF010,                  // MOV R0,#22h; ST R0,0F010h
    0x9210, 0xD000, 0x1201, 0x9211, 0xD000,  // loop: L R2,0D000h; ADD R2,#1; ST R2,0D000h
    0x0000, 0x9011, 0xF014,                  // MOV R0,#0; ST R0,0F014h
    0x0050, 0x9011, 0xF008, 0x00A0, 0x9011, 0xF008, 0x0002, 0x9011, 0xF009,  // STOP
    0xFE8F, 0xFE8F, 0xCEEC,                                                  // NOP; NOP; BAL loop
};
// At 0x2000: increment the word at 0xD004 forever.
const std::vector<uint16_t> kSpinLoop = {0x9012, 0xD004, 0xE081, 0x9013, 0xD004, 0xCEFA};

// Words are stored low byte first and sent in blocks of at most 16 bytes; the 56 bytes of
// kServiceLoop go out as 16, 16, 16 and 8. A failed ASSERT leaves only this helper, not the
// caller.
void WriteWords(uint32_t address, const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    for (size_t i = 0; i < bytes.size(); i += 16) {
        const size_t n = std::min<size_t>(16, bytes.size() - i);
        ASSERT_EQ(WriteCodeMemory(address + static_cast<uint32_t>(i), static_cast<uint32_t>(n), &bytes[i]),
                  0);
    }
}

uint8_t ReadByte(uint32_t address) {
    uint8_t b = 0;
    ReadDataMemory(address, 1, &b);
    return b;
}

uint16_t ReadWord(uint32_t address) {
    uint8_t b[2] = {};
    ReadDataMemory(address, 2, b);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

// Polls each millisecond for up to ten seconds. The condition is tested before the deadline, so
// one that already holds returns true without a sleep.
bool WaitFor(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// The simulator is shared by the whole process, so the fixture sets its configuration and memory
// again for each test. The callback runs outside the test's thread: its counters and limits are
// atomic, while blocked_ and released_ are guarded by blockMutex_.
class SimThread : public ::testing::Test {
  protected:
    void SetUp() override {
        SimStop();
        SetMemoryModel(1);
        SetCodeMemorySize(0, 0x3FFFF);
        SetDataMemorySize(0xD000, 0x8FFFF);
        SetRomWindowSize(0, 0xCFFF);
        SetCodeMemoryDefaultCode(0);
        // Entry 5, for example, gets vector 0x12, enable bit 5 of 0xF010 and request bit 5 of
        // 0xF014. The service loop writes 22h to 0xF010, which enables entries 1 and 5. It never
        // sets MIE, so a request only ends STOP and no handler is entered.
        std::vector<InterruptTableEntry> table(18);
        for (uint32_t i = 0; i < 18; ++i) {
            InterruptTableEntry& e = table[i];
            std::memset(&e, 0, sizeof e);
            e.vector = 0x08 + 2 * i;
            e.enableRegister = i == 0 ? 0 : 0xF010 + i / 8;
            e.enableBit = static_cast<uint8_t>(i == 0 ? 0 : i % 8);
            e.requestRegister = 0xF014 + i / 8;
            e.requestBit = static_cast<uint8_t>(i % 8);
        }
        SetInterruptTable(18, table.data());
        SetCallbackFunc(&SimThread::Callback, this);
        SetWait(0);
        WriteWords(0x1000, kServiceLoop);
        WriteWords(0x2000, kSpinLoop);
        const uint8_t id[10] = {'T', 'E', 'S', 'T', '-', '1', 'A', 'B', 'C', 'D'};
        WriteCodeMemory(0x3FFEE, 10, id);
        const uint8_t zeros[16] = {};
        // Reset keeps memory, so the counters and the enable and request registers left by an
        // earlier test have to be cleared by hand.
        WriteDataMemory(0xD000, 16, zeros);
        WriteDataMemory(0xF010, 8, zeros);
        UseProgram(0x1000);
    }

    // Release comes first so that a callback still waiting on the condition variable can finish.
    // The callback is unregistered last because its user pointer is this fixture, which is about
    // to be destroyed.
    void TearDown() override {
        Release();
        SimStop();
        SimStop();
        SetCallbackFunc(nullptr, nullptr);
    }

    // Puts the initial SP and the entry address in the first two code words, then resets so that
    // they take effect. The cast gives the right byte order on a little-endian host.
    static void UseProgram(uint16_t entry) {
        const uint16_t vectors[2] = {0xE000, entry};
        WriteCodeMemory(0, 4, reinterpret_cast<const uint8_t*>(vectors));
        SimReset();
    }

    static void Callback(int reason, void* user) { static_cast<SimThread*>(user)->OnCallback(reason); }

    // Handles one STOP entry: it counts the call, may block, and then either resets or answers by
    // setting the TM0INT request bit. Calls beyond answerLimit_ go unanswered, which leaves the
    // firmware stopped; with the default limit of 0 the test must answer by itself.
    void OnCallback(int reason) {
        if (reason != SimCallbackServiceRequest) badReasons_++;
        const int call = ++calls_;
        if (call == blockOnCall_) {
            std::unique_lock<std::mutex> lock(blockMutex_);
            blocked_ = true;
            // The predicate covers spurious wakeups. released_ is never set back to false, so once
            // Release has run, later calls pass straight through.
            blockCv_.wait(lock, [this] { return released_; });
        }
        // The early return leaves the request unanswered, so what follows is caused by the reset
        // alone.
        if (call == resetOnCall_) {
            SimReset();
            return;
        }
        if (call <= answerLimit_) WriteBitDataMemory(0xF014, 5, 1);
    }

    void Release() {
        std::lock_guard<std::mutex> lock(blockMutex_);
        released_ = true;
        blockCv_.notify_all();
    }
    bool Blocked() {
        std::lock_guard<std::mutex> lock(blockMutex_);
        return blocked_;
    }

    std::atomic<int> calls_{0};
    std::atomic<int> badReasons_{0};
    std::atomic<int> answerLimit_{0};
    // Calls are numbered from 1, so -1 never matches and the feature stays off.
    std::atomic<int> blockOnCall_{-1};
    std::atomic<int> resetOnCall_{-1};
    std::mutex blockMutex_;
    std::condition_variable blockCv_;
    bool blocked_ = false;
    bool released_ = false;
};

TEST_F(SimThread, EachStopEntryCallsBackOnceAndAnAnswerResumes) {
    answerLimit_ = 5;
    SimStart();
    // Five answers allow six STOP entries. The firmware counts at 0xD000 before it stops, so that
    // byte equals the number of callbacks, while 0xD002 stays 1 because it booted once.
    ASSERT_TRUE(WaitFor([&] { return calls_ == 6; }));
    // The sixth request is not answered: the firmware stays stopped and nothing runs.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(calls_, 6);
    EXPECT_EQ(ReadByte(0xD000), 6);
    EXPECT_EQ(ReadByte(0xD002), 1);
    // An answer from another thread resumes it.
    WriteBitDataMemory(0xF014, 5, 1);
    ASSERT_TRUE(WaitFor([&] { return calls_ == 7; }));
    EXPECT_EQ(ReadByte(0xD000), 7);
    EXPECT_EQ(badReasons_, 0);
}

TEST_F(SimThread, AnswerWithTheKeyInterruptAlsoResumes) {
    SimStart();
    ASSERT_TRUE(WaitFor([&] { return calls_ == 1; }));
    // Bit 1 belongs to entry 1, the other source the firmware enabled. Bit 3, used below, is not
    // in the 22h mask.
    WriteBitDataMemory(0xF014, 1, 1);
    ASSERT_TRUE(WaitFor([&] { return calls_ == 2; }));
    // A request bit whose enable bit is clear does not.
    WriteBitDataMemory(0xF014, 3, 1);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(calls_, 2);
}

TEST_F(SimThread, MemoryAccessWhileRunningAndNothingRunsAfterStop) {
    UseProgram(0x2000);
    SimStart();
    ASSERT_TRUE(WaitFor([] { return ReadWord(0xD004) != 0; }));
    // The spin loop never touches 0xD008, so each value must read back unchanged. The extra read
    // of 0xD004 targets the word the core is incrementing at that moment.
    for (int i = 0; i < 500; ++i) {
        const uint8_t value[2] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)};
        WriteDataMemory(0xD008, 2, value);
        EXPECT_EQ(ReadWord(0xD008), static_cast<uint16_t>(i));
        ReadWord(0xD004);
    }
    uint8_t id[10];
    ReadDataMemory(0x3FFEE, 10, id);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(id), 10), "TEST-1ABCD");
    SimStop();
    // A core that was still running would change this word during the sleep.
    const uint16_t after = ReadWord(0xD004);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(ReadWord(0xD004), after);
}

TEST_F(SimThread, ResetFromAnotherThreadRestartsAndKeepsMemory) {
    // Two answers leave the firmware stopped at its third callback, so the reset arrives during
    // STOP. The reboot raises 0xD002 to 2, and the kept loop counter goes from 3 to 4.
    answerLimit_ = 2;
    SimStart();
    ASSERT_TRUE(WaitFor([&] { return calls_ == 3; }));
    EXPECT_EQ(ReadByte(0xD002), 1);
    SimReset();
    ASSERT_TRUE(WaitFor([&] { return calls_ == 4; }));
    EXPECT_EQ(ReadByte(0xD002), 2);
    EXPECT_EQ(ReadByte(0xD000), 4);
}

TEST_F(SimThread, ResetFromInsideTheCallback) {
    answerLimit_ = 10;
    resetOnCall_ = 3;
    SimStart();
    // The third call resets and the later ones are answered, so the count keeps moving and only a
    // lower bound can be awaited. Exactly one extra boot must show at 0xD002.
    ASSERT_TRUE(WaitFor([&] { return calls_ >= 6; }));
    SimStop();
    EXPECT_EQ(ReadByte(0xD002), 2);
}

TEST_F(SimThread, StopReturnsWhileTheCallbackIsBlocked) {
    answerLimit_ = 10;
    blockOnCall_ = 2;
    SimStart();
    // Waiting for calls_ to reach 2 would be too early, since it is incremented before the
    // callback blocks.
    ASSERT_TRUE(WaitFor([&] { return Blocked(); }));
    const auto start = std::chrono::steady_clock::now();
    SimStop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s) << "SimStop must not wait for the callback";
    Release();  // the callback answers; the core must not resume
    std::this_thread::sleep_for(30ms);
    // The released callback has set the request bit, but a stopped simulator must not act on it,
    // so the count stays at 2.
    EXPECT_EQ(ReadByte(0xD000), 2);
    SimStop();
    // A later start carries on from the answered request.
    SimStart();
    ASSERT_TRUE(WaitFor([&] { return calls_ >= 3; }));
    EXPECT_GE(ReadByte(0xD000), 3);
}

TEST_F(SimThread, StartAndStopAreRepeatable) {
    // The high limit keeps the firmware cycling through STOP for the whole test.
    answerLimit_ = 1000000;
    for (int round = 0; round < 3; ++round) {
        // Neither calls_ nor the core is reset between rounds, so progress is measured from this
        // value.
        const int before = calls_;
        SimStart();
        SimStart();  // already running: no second thread
        ASSERT_TRUE(WaitFor([&] { return calls_ > before + 2; }));
        SimStop();
        SimStop();
        const int stopped = calls_;
        std::this_thread::sleep_for(10ms);
        EXPECT_EQ(calls_, stopped);
    }
}

}  // namespace
