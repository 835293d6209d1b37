/*
 * Runs two-operand decimal routines on encoded numbers at fixed RAM addresses and reads the
 * results back as records or text. Binary places the operands, poisons the separate destination,
 * runs the named routine and holds R0 and the destination against the carry flag.
 */
#include "BcdMachine.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kBudget = 2'000'000;
constexpr uint8_t kExpMarkFallback = 0x1E;

const u8asm::Result& Program() {
    static const u8asm::Result result =
        AssembleRoutineProgram({"bcd_test_program.asm", "", {"bcd.asm", "format.asm"}});
    return result;
}

}  // namespace

BcdMachine::BcdMachine() : RoutineMachine(Program(), kBudget) {}

std::string BcdMachine::ReadText(uint16_t address) const {
    const auto mark = Value("BcdExpMark").value_or(kExpMarkFallback);
    std::string s = ReadBytes(address, 64);
    for (char& c : s)
        if (static_cast<uint8_t>(c) == mark) c = 'E';
    return s;
}

BcdMachine::OpResult BcdMachine::Binary(const std::string& routine, const bcdref::Num& a,
                                        const bcdref::Num& b, bool dstIsA) {
    const bcdref::Record poison{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    WriteRecord(kA, bcdref::Encode(a));
    WriteRecord(kB, bcdref::Encode(b));
    WriteRecord(kDst, poison);
    const uint16_t dst = dstIsA ? kA : kDst;
    // ER0 takes the destination, ER2 the first operand, and the second operand's address goes in
    // as the stack word.
    const u8sim::Registers regs = Run(routine, {{{0, dst}, {2, kA}}, {}, kB});
    OpResult out;
    out.error = CarrySet();
    out.record = ReadRecord(dst);
    if (out.error) {
        EXPECT_EQ(regs.r[0], 1) << routine << " error code";
        // With dst at kA the poison lies elsewhere, so an untouched destination means a's own
        // encoding.
        EXPECT_EQ(out.record, dstIsA ? bcdref::Encode(a) : poison) << routine << " wrote dst on error";
    } else {
        EXPECT_EQ(regs.r[0], 0) << routine << " R0 on success";
    }
    return out;
}
