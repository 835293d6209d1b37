// The data-space map (ROM window, code-mapped segments, RAM, unmapped space), code memory,
// reset, and robustness against runaway programs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "CoreFixture.h"

namespace u8sim::test {
namespace {

// A host write followed by a read tells the kinds of memory apart. RAM gives back the written
// byte, code-mapped addresses give the code byte and ignore the write, and unmapped addresses give
// 0. The byte at 0x0CFFF also reads 0, but there because no code was written to it.
TEST(MemoryMap, HostViewOfTheCalculatorMap) {
    Core core;
    const uint8_t code[] = {0xAB, 0xCD};
    ASSERT_TRUE(core.WriteCode(0x00100, code));
    ASSERT_TRUE(core.WriteCode(0x2879A, code));
    ASSERT_TRUE(core.WriteCode(0x3FFEE, code));
    struct Case {
        uint32_t address;
        uint8_t write;
        uint8_t expected;
        const char* what;
    };
    const Case cases[] = {
        {0x00100, 0x11, 0xAB, "ROM window reads code segment 0, ignores writes"},
        {0x0CFFF, 0x11, 0x00, "last ROM window byte"},
        {0x0D000, 0x22, 0x22, "first RAM byte"},
        {0x0EFFF, 0x23, 0x23, "RAM"},
        {0x0F800, 0x24, 0x24, "LCD buffer"},
        {0x2879A, 0x11, 0xAB, "data segment 2 reads code"},
        {0x3FFEE, 0x11, 0xAB, "identification bytes in segment 3"},
        {0x3FFEF, 0x11, 0xCD, "identification bytes in segment 3"},
        {0x48E00, 0x25, 0x25, "segment 4 RAM"},
        {0x8FFFF, 0x26, 0x26, "last configured data byte"},
        {0x90000, 0x27, 0x00, "beyond the data range"},
        {0xFFFFFF, 0x28, 0x00, "top of the data space"},
    };
    for (const auto& c : cases) {
        core.WriteData(c.address, c.write);
        EXPECT_EQ(core.ReadData(c.address), c.expected) << std::hex << c.address << " " << c.what;
    }
}

// The running program must meet the same map as the host: stores to the ROM window and to unmapped
// segment 9 are dropped without stopping it.
TEST(MemoryMap, ProgramSeesTheSameMap) {
    Core core;
    SetVectors(core, 0xE000, kCodeBase);
    // L R0,0100h (ROM window); ST R1,0100h (ignored); L R2,2:[ER4] (code segment 2);
    // ST R1,9:[ER4] (unmapped); L R3,9:[ER4]
    LoadWords(core, kCodeBase,
              {0x9010, 0x0100, 0x9111, 0x0100, 0xE302, 0x9240, 0xE309, 0x9141, 0xE309, 0x9340});
    const uint8_t code[] = {0x5C};
    core.WriteCode(0x0100, code);
    core.WriteCode(0x20040, code);
    // R3 starts at 99 so that the expected 00 proves the load from segment 9 took place, and that
    // the 77 stored there just before was not kept.
    ApplyState(core, "R1=77 ER4=0040 R3=99");
    // Ten words take 20 bytes, so the run ends at the address just after the last load.
    core.RunUntil(kCodeBase + 20, 20);
    EXPECT_EQ(CheckState(core, "R0=5C R2=5C R3=00 B[100]=5C"), "");
}

// The RAM range starts at 0xD010 and ends at 0xD0EF, so mapped and unmapped bytes sit close
// together and the limits must hold to the exact byte. Host accesses and program accesses are both
// checked.
TEST(MemoryMap, RangesThatEndInsideAPage) {
    Core core;
    ASSERT_TRUE(core.SetDataMemoryRange(0xD010, 0xD0EF));
    ASSERT_TRUE(core.SetRomWindow(0, 0x0FFF));
    const uint8_t code[] = {0x42};
    core.WriteCode(0x0FFF, code);
    core.WriteCode(0x1000, code);
    SetVectors(core, 0xE000, 0x2000);
    // L R0,[ER2] at three addresses: below the range, first byte, past the end
    LoadWords(core, 0x2000, {0x9020, 0x9140, 0x9260, 0x9380, 0x9A21});
    // ER8 points at the last byte of the ROM window, which must still read the code byte 0x42. The
    // final word of the program stores R10 through ER2, just below the RAM range, so AA must not
    // appear there.
    ApplyState(core, "ER2=D00F ER4=D010 ER6=D0F0 ER8=0FFF R10=AA");
    // Of these three writes only the one to 0xD010 is inside the range and may stick.
    core.WriteData(0xD00F, 1);
    core.WriteData(0xD010, 2);
    core.WriteData(0xD0F0, 3);
    core.RunUntil(0x200A, 10);
    EXPECT_EQ(CheckState(core, "R0=00 R1=02 R2=00 R3=42 B[D00F]=00 B[D0F0]=00"), "");
    EXPECT_EQ(core.ReadData(0x1000), 0) << "outside the ROM window and the data range";
}

TEST(MemoryMap, CodeMemoryRangeAndDefaultCode) {
    Core core;
    ASSERT_TRUE(core.SetCodeMemoryRange(0, 0x3FFFF));
    const uint8_t bytes[] = {1, 2, 3};
    // Three bytes from 0x3FFFD end exactly at the last address, 0x3FFFF. Starting one byte later
    // would reach 0x40000, so that write is refused.
    EXPECT_TRUE(core.WriteCode(0x3FFFD, bytes));
    EXPECT_FALSE(core.WriteCode(0x3FFFE, bytes)) << "crosses the end of code memory";
    EXPECT_FALSE(core.WriteCode(0x40000, bytes));
    EXPECT_FALSE(core.SetCodeMemoryRange(0x10, 0x0F));
    // The default fills only code bytes that were never written, so 0x3FFFD still reads 1 although
    // the default is set after the write.
    core.SetDefaultCode(0xFF);
    EXPECT_EQ(core.ReadCode(0x3FFFD), 1);
    EXPECT_EQ(core.ReadCode(0x12345), 0xFF);
    EXPECT_EQ(core.ReadData(0x12345), 0xFF) << "code-mapped data reads see the default code";
}

// Reset takes SP from word 0 and PC from word 2, clearing bit 0 of PC, so 0x1235 gives 1234.
// Registers return to 0 and RAM survives. The byte at 0xF000 reads 0 because it is DSR.
TEST(MemoryMap, ResetLoadsTheVectorsAndKeepsMemory) {
    Core core;
    LoadWords(core, 0, {0xF000, 0x1235});
    ApplyState(core, "R0=12 PSW=FF CSR=03 DSR=07 EA=1234 B[D000]=5A");
    core.Reset();
    EXPECT_EQ(CheckState(core, "SP=F000 PC=1234 CSR=00 PSW=00 DSR=00 R0=00 EA=0000 B[D000]=5A B[F000]=00"),
              "");
}

// An undefined word advances PC by 2 and uses one step of the budget, so four words end at 1008
// with both MOVs done.
TEST(MemoryMap, UndefinedWordsRunAsCountedNoOperations) {
    Core core;
    SetVectors(core, 0xE000, kCodeBase);
    LoadWords(core, kCodeBase, {0x0011, 0xE700, 0x0122, 0xCF00});
    core.Run(4);
    EXPECT_EQ(CheckState(core, "R0=11 R1=22 PC=1008"), "");
    EXPECT_EQ(core.UndefinedCount(), 2u);
    EXPECT_EQ(core.LastUndefinedWord(), 0xCF00);
    EXPECT_EQ(core.LastUndefinedAddress(), 0x1006u);
}

// A runaway program must neither crash nor hang the host: empty code, code full of BRK, and
// random words (with random register contents) all run their budget out.
TEST(MemoryMap, RunawayProgramsStayInsideTheSimulator) {
    {
        Core core;  // all zero: SP 0, PC 0; MOV R0,#0 all the way round the segment
        EXPECT_EQ(core.Run(200000), RunResult::kBudgetUsed);
    }
    {
        Core core;
        core.SetDefaultCode(0xFF);  // BRK everywhere, vectors 0xFFFF: break, reset, break ...
        // The vectors have to be read again, now that they hold the default code.
        core.Reset();
        EXPECT_EQ(core.Run(200000), RunResult::kBudgetUsed);
    }
    // The fixed seed gives the same programs on each run, so a failure can be reproduced.
    std::mt19937 random(12345);
    for (int round = 0; round < 4; ++round) {
        Core core;
        for (uint32_t a = 0; a < 0x40000; a += 16) {
            uint8_t chunk[16];
            for (auto& b : chunk) b = static_cast<uint8_t>(random());
            core.WriteCode(a, chunk);
        }
        core.Reset();
        // Reset clears the registers, so the random values must be put in after it.
        for (auto& r : core.Regs().r) r = static_cast<uint8_t>(random());
        uint64_t executed = 0;
        // Random code can enter standby, and with no interrupt table set here nothing would wake
        // it, so a reset gets it going again. The slice limit ends the loop even if standby cuts
        // run after run short.
        for (int slice = 0; slice < 100 && executed < 200000; ++slice) {
            const uint64_t before = core.InstructionCount();
            if (core.Run(20000) == RunResult::kStandby) core.Reset();
            executed += core.InstructionCount() - before;
        }
        EXPECT_GT(executed, 0u);
    }
}

}  // namespace
}  // namespace u8sim::test
