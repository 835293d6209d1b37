// Start-up: the timed waits before any request code, the first screen, and the judgement of
// the retained RAM (kept, or initialised afresh).
#include <gtest/gtest.h>

#include <ostream>

#include "FirmwareHost.h"

namespace fwtest {
namespace {

// The tests poke these addresses directly. The marker spans at least fifteen bytes, since damage
// at its offset 14 is noticed as well as at offset 0, and kInputLen holds 4 when the line reads
// "12+3".
constexpr uint32_t kRamMarker = 0xDBD0;
constexpr uint32_t kContrast = 0xD153;
constexpr uint32_t kF050Copy = 0xD0F4;
constexpr uint32_t kVariables = 0xD31A;
constexpr uint32_t kInputLen = 0xD501;

// The size check comes first because the entries are then indexed. It also proves that nothing
// else is requested: three waits with code 0, then the key wait with code 1 and a wait value of
// 0x0FA0.
TEST(Startup, MakesThreeTimedWaitsBeforeTheFirstRequestCode) {
    FirmwareHost host;
    ASSERT_TRUE(host.RunUntilKeyWait()) << host.Screen();
    const auto& log = host.Log();
    ASSERT_EQ(log.size(), 4u);
    const uint16_t waits[] = {0x0050, 0x05C8, 0x0001};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].code, 0) << "wait " << i;
        EXPECT_EQ(log[i].wait, waits[i]) << "wait " << i;
    }
    EXPECT_EQ(log[3].code, 1);
    EXPECT_EQ(log[3].wait, 0x0FA0);
}

TEST(Startup, LeavesARequestCodeOfTheLastRunUntouchedUntilTheKeyWait) {
    // A host reset during a key wait leaves 1 in the request byte: the start-up waits still
    // carry their wait values and the firmware writes no code before its first key wait.
    FirmwareHost host;
    // The first run brings the firmware to a key wait, so that the reset interrupts one. Clearing
    // the log makes entries 0 to 3 belong to the second start alone.
    ASSERT_TRUE(host.RunUntilKeyWait());
    host.ClearLog();
    host.HostReset();
    // The byte is set after the reset, so the test does not depend on what the reset does to it.
    // Each of the next four log entries must then show this 1 rather than the 0 of a fresh start.
    host.SetData(kRequestByte, 1);
    host.answerTimeouts = true;
    // Three timeouts cover the three start-up waits; the fourth request is the key wait itself.
    host.timeoutBudget = 3;
    ASSERT_TRUE(host.RunRequests(4));
    const uint16_t waits[] = {0x0050, 0x05C8, 0x0001, 0x0FA0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(host.Log()[i].code, 1) << "request " << i;
        EXPECT_EQ(host.Log()[i].wait, waits[i]) << "request " << i;
    }
}

TEST(Startup, SetsUpTheInterruptEnables) {
    FirmwareHost host;
    // One request is enough: the enables must already be in place when the first timed wait
    // begins.
    ASSERT_TRUE(host.RunRequests(1));
    EXPECT_EQ(host.Data(0xF010), 0x22);
    EXPECT_EQ(host.Data(0xF011), 0x00);
    EXPECT_EQ(host.Data(0xF012), 0x00);
}

TEST(Startup, ShowsAnEmptyInputLineWithTheCursorAndTheDegreeIndicator) {
    FirmwareHost host;
    ASSERT_TRUE(host.RunUntilKeyWait());
    for (int row = 0; row < 7; ++row) EXPECT_EQ(host.Text(row), "") << host.Screen();
    // All 32 indicator bytes are compared, so a stray indicator fails the test as surely as a
    // missing degree sign at byte 6.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(host.Indicator(i), i == 6) << "indicator byte " << i;
    // the cursor: an underline under the first cell (dot row 7 = LCD row 8)
    EXPECT_EQ(host.Data(0xF800 + 8 * 32), 0xF8) << host.Screen();
}

TEST(Startup, InitialisesFreshRamAndCopiesTheRomInformation) {
    FirmwareHost host;
    host.SetData(0xE3E3, 0x55);  // inside the cleared range
    host.SetData(0xE3E4, 0x66);  // first byte after it
    host.SetData(0xD777, 0x77);
    ASSERT_TRUE(host.RunUntilKeyWait());
    EXPECT_EQ(host.Data(0xE3E3), 0x00);
    EXPECT_EQ(host.Data(0xE3E4), 0x66);
    EXPECT_EQ(host.Data(0xD777), 0x00);
    // The marker is only required to be non-zero here; its exact bytes are left open.
    EXPECT_NE(host.Data(kRamMarker), 0x00);
    for (uint32_t i = 0; i < 24; ++i) EXPECT_EQ(host.Data(0xD11A + i), host.Data(0x3FFC0 + i)) << i;
    EXPECT_EQ(host.Data(0xF032), host.Data(kContrast));
}

