// The image's fixed places: vector table, start-up branches, initial-data table, the ROM
// identification block with its checksum, and the ranges that must stay unwritten.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "FirmwareHost.h"

namespace fwtest {
namespace {

// Code addresses that the image's Intel HEX file writes.
std::set<uint32_t> WrittenAddresses() {
    std::set<uint32_t> written;
    std::ifstream in(U8_FIRMWARE_HEX);
    std::string line;
    uint32_t base = 0;
    while (std::getline(in, line)) {
        // A record is a colon and at least five bytes (count, two address bytes, type, checksum),
        // so the shortest has 11 characters.
        if (line.size() < 11 || line[0] != ':') continue;
        const auto byte = [&](size_t i) {
            return static_cast<uint32_t>(std::stoul(line.substr(1 + 2 * i, 2), nullptr, 16));
        };
        const uint32_t count = byte(0), offset = (byte(1) << 8) | byte(2), type = byte(3);
        // A type 4 record sets the upper 16 bits for the data records after it: bytes 00 03 give
        // base 0x30000, and offset 0xFFEE then means 0x3FFEE.
        if (type == 4) base = ((byte(4) << 8) | byte(5)) << 16;
        if (type == 0)
            for (uint32_t i = 0; i < count; ++i) written.insert(base + offset + i);
    }
    return written;
}

class ImageLayout : public ::testing::Test {
  protected:
    uint16_t CodeWord(uint32_t address) {
        return static_cast<uint16_t>(host.Core().ReadCode(address) |
                                     (host.Core().ReadCode(address + 1) << 8));
    }
    FirmwareHost host;
};

TEST_F(ImageLayout, VectorTable) {
    // The first word is the start value of the stack pointer, one past the RAM that ends at
    // 0xEFFF.
    EXPECT_EQ(CodeWord(0x0000), 0xF000);
    EXPECT_EQ(CodeWord(0x0002), FirmwareHost::Symbol("ResetEntry"));
    EXPECT_EQ(CodeWord(0x0004), FirmwareHost::Symbol("BreakEntry"));
    for (uint32_t i = 0; i < 18; ++i) {
        // Source 5, the timer, has its vector at 0x0012; the other sources share a handler that
        // returns at once.
        const char* handler = i == 5 ? "Tm0IntHandler" : "EmptyInterruptHandler";
        EXPECT_EQ(CodeWord(0x0008 + 2 * i), FirmwareHost::Symbol(handler)) << "interrupt " << i;
    }
    EXPECT_EQ(CodeWord(FirmwareHost::Symbol("EmptyInterruptHandler")), 0xFE0F) << "a bare RTI";
}

TEST_F(ImageLayout, ResetEntryBranchesOverTheBreakLoop) {
    const uint32_t reset = FirmwareHost::Symbol("ResetEntry");
    const uint32_t brk = FirmwareHost::Symbol("BreakEntry");
    EXPECT_EQ(brk, reset + 2);
    // The low byte of BAL is a signed count of words from the next instruction: 1 skips
    // BreakEntry, and 0xFF is -1, which leads back to the BAL itself.
    EXPECT_EQ(CodeWord(reset), 0xCE01) << "BAL to the word after BreakEntry";
    EXPECT_EQ(CodeWord(brk), 0xCEFF) << "BAL to itself";
}

TEST_F(ImageLayout, InitialDataTableCopiesNothingAndEnds) {
    const uint8_t expected[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    // The tenth byte lies at 0x287A3, the last address before the reserved range that starts at
    // 0x287A4.
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(host.Data(0x2879A + i), expected[i]) << "byte " << i;
}

TEST_F(ImageLayout, ReservedRangesStayUnwritten) {
    const std::set<uint32_t> written = WrittenAddresses();
    ASSERT_FALSE(written.empty());
    const struct {
        uint32_t first, last;
    } ranges[] = {{0x0FE00, 0x0FFFF}, {0x287A4, 0x3FFBF}, {0x3FFE8, 0x3FFED}};
    for (const auto& r : ranges) {
        // The first written address at or above the start decides: the range is free if there is
        // none or if it lies beyond the end.
        const auto it = written.lower_bound(r.first);
        EXPECT_TRUE(it == written.end() || *it > r.last) << std::hex << "0x" << r.first << "-0x" << r.last;
    }
    EXPECT_EQ(*written.rbegin(), 0x3FFFFu);
    EXPECT_TRUE(written.count(0x287A3));
    for (uint32_t a = 0x3FFE8; a <= 0x3FFED; ++a) EXPECT_EQ(host.Data(a), 0) << "read through data segment 3";
}

TEST_F(ImageLayout, RomIdentificationHasPrintableVersionAndItsChecksum) {
    for (uint32_t a = 0x3FFEE; a <= 0x3FFF5; ++a) {
        const uint8_t c = host.Core().ReadCode(a);
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << std::hex << a;
    }
    uint16_t sum = 0;
    // The sum wraps at 16 bits and leaves out its own two bytes, which cannot be part of the value
    // they hold.
    for (uint32_t a = 0; a < 0x40000; ++a)
        if (a != 0x3FFF6 && a != 0x3FFF7) sum = static_cast<uint16_t>(sum + host.Core().ReadCode(a));
    EXPECT_EQ(CodeWord(0x3FFF6), sum);
}

}  // namespace
}  // namespace fwtest
