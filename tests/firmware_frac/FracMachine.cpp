/*
 * Calls the fraction routines with encoded inputs at kIn and turns what they leave in registers
 * and memory into C++ values. FromBcd, Format, Text and ToBcd poison the output area, run a
 * routine, and let the carry flag choose between std::nullopt and a decoded result, checking on
 * the way that the poison survives wherever nothing may be written. Div is a plain helper that
 * must succeed.
 */
#include "FracMachine.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kBudget = 5'000'000;
constexpr uint16_t kIn = 0xE000;    // input number or fraction record
constexpr uint16_t kOut = 0xE040;   // output record or number
constexpr uint16_t kText = 0xE100;  // text
// A 31-byte record and this guard take 39 bytes, less than the 64 between kIn and kOut, so an
// in-place call does not reach kOut.
constexpr int kGuard = 8;           // bytes past an output that must stay untouched
constexpr uint8_t kPoison = 0xEE;
constexpr uint8_t kBarChar = 0x8B;

const u8asm::Result& Program() {
    static const u8asm::Result result =
        AssembleRoutineProgram({"frac_test_program.asm", "", {"frac.asm", "bcd.asm"}});
    return result;
}

}  // namespace

FracMachine::FracMachine() : RoutineMachine(Program(), kBudget) {
    const auto work = static_cast<uint32_t>(Value("FracWorkArea").value_or(0));
    AddWorkArea(work, work + 0x70);
}

u8sim::Registers FracMachine::Run(const std::string& routine, uint16_t er0, uint16_t er2, uint8_t r4,
                                  std::optional<uint16_t> stackWord) {
    // The qualified name is needed because this Run hides the one in the base class.
    return RoutineMachine::Run(routine, {{{0, er0}, {2, er2}}, {{4, r4}}, stackWord});
}

// The record is 31 bytes long: three numbers of 10 bytes at offsets 0, 10 and 20, then the sign as
// 0 or 1 at offset 30.
void FracMachine::WriteFrac(uint16_t address, const Frac& f) {
    WriteRecord(address, bcdref::Encode(f.a));
    WriteRecord(address + 10, bcdref::Encode(f.b));
    WriteRecord(address + 20, bcdref::Encode(f.c));
    WriteByte(address + 30, f.neg ? 1 : 0);
}

std::optional<Frac> FracMachine::FromBcd(const bcdref::Num& x, uint8_t mode, bool inPlace) {
    const uint16_t out = inPlace ? kIn : kOut;
    // The fill has to come before the number is written: in place both start at kIn, and the other
    // order would wipe the input.
    Fill(out, 31 + kGuard, kPoison);
    WriteRecord(kIn, bcdref::Encode(x));
    const auto regs = Run("FracFromBcd", out, kIn, mode);
    EXPECT_TRUE(Unchanged(out + 31, kGuard, kPoison)) << "written past the record";
    if (CarrySet()) {
        EXPECT_EQ(regs.r[0], 0) << "R0 for no fraction";
        EXPECT_EQ(ReadRecord(kIn), bcdref::Encode(x)) << "the number changed";
        // In place the number itself occupies the first 10 bytes of the record, so only a separate
        // record can be checked for poison throughout.
        if (!inPlace) {
            EXPECT_TRUE(Unchanged(kOut, 31, kPoison)) << "the record was written without a fraction";
        }
        return std::nullopt;
    }
    EXPECT_EQ(regs.r[0], 0) << "R0 on success";
    if (!inPlace) {
        EXPECT_EQ(ReadRecord(kIn), bcdref::Encode(x)) << "the number changed";
    }
    const uint8_t sign = ReadByte(out + 30);
    EXPECT_LE(sign, 1) << "sign byte";
    return Frac{sign == 1, Valid(ReadRecord(out)), Valid(ReadRecord(out + 10)), Valid(ReadRecord(out + 20))};
}

std::string FracMachine::ReadText(uint16_t address, int space, const u8sim::Registers& regs) {
    const std::string bytes = ReadBytes(address, space);
    // The end address is computed from the raw bytes, because the separator is one byte in memory
    // but several in the UTF-8 string built below. For 1⌟3 the NUL is at address + 3.
    const auto a = static_cast<uint16_t>(address + bytes.size());
    std::string s;
    for (const char c : bytes)
        s += static_cast<uint8_t>(c) == kBarChar ? std::string("⌟") : std::string(1, c);
    EXPECT_EQ(regs.Er(0), a) << "ER0 should point at the NUL";
    // Checks the rest of the space behind the NUL: with 12 bytes of space and 3 characters, that
    // is 8 bytes.
    EXPECT_TRUE(Unchanged(a + 1, space - (a + 1 - address), kPoison)) << "written past the NUL";
    return s;
}

std::optional<std::string> FracMachine::Format(const Frac& f, uint8_t mode) {
    constexpr int kSpace = 64;
    WriteFrac(kIn, f);
    Fill(kText, kSpace, kPoison);
    const auto regs = Run("FracFormat", kText, kIn, mode);
    if (CarrySet()) {
        EXPECT_EQ(regs.r[0], 1) << "error code";
        EXPECT_TRUE(Unchanged(kText, kSpace, kPoison)) << "text written on an error";
        return std::nullopt;
    }
    return ReadText(kText, kSpace, regs);
}

std::optional<std::string> FracMachine::Text(const bcdref::Num& x, uint8_t mode) {
    // The longest text has a sign and 10 places: "-9999999999" is 11 characters, and the NUL makes
    // 12.
    constexpr int kSpace = 12;  // what the routine promises to need at most
    WriteRecord(kIn, bcdref::Encode(x));
    Fill(kText, kSpace + kGuard, kPoison);
    const auto regs = Run("FracText", kText, kIn, mode);
    EXPECT_TRUE(Unchanged(kText + kSpace, kGuard, kPoison)) << "text longer than 12 bytes";
    if (CarrySet()) {
        EXPECT_EQ(regs.r[0], 0) << "R0 for no fraction";
        EXPECT_TRUE(Unchanged(kText, kSpace, kPoison)) << "text written without a fraction";
        return std::nullopt;
    }
    return ReadText(kText, kSpace, regs);
}

std::optional<bcdref::Num> FracMachine::ToBcd(const Frac& f) {
    WriteFrac(kIn, f);
    Fill(kOut, 10 + kGuard, kPoison);
    const auto regs = Run("FracToBcd", kOut, kIn, 0);
    EXPECT_TRUE(Unchanged(kOut + 10, kGuard, kPoison)) << "written past the result";
    if (CarrySet()) {
        EXPECT_EQ(regs.r[0], 1) << "error code";
        EXPECT_TRUE(Unchanged(kOut, 10, kPoison)) << "dst written on an error";
        return std::nullopt;
    }
    EXPECT_EQ(regs.r[0], 0) << "R0 on success";
    return Valid(ReadRecord(kOut));
}

bcdref::Num FracMachine::Div(const bcdref::Num& a, const bcdref::Num& b) {
    WriteRecord(kIn, bcdref::Encode(a));
    WriteRecord(kIn + 10, bcdref::Encode(b));
    // The divisor lies directly behind the 10 bytes of the dividend, and its address is passed as
    // the stack word.
    Run("BcdDiv", kOut, kIn, 0, static_cast<uint16_t>(kIn + 10));
    EXPECT_FALSE(CarrySet()) << "BcdDiv failed";
    return Valid(ReadRecord(kOut));
}
