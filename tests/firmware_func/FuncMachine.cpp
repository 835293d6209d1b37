/*
 * Runs one assembled routine per call on the simulator: arguments are encoded into fixed records,
 * registers are pointed at them, and the carry flag and R0 become the result. The break stub
 * shares two words of simulated memory with the C++ side, a countdown and a call counter.
 * BreakAfter sets both and has to come before the call it should affect; they keep their values
 * between calls. Call also checks the memory around the results, so a misbehaving routine fails
 * the test that called it.
 */
#include "FuncMachine.h"

#include <gtest/gtest.h>

namespace {

// The stub text below repeats these two addresses as literals, so they must be changed together.
constexpr uint16_t kBreakCountdown = 0xE300;
constexpr uint16_t kBreakCalls = 0xE302;
constexpr uint64_t kBudget = 20'000'000;

// Counts its calls; answers C = 1 when the countdown reaches 0 on this call.
constexpr const char* kBreakStub =
    "FuncCheckBreak:\n"
    "    l er0, 0xE302\n"
    "    add er0, #1\n"
    "    st er0, 0xE302\n"
    "    l er0, 0xE300\n"
    "    mov r2, r0\n"
    "    or r2, r1\n"
    "    beq .no\n"
    "    add er0, #-1\n"
    "    st er0, 0xE300\n"
    "    mov r2, r0\n"
    "    or r2, r1\n"
    "    bne .no\n"
    "    sc\n"
    "    rt\n"
    ".no:\n"
    "    rc\n"
    "    rt\n";

// The program is assembled on first use and then shared by every machine in the process.
const u8asm::Result& Program() {
    static const u8asm::Result result =
        AssembleRoutineProgram({"func_test_program.asm", kBreakStub, {"bcd.asm", "func.asm"}});
    return result;
}

}  // namespace

FuncMachine::FuncMachine() : RoutineMachine(Program(), kBudget) {
    // The seed at the start of the work area carries over from call to call.
    const auto work = static_cast<uint32_t>(Value("FuncWorkArea").value_or(0xD700));
    AddWorkArea(work + 16, work + 0x100);
    BreakAfter(0);
}

// With n = 2 the stub counts 2 to 1 and goes on, then 1 to 0 and stops. After that it finds 0 and
// goes on again, which is also why n = 0 never stops.
void FuncMachine::BreakAfter(uint16_t n) {
    WriteWord(kBreakCountdown, n);
    WriteWord(kBreakCalls, 0);
}

uint16_t FuncMachine::BreakChecks() const { return ReadWord(kBreakCalls); }

uint16_t FuncMachine::RandSeed() const {
    return ReadWord(static_cast<uint16_t>(Value("FuncRandSeed").value_or(0)));
}

FuncMachine::Result FuncMachine::Call(const std::string& routine, const std::optional<bcdref::Num>& x,
                                      const std::optional<bcdref::Num>& y, int unit, int results,
                                      const std::vector<bcdref::Num>& parts, bool dstIsX) {
    // The nibbles are above 9, so Decode rejects this pattern and an unwritten record cannot pass
    // for a number.
    const bcdref::Record poison{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // Three possible results and one guard record behind them.
    for (int i = 0; i < 4; ++i) WriteRecord(kDst + 10 * i, poison);
    if (x) WriteRecord(kX, bcdref::Encode(*x));
    if (y) WriteRecord(kY, bcdref::Encode(*y));
    for (size_t i = 0; i < parts.size(); ++i) WriteRecord(kParts + 10 * i, bcdref::Encode(parts[i]));

    const uint16_t dst = dstIsX ? kX : kDst;
    const u8sim::Registers regs =
        Run(routine, {{{0, dst}, {2, parts.empty() ? kX : kParts}},
                      {{4, static_cast<uint8_t>(unit % 10)}, {5, static_cast<uint8_t>(unit / 10)}},
                      y ? std::optional<uint16_t>(kY) : std::nullopt});

    Result out;
    out.error = CarrySet();
    out.code = regs.r[0];
    if (out.error) {
        // With dstIsX the destination holds the argument, so there is no fill pattern to compare.
        for (int i = 0; i < 3 && !dstIsX; ++i)
            EXPECT_EQ(ReadRecord(kDst + 10 * i), poison) << routine << " wrote its destination on an error";
        return out;
    }
    EXPECT_EQ(out.code, 0) << routine << " R0 on success";
    for (int i = 0; i < results; ++i) out.out.push_back(ReadRecord(dst + 10 * i));
    if (!dstIsX) {
        EXPECT_EQ(ReadRecord(kDst + 10 * results), poison) << routine << " wrote past its results";
    }
    return out;
}
