/*
 * Runs assembled programs in the simulator and checks how the core serves their host requests. A
 * test installs a program, starts the core and pumps posted calls until a counter in RAM shows
 * that the program got far enough. It then compares the program's log, the messages the window
 * recorded and the core's getters with the expected values. Keys are mostly pushed from the
 * message handler, so that they arrive while a request is still open. Simulator memory outlives a
 * single test, so the fixture clears the parts it relies on and stops the core afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <sstream>
#include <thread>

#include "TestFirmware.h"
#include "TestWindow.h"
#include "core/CalculatorMemory.h"
#include "core/CoreProfile.h"
#include "core/U8Control.h"
#include "model/KeyTable.h"
#include "model/ModelLibrary.h"
#include "sim/SimU8.h"

namespace {

using testfw::Fill;
using testfw::Ram;
using testfw::Step;
using namespace std::chrono_literals;

// Bits 1 and 5 of the request register 0xF014. Together they make 0x22, the mask the programs
// write to 0xF010.
constexpr uint8_t kXi0 = 0x02;
constexpr uint8_t kTm0 = 0x20;

// The fields stand in the order in which the script program stores its four log bytes per step.
// The last one is the request byte as it reads after the answer.
struct LogEntry {
    uint8_t irq, key1, key2, request;
    friend bool operator==(const LogEntry&, const LogEntry&) = default;
    friend std::ostream& operator<<(std::ostream& os, const LogEntry& e) {
        return os << "{irq " << int{e.irq} << ", keys " << int{e.key1} << "/" << int{e.key2} << ", request "
                  << int{e.request} << "}";
    }
};

// The step counts from 0: Log(1) reads 0xD004 to 0xD007, the entry of the script's second step.
LogEntry Log(int step) {
    const uint32_t a = testfw::kLog + 4 * static_cast<uint32_t>(step);
    return {Ram(a), Ram(a + 1), Ram(a + 2), Ram(a + 3)};
}

// An unknown name fails the test but does not end it; the caller then goes on with a zero pair.
KeyCodePair KeyNamed(const char* name) {
    const KeyDef* key = FindKeyDef(name);
    EXPECT_NE(key, nullptr) << name;
    return key ? KeyCodePair{key->code1, key->code2} : KeyCodePair{};
}

// Searches the key table with the core's own IsBreakKey, so the tests do not depend on the key's
// name or codes.
KeyCodePair BreakKey() {
    for (int i = 0; i < KeyDefCount(); ++i) {
        const KeyDef* key = KeyDefAt(i);
        if (IsBreakKey(key->code1, key->code2)) return {key->code1, key->code2};
    }
    ADD_FAILURE() << "the model has no break key";
    return {};
}

class U8ControlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // One simulator per process: clear what the previous test left in RAM and the mailbox.
        Fill(0xD000, 0x2000, 0);
        Fill(u8map::kRequestByte, 3, 0);
    }
    void TearDown() override { core.Stop(); }

    // The program is set before Start, so that the boot finds the new one. Called again within a
    // test, it needs a core.Stop() first and cleared counters, or RunSteps would see the old
    // count.
    void StartScript(const std::vector<Step>& steps, testfw::End end = testfw::End::Idle) {
        testfw::UseProgram(testfw::RequestScript(steps, end));
        core.Start(&window);
    }
    // Compares with >= because the program runs on while the test polls. The count belongs to the
    // current boot, since the boot code sets it back to 0.
    bool RunSteps(int count) {
        return window.PumpUntil([&] { return Ram(testfw::kStepsDone) >= count; });
    }
    // Key-wait refreshes (not the break check's) seen so far.
    int KeyWaits() const {
        int n = 0;
        for (const auto& m : window.messages) n += m.message == WM_EMU_LCD_REFRESH && !m.lcdBlank;
        return n;
    }
    // Wait numbers start at 1 and run on across reboots, because they are counted from the
    // recorded messages: after one wait and a reset, the new run's first wait is number 2.
    // Clearing window.messages starts the count again. The plan is copied into the handler, which
    // replaces one set earlier.
    void PushAtKeyWait(std::vector<std::pair<int, std::vector<KeyCodePair>>> plan) {
        window.onMessage = [this, plan](const RecordedMessage& m) {
            if (m.message != WM_EMU_LCD_REFRESH || m.lcdBlank) return;
            const int wait = KeyWaits();
            for (const auto& [n, keys] : plan)
                if (n == wait)
                    for (const auto& k : keys) core.Push(k.code1, k.code2);
        };
    }

    // The window keeps a reference to core, so core has to be declared first. Members are
    // destroyed in reverse order, the window before the core, which is why TearDown stops the core
    // while both still exist.
    U8Control core;
    TestWindow window{core};
};

// The division drops the remainder, so 7 gives 0 ms and 15 gives 1 ms. The value 0 is a case of
// its own and sleeps 1 ms.
TEST(U8ControlTables, TimerSleepsAnEighthOfTheValueInMilliseconds) {
    const struct {
        uint16_t value;
        int64_t ms;
    } cases[] = {{0, 1}, {1, 0}, {7, 0}, {8, 1}, {15, 1}, {800, 100}, {65535, 8191}};
    for (const auto& c : cases) EXPECT_EQ(TimerRequestSleep(c.value).count(), c.ms) << c.value;
}

// The rows follow one pattern: entry i has its vector at 8 + 2 * i and its bit at i % 8 in
// register number i / 8 of each group. Entry 9 thus has vector 0x1A and bit 1 of 0xF011 and
// 0xF015. Entry 0 is the exception, with no enable register.
TEST(U8ControlTables, InterruptTableMapsEachSourceToItsRegistersAndVector) {
    const auto table = MakeInterruptTable();
    const struct {
        int i;
        uint32_t vector, enable;
        int enableBit;
        uint32_t request;
        int requestBit;
        const char* name;
    } cases[] = {
        {0, 0x08, 0, 0, 0xF014, 0, "WDTINT"},         {1, 0x0A, 0xF010, 1, 0xF014, 1, "XI0INT"},
        {5, 0x12, 0xF010, 5, 0xF014, 5, "TM0INT"},    {7, 0x16, 0xF010, 7, 0xF014, 7, "L1024SINT"},
        {8, 0x18, 0xF011, 0, 0xF015, 0, "L4096SINT"}, {9, 0x1A, 0xF011, 1, 0xF015, 1, "L16384SINT"},
        {16, 0x28, 0xF012, 0, 0xF016, 0, "AL0INT"},   {17, 0x2A, 0xF012, 1, 0xF016, 1, "AL1INT"},
    };
    for (const auto& c : cases) {
        const InterruptTableEntry& e = table[c.i];
        EXPECT_EQ(e.vector, c.vector) << c.i;
        EXPECT_EQ(e.enableRegister, c.enable) << c.i;
        EXPECT_EQ(e.enableBit, c.enableBit) << c.i;
        EXPECT_EQ(e.requestRegister, c.request) << c.i;
        EXPECT_EQ(e.requestBit, c.requestBit) << c.i;
        EXPECT_STREQ(e.name, c.name) << c.i;
    }
}

TEST_F(U8ControlTest, StartClearsMailboxAndStartFlagAndBootsTheProgram) {
    // Non-zero bytes go in first, so the zeros read later can only come from the start.
    Fill(u8map::kMailbox, u8map::kMailboxSize, 0x5A);
    Fill(0xF050, 1, 0x77);
    Fill(0xF800, kLcdImageSize, 0xFF);
    StartScript({{3}});
    ASSERT_TRUE(RunSteps(1));
    EXPECT_EQ(Ram(testfw::kBoots), 1);
    EXPECT_EQ(Ram(u8map::kMailbox), 0);
    EXPECT_EQ(Ram(u8map::kMailbox + u8map::kMailboxSize - 1), 0);
    EXPECT_EQ(Ram(u8map::kKeyCode1), 0);
    EXPECT_EQ(Ram(0xF050), 0);
    // The reset blanked display memory before the program drew its two marks.
    EXPECT_EQ(Ram(0xF801), 0);
    EXPECT_EQ(Ram(0xFFFF), 0);
}

TEST_F(U8ControlTest, KeyPushedDuringTheWaitIsAnsweredWithItsLowBytesAndXi0) {
    const KeyCodePair k7 = KeyNamed("K7");
    // Codes are wider than the one byte each that the program can read: 0x1234 and 0x5678 must
    // arrive as 0x34 and 0x78. The third pair shows that the reset key is recognised by its full
    // codes.
    const std::vector<KeyCodePair> keys{k7, {0x1234, 0x5678}, {0x80, 0x01 + 0x100}};
    std::vector<std::pair<int, std::vector<KeyCodePair>>> plan;
    for (size_t i = 0; i < keys.size(); ++i) plan.push_back({static_cast<int>(i) + 1, {keys[i]}});
    PushAtKeyWait(plan);
    StartScript({{1}, {1}, {1}});
    ASSERT_TRUE(RunSteps(3));
    EXPECT_EQ(Log(0), (LogEntry{kXi0, static_cast<uint8_t>(k7.code1), static_cast<uint8_t>(k7.code2), 1}));
    EXPECT_EQ(Log(1), (LogEntry{kXi0, 0x34, 0x78, 1}));
    // (0x80, 0x101) is not the reset key (0x80, 0x01) although its low bytes are.
    EXPECT_EQ(Log(2), (LogEntry{kXi0, 0x80, 0x01, 1}));
    EXPECT_EQ(Ram(testfw::kBoots), 1);
}

TEST_F(U8ControlTest, KeyWaitShowsTheCurrentDisplayUnblanked) {
    PushAtKeyWait({{1, {KeyNamed("K1")}}, {2, {KeyNamed("K2")}}});
    StartScript({{1}, {1}});
    ASSERT_TRUE(RunSteps(2));
    const auto refreshes = window.Messages(WM_EMU_LCD_REFRESH);
    ASSERT_EQ(refreshes.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(refreshes[i].lcdBlank);
        EXPECT_EQ(refreshes[i].wParam, 0u);
        // The boot code stores 1 at 0xF800, the first byte of the image. The step marker lies 64
        // bytes further on and is written before the request, so each image must carry its own
        // step's number.
        EXPECT_EQ(refreshes[i].lcd[0], 1);
        EXPECT_EQ(refreshes[i].lcd[testfw::kLcdMarker - kLcdAddress], i + 1) << "the image of step " << i + 1;
    }
}

// The first wait is answered with a key so that its bytes are there to be cleared when the second
// one times out.
TEST_F(U8ControlTest, KeyWaitWithoutAKeyTimesOutWithZeroKeyBytesAndTm0) {
    PushAtKeyWait({{1, {KeyNamed("K9")}}});
    StartScript({{1}, {1}});
    ASSERT_TRUE(RunSteps(2));
    EXPECT_EQ(Log(0).irq, kXi0);
    EXPECT_EQ(Log(1), (LogEntry{kTm0, 0, 0, 1}));
}

TEST_F(U8ControlTest, ResetKeyDuringKeyWaitRebootsWithoutAnswerAndEmptiesTheQueue) {
    // Both keys are pushed in one handler call, so K5 is behind the reset key when the reset
    // happens. The plan has nothing for wait 2, which is the new run's wait.
    PushAtKeyWait({{1, {KeyNamed("RESET"), KeyNamed("K5")}}});
    StartScript({{1}});
    // The boot count shows that the step was finished by the second run and not by the first.
    ASSERT_TRUE(window.PumpUntil([&] { return Ram(testfw::kBoots) == 2 && Ram(testfw::kStepsDone) == 1; }));
    const auto qr = window.Messages(WM_EMU_QR_CODE);
    ASSERT_EQ(qr.size(), 1u);
    EXPECT_EQ(qr[0].wParam, 0u);
    EXPECT_EQ(qr[0].lParam, 0);
    // No stray answer reached the new run, and K5 went with the queue: the second run times out.
    EXPECT_EQ(Ram(testfw::kIrqAtBoot), 0);
    EXPECT_EQ(Log(0), (LogEntry{kTm0, 0, 0, 1}));
    EXPECT_EQ(core.Count(), 0);
}

TEST_F(U8ControlTest, ResetFromTheWindowThreadDuringAKeyWaitVoidsTheWait) {
    const KeyCodePair k4 = KeyNamed("K4");
    window.onMessage = [&](const RecordedMessage& m) {
        // Only the first wait resets. The new run's wait is number 2, and without this check it
        // would reset again, and so on without end.
        if (m.message != WM_EMU_LCD_REFRESH || KeyWaits() != 1) return;
        core.ResetFromHost();
        core.Push(k4.code1, k4.code2);
    };
    StartScript({{1}});
    ASSERT_TRUE(window.PumpUntil([&] { return Ram(testfw::kBoots) == 2 && Ram(testfw::kStepsDone) == 1; }));
    // Without the reset voiding it, the old wait would time out into the new run with TM0INT.
    EXPECT_EQ(Ram(testfw::kIrqAtBoot), 0);
    // The key pressed after the reset belongs to the new run, not to the voided wait.
    EXPECT_EQ(Log(0), (LogEntry{kXi0, static_cast<uint8_t>(k4.code1), static_cast<uint8_t>(k4.code2), 1}));
    ASSERT_FALSE(window.Messages(WM_EMU_QR_CODE).empty());
    EXPECT_EQ(window.Messages(WM_EMU_QR_CODE)[0].wParam, 0u);
}

// A reset while the program runs: the simulator carries it out only at its next step, and a key
// wait that the old run reaches before then must not take the key pressed after the reset. The
// program boots through a delay loop before its key wait; the second reset of each round comes
// while it runs, and the delay grows from round to round, so that the old run's key wait falls
// inside the reset in some round.
TEST_F(U8ControlTest, KeyPushedRightAfterAResetReachesTheNewRun) {
    // Lies between the few log bytes this program uses and its counters. The test sets it from
    // outside, low byte first.
    constexpr uint32_t kDelay = 0xD3F0;  // loop count, 16 bits
    std::ostringstream s;
    // A shortened form of the script program. It counts the boot first, then runs the delay loop,
    // then makes one key wait, stores only the two key bytes and goes idle. Since the count
    // changes before the delay, the test can tell when the loop is about to run.
    s << "    org 0\n    dw 0xF000\n    dw start\n    org 0x100\nstart:\n"
      << "    l r0, " << testfw::kBoots << "\n    add r0, #1\n    st r0, " << testfw::kBoots << "\n"
      << "    mov r0, #0\n    st r0, 0xF014\n    st r0, " << testfw::kStepsDone << "\n"
      << "    mov r0, #0x22\n    st r0, 0xF010\n"
      << "    l er2, " << kDelay << "\ndelay:\n    add er2, #-1\n    bne delay\n"
      << "    mov r0, #1\n    st r0, 4:0x8E00\n    bl enter_stop\n"
      << "    l r0, 4:0x8E01\n    st r0, " << testfw::kLog + 1 << "\n"
      << "    l r0, 4:0x8E02\n    st r0, " << testfw::kLog + 2 << "\n"
      << "    mov r0, #1\n    st r0, " << testfw::kStepsDone << "\n"
      << testfw::kIdleLoop << testfw::kEnterStop;
    testfw::UseProgram(testfw::AssembleProgram(s.str()));
    const KeyCodePair k = KeyNamed("K7");
    const uint8_t pair[2] = {1, 0};
    WriteDataMemory(kDelay, 2, pair);
    core.Start(&window);
    core.Push(k.code1, k.code2);
    ASSERT_TRUE(window.PumpUntil([&] { return Ram(testfw::kStepsDone) == 1; }));
    for (int round = 0; round < 180; ++round) {
        // The program idles in a long timer wait now.
        const uint16_t delay = static_cast<uint16_t>(1 + 400 * (round % 60));
        const uint8_t bytes[2] = {static_cast<uint8_t>(delay), static_cast<uint8_t>(delay >> 8)};
        WriteDataMemory(kDelay, 2, bytes);
        // Clears the previous round's key bytes, which are the same as the expected ones and would
        // hide a lost key.
        Fill(testfw::kLog, 4, 0);
        // The one-byte counter can wrap within 180 rounds, so the loop below waits for a change
        // and not for a larger value.
        const uint8_t boots = Ram(testfw::kBoots);
        core.Reset();
        while (Ram(testfw::kBoots) == boots) std::this_thread::yield();
        // Comes as soon as the new boot is counted, with the delay loop still ahead or running.
        // The key follows at once, before the simulator has necessarily carried out the reset.
        core.Reset();
        core.Push(k.code1, k.code2);
        ASSERT_TRUE(window.PumpUntil([&] { return Ram(testfw::kStepsDone) == 1; }, std::chrono::seconds(5)))
            << "round " << round << ": the key was lost";
        EXPECT_EQ(Ram(testfw::kLog + 1), k.code1) << "round " << round;
        EXPECT_EQ(Ram(testfw::kLog + 2), k.code2) << "round " << round;
    }
}

// Each case runs a break check and then a key wait. The check's answer shows whether the break key
// was found, and the key wait shows what the check left in the queue.
TEST_F(U8ControlTest, BreakCheckTakesOnlyTheBreakKey) {
    const KeyCodePair brk = BreakKey();
    const KeyCodePair k1 = KeyNamed("K1");
    const KeyCodePair k2 = KeyNamed("K2");
    const struct Case {
        const char* what;
        std::vector<KeyCodePair> keys;
        // The request byte after the check: 1 when the break key was queued, 0 when not. For k1,
        // brk, k2 it is 1 and the following wait times out, as the keys on both sides of the break
        // key are gone too.
        uint8_t answer;
        LogEntry next;  // what the key wait after the check got
    } cases[] = {
        {"no key", {}, 0, {kTm0, 0, 0, 1}},
        {"break key empties the queue", {brk, k1}, 1, {kTm0, 0, 0, 1}},
        {"break key behind another key", {k1, brk, k2}, 1, {kTm0, 0, 0, 1}},
        {"other keys stay queued in order",
         {k1, k2},
         0,
         {kXi0, static_cast<uint8_t>(k1.code1), static_cast<uint8_t>(k1.code2), 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.messages.clear();
        window.onMessage = [&](const RecordedMessage& m) {
            // The blank refresh belongs to the break check, so the keys are queued while the check
            // is open and not again at the key wait.
            if (m.message == WM_EMU_LCD_REFRESH && m.lcdBlank)
                for (const auto& k : c.keys) core.Push(k.code1, k.code2);
        };
        // Clears the log and the counters up to 0xD3FF. Otherwise RunSteps(2) would succeed at
        // once on the previous case's count.
        Fill(0xD000, 0x400, 0);
        StartScript({{2}, {1}});
        ASSERT_TRUE(RunSteps(2));
        EXPECT_EQ(Log(0), (LogEntry{kTm0, 0, 0, c.answer}));
        EXPECT_EQ(Log(1), c.next);
        const auto refreshes = window.Messages(WM_EMU_LCD_REFRESH);
        ASSERT_EQ(refreshes.size(), 2u);
        EXPECT_TRUE(refreshes[0].lcdBlank);
        // The image is still read during the check, marker included; only the flag tells the
        // window to show a blank display.
        EXPECT_EQ(refreshes[0].lcd[testfw::kLcdMarker - kLcdAddress], 1);
        core.Stop();
    }
}

TEST_F(U8ControlTest, BreakKeyClearsTheBlankFlagUntilTheNextRequest) {
    const struct {
        bool pushBreak;
        bool blankAfter;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        window.onMessage = [&](const RecordedMessage& m) {
            if (m.lcdBlank && c.pushBreak) core.Push(BreakKey().code1, BreakKey().code2);
        };
        Fill(0xD000, 0x400, 0);
        // Ends in the spin loop because the idle loop would make another request, and the flag has
        // to be read as the check left it.
        StartScript({{2}}, testfw::End::Spin);
        ASSERT_TRUE(RunSteps(1));
        EXPECT_EQ(core.LcdBlank(), c.blankAfter) << "break key pushed: " << c.pushBreak;
        core.Stop();
    }
}

TEST_F(U8ControlTest, NotifyAndRefreshSendTheirMessageAndAnswerTm0) {
    StartScript({{3}, {4}});
    ASSERT_TRUE(RunSteps(2));
    EXPECT_EQ(Log(0), (LogEntry{kTm0, 0, 0, 3}));
    EXPECT_EQ(Log(1), (LogEntry{kTm0, 0, 0, 4}));
    // The program idles after step 2. Its timer requests send no message, so the count stays at
    // two.
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[0].message, WM_EMU_CORE_NOTIFY);
    EXPECT_EQ(window.messages[1].message, WM_PAINT);
    // The repaint sees the display as the program left it for step 2.
    EXPECT_EQ(window.messages[1].lcd[testfw::kLcdMarker - kLcdAddress], 2);
}

TEST_F(U8ControlTest, QrTextIsShownAtEachKeyWaitUntilClosed) {
    const KeyCodePair k = KeyNamed("K0");
    // Each key wait gets a key, and the first two also prepare the text for the request that
    // follows. "HELLO" takes six bytes with its zero byte. Writing during the wait makes sure the
    // text is in place before the program goes on.
    window.onMessage = [&](const RecordedMessage& m) {
        if (m.message != WM_EMU_LCD_REFRESH) return;
        const int wait = KeyWaits();
        if (wait == 1) WriteDataMemory(0x4A800, 6, reinterpret_cast<const uint8_t*>("HELLO"));
        if (wait == 2) Fill(0x4A800, 1, 0);  // an empty text for the version-3 request
        core.Push(k.code1, k.code2);
    };
    // key wait, text v11, key wait, empty text v3, key wait, close, key wait
    StartScript({{1}, {5}, {1}, {7}, {1}, {6}, {1}});
    ASSERT_TRUE(RunSteps(7));
    // Indexes count from 0, so these are the second, fourth and sixth steps: the two text requests
    // and the close request.
    for (int i : {1, 3, 5}) EXPECT_EQ(Log(i).irq, kTm0) << i;
    std::vector<std::tuple<uint32_t, uintptr_t, intptr_t, std::optional<std::string>>> seen;
    // The text recorded with each message is what the core held at that moment, so the list shows
    // both the order of the messages and how long the text lives.
    for (const auto& m : window.messages) seen.emplace_back(m.message, m.wParam, m.lParam, m.qrText);
    using T = decltype(seen)::value_type;
    const std::vector<T> expected{
        T{WM_EMU_LCD_REFRESH, 0, 0, std::nullopt},
        T{WM_EMU_QR_CODE, 1, 11, "HELLO"},
        T{WM_EMU_LCD_REFRESH, 0, 0, "HELLO"},
        // The empty text keeps the old one; only the version changes.
        T{WM_EMU_QR_CODE, 1, 3, "HELLO"},
        T{WM_EMU_LCD_REFRESH, 0, 0, "HELLO"},
        T{WM_EMU_QR_CODE, 0, 0, std::nullopt},
        T{WM_EMU_LCD_REFRESH, 0, 0, std::nullopt},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(U8ControlTest, LongQrTextsAreTakenWholeAndEndAtTheEndOfDataMemory) {
    const struct {
        size_t length;  // bytes of 'Q' from 0x4A800; SIZE_MAX: up to the end of data memory, no zero byte
        size_t expected;
    } cases[] = {{4096, 4096}, {5000, 5000}, {SIZE_MAX, 0x90000 - 0x4A800}};
    for (const auto& c : cases) {
        // SIZE_MAX is cut to 0x45800, that is 284672 bytes, the whole space from the text's
        // address to 0x90000.
        const size_t n = std::min<size_t>(c.length, 0x90000 - 0x4A800);
        Fill(0x4A800, n, 'Q');
        // The zero byte goes in only where there is room for it. In the last case the end of
        // memory alone has to stop the read.
        if (n < 0x90000 - 0x4A800) Fill(0x4A800 + static_cast<uint32_t>(n), 1, 0);
        Fill(0xD000, 0x400, 0);
        StartScript({{5}, {3}});
        ASSERT_TRUE(RunSteps(2));
        const auto text = core.GetQrText();
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(text->size(), c.expected);
        EXPECT_EQ(text->find_first_not_of('Q'), std::string::npos);
        EXPECT_EQ(core.GetQrVersion(), 11);
        core.Stop();
    }
}

TEST_F(U8ControlTest, ResetDropsTheQrTextAndBlanksDisplayAndKeyBytes) {
    WriteDataMemory(0x4A800, 3, reinterpret_cast<const uint8_t*>("QR"));
    StartScript({{5}}, testfw::End::Spin);
    ASSERT_TRUE(RunSteps(1));
    ASSERT_EQ(core.GetQrText(), "QR");
    // The spinning program draws nothing more; a reset must leave display memory blank.
    Fill(0xF800, kLcdImageSize, 0xEE);
    Fill(u8map::kKeyCode1, 2, 0x99);
    // Brings the 0xEE bytes into the core's own image. Without this the comparison with an empty
    // image after the reset would prove little.
    core.ReadLcd();
    core.Reset();
    // These checks follow Reset without pumping, so the text, the image and the key bytes must be
    // cleared by the time the call returns.
    EXPECT_EQ(core.GetQrText(), std::nullopt);
    EXPECT_EQ(core.GetLcdImage(), LcdImage{});
    EXPECT_EQ(Ram(u8map::kKeyCode1), 0);
    EXPECT_EQ(Ram(u8map::kKeyCode2), 0);
    ASSERT_TRUE(window.PumpUntil([&] { return Ram(testfw::kBoots) == 2; }));
    // Neither of the program's marks is at 0xF810, so a zero here comes from the reset and not
    // from drawing.
    EXPECT_EQ(Ram(0xF810), 0);
}

TEST_F(U8ControlTest, OtherRequestCodesAreTimersThatClearTheKeyBytes) {
    const KeyCodePair k = KeyNamed("K3");
    // 0 and 8 lie just outside the codes 1 to 7 that the other tests use; 0x7F and 0xFF are far
    // from them.
    for (const uint8_t code : {0, 8, 0x7F, 0xFF}) {
        SCOPED_TRACE(int{code});
        // Also restarts the wait count that PushAtKeyWait uses. With the old messages kept, the
        // second round's first wait would be number 2 and get no key.
        window.messages.clear();
        PushAtKeyWait({{1, {k}}});
        Fill(0xD000, 0x400, 0);
        // The first step leaves key bytes behind for the timer to clear. A timer value of 8 then
        // sleeps 1 ms.
        StartScript({{1}, {code, 8}});
        ASSERT_TRUE(RunSteps(2));
        EXPECT_EQ(Log(0).irq, kXi0);
        // The request byte keeps the code; the key bytes of the key wait are cleared.
        EXPECT_EQ(Log(1), (LogEntry{kTm0, 0, 0, code}));
        // The one message is the key wait's refresh; a timer request sends none.
        EXPECT_EQ(window.messages.size(), 1u);
        core.Stop();
    }
}

// The ten bytes from 0x3FFEE are six characters of version, two of sub-version and two check bytes
// shown as four lower-case hex digits. A zero byte ends its own field early, so the second case
// gives "LY" and an empty sub-version, while zeros in the check bytes still print as digits.
TEST_F(U8ControlTest, RomVersionReadsThroughDataMemory) {
    const struct {
        const char* bytes;  // db operands at 0x3FFEE
        const wchar_t* version;
        const wchar_t* sub;
        const wchar_t* check;
    } cases[] = {
        {"'L','Y','7','7','7','X','A','B',0x12,0xAB", L"LY777X", L"AB", L"12ab"},
        {"'L','Y',0,'7','7','X',0,'B',0x00,0x05", L"LY", L"", L"0005"},
    };
    for (const auto& c : cases) {
        testfw::UseProgram(testfw::AssembleProgram(std::string("    org 0\n    dw 0xF000\n    dw 0x100\n"
                                                               "    org 0x100\nspin:\n    b spin\n"
                                                               "    org 0x3FFEE\n    db ") +
                                                   c.bytes + "\n"));
        core.Start(&window);
        // Each buffer has room for its text and the terminator: 6 + 1, 2 + 1 and 4 + 1.
        wchar_t version[7], sub[3], check[5];
        core.ReadRomVersion(version, sub, check);
        EXPECT_EQ(std::wstring(version), c.version);
        EXPECT_EQ(std::wstring(sub), c.sub);
        EXPECT_EQ(std::wstring(check), c.check);
        // Code bytes that no writer covers read as 0.
        EXPECT_EQ(Ram(0x3FFE8), 0);
        core.Stop();
    }
}

TEST_F(U8ControlTest, StopReleasesASynchronousMessageTheWindowNeverHandles) {
    StartScript({{4}});
    // Waits without pumping, so the repaint call stays in the queue and its sender gets no reply.
    ASSERT_TRUE(window.WaitForPostedCall());
    // The simulator thread now waits for the window; Stop must not wait for it.
    auto stopped = std::async(std::launch::async, [&] { core.Stop(); });
    ASSERT_EQ(stopped.wait_for(10s), std::future_status::ready) << "Stop hung on a pending message";
    // The call posted before the stop is stale, even once the core runs again: running it now
    // reaches no handler.
    testfw::UseProgram(testfw::RequestScript({}, testfw::End::Spin));
    core.Start(&window);
    window.RunPosted();
    // The new program makes no requests, so a recorded message could only come from the old call.
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(Ram(testfw::kStepsDone), 0);
}

TEST_F(U8ControlTest, StopEndsALongTimerSleepAndCanBeRepeated) {
    // 0xFFFF sleeps 8191 ms, longer than the 5 seconds allowed for stopping below.
    StartScript({{1}, {0, 0xFFFF}});
    // May be set after the start because posted calls run only when the test pumps. The key ends
    // the first wait and lets the program reach the timer step.
    window.onMessage = [&](const RecordedMessage&) { core.Push(1, 1); };
    // The program stores this count just before it writes the request, so the sleep may not have
    // begun yet when the count is seen.
    ASSERT_TRUE(window.PumpUntil([&] { return Ram(testfw::kStepsStarted) == 2; }));
    std::this_thread::sleep_for(50ms);  // let the request reach its 8-second sleep
    // A new start waits for the old simulator thread: it must have ended with the stop.
    testfw::UseProgram(testfw::RequestScript({}, testfw::End::Spin));
    auto stopped = std::async(std::launch::async, [&] {
        core.Stop();
        core.Stop();
        core.Start(nullptr);
        core.Stop();
    });
    ASSERT_EQ(stopped.wait_for(5s), std::future_status::ready) << "Stop waited for the timer";
}

TEST_F(U8ControlTest, SavedRamRoundTripThroughTheRunningCore) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("u8core-ram-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = dir / "saved.tmp";
    DefaultCoreProfile profile;

    StartScript({}, testfw::End::Spin);
    std::vector<uint8_t> pattern(0x1000);
    // Neighbouring bytes differ by 13, so lost or shifted bytes show up in the comparison at the
    // end.
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<uint8_t>(i * 13 + 1);
    WriteDataMemory(0xE000, static_cast<uint32_t>(pattern.size()), pattern.data());
    core.Stop();
    ASSERT_TRUE(SaveCalculatorMemory(core, profile, "Emu", path));

    // The RAM is zeroed after saving, so the pattern can return only from the file.
    Fill(0xE000, pattern.size(), 0);
    StartScript({}, testfw::End::Spin);
    // A file saved under another model name is refused with 0, and RAM has to stay untouched: the
    // first pattern byte would be 1.
    EXPECT_EQ(LoadCalculatorMemory(core, profile, "Other", path), 0);
    EXPECT_EQ(Ram(0xE000), 0);
    EXPECT_EQ(LoadCalculatorMemory(core, profile, "Emu", path), 1);
    std::vector<uint8_t> back(pattern.size());
    ReadDataMemory(0xE000, static_cast<uint32_t>(back.size()), back.data());
    EXPECT_EQ(back, pattern);
    std::filesystem::remove_all(dir);
}

}  // namespace