// A start on RAM that a previous run left: what is kept and what makes the firmware start
// afresh.
struct RamCase {
    const char* name;
    // Address 0 stands for no damage: the test then skips the write and the RAM goes through the
    // reset as it was.
    uint32_t address;
    uint8_t value;
    bool kept;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RamCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RamCase& c, std::ostream* os) {
    *os << c.name << (c.kept ? ", kept" : ", started afresh");
}

class RetainedRam : public ::testing::TestWithParam<RamCase> {};

TEST_P(RetainedRam, IsKeptOnlyWhenItPassesTheCheck) {
    const RamCase& c = GetParam();
    FirmwareHost host;
    ASSERT_TRUE(host.RunUntilKeyWait());
    ASSERT_TRUE(host.Press("K1 K2 ADD K3"));
    ASSERT_EQ(host.Text(0), "12+3");
    if (c.address) host.SetData(c.address, c.value);
    host.HostReset();
    ASSERT_TRUE(host.RunUntilKeyWait()) << host.Screen();
    EXPECT_EQ(host.Text(0), c.kept ? "12+3" : "") << host.Screen();
    EXPECT_EQ(host.Data(kInputLen), c.kept ? 4 : 0);
    // after an initialisation the RAM passes the check again
    host.HostReset();
    // Where the RAM was kept, the new digit lands behind the old line and gives "12+37", so the
    // cursor position survives along with the text.
    ASSERT_TRUE(host.Press("K7"));
    EXPECT_EQ(host.Text(0), c.kept ? "12+37" : "7");
}

// The cases sit in pairs on both sides of a limit: contrast 0x1F passes and 0x20 fails, a sign
// byte of 1 passes and 0x10 fails, one set bit in the F050 copy passes and two fail. With ten-byte
// records, offset 30 is the first byte of the fourth record and 99 the last byte of the tenth. The
// names become test names, so they must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RetainedRam,
                         ::testing::Values(RamCase{"untouched", 0, 0, true},
                                           RamCase{"marker_first_byte", kRamMarker, 0x00, false},
                                           RamCase{"marker_last_byte", kRamMarker + 14, 0x00, false},
                                           RamCase{"contrast_out_of_range", kContrast, 0x20, false},
                                           RamCase{"contrast_highest", kContrast, 0x1F, true},
                                           RamCase{"record_low_digit_not_bcd", kVariables + 30, 0x0A, false},
                                           RamCase{"record_sign_high_nibble", kVariables + 99, 0x10, false},
                                           RamCase{"record_sign_one", kVariables + 9, 0x01, true},
                                           RamCase{"f050_copy_two_bits", kF050Copy, 0x03, false},
                                           RamCase{"f050_copy_one_bit", kF050Copy, 0x80, true}),
                         [](const ::testing::TestParamInfo<RamCase>& info) { return info.param.name; });

TEST(Startup, AllZeroRamIsInitialised) {
    FirmwareHost host;
    ASSERT_TRUE(host.RunUntilKeyWait());
    ASSERT_TRUE(host.Press("K5"));
    host.SetRam(std::vector<uint8_t>(0x2000, 0));
    host.HostReset();
    ASSERT_TRUE(host.RunUntilKeyWait());
    EXPECT_EQ(host.Text(0), "");
    // The marker and the degree indicator tell a real initialisation from RAM that was merely left
    // at zero, which could also show an empty line.
    EXPECT_NE(host.Data(kRamMarker), 0);
    EXPECT_TRUE(host.Indicator(6));
}

TEST(Startup, A0xF050WithTwoBitsSetReinitialisesOnlyTheNextStart) {
    FirmwareHost host;
    ASSERT_TRUE(host.RunUntilKeyWait());
    ASSERT_TRUE(host.Press("K4 K2"));
    // This changes the register, not its copy in RAM. The next start still judges the old copy and
    // then stores 0x03 over it, so the start after that is the one that rejects the RAM.
    host.SetData(0xF050, 0x03);
    host.HostReset();
    ASSERT_TRUE(host.RunUntilKeyWait());
    EXPECT_EQ(host.Text(0), "42") << "this start keeps the RAM";
    EXPECT_EQ(host.Data(kF050Copy), 0x03);
    host.HostReset();
    ASSERT_TRUE(host.RunUntilKeyWait());
    EXPECT_EQ(host.Text(0), "") << "the next start initialises it";
}

}  // namespace
}  // namespace fwtest
