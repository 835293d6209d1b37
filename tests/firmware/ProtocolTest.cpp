// The firmware's side of the host protocol: the standby entry and resume, key waits and
// time-outs, the reserved key pairs with their export areas, break checks, Notify, the
// message routine and the refused-key flash.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "FirmwareHost.h"

namespace fwtest {
namespace {

// The word read here counts the waits that ended without a key: three time-outs after boot leave 3
// in it, and a key taken as the first answer leaves 0.
constexpr uint32_t kWaitTimeouts = 0xD506;
// Routines called on their own get this as their return address, so reaching it means the routine
// has returned.
constexpr uint32_t kSentinel = 0x0FF00;  // an address the image leaves 0, never executed

using Protocol = BootedFirmware;

// EnterStandbyWait called on its own: the registers at the STOP entry and after the host's
// answer.
TEST_F(Protocol, StandbyEntryProgramsTheTimerAndResumesWithInterruptsOn) {
    u8sim::Core& core = host.Core();
    // Bits 0 and 1 are both set beforehand, so the later value 0x01 shows that the entry clears
    // bit 1 alone. The two request registers get leftover bits for the same reason: they have to
    // read 0 once the core has stopped.
    host.SetData(0xF00A, 0x03);
    host.SetData(0xF014, 0x20);
    host.SetData(0xF015, 0x01);
    ASSERT_EQ(host.CallRoutine("EnterStandbyWait", kSentinel, 0x1234), u8sim::RunResult::kStandby);
    EXPECT_EQ(host.Data(0xF00A), 0x01) << "bit 1 cleared, the rest kept";
    // The routine's argument goes into this word unchanged, so the caller's number sets the length
    // of the wait.
    EXPECT_EQ(host.Word(0xF020), 0x1234);
    EXPECT_EQ(host.Word(0xF022), 0x0000);
    EXPECT_EQ(host.Data(0xF024), 0x01);
    EXPECT_EQ(host.Data(0xF025), 0x01);
    EXPECT_EQ(host.Data(0xF014), 0x00);
    EXPECT_EQ(host.Data(0xF015), 0x00);
    EXPECT_EQ(core.Regs().psw & u8sim::psw::kMie, 0) << "interrupts off while stopped";

    host.Core().WriteDataBit(0xF014, 1, true);  // XI0INT answers as well as TM0INT
    ASSERT_EQ(core.RunUntil(kSentinel, 10'000), u8sim::RunResult::kReachedStopAddress);
    // On the way out the timer gets new settings for normal running: the argument 0x1234 is gone,
    // the control byte goes from 0x01 to 0x0F, and the answering request bit is cleared before
    // interrupts come back on.
    EXPECT_EQ(host.Word(0xF020), 0x079E);
    EXPECT_EQ(host.Word(0xF022), 0x0000);
    EXPECT_EQ(host.Data(0xF024), 0x0F);
    EXPECT_EQ(host.Data(0xF025), 0x01);
    EXPECT_EQ(host.Data(0xF014), 0x00);
    EXPECT_NE(core.Regs().psw & u8sim::psw::kMie, 0);
}

// With 0xFF in 0xF042 the resume takes its other path. It restores neither the timer nor the
// interrupt enable, and it leaves the answering bit set for the code that called it.
TEST_F(Protocol, StandbyResumeDuringAKeyboardScanLeavesTheAnswerPending) {
    u8sim::Core& core = host.Core();
    host.SetData(0xF042, 0xFF);
    ASSERT_EQ(host.CallRoutine("EnterStandbyWait", kSentinel, 0x0008), u8sim::RunResult::kStandby);
    core.WriteDataBit(0xF014, 5, true);
    ASSERT_EQ(core.RunUntil(kSentinel, 10'000), u8sim::RunResult::kReachedStopAddress);
    // 0x20 is bit 5, the very bit raised above. On the ordinary path the whole register reads 0
    // here.
    EXPECT_EQ(host.Data(0xF014), 0x20);
    EXPECT_EQ(host.Word(0xF020), 0x0008);
    EXPECT_EQ(core.Regs().psw & u8sim::psw::kMie, 0);
}

TEST_F(Protocol, KeyWaitCountsTimeOutsWithoutRewritingTheRequestAndBlinksTheCursor) {
    host.ClearLog();
    host.answerTimeouts = true;
    host.timeoutBudget = 3;
    ASSERT_TRUE(host.RunUntilKeyWait());
    // The wait that was pending when the log was cleared is not in it. Each time-out answers one
    // wait and logs the next, so a budget of 3 gives three entries.
    ASSERT_EQ(host.Log().size(), 3u);
    for (const Request& r : host.Log()) {
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.wait, 0x0FA0);
    }
    EXPECT_EQ(host.Word(kWaitTimeouts), 3);
    // three blink steps after the first one: the underline is off now
    EXPECT_EQ(host.Data(0xF800 + 8 * 32), 0x00);
    // One more time-out is one more blink step, which turns the underline on again. The byte
    // checked is 0xF800 + 8 * 32 = 0xF900, the start of pixel row 8 at 32 bytes a row, and 0xF8
    // has its upper five bits set.
    host.timeoutBudget = 1;
    ASSERT_TRUE(host.RunUntilKeyWait());
    EXPECT_EQ(host.Data(0xF800 + 8 * 32), 0xF8);
}

// Which code byte pairs the key wait takes as a key.
struct PairCase {
    uint8_t code1, code2;
    bool key;
};

// Gives two upper-case digits without a prefix, so the result fits in a test name as well as in a
// message: 0x1A takes digits[1] and digits[10] and becomes "1A".
std::string Hex2(uint8_t byte) {
    const char* digits = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 15]};
}

// GoogleTest finds this overload through the namespace of its argument, so it has to stay beside
// PairCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) {
    *os << Hex2(c.code1) << ' ' << Hex2(c.code2) << (c.key ? ", a key" : ", no key");
}

// The fixture base already brings the test class, so only the parameter interface is added.
// TestWithParam would bring in a second one.
class KeyPairs : public BootedFirmware, public ::testing::WithParamInterface<PairCase> {};

TEST_P(KeyPairs, APairWithANonZeroByteIsAKey) {
    const PairCase& c = GetParam();
    host.Queue(KeyPair{c.code1, c.code2});
    ASSERT_TRUE(host.RunUntilKeyWait());
    // The pair 00 00 is handled like a time-out and raises the counter to 1. One nonzero byte in
    // either place is enough for a key, and the counter is then 0.
    EXPECT_EQ(host.Word(kWaitTimeouts), c.key ? 0 : 1);
    // a key leaves the request byte 0 and the next wait writes 1 again
    EXPECT_EQ(host.Data(kRequestByte), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyPairs,
                         ::testing::Values(PairCase{0x00, 0x00, false}, PairCase{0x01, 0x00, true},
                                           PairCase{0x00, 0x10, true}, PairCase{0x01, 0x10, true}),
                         [](const ::testing::TestParamInfo<PairCase>& info) {
                             const PairCase& c = info.param;
                             // Test names may hold only letters, digits and underscores and must
                             // differ within the suite. The pair 01 00 becomes Pair01_00_Key.
                             return "Pair" + Hex2(c.code1) + "_" + Hex2(c.code2) +
                                    (c.key ? "_Key" : "_NoKey");
                         });

TEST_F(Protocol, ExportPairsWriteTheDisplayCopyAndAreNoKeys) {
    ASSERT_TRUE(host.Press("K1 K2"));
    for (const KeyPair pair : {KeyPair{0x80, 0x80}, KeyPair{0x40, 0x80}}) {
        // The range is 0x602 bytes: two size bytes and 64 rows of 24. Filling it again for each
        // pair keeps the second pass from succeeding on what the first one wrote.
        for (uint32_t a = 0x49000; a < 0x49602; ++a) host.SetData(a, 0xEE);
        host.ClearLog();
        host.Queue(pair);
        ASSERT_TRUE(host.RunUntilKeyWait());
        ASSERT_EQ(host.Log().size(), 1u) << "only the next key wait, no flash";
        EXPECT_EQ(host.Text(0), "12");
        // The copy starts with its own size, 64 rows of 24 bytes, and the pixels follow at offset
        // 2.
        EXPECT_EQ(host.Data(0x49000), 64);
        EXPECT_EQ(host.Data(0x49001), 24);
        // The display memory has 32 bytes a row, of which the export packs the first 24. Row 1 is
        // therefore at offset 24 of the export but at offset 32 of the display copy.
        for (uint32_t row = 0; row < 64; ++row)
            for (uint32_t i = 0; i < 24; ++i)
                ASSERT_EQ(host.Data(0x49002 + row * 24 + i), host.LastLcdCopy()[row * 32 + i])
                    << row << "/" << i;
        EXPECT_EQ(host.Data(0x48E10), 'V');
        // The text fields are 23 characters wide, padded with spaces, and a comma ends the first
        // one. The second therefore starts 24 bytes after 0x48E14.
        EXPECT_EQ(host.DataText(0x48E14 + 24, 23), "12                     ") << "the input line as text";
        EXPECT_EQ(host.Data(0x48E14 + 23), ',');
    }
}

TEST_F(Protocol, StatusPairWritesTheStateButNotTheDisplayCopy) {
    // A display export would put its row count, 64, in this byte, so the marker survives only if
    // no copy is made.
    host.SetData(0x49000, 0xEE);
    // The 48 bytes of the record are filled with nonzero values, so each 0 found below must have
    // been written by the firmware.
    for (uint32_t a = 0x49804; a < 0x49834; ++a) host.SetData(a, 0xEE);
    host.Queue(KeyPair{0x20, 0x80});
    ASSERT_TRUE(host.RunUntilKeyWait());
    EXPECT_EQ(host.Data(0x49000), 0xEE);
    EXPECT_EQ(host.DataText(0x49800, 4), "0000");
    EXPECT_EQ(host.Data(0x49834), 0x00) << "header of an empty export text";
    EXPECT_EQ(host.Data(0x49804), 'S');
    EXPECT_EQ(host.Data(0x49806), 0) << "angle unit";
    EXPECT_EQ(host.Data(0x49808 + 4), 1) << "flag D";
    EXPECT_EQ(host.Data(0x49833), 0) << "the rest of the record is zeroed";
}

TEST_F(Protocol, StatusHeaderCarriesTheLengthOfAnExportText) {
    const char text[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";  // 26 = 0x1A characters
    // sizeof counts the closing zero too, so 27 bytes are stored. The length reported is 26,
    // without that zero.
    for (uint32_t i = 0; i < sizeof text; ++i) host.SetData(0x49838 + i, static_cast<uint8_t>(text[i]));
    host.Queue(KeyPair{0x20, 0x80});
    ASSERT_TRUE(host.RunUntilKeyWait());
    // The length appears twice: here as four hexadecimal digits in text, 26 = 1 * 16 + 10 giving
    // "001A", and in the header's last two bytes as a binary number with the high byte first.
    EXPECT_EQ(host.DataText(0x49800, 4), "001A");
    EXPECT_EQ(host.Data(0x49834), 0x22);
    EXPECT_EQ(host.Data(0x49835), 0xFF);
    EXPECT_EQ(host.Data(0x49836), 0x00);
    EXPECT_EQ(host.Data(0x49837), 0x1A);
    // an ordinary key empties the text again
    ASSERT_TRUE(host.Press("K1"));
    // Emptying the text also brings both forms of its length back to 0 at once, without another
    // status pair.
    EXPECT_EQ(host.Data(0x49838), 0);
    EXPECT_EQ(host.DataText(0x49800, 4), "0000");
    EXPECT_EQ(host.Data(0x49834), 0x00);
}

TEST_F(Protocol, ResetPairRestartsTheFirmwareWhichKeepsItsRam) {
    ASSERT_TRUE(host.Press("K9 K8"));
    host.ClearLog();
    host.Queue(KeyPair{0x10, 0x80});
    ASSERT_TRUE(host.RunUntilKeyWait()) << host.Screen();
    // The restart makes three requests, with the waits checked below, before the fourth entry, the
    // key wait at which the run stops.
    ASSERT_EQ(host.Log().size(), 4u);
    EXPECT_EQ(host.Log()[0].wait, 0x0050);
    EXPECT_EQ(host.Log()[1].wait, 0x05C8);
    EXPECT_EQ(host.Log()[2].wait, 0x0001);
    // The input typed before the reset is on the screen again although no key was pressed since,
    // so the restart took it from RAM.
    EXPECT_EQ(host.Text(0), "98");
}

TEST_F(Protocol, BreakAnswerStopsTheCalculation) {
    ASSERT_TRUE(host.Press("K1 ADD K2 ADD K3 ADD K4"));
    host.ClearLog();
    // The function stands in for the host at each break check: 1 means that AC was pressed, 0 lets
    // the calculation go on. It stays in force until it is replaced.
    host.breakAnswer = [](int) { return uint8_t{1}; };
    ASSERT_TRUE(host.Press("EQ"));
    int checks = 0;
    for (const Request& r : host.Log()) checks += r.code == 2;
    EXPECT_EQ(checks, 1) << "the first break check ends the calculation";
    EXPECT_EQ(host.Text(6), "") << host.Screen();
    EXPECT_EQ(host.Text(0), "1+2+3+4");

    host.ClearLog();
    host.breakAnswer = [](int) { return uint8_t{0}; };
    // The stopped calculation left its input line in place, so EQ alone runs it again.
    ASSERT_TRUE(host.Press("EQ"));
    checks = 0;
    for (const Request& r : host.Log()) {
        checks += r.code == 2;
        if (r.code == 2) {
            EXPECT_EQ(r.wait, 0x0FA0);
        }
    }
    // The expression has three additions, and a full run makes three checks, against one in the
    // stopped run.
    EXPECT_EQ(checks, 3);
    // Results are right-aligned in a row of 32 characters: 30 spaces and the two digits of 10.
    EXPECT_EQ(host.Text(6), std::string(30, ' ') + "10") << host.Screen();
}

TEST_F(Protocol, BreakStopsAFunctionAtItsFirstCheck) {
    ASSERT_TRUE(host.Press("SQRT K2"));
    host.ClearLog();
    host.breakAnswer = [](int) { return uint8_t{1}; };
    ASSERT_TRUE(host.Press("EQ"));
    int checks = 0;
    for (const Request& r : host.Log()) checks += r.code == 2;
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(host.Text(6), "");
    EXPECT_EQ(host.Text(0), "√(2");
}

// Every command returns to the same key wait: errors, breaks and refusals leave no words on
// the stack.
TEST_F(Protocol, StackIsTheSameAtEveryKeyWait) {
    // The stack pointer at the first key wait after boot is the reference for everything below.
    const uint16_t sp = host.Core().Regs().sp;
    const char* sequences[] = {"SQRT NEG K4 EQ",          "AC K2 XY K0 DOT K5 EQ",
                               "AC K7 K0 SHIFT XINV EQ",  "AC K1 ADD EQ",
                               "AC K1 DIV K0 EQ",         "AC K9 XY K9 K9 EQ",
                               "AC SHIFT SQRT NEG K8 EQ", "SHIFT RCL K5",
                               "SHIFT RCL NEG",           "HYP",
                               "AC SQRT K2 EQ",           "K5 MPLUS",
                               "LPAREN LPAREN K1 EQ",     "SHIFT MODE K2 K3",
                               "SHIFT MODE K9 AC",        "UP UP DOWN DOWN"};
    // All sequences run on the same machine without a restart, so a word left behind by one of
    // them would also show in those after it.
    for (const char* keys : sequences) {
        ASSERT_TRUE(host.Press(keys)) << keys;
        EXPECT_EQ(host.Core().Regs().sp, sp) << keys;
    }
    host.Queue(KeyPair{0x80, 0x80});
    ASSERT_TRUE(host.RunUntilKeyWait());
    EXPECT_EQ(host.Core().Regs().sp, sp);
    // A calculation ended by a break leaves by another path than a finished one, so it is checked
    // separately. The function stays set, but no calculation follows.
    host.breakAnswer = [](int) { return uint8_t{1}; };
    ASSERT_TRUE(host.Press("AC SQRT K3 EQ"));
    EXPECT_EQ(host.Core().Regs().sp, sp);
}

TEST_F(Protocol, DeepBracketsStopWithAStackErrorAndKeepTheRam) {
    std::string thirty;
    for (int i = 0; i < 30; ++i) thirty += "LPAREN ";
    ASSERT_TRUE(host.Press(thirty + "K7 EQ"));
    EXPECT_EQ(host.Text(6), std::string(31, ' ') + "7") << "thirty levels are fine";
    ASSERT_TRUE(host.Press("AC"));
    std::string keys;
    for (int i = 0; i < 60; ++i) keys += "LPAREN ";
    ASSERT_TRUE(host.Press(keys + "K1"));
    host.ClearLog();
    ASSERT_TRUE(host.Press("EQ"));
    // Messages are centred in the 32 columns: 11 characters leave 21, and the 10 on the left are
    // the smaller half.
    EXPECT_EQ(host.Text(3), "          Stack ERROR");
    // nothing the calculator keeps was overwritten: a restart keeps the input
    host.HostReset();
    ASSERT_TRUE(host.RunUntilKeyWait());
    // The 60 brackets and the digit take one place each, which makes 61. Another value would mean
    // that the deep nesting had run into the stored input.
    EXPECT_EQ(host.Data(0xD501), 61) << "the input line's length";
    ASSERT_TRUE(host.Press("AC K1 ADD K1 EQ"));
    EXPECT_EQ(host.Text(6), std::string(31, ' ') + "2");
}

TEST_F(Protocol, BreakCheckLeavesTheRequestByteZero) {
    u8sim::Core& core = host.Core();
    // The value 7 shows that the routine turns any nonzero answer it gets here into 1, so callers
    // can rely on 0 or 1.
    for (const uint8_t answer : {uint8_t{0}, uint8_t{1}, uint8_t{7}}) {
        ASSERT_EQ(host.CallRoutine("RequestCheckBreak", kSentinel), u8sim::RunResult::kStandby);
        EXPECT_EQ(host.Data(kRequestByte), 2);
        // The answer goes into the same byte that held the request, and it must be there before
        // the interrupt bit wakes the core, because the routine reads it after resuming.
        host.SetData(kRequestByte, answer);
        core.WriteDataBit(0xF014, 5, true);
        ASSERT_EQ(core.RunUntil(kSentinel, 10'000), u8sim::RunResult::kReachedStopAddress);
        EXPECT_EQ(core.Regs().Er(0), answer ? 1 : 0) << int{answer};
        EXPECT_EQ(host.Data(kRequestByte), 0);
    }
}

// The message is handed over by the key wait itself and stays there: time-outs of the wait
// neither take it down nor blink a cursor into it.
TEST_F(Protocol, ErrorMessageStaysThroughKeyWaitTimeouts) {
    ASSERT_TRUE(host.Press("K1 DIV K0"));
    host.ClearLog();
    ASSERT_TRUE(host.Press("EQ"));
    for (const Request& r : host.Log()) EXPECT_NE(r.code, 0) << "no timed wait: the key wait shows it";
    // This refers to an entry of the log, so it has to be used before the next run, which may add
    // entries.
    const Request& wait = host.Log().back();
    EXPECT_EQ(wait.code, 1);
    EXPECT_EQ(FirmwareHost::TextOf(wait.lcd, 3), "           Math ERROR");
    EXPECT_EQ(FirmwareHost::TextOf(wait.lcd, 0), "1÷0");
    // A copy is needed: the display is compared with it after the time-outs have run.
    const std::vector<uint8_t> shown = host.Lcd();
    host.answerTimeouts = true;
    host.timeoutBudget = 4;
    ASSERT_TRUE(host.RunUntilKeyWait());
    EXPECT_EQ(host.Lcd(), shown) << host.Screen();
    host.answerTimeouts = false;
    ASSERT_TRUE(host.Press("SHIFT"));
    EXPECT_EQ(host.Text(3), "           Math ERROR");
    EXPECT_TRUE(host.Indicator(0)) << "the message shows the indicators of now";
    ASSERT_TRUE(host.Press("SHIFT LEFT"));
    EXPECT_EQ(host.Text(3), "");
    EXPECT_EQ(host.Text(0), "1÷0");
    // Positions count from 0, so in 1÷0 the division sign is at 1.
    EXPECT_EQ(host.Data(0xD502), 1) << "the cursor at the operator that failed";
}

TEST_F(Protocol, ModeKeyNotifiesTheHostBeforeChangingTheAngleUnit) {
    host.ClearLog();
    ASSERT_TRUE(host.Press("MODE"));
    ASSERT_EQ(host.Log().size(), 2u);
    EXPECT_EQ(host.Log()[0].code, 3);
    EXPECT_EQ(host.Log()[0].wait, 0x0001);
    // Each log entry keeps the indicators as they were at its request, while host.Indicator below
    // reads the present ones. Together they show that the notification comes first and the change
    // after it.
    EXPECT_EQ(host.Log()[0].indicators[6], 1) << "still Deg while notifying";
    EXPECT_FALSE(host.Indicator(6));
    EXPECT_TRUE(host.Indicator(7));
    // With the press above this makes three, and the third brings the first unit back.
    ASSERT_TRUE(host.Press("MODE MODE"));
    EXPECT_TRUE(host.Indicator(6));
}

TEST_F(Protocol, RefusedKeyFlashesTheBusyIndicator) {
    // SHIFT is pressed before the log is cleared, so the three entries counted below belong to the
    // refused key alone.
    ASSERT_TRUE(host.Press("SHIFT"));  // SHIFT 5 has no meaning
    host.ClearLog();
    ASSERT_TRUE(host.Press("K5"));
    ASSERT_EQ(host.Log().size(), 3u);
    EXPECT_EQ(host.Log()[0].code, 4) << "the lit indicator is handed to the host";
    // Stops the test before the next line indexes into an empty copy.
    ASSERT_FALSE(host.Log()[0].lcd.empty());
    EXPECT_EQ(host.Log()[0].lcd[21], 1);
    EXPECT_EQ(host.Log()[1].code, 0) << "then a timed wait";
    EXPECT_EQ(host.Log()[1].wait, 0x0640);
    EXPECT_EQ(host.Log()[1].indicators[21], 1);
    EXPECT_EQ(host.Log()[2].code, 1);
    // The indicator was lit in the first two requests and is out by the time of the key wait, so
    // the flash lasts for the timed wait only.
    EXPECT_FALSE(host.Indicator(21));
    EXPECT_EQ(host.Text(0), "");
}

}  // namespace
}  // namespace fwtest

namespace fwtest {
namespace {

// The two interrupts the firmware enables, taken while it runs (here: in the break loop):
// their handlers run and hand back the program's registers untouched.
struct InterruptCase {
    // Number of the bit in 0xF014 that raises the request.
    int bit;
    // Symbol of the routine expected to run. It is also used as the test name, so it must be a
    // plain identifier and occur once in the list.
    const char* handler;
};

void PrintTo(const InterruptCase& c, std::ostream* os) {
    *os << "request bit " << c.bit << ", " << c.handler;
}

// The machine is set up inside the test and never booted to a key wait, so this does not build on
// the booted fixture.
class Interrupts : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(Interrupts, HandlerRunsAndLeavesTheRegisters) {
    const InterruptCase& c = GetParam();
    FirmwareHost host;
    u8sim::Core& core = host.Core();
    core.Reset();
    const uint32_t loop = FirmwareHost::Symbol("BreakEntry");
    core.Regs().pc = static_cast<uint16_t>(loop);
    core.Regs().psw = u8sim::psw::kMie;
    // Recognisable values go into the registers that a handler could disturb, so a missing save or
    // restore shows as a changed number.
    core.Regs().SetQr(0, 0x0123456789ABCDEFull);
    core.Regs().lr = 0x4242;
    core.Regs().lcsr = 1;
    const uint16_t sp = core.Regs().sp;
    // 0x22 has bits 1 and 5 set, the positions of the two requests tested here.
    host.SetData(0xF010, 0x22);
    bool handlerRan = false;
    const uint32_t handler = FirmwareHost::Symbol(c.handler);
    // The hook sees the address of each instruction, and |= keeps the flag set once the handler's
    // first address has gone by. It refers to locals of this test, so it must not be called after
    // the test ends.
    core.SetTraceHook(
        [&](const u8sim::Core&, uint32_t address, uint16_t) { handlerRan |= address == handler; });
    host.Core().WriteDataBit(0xF014, c.bit, true);
    ASSERT_EQ(core.RunUntil(loop, 1000), u8sim::RunResult::kReachedStopAddress);  // the entry
    // The loop has no end, so using up the whole budget is the expected outcome; any other result
    // would mean that the core had stopped on the way.
    ASSERT_EQ(core.Run(200), u8sim::RunResult::kBudgetUsed);
    EXPECT_TRUE(handlerRan);
    EXPECT_EQ(core.Regs().pc, loop);
    EXPECT_EQ(core.Regs().Qr(0), 0x0123456789ABCDEFull);
    EXPECT_EQ(core.Regs().lr, 0x4242);
    EXPECT_EQ(core.Regs().lcsr, 1);
    EXPECT_EQ(core.Regs().sp, sp);
    // Both fields are checked at once: interrupts are enabled again and the exception level is
    // back to 0, so the handler has really returned.
    EXPECT_EQ(core.Regs().psw & (u8sim::psw::kMie | u8sim::psw::kELevel), u8sim::psw::kMie);
    EXPECT_EQ(host.Data(0xF014) & (1 << c.bit), 0) << "the request was taken";
}

INSTANTIATE_TEST_SUITE_P(Cases, Interrupts,
                         ::testing::Values(InterruptCase{1, "EmptyInterruptHandler"},
                                           InterruptCase{5, "Tm0IntHandler"}),
                         [](const ::testing::TestParamInfo<InterruptCase>& info) {
                             return std::string(info.param.handler);
                         });

}  // namespace
}  // namespace fwtest

namespace fwtest {
namespace {

// AC pressed while a long calculation runs (the host answers a break check with 1 from
// check `at` on): the calculation stops there, quietly, with the input line, Ans and the
// stack as they were, and the next calculation runs normally.
struct BreakCase {
    // Becomes the test name, so it is limited to letters, digits and underscores.
    const char* name;
    const char* keys;   // typed before '='
    const char* input;  // text row 0 they show
};

void PrintTo(const BreakCase& c, std::ostream* os) { *os << c.keys << " EQ"; }

class LongCalculationBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LongCalculationBreak, StopsWhereverACIsPressed) {
    const BreakCase& c = GetParam();
    int checks = 0;
    {
        // A first machine runs the calculation to its end just to count the break checks, which
        // gives the places to stop at.
        FirmwareHost full;
        ASSERT_TRUE(full.RunUntilKeyWait());
        full.breakAnswer = [&checks](int) {
            ++checks;
            return uint8_t{0};
        };
        ASSERT_TRUE(full.Press(std::string(c.keys) + " EQ"));
        ASSERT_NE(full.Text(6), "") << "runs to a result without a break\n" << full.Screen();
    }
    // At least three checks make the three places below different: with 3 they are 0, 1 and 2,
    // while with 2 the last two would both be 1.
    ASSERT_GT(checks, 2);

    for (const int at : {0, checks / 2, checks - 1}) {
        FirmwareHost host;
        ASSERT_TRUE(host.RunUntilKeyWait());
        // Leaves 42 in Ans, a value that the stopped calculation must not replace.
        ASSERT_TRUE(host.Press("K4 K2 EQ"));
        ASSERT_TRUE(host.Press(c.keys));
        const uint16_t sp = host.Core().Regs().sp;
        int asked = 0;
        // n counts the checks from 0, so asked is the number made so far. For at = 0 the first
        // check is answered with 1 and asked must stay at 1; a higher number would mean that the
        // calculation went on after the break.
        host.breakAnswer = [&asked, at](int n) {
            asked = n + 1;
            return static_cast<uint8_t>(n >= at ? 1 : 0);
        };
        ASSERT_TRUE(host.Press("EQ"));
        EXPECT_EQ(asked, at + 1) << "no check after the break, at " << at;
        EXPECT_EQ(host.Text(0), c.input) << "at " << at;
        EXPECT_EQ(host.Text(6), "") << "at " << at << "\n" << host.Screen();
        EXPECT_EQ(host.Core().Regs().sp, sp) << "at " << at;
        // Without this the next calculation would be stopped as well.
        host.breakAnswer = [](int) { return uint8_t{0}; };
        ASSERT_TRUE(host.Press("AC ANS ADD K1 EQ"));
        // 42 + 1 = 43, so Ans came through the break and the machine still calculates.
        EXPECT_EQ(host.Text(6), std::string(30, ' ') + "43") << "Ans kept, at " << at;
    }
}

// Each case needs keys that produce exactly its input text on row 0 and a calculation that ends in
// a result after more than two checks. Brackets may stay open at the end, as in the second case.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongCalculationBreak,
    ::testing::Values(
        BreakCase{"FactorialAndCombinations",
                  "K6 K9 SHIFT XINV DIV K6 K8 SHIFT XINV ADD K3 K0 K0 SHIFT DIV K1 K5 K0", "69!÷68!+300C150"},
        BreakCase{"NestedPowers",
                  "LPAREN K1 DOT K0 K1 XY K1 K0 K0 RPAREN RPAREN XY K2 DOT K5 RPAREN SHIFT XY K7 K7",
                  "(1.01^(100))^(2.5)ˣ√(77"},
        BreakCase{"FunctionChain",
                  "LN SHIFT LN SQRT K2 K0 RPAREN RPAREN RPAREN X2 ADD SHIFT HYP SIN K3 RPAREN MUL K1 K2 "
                  "SHIFT MUL K5",
                  "ln(e^(√(20)))²+sinh⁻¹(3)×12P5"}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fwtest
