// The generated writers of the test image, run into the simulator: code memory then holds the
// assembled image, every byte no record covers reads 0, and neither a second run nor another
// order changes anything.
#include <gtest/gtest.h>

#include <cstdio>

#include "WriterTestImage.h"
#include "sim/SimU8.h"

namespace {

using writertest::kWriters;

// The image as the hex file holds it, 0 where nothing is written.
std::vector<uint8_t> ExpectedCode() {
    std::vector<uint8_t> code(u8asm::kCodeSize, 0);
    for (const u8asm::Entry& e : writertest::ImageEntries()) {
        for (size_t i = 0; !e.isSegment && i < e.record.bytes.size(); ++i)
            code[e.record.address + i] = e.record.bytes[i];
    }
    return code;
}

void SetUpSimulator() {
    SetMemoryModel(1);
    SetCodeMemorySize(0, 0x3FFFF);
    SetDataMemorySize(0xD000, 0x8FFFF);
    SetRomWindowSize(0, 0xCFFF);
    SetCodeMemoryDefaultCode(0);
}

// Code memory as the data side sees it: the ROM window (segment 0 up to 0xCFFF) and segments
// 1 to 3; the test image writes nothing in segment 0 above 0xCFFF.
::testing::AssertionResult CodeMemoryHoldsTheImage() {
    const std::vector<uint8_t> expected = ExpectedCode();
    std::vector<uint8_t> seen(u8asm::kCodeSize, 0);
    ReadDataMemory(0, 0xD000, seen.data());
    ReadDataMemory(0x10000, 0x30000, seen.data() + 0x10000);
    for (uint32_t a = 0; a < u8asm::kCodeSize; ++a) {
        if (a >= 0xD000 && a < 0x10000) continue;
        if (seen[a] != expected[a]) {
            char message[80];
            snprintf(message, sizeof message, "code 0x%05X reads 0x%02X, the image has 0x%02X", a, seen[a],
                     expected[a]);
            return ::testing::AssertionFailure() << message;
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(WritersIntoSimulator, CodeMemoryEqualsTheImageAlsoAfterASecondRun) {
    SetUpSimulator();
    for (auto writer : kWriters) writer();
    EXPECT_TRUE(CodeMemoryHoldsTheImage());
    for (auto writer : kWriters) writer();
    EXPECT_TRUE(CodeMemoryHoldsTheImage());
}

TEST(WritersIntoSimulatorDeathTest, AnotherOrderGivesTheSameCodeMemory) {
    // The simulator is one per process: the reverse order runs in a fresh process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetUpSimulator();
            for (int i = 8; i >= 0; --i) kWriters[i]();
            std::exit(CodeMemoryHoldsTheImage() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
