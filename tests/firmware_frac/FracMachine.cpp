#include "FracMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <stdexcept>

#include "U8Asm.h"

namespace {

constexpr uint16_t kStackTop = 0xEFF0;
constexpr uint64_t kBudget = 5'000'000;
constexpr uint16_t kIn = 0xE000;    // input number or fraction record
constexpr uint16_t kOut = 0xE040;   // output record or number
constexpr uint16_t kText = 0xE100;  // text
constexpr int kGuard = 8;           // bytes past an output that must stay untouched
constexpr uint8_t kPoison = 0xEE;
constexpr uint8_t kBarChar = 0x8B;

const u8asm::Result& Program() {
    static const u8asm::Result result = [] {
        u8asm::Options options;
        options.fileName = "frac_test_program.asm";
        options.includeDirs.push_back(FRAC_FIRMWARE_DIR);
        const std::string source =
            "    org 0x1000\n"
            "TestReturn:\n"
            "    bal TestReturn\n"
            "    include \"frac.asm\"\n"
            "    include \"bcd.asm\"\n";
        return u8asm::Assemble(source, options);
    }();
    return result;
}

bcdref::Num Decoded(const bcdref::Record& r) {
    const auto n = bcdref::Decode(r);
    EXPECT_TRUE(n.has_value()) << "malformed number in the output";
    return n.value_or(bcdref::Num{});
}

// Largest instruction count per routine, printed once at the end of the test program.
std::map<std::string, uint64_t>& MaxInstructions() {
    static std::map<std::string, uint64_t> counts;
    return counts;
}

class StatsPrinter : public ::testing::Environment {
  public:
    void TearDown() override {
        for (const auto& [name, n] : MaxInstructions())
            std::cout << "[ instructions ] " << name << ": max " << n << "\n";
    }
};
const auto* const kStatsPrinter = ::testing::AddGlobalTestEnvironment(new StatsPrinter);

}  // namespace

FracMachine::FracMachine() {
    const u8asm::Result& program = Program();
    if (!program.Ok()) throw std::runtime_error("test program does not assemble:\n" + program.ErrorText());
    for (const u8asm::Chunk& c : program.image.chunks) core_.WriteCode(c.address, c.bytes);
    returnAddress_ = program.Address("TestReturn");
}

u8sim::Registers FracMachine::Run(const std::string& routine, uint16_t er0, uint16_t er2, uint8_t r4,
                                  std::optional<uint16_t> stackWord) {
    // Leftovers from an earlier call must not matter: noise in the work areas.
    const auto work = static_cast<uint32_t>(Program().Value("FracWorkArea").value_or(0));
    for (uint32_t a = 0xD400; a < 0xD500; ++a) core_.WriteData(a, static_cast<uint8_t>(a * 37 + 0xA5));
    for (uint32_t a = work; a < work + 0x70; ++a) core_.WriteData(a, static_cast<uint8_t>(a * 53 + 0x3C));
    u8sim::Registers& regs = core_.Regs();
    for (int i = 0; i < 16; ++i) regs.r[i] = static_cast<uint8_t>(0x5A + 11 * i);
    regs.SetEr(0, er0);
    regs.SetEr(2, er2);
    regs.r[4] = r4;
    regs.sp = kStackTop;
    if (stackWord) {
        regs.sp -= 2;
        core_.WriteData(regs.sp, static_cast<uint8_t>(*stackWord));
        core_.WriteData(regs.sp + 1, static_cast<uint8_t>(*stackWord >> 8));
    }
    const uint16_t spBefore = regs.sp;
    const std::array<uint8_t, 16> before = regs.r;
    regs.psw = 0;
    const uint64_t start = core_.InstructionCount();
    const auto result = core_.Call(Program().Address(routine), returnAddress_, kBudget);
    uint64_t& most = MaxInstructions()[routine];
    most = std::max(most, core_.InstructionCount() - start);
    EXPECT_EQ(result, u8sim::RunResult::kReachedStopAddress) << routine << " did not return";
    EXPECT_EQ(core_.UndefinedCount(), 0u) << routine << " ran an undefined word";
    EXPECT_EQ(regs.sp, spBefore) << routine << " left the stack unbalanced";
    for (int i = 8; i < 16; ++i) EXPECT_EQ(regs.r[i], before[i]) << routine << " changed R" << i;
    return regs;
}

void FracMachine::WriteRecord(uint16_t address, const bcdref::Record& r) {
    for (size_t i = 0; i < r.size(); ++i) core_.WriteData(address + i, r[i]);
}

bcdref::Record FracMachine::ReadRecord(uint16_t address) const {
    bcdref::Record r{};
    for (size_t i = 0; i < r.size(); ++i) r[i] = core_.ReadData(address + i);
    return r;
}

