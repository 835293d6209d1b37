// Small assembled programs: subroutine nesting across segments, loops over [EA+], segment
// prefixes and an interrupt handler, run until they return. They check that the assembler's
// encodings and the simulator's semantics fit together, not just each one alone.
#include <gtest/gtest.h>

#include <string>

#include "CoreFixture.h"
#include "tools/asm/U8Asm.h"

namespace u8sim::test {
namespace {

constexpr uint32_t kReturnSentinel = 0x0FFFE;

// Assembles the source into a fresh core's code memory (vectors included) and resets it.
void Build(Core& core, const std::string& source, u8asm::Result& result) {
    result = u8asm::Assemble(source);
    ASSERT_TRUE(result.Ok()) << result.ErrorText();
    for (const auto& chunk : result.image.chunks) ASSERT_TRUE(core.WriteCode(chunk.address, chunk.bytes));
    core.Reset();
}

// Sets the registers of `before`, calls the routine at `label` until it returns, and gives the
// differences from `after` (empty when the routine returned and everything matches).
std::string CallAndCheck(Core& core, const u8asm::Result& r, const char* label, const char* before,
                         const char* after, uint64_t limit) {
    ApplyState(core, before);
    if (core.Call(r.Address(label), kReturnSentinel, limit) != RunResult::kReachedStopAddress)
        return std::string(label) + " did not return";
    return CheckState(core, after);
}

TEST(AssembledProgram, RecursiveFactorialAcrossSegments) {
    // fact(n) in ER0 for R0 = n; the recursion lives in segment 1, the multiply helper in 0.
    const std::string source = R"(
        org 0
        dw 0E000h, start
        org 100h
start:  BL fact
        BAL $
mul16:  ; ER0 = ER0 * R2 (ER0 < 256 here)
        MUL ER0, R2
        RT
        org 10200h
fact:   PUSH LR
        PUSH ER2
        MOV R2, R0
        CMP R0, #1
        BLE .one
        ADD R0, #-1
        BL fact
        BL mul16
        BAL .done
.one:   MOV ER0, #1
.done:  POP ER2
        POP PC
)";
    Core core;
    u8asm::Result r;
    Build(core, source, r);
    EXPECT_EQ(CallAndCheck(core, r, "fact", "R0=05 R1=00 ER2=BBAA", "ER0=0078 ER2=BBAA SP=E000", 10000), "");
}

TEST(AssembledProgram, BlockCopyThroughEaIntoAnotherSegment) {
    const std::string source = R"(
        org 0
        dw 0E000h, 0
        org 300h
; copy R2 bytes from 0:D000 to 4:[ER4], sum them into ER6
copy:   LEA 0D000h
        MOV ER6, #0
.loop:  L R0, [EA+]
        ST R0, 4:[ER4]
        ADD ER4, #1
        ADD R6, R0
        ADDC R7, #0
        ADD R2, #-1
        BNE .loop
        RT
)";
    Core core;
    u8asm::Result r;
    Build(core, source, r);
    for (uint32_t i = 0; i < 5; ++i) core.WriteData(0xD000 + i, static_cast<uint8_t>(0x80 + i));
    EXPECT_EQ(CallAndCheck(core, r, "copy", "R2=05 ER4=8E00",
                           "ER6=028A EA=D005 ER4=8E05 DSR=04 B[48E00]=80 B[48E04]=84 B[D000]=80", 1000),
              "");
}

TEST(AssembledProgram, InterruptHandlerSavesAndRestoresState) {
    const std::string source = R"(
        org 0
        dw 0E000h, main
        org 12h
        dw tm0
        org 200h
main:   MOV R4, #20h
        ST R4, 0F010h
        EI
.spin:  ADD ER8, #1
        BAL .spin
tm0:    PUSH LR
        PUSH XR0
        L R0, 0D000h
        ADD R0, #1
        ST R0, 0D000h
        POP XR0
        POP LR
        RTI
)";
    Core core;
    core.SetInterruptSources({{0x12, 0xF010, 5, 0xF014, 5}});
    u8asm::Result r;
    Build(core, source, r);
    ApplyState(core, "ER0=1234 ER2=5678");
    for (int tick = 0; tick < 3; ++tick) {
        core.Run(50);
        core.WriteDataBit(0xF014, 5, true);
    }
    core.Run(50);
    EXPECT_EQ(CheckState(core, "B[D000]=03 ER0=1234 ER2=5678 SP=E000 PSW=08 B[F014]=00"), "");
    EXPECT_GT(core.Regs().Er(8), 0);
}

}  // namespace
}  // namespace u8sim::test
