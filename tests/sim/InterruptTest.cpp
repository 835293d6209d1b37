// Maskable and non-maskable interrupts through the host's table, and STOP/HALT mode.
#include <gtest/gtest.h>

#include "CoreFixture.h"

namespace u8sim::test {
namespace {

// The calculator's table: entry i has vector 0x08 + 2i, enable bit i%8 of 0xF010 + i/8 (entry 0
// none), request bit i%8 of 0xF014 + i/8.
std::vector<InterruptSource> CalculatorTable() {
    std::vector<InterruptSource> t;
    for (uint32_t i = 0; i < 18; ++i) {
        t.push_back({0x08 + 2 * i, i == 0 ? 0u : 0xF010 + i / 8, static_cast<uint8_t>(i == 0 ? 0 : i % 8),
                     0xF014 + i / 8, static_cast<uint8_t>(i % 8)});
    }
    return t;
}

constexpr uint16_t kHandler = 0x3000;

// A core with every vector pointing at kHandler (a NOP loop) and a program of NOPs at kCodeBase.
struct InterruptMachine {
    Core core;
    InterruptMachine() {
        core.SetInterruptSources(CalculatorTable());
        for (uint32_t v = 0x08; v < 0x2C; v += 2) LoadWords(core, v, {kHandler});
        LoadWords(core, kHandler, {0xFE8F, 0xFE8F, 0xCEFD});
        std::vector<uint16_t> nops(64, 0xFE8F);
        LoadWords(core, kCodeBase, nops);
        SetVectors(core, 0xE000, kCodeBase);
    }
};

struct AcceptCase {
    const char* name;
    std::string before;  // state at kCodeBase
    bool taken;
    std::string after;  // checked when taken
};

TEST(Interrupts, Acceptance) {
    const AcceptCase cases[] = {
        {"enabled TM0INT with MIE", "B[F010]=20 B[F014]=20 PSW=08", true,
         "PC=3000 ELR1=1000 EPSW1=08 PSW=01 B[F014]=00"},
        {"vector of entry 1", "B[F010]=02 B[F014]=02 PSW=08", true, "PC=3000 B[F014]=00"},
        {"MIE clear blocks maskable", "B[F010]=20 B[F014]=20 PSW=00", false, ""},
        {"enable bit clear blocks", "B[F010]=00 B[F014]=20 PSW=08", false, ""},
        {"level 2 blocks maskable", "B[F010]=20 B[F014]=20 PSW=0A", false, ""},
        {"level 1 with MIE nests", "B[F010]=20 B[F014]=20 PSW=09", true, "ELR1=1000 EPSW1=09 PSW=01"},
        {"non-maskable ignores MIE", "B[F014]=01 PSW=00", true,
         "PC=3000 ELR2=1000 EPSW2=00 PSW=02 B[F014]=00"},
        {"non-maskable blocked at level 2", "B[F014]=01 PSW=02", false, ""},
        {"lowest index first", "B[F010]=22 B[F014]=22 PSW=08", true, "B[F014]=20 EPSW1=08"},
        {"second register of the table", "B[F011]=04 B[F015]=04 PSW=08", true, "B[F015]=00 PSW=01"},
        {"request kept while blocked", "B[F010]=20 B[F014]=20 PSW=00", false, "B[F014]=20"},
    };
    for (const auto& c : cases) {
        InterruptMachine m;
        ApplyState(m.core, c.before);
        // The interrupt, when taken, is entered before the first instruction; stop there.
        m.core.RunUntil(kHandler, 1);
        const bool taken = m.core.Regs().pc == kHandler;
        EXPECT_EQ(taken, c.taken) << c.name;
        EXPECT_EQ(CheckState(m.core, c.after), "") << c.name;
    }
}

TEST(Interrupts, LargeModelSavesTheSegment) {
    InterruptMachine m;
    LoadWords(m.core, 0x21000, {0xFE8F});
    ApplyState(m.core, "CSR=02 PC=1000 B[F010]=20 B[F014]=20 PSW=08");
    m.core.RunUntil(kHandler, 1);
    EXPECT_EQ(CheckState(m.core, "CSR=00 PC=3000 ECSR1=02 ELR1=1000"), "");
}

TEST(Interrupts, OneInstructionRunsAfterAPswWrite) {
    struct Case {
        const char* name;
        uint16_t enabler;
    };
    // Each enables MIE with a pending request; the NOP after it must run first.
    const Case cases[] = {{"EI", 0xED08}, {"MOV PSW,#imm", 0xE908}, {"MOV PSW,R0", 0xA00B}};
    for (const auto& c : cases) {
        InterruptMachine m;
        LoadWords(m.core, kCodeBase, {c.enabler, 0xFE8F, 0xFE8F});
        ApplyState(m.core, "R0=08 B[F010]=20 B[F014]=20 PSW=00");
        m.core.RunUntil(kHandler, 10);
        EXPECT_EQ(CheckState(m.core, "ELR1=1004 PC=3000"), "") << c.name;
    }
}

TEST(Interrupts, NeverBetweenAPrefixAndItsInstruction) {
    InterruptMachine m;
    // imm8 prefix + L R0,[ER2]; the request appears just before the prefix executes.
    LoadWords(m.core, kCodeBase, {0xFE8F, 0xE304, 0x9020, 0xFE8F});
    ApplyState(m.core, "B[F010]=20 PSW=08 ER2=0010 B[40010]=5A");
    m.core.SetTraceHook([](const Core& c, uint32_t address, uint16_t) {
        if (address == kCodeBase + 2) const_cast<Core&>(c).WriteDataBit(0xF014, 5, true);
    });
    m.core.RunUntil(kHandler, 10);
    EXPECT_EQ(CheckState(m.core, "ELR1=1006 R0=5A"), "");
}

TEST(Interrupts, ReturnFromHandlerResumes) {
    InterruptMachine m;
    LoadWords(m.core, kHandler, {0x0577, 0xFE0F});  // MOV R5,#0x77; RTI
    ApplyState(m.core, "B[F010]=20 B[F014]=20 PSW=88");
    m.core.RunUntil(kCodeBase + 2, 10);
    EXPECT_EQ(CheckState(m.core, "R5=77 PSW=88 PC=1002 B[F014]=00"), "");
}

// The standby entry of the firmware, then a marker store and a loop:
//   MOV R0,#50h; ST R0,0F008h; MOV R0,#0A0h; ST R0,0F008h; MOV R0,#02h; ST R0,0F009h; NOP; NOP
//   MOV R1,#77h; BAL $
const std::vector<uint16_t> kStopEntry = {0x0050, 0x9011, 0xF008, 0x00A0, 0x9011, 0xF008, 0x0002,
                                          0x9011, 0xF009, 0xFE8F, 0xFE8F, 0x0177, 0xCEFF};
constexpr uint16_t kAfterStop = kCodeBase + 18;  // the first NOP

TEST(Standby, StopWaitsForAnEnabledRequestWithInterruptsOff) {
    InterruptMachine m;
    LoadWords(m.core, kCodeBase, kStopEntry);
    ApplyState(m.core, "B[F010]=22 PSW=00");
    EXPECT_EQ(m.core.Run(100), RunResult::kStandby);
    EXPECT_TRUE(m.core.InStop());
    EXPECT_EQ(m.core.StopEntries(), 1u);
    EXPECT_EQ(m.core.Regs().pc, kAfterStop);
    const uint64_t count = m.core.InstructionCount();

    // Nothing pending, or a request whose enable bit is clear: the core stays stopped.
    EXPECT_EQ(m.core.Run(100), RunResult::kStandby);
    m.core.WriteDataBit(0xF014, 3, true);
    EXPECT_EQ(m.core.Run(100), RunResult::kStandby);
    EXPECT_EQ(m.core.InstructionCount(), count);

    // TM0INT wakes it; with MIE clear no handler runs and the request stays set.
    m.core.WriteDataBit(0xF014, 5, true);
    m.core.RunUntil(kAfterStop + 6, 10);
    EXPECT_FALSE(m.core.InStandby());
    EXPECT_EQ(CheckState(m.core, "R1=77 PC=1018 B[F014]=28 B[F009]=00"), "");
    EXPECT_EQ(m.core.StopEntries(), 1u);
}

TEST(Standby, ARequestWakesTheCoreIntoItsHandler) {
    struct Case {
        const char* name;
        const char* state;  // before the stop
        int requestBit;     // in 0xF014
        const char* expected;
    };
    const Case cases[] = {
        {"maskable with interrupts on", "B[F010]=22 PSW=08", 1, "PC=3000 ELR1=1012 PSW=01 B[F014]=00"},
        {"non-maskable", "", 0, "PC=3000 ELR2=1012 PSW=02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterruptMachine m;
        LoadWords(m.core, kCodeBase, kStopEntry);
        ApplyState(m.core, c.state);
        EXPECT_EQ(m.core.Run(100), RunResult::kStandby);
        m.core.WriteDataBit(0xF014, c.requestBit, true);
        m.core.RunUntil(kHandler, 10);
        EXPECT_EQ(CheckState(m.core, c.expected), "");
    }
}

TEST(Standby, EveryEntryIsReportedEvenWithARequestPending) {
    InterruptMachine m;
    LoadWords(m.core, kCodeBase, kStopEntry);
    ApplyState(m.core, "B[F010]=20 B[F014]=20 PSW=00");
    EXPECT_EQ(m.core.Run(100), RunResult::kStandby);
    EXPECT_EQ(m.core.StopEntries(), 1u);
    m.core.RunUntil(kAfterStop + 6, 10);
    EXPECT_EQ(CheckState(m.core, "R1=77"), "");
}

TEST(Standby, StopNeedsTheArmedAcceptor) {
    struct Case {
        const char* name;
        std::vector<uint16_t> code;
    };
    const Case cases[] = {
        {"no acceptor codes", {0x0002, 0x9011, 0xF009}},
        {"only the second code", {0x00A0, 0x9011, 0xF008, 0x0002, 0x9011, 0xF009}},
        {"codes in the wrong order",
         {0x00A0, 0x9011, 0xF008, 0x0050, 0x9011, 0xF008, 0x0002, 0x9011, 0xF009}},
        {"another write between the codes",
         {0x0050, 0x9011, 0xF008, 0x0011, 0x9011, 0xF008, 0x00A0, 0x9011, 0xF008, 0x0002, 0x9011, 0xF009}},
    };
    for (const auto& c : cases) {
        InterruptMachine m;
        LoadWords(m.core, kCodeBase, c.code);
        EXPECT_EQ(m.core.Run(40), RunResult::kBudgetUsed) << c.name;
        EXPECT_EQ(m.core.StopEntries(), 0u) << c.name;
    }
}

TEST(Standby, AcceptorIsUsedUpByOneStop) {
    InterruptMachine m;
    // The full entry, then a second STP write without new codes.
    std::vector<uint16_t> code(kStopEntry.begin(), kStopEntry.begin() + 9);
    code.insert(code.end(), {0x9011, 0xF009});
    LoadWords(m.core, kCodeBase, code);
    ApplyState(m.core, "B[F010]=20");
    EXPECT_EQ(m.core.Run(100), RunResult::kStandby);
    m.core.WriteDataBit(0xF014, 5, true);
    EXPECT_EQ(m.core.Run(40), RunResult::kBudgetUsed);
    EXPECT_EQ(m.core.StopEntries(), 1u);
}

TEST(Standby, HaltNeedsNoAcceptorAndIsNotAStop) {
    InterruptMachine m;
    LoadWords(m.core, kCodeBase, {0xA080, 0xF009, 0x0177, 0xCEFF});  // SB 0F009h.0
    ApplyState(m.core, "B[F010]=20");
    EXPECT_EQ(m.core.Run(100), RunResult::kStandby);
    EXPECT_TRUE(m.core.InStandby());
    EXPECT_FALSE(m.core.InStop());
    EXPECT_EQ(m.core.StopEntries(), 0u);
    m.core.WriteDataBit(0xF014, 5, true);
    m.core.Run(2);
    EXPECT_EQ(CheckState(m.core, "R1=77"), "");
}

TEST(Standby, ResetLeavesStop) {
    InterruptMachine m;
    LoadWords(m.core, kCodeBase, kStopEntry);
    EXPECT_EQ(m.core.Run(100), RunResult::kStandby);
    m.core.Reset();
    EXPECT_FALSE(m.core.InStandby());
    EXPECT_EQ(m.core.Regs().pc, kCodeBase);
    EXPECT_EQ(m.core.Run(100), RunResult::kStandby);
    EXPECT_EQ(m.core.StopEntries(), 2u);
}

}  // namespace
}  // namespace u8sim::test