void FracMachine::Fill(uint16_t address, int n, uint8_t v) {
    for (int i = 0; i < n; ++i) core_.WriteData(address + i, v);
}

bool FracMachine::Unchanged(uint16_t address, int n, uint8_t v) const {
    for (int i = 0; i < n; ++i)
        if (core_.ReadData(address + i) != v) return false;
    return true;
}

void FracMachine::WriteFrac(uint16_t address, const Frac& f) {
    WriteRecord(address, bcdref::Encode(f.a));
    WriteRecord(address + 10, bcdref::Encode(f.b));
    WriteRecord(address + 20, bcdref::Encode(f.c));
    core_.WriteData(address + 30, f.neg ? 1 : 0);
}

std::optional<Frac> FracMachine::FromBcd(const bcdref::Num& x, uint8_t mode, bool inPlace) {
    const uint16_t out = inPlace ? kIn : kOut;
    Fill(out, 31 + kGuard, kPoison);
    WriteRecord(kIn, bcdref::Encode(x));
    const auto regs = Run("FracFromBcd", out, kIn, mode);
    EXPECT_TRUE(Unchanged(out + 31, kGuard, kPoison)) << "written past the record";
    if (Carry()) {
        EXPECT_EQ(regs.r[0], 0) << "R0 for no fraction";
        EXPECT_EQ(ReadRecord(kIn), bcdref::Encode(x)) << "the number changed";
        if (!inPlace) {
            EXPECT_TRUE(Unchanged(kOut, 31, kPoison)) << "the record was written without a fraction";
        }
        return std::nullopt;
    }
    EXPECT_EQ(regs.r[0], 0) << "R0 on success";
    if (!inPlace) {
        EXPECT_EQ(ReadRecord(kIn), bcdref::Encode(x)) << "the number changed";
    }
    const uint8_t sign = core_.ReadData(out + 30);
    EXPECT_LE(sign, 1) << "sign byte";
    return Frac{sign == 1, Decoded(ReadRecord(out)), Decoded(ReadRecord(out + 10)),
                Decoded(ReadRecord(out + 20))};
}

std::string FracMachine::ReadText(uint16_t address, int space, const u8sim::Registers& regs) {
    std::string s;
    uint16_t a = address;
    for (; a < address + space && core_.ReadData(a) != 0; ++a) {
        const uint8_t c = core_.ReadData(a);
        s += c == kBarChar ? std::string("⌟") : std::string(1, static_cast<char>(c));
    }
    EXPECT_EQ(regs.Er(0), a) << "ER0 should point at the NUL";
    EXPECT_TRUE(Unchanged(a + 1, space - (a + 1 - address), kPoison)) << "written past the NUL";
    return s;
}

std::optional<std::string> FracMachine::Format(const Frac& f, uint8_t mode) {
    constexpr int kSpace = 64;
    WriteFrac(kIn, f);
    Fill(kText, kSpace, kPoison);
    const auto regs = Run("FracFormat", kText, kIn, mode);
    if (Carry()) {
        EXPECT_EQ(regs.r[0], 1) << "error code";
        EXPECT_TRUE(Unchanged(kText, kSpace, kPoison)) << "text written on an error";
        return std::nullopt;
    }
    return ReadText(kText, kSpace, regs);
}

std::optional<std::string> FracMachine::Text(const bcdref::Num& x, uint8_t mode) {
    constexpr int kSpace = 12;  // what the routine promises to need at most
    WriteRecord(kIn, bcdref::Encode(x));
    Fill(kText, kSpace + kGuard, kPoison);
    const auto regs = Run("FracText", kText, kIn, mode);
    EXPECT_TRUE(Unchanged(kText + kSpace, kGuard, kPoison)) << "text longer than 12 bytes";
    if (Carry()) {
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
    if (Carry()) {
        EXPECT_EQ(regs.r[0], 1) << "error code";
        EXPECT_TRUE(Unchanged(kOut, 10, kPoison)) << "dst written on an error";
        return std::nullopt;
    }
    EXPECT_EQ(regs.r[0], 0) << "R0 on success";
    return Decoded(ReadRecord(kOut));
}

bcdref::Num FracMachine::Div(const bcdref::Num& a, const bcdref::Num& b) {
    WriteRecord(kIn, bcdref::Encode(a));
    WriteRecord(kIn + 10, bcdref::Encode(b));
    Run("BcdDiv", kOut, kIn, 0, static_cast<uint16_t>(kIn + 10));
    EXPECT_FALSE(Carry()) << "BcdDiv failed";
    return Decoded(ReadRecord(kOut));
}
