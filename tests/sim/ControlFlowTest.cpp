// Branches, calls, returns, control-register moves, PSW instructions, SWI, BRK and RTI.
#include <gtest/gtest.h>

#include <vector>

#include "CoreFixture.h"

namespace u8sim::test {
namespace {

// One branch condition under one flag state; cond goes into bits 11-8 of the branch word.
struct ConditionCase {
    unsigned cond;
    const char* flags;
    bool taken;
};

// Conditions 0 to D form pairs in which the odd one is taken exactly when the even one is not; for
// example 4 needs S equal to OV and 5 needs them to differ. E is tried with the four flags all
// clear and all set, since it ignores them.
TEST(ControlFlow, EveryBranchCondition) {
    const ConditionCase cases[] = {
        {0x0, "F:C0", true},      {0x0, "F:C1", false},      {0x1, "F:C1", true},
        {0x1, "F:C0", false},     {0x2, "F:C0Z0", true},     {0x2, "F:C0Z1", false},
        {0x2, "F:C1Z0", false},   {0x3, "F:C1Z0", true},     {0x3, "F:C0Z1", true},
        {0x3, "F:C0Z0", false},   {0x4, "F:S0V0", true},     {0x4, "F:S1V1", true},
        {0x4, "F:S1V0", false},   {0x5, "F:S1V0", true},     {0x5, "F:S0V1", true},
        {0x5, "F:S0V0", false},   {0x6, "F:S0V0Z0", true},   {0x6, "F:S0V0Z1", false},
        {0x6, "F:S1V0Z0", false}, {0x7, "F:S0V0Z1", true},   {0x7, "F:S1V0Z0", true},
        {0x7, "F:S0V0Z0", false}, {0x8, "F:Z0", true},       {0x8, "F:Z1", false},
        {0x9, "F:Z1", true},      {0x9, "F:Z0", false},      {0xA, "F:V0", true},
        {0xA, "F:V1", false},     {0xB, "F:V1", true},       {0xB, "F:V0", false},
        {0xC, "F:S0", true},      {0xC, "F:S1", false},      {0xD, "F:S1", true},
        {0xD, "F:S0", false},     {0xE, "F:C0Z0S0V0", true}, {0xE, "F:C1Z1S1V1", true},
    };
    // The step count has to be 1. Without it RunCase would run until 1002, the end of the code,
    // and a taken branch jumps over that address to 1004.
    for (const auto& c : cases) {
        // BC cond, +1 word: taken lands at base + 4, not taken at base + 2.
        const InstructionCase run{"branch",
                                  {static_cast<uint16_t>(0xC001 | (c.cond << 8))},
                                  c.flags,
                                  c.taken ? "PC=1004" : "PC=1002",
                                  1};
        // All these cases share the name "branch", so the message adds the condition and flags to
        // tell them apart.
        EXPECT_EQ(RunCase(run), "") << "condition " << c.cond << " with " << c.flags;
    }
}

// Offsets are signed words counted from the following instruction: F7 is -9 words, so the branch
// at 1000 goes to 1002 - 12 = 0FF0. Rows give their steps because PC leaves the loaded code. BL
// saves the address after its own length, 1004 for the two-word form and 1002 for BL ER2, and the
// odd target 2345 loses bit 0.
TEST(ControlFlow, BranchesAndCalls) {
    RunTable({
        {"CMP 3,#5 then BLT taken", {0x7005, 0xC101}, "R0=03", "PC=1006", 2},
        {"CMP 3,#5 then BLTS taken", {0x7005, 0xC501}, "R0=03", "PC=1006", 2},
        {"CMP 3,#5 then BGE not taken", {0x7005, 0xC001}, "R0=03", "PC=1004", 2},
        {"BNE $ loops on itself", {0xC8FF}, "PSW=00", "PC=1000", 3},
        {"BLT backwards", {0xC1F7}, "PSW=80", "PC=0FF0", 1},
        {"BAL to the next word", {0xCE00}, "", "PC=1002", 1},
        {"B Cadr into another segment", {0xF100, 0x2345}, "", "CSR=01 PC=2344", 1},
        {"BL Cadr saves the far return", {0xF101, 0x2345}, "CSR=00", "CSR=01 PC=2344 LR=1004 LCSR=00", 1},
        {"B ER0 stays in the segment", {0xF002}, "ER0=2000", "PC=2000 CSR=00", 1},
        {"BL ER2", {0xF023}, "ER2=3000", "PC=3000 LR=1002 LCSR=00", 1},
        {"RT, large model", {0xFE1F}, "LR=2000 LCSR=02", "PC=2000 CSR=02", 1},
        {"branches leave the flags", {0xCE00}, "PSW=F4", "PSW=F4", 1},
    });
}

// The call names segment 1, but in the small model CSR stays 00, so execution continues at 0:2000,
// where the RT is placed. Each step is checked on its own to catch a segment change in either the
// call or the return.
TEST(ControlFlow, SmallModelIgnoresSegments) {
    Core core;
    core.SetMemoryModel(MemoryModel::kSmall);
    SetVectors(core, 0xE000, kCodeBase);
    LoadWords(core, kCodeBase, {0xF101, 0x2000});  // BL 1:2000
    LoadWords(core, 0x2000, {0xFE1F});             // RT
    core.Run(1);
    EXPECT_EQ(CheckState(core, "CSR=00 PC=2000 LR=1004"), "");
    core.Run(1);
    EXPECT_EQ(CheckState(core, "CSR=00 PC=1004"), "");
}

// ELEVEL, the low two bits of PSW, picks which ELR, ECSR and EPSW a move reaches, so the PSW token
// in the before state selects the register. With PSW=02, writing ECSR lands in ECSR2. At level 0,
// ELR means LR and ECSR means LCSR, while EPSW reads as 0. Three CPLC words take C from 1 to 0, 1
// and 0 again.
TEST(ControlFlow, ControlRegisterMoves) {
    RunTable({
        {"MOV PSW,#2", {0xE902}, "PSW=00", "PSW=02"},
        {"MOV R0,PSW", {0xA003}, "PSW=C4", "R0=C4 PSW=C4"},
        {"MOV PSW,R0", {0xA00B}, "R0=81", "PSW=81"},
        {"MOV ELR,ER0 at level 1", {0xA00D}, "PSW=01 ER0=1234", "ELR1=1234 LR=0000"},
        {"MOV ELR,ER0 at level 0 is LR", {0xA00D}, "PSW=00 ER0=1234", "LR=1234"},
        {"MOV ER0,ELR at level 2", {0xA005}, "PSW=02 ELR2=BEEF", "ER0=BEEF"},
        {"MOV EPSW,R0 at level 1", {0xA00C}, "PSW=01 R0=88", "EPSW1=88"},
        {"MOV R2,EPSW at level 3", {0xA204}, "PSW=03 EPSW3=44", "R2=44"},
        {"MOV R2,EPSW at level 0 reads 0", {0xA204}, "PSW=00 R2=55", "R2=00"},
        {"MOV ECSR,R1 at level 2", {0xA01F}, "PSW=02 R1=03", "ECSR2=03"},
        {"MOV ECSR,R1 at level 0 is LCSR", {0xA01F}, "PSW=00 R1=03", "LCSR=03"},
        {"MOV R0,ECSR at level 1", {0xA007}, "PSW=01 ECSR1=02", "R0=02"},
        {"MOV SP,ER14 keeps SP even", {0xA1EA}, "ER14=D123", "SP=D122"},
        {"MOV ER14,SP", {0xAE1A}, "SP=DF00", "ER14=DF00"},
        {"EI", {0xED08}, "PSW=00", "PSW=08"},
        {"DI", {0xEBF7}, "PSW=FF", "PSW=F7"},
        {"SC", {0xED80}, "PSW=00", "PSW=80"},
        {"RC", {0xEB7F}, "PSW=FF", "PSW=7F"},
        {"CPLC", {0xFECF, 0xFECF, 0xFECF}, "PSW=80", "PSW=00"},
        {"NOP", {0xFE8F}, "PSW=A5 R0=12", "PSW=A5 R0=12"},
        {"coprocessor move reads 0", {0xA126}, "R1=55", "R1=00"},
        {"coprocessor [EA+] load advances EA", {0xF03D}, "EA=D000", "EA=D002"},
    });
}

// SWI #1 takes its entry from 0082. It saves the next PC, the segment and PSW in the level 1
// registers, then enters segment 0. PSW goes from 88 to 81: C survives, MIE is cleared and ELEVEL
// becomes 1. Starting in segment 2 makes the saved ECSR1 differ from the new CSR.
TEST(ControlFlow, SoftwareInterrupt) {
    Core core;
    SetVectors(core, 0xE000, kCodeBase);
    LoadWords(core, 0x0082, {0x3000});   // SWI #1 vector
    LoadWords(core, 0x21000, {0xE501});  // at 2:1000: SWI #1
    // This must follow SetVectors, because the reset there would clear CSR and PSW again.
    ApplyState(core, "CSR=02 PC=1000 PSW=88");
    core.Run(1);
    EXPECT_EQ(CheckState(core, "ELR1=1002 ECSR1=02 EPSW1=88 PSW=81 CSR=00 PC=3000"), "");
}

// RTI reads the registers of the level it leaves, so PSW must be set along with the matching ELR,
// ECSR and EPSW. The second row returns from level 2 to level 1, as a nested handler would.
TEST(ControlFlow, ReturnFromInterrupt) {
    RunTable({
        {"RTI restores PC, CSR and PSW",
         {0xFE0F},
         "PSW=01 ELR1=2000 ECSR1=01 EPSW1=C8",
         "PC=2000 CSR=01 PSW=C8",
         1},
        {"RTI at level 2", {0xFE0F}, "PSW=02 ELR2=3000 ECSR2=00 EPSW2=01", "PC=3000 PSW=01", 1},
    });
}

// ELEVEL decides what BRK does. From level 1 it enters the vector at 0004, saving state in the
// level 2 registers, and PSW goes from 89 to 82. At level 2 it resets: PC and SP come from the
// vectors again, but data memory keeps its 5A.
TEST(ControlFlow, Break) {
    // The address includes the segment, so 0x11100 is 1:1100.
    struct Block {
        uint32_t address;
        std::vector<uint16_t> words;
    };
    struct Case {
        const char* name;
        std::vector<Block> code;
        const char* before;
        int steps;
        const char* after;
    };
    const Case cases[] = {
        {"below level two BRK enters its vector",
         {{0x0004, {0x4000}}, {0x11100, {0xFFFF}}},  // BRK at 1:1100
         "CSR=01 PC=1100 PSW=89",
         1,
         "ELR2=1102 ECSR2=01 EPSW2=89 PSW=82 CSR=00 PC=4000"},
        {"at level two BRK resets",
         {{0x2000, {0xE902, 0xFFFF}}},  // MOV PSW,#2; BRK: the software-reset idiom
         "PC=2000 SP=D800 CSR=00 DSR=04 R3=12 B[D000]=5A",
         2,
         "PC=1000 SP=E000 PSW=00 CSR=00 DSR=00 B[D000]=5A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core core;
        SetVectors(core, 0xE000, kCodeBase);
        // The vector word at 0004 lies just past the SP and entry words at 0 and 2, so loading it
        // leaves those intact.
        for (const Block& b : c.code) LoadWords(core, b.address, b.words);
        ApplyState(core, c.before);
        core.Run(c.steps);
        EXPECT_EQ(CheckState(core, c.after), "");
    }
}

// The inner BL overwrites LR and LCSR, so the routine pushes them first and returns with POP PC.
// R0 goes 10, 11, 31. The return address lies in segment 3, so CSR=03 shows that the segment came
// back from the stack, and SP=E000 that push and pop balance.
TEST(ControlFlow, CallRunsARoutineToItsReturn) {
    Core core;
    SetVectors(core, 0xE000, kCodeBase);
    // 1:0200: PUSH LR; BL 0:0300; ADD R0,R1; POP PC     0:0300: ADD R0,#1; RT
    LoadWords(core, 0x10200, {0xF8CE, 0xF001, 0x0300, 0x8011, 0xF28E});
    LoadWords(core, 0x0300, {0x1001, 0xFE1F});
    ApplyState(core, "R0=10 R1=20");
    EXPECT_EQ(core.Call(0x10200, 0x3FFF0, 1000), RunResult::kReachedStopAddress);
    EXPECT_EQ(CheckState(core, "R0=31 SP=E000 CSR=03 PC=FFF0"), "");
}

TEST(ControlFlow, TraceHookSeesEveryInstruction) {
    Core core;
    SetVectors(core, 0xE000, kCodeBase);
    // These are MOV at 1000, a prefix at 1002 with its load at 1004, and a two-word B at 1006.
    LoadWords(core, kCodeBase, {0x0001, 0xE304, 0x9020, 0xF000, 0x1000});  // loops back to the start
    std::vector<uint32_t> seen;
    core.SetTraceHook([&](const Core&, uint32_t address, uint16_t) { seen.push_back(address); });
    const uint64_t before = core.InstructionCount();
    core.Run(4);
    // The hook runs once for the pair, with the prefix's address, so 1004 is absent. Three calls
    // therefore go with a count of four.
    EXPECT_EQ(seen, (std::vector<uint32_t>{0x1000, 0x1002, 0x1006}));
    EXPECT_EQ(core.InstructionCount() - before, 4u);  // the prefix and its instruction count apart
}

// A prefix and its instruction run as one step but count as two, also against the budget and
// without a trace hook (the run loop keeps the count aside then).
TEST(ControlFlow, BudgetCountsAPrefixAndItsInstructionApart) {
    struct Case {
        uint64_t budget;
        uint64_t count;
        uint16_t pc;
    };
    // The third column is where PC rests. Budget 3 leaves one count after the first pair, so the
    // second pair runs whole and ends at 4 with PC=1008.
    const Case cases[] = {
        {1, 2, 0x1004},  // the budget ends inside the pair: the pair still completes
        {2, 2, 0x1004}, {3, 4, 0x1008}, {5, 5, 0x100A}, {6, 6, 0x1000},
    };
    for (const Case& c : cases) {
        Core core;
        SetVectors(core, 0xE000, kCodeBase);
        // imm8 prefix + L R0,[ER2], twice, then MOV R0,#0 and loop back.
        LoadWords(core, kCodeBase, {0xE304, 0x9020, 0xE304, 0x9020, 0x0000, 0xCEFA});
        EXPECT_EQ(core.Run(c.budget), RunResult::kBudgetUsed) << c.budget;
        EXPECT_EQ(core.InstructionCount(), c.count) << c.budget;
        EXPECT_EQ(core.Regs().pc, c.pc) << c.budget;
    }
    Core core;
    SetVectors(core, 0xE000, kCodeBase);
    // Address 1006 holds the load of the second pair, so PC steps from 1004 to 1008 and that stop
    // is never seen.
    LoadWords(core, kCodeBase, {0xE304, 0x9020, 0xE304, 0x9020, 0x0000, 0xCEFA});
    // The stop address is checked before each instruction, never inside a pair.
    EXPECT_EQ(core.RunUntil(kCodeBase + 6, 5), RunResult::kBudgetUsed);
    EXPECT_EQ(core.InstructionCount(), 5u);
    EXPECT_EQ(core.RunUntil(kCodeBase + 8, 10), RunResult::kReachedStopAddress);
    EXPECT_EQ(core.InstructionCount(), 10u);  // 5 before, then BAL and two pairs
}

// Reset happens in the middle of a pair here, and both words must still be counted: one for the
// prefix and one for BRK. PSW=02 puts the core at level 2, where BRK resets instead of entering
// its vector.
TEST(ControlFlow, ResetByAPrefixedBreakKeepsTheCount) {
    Core core;
    SetVectors(core, 0xE000, kCodeBase);
    LoadWords(core, kCodeBase, {0xE304, 0xFFFF});  // imm8 prefix + BRK
    ApplyState(core, "PSW=02");
    EXPECT_EQ(core.Run(1), RunResult::kBudgetUsed);
    EXPECT_EQ(core.InstructionCount(), 2u);
    EXPECT_EQ(CheckState(core, "PC=1000 PSW=00"), "");
}

}  // namespace
}  // namespace u8sim::test
