#include "BcdMachine.h"

#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>

#include "U8Asm.h"

namespace {

constexpr uint16_t kStackTop = 0xEFF0;
constexpr uint64_t kBudget = 2'000'000;
constexpr uint8_t kExpMarkFallback = 0x1E;

const u8asm::Result& Program() {
    static const u8asm::Result result = [] {
        u8asm::Options options;
        options.fileName = "bcd_test_program.asm";
        options.includeDirs.push_back(BCD_FIRMWARE_DIR);
        const std::string source =
            "    org 0x1000\n"
            "TestReturn:\n"
            "    bal TestReturn\n"
            "    include \"bcd.asm\"\n"
            "    include \"format.asm\"\n";
        return u8asm::Assemble(source, options);
    }();
    return result;
}

// Prints the instruction counts once, at the end of the test program.
class StatsPrinter : public ::testing::Environment {
  public:
    void TearDown() override {
        for (const auto& [name, s] : BcdMachine::AllStats()) {
            std::cout << "[ instructions ] " << name << ": max " << s.max << ", mean "
                      << (s.calls ? s.total / s.calls : 0) << " over " << s.calls << " calls\n";
        }
    }
};
const auto* const kStatsPrinter = ::testing::AddGlobalTestEnvironment(new StatsPrinter);

}  // namespace

std::map<std::string, BcdMachine::Stats>& BcdMachine::AllStats() {
    static std::map<std::string, Stats> stats;
    return stats;
}

BcdMachine::BcdMachine() {
    const u8asm::Result& program = Program();
    if (!program.Ok()) throw std::runtime_error("test program does not assemble:\n" + program.ErrorText());
    for (const u8asm::Chunk& c : program.image.chunks) core_.WriteCode(c.address, c.bytes);
    returnAddress_ = program.Address("TestReturn");
}

uint32_t BcdMachine::Address(const std::string& name) const { return Program().Address(name); }

u8sim::Registers BcdMachine::Run(const std::string& routine, const Call& call) {
    // Leftovers from an earlier call must not matter: fill the work area with noise.
    for (uint32_t a = 0xD400; a < 0xD500; ++a) core_.WriteData(a, static_cast<uint8_t>(a * 37 + 0xA5));
    u8sim::Registers& regs = core_.Regs();
    for (int i = 0; i < 16; ++i) regs.r[i] = static_cast<uint8_t>(0x5A + 11 * i);
    for (const auto& [n, v] : call.er) regs.SetEr(n, v);
    for (const auto& [n, v] : call.r) regs.r[n] = v;
    regs.sp = kStackTop;
    if (call.stackWord) {
        regs.sp -= 2;
        core_.WriteData(regs.sp, static_cast<uint8_t>(*call.stackWord));
        core_.WriteData(regs.sp + 1, static_cast<uint8_t>(*call.stackWord >> 8));
    }
    const uint16_t spBefore = regs.sp;
    const std::array<uint8_t, 16> before = regs.r;
    regs.psw = 0;
    const uint64_t start = core_.InstructionCount();
    const auto result = core_.Call(Address(routine), returnAddress_, kBudget);
    const uint64_t used = core_.InstructionCount() - start;
    EXPECT_EQ(result, u8sim::RunResult::kReachedStopAddress) << routine << " did not return";
    EXPECT_EQ(core_.UndefinedCount(), 0u) << routine << " ran an undefined word";
    EXPECT_EQ(regs.sp, spBefore) << routine << " left the stack unbalanced";
    for (int i = 8; i < 16; ++i) EXPECT_EQ(regs.r[i], before[i]) << routine << " changed R" << i;
    Stats& s = AllStats()[routine];
    ++s.calls;
    s.total += used;
    s.max = std::max(s.max, used);
    return regs;
}

void BcdMachine::WriteRecord(uint16_t address, const bcdref::Record& r) {
    for (size_t i = 0; i < r.size(); ++i) core_.WriteData(address + i, r[i]);
}

bcdref::Record BcdMachine::ReadRecord(uint16_t address) const {
    bcdref::Record r{};
    for (size_t i = 0; i < r.size(); ++i) r[i] = core_.ReadData(address + i);
    return r;
}

void BcdMachine::WriteText(uint16_t address, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) core_.WriteData(address + i, static_cast<uint8_t>(text[i]));
    core_.WriteData(address + text.size(), 0);
}

std::string BcdMachine::ReadText(uint16_t address) const {
    const auto mark = Program().Value("BcdExpMark").value_or(kExpMarkFallback);
    std::string s;
    for (uint16_t a = address; s.size() < 64; ++a) {
        const uint8_t c = core_.ReadData(a);
        if (c == 0) break;
        s += c == mark ? 'E' : static_cast<char>(c);
    }
    return s;
}

BcdMachine::OpResult BcdMachine::Binary(const std::string& routine, const bcdref::Num& a,
                                        const bcdref::Num& b, bool dstIsA) {
    const bcdref::Record poison{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    WriteRecord(kA, bcdref::Encode(a));
    WriteRecord(kB, bcdref::Encode(b));
    WriteRecord(kDst, poison);
    const uint16_t dst = dstIsA ? kA : kDst;
    const u8sim::Registers regs = Run(routine, {{{0, dst}, {2, kA}}, {}, kB});
    OpResult out;
    out.error = CarrySet();
    out.record = ReadRecord(dst);
    if (out.error) {
        EXPECT_EQ(regs.r[0], 1) << routine << " error code";
        EXPECT_EQ(out.record, dstIsA ? bcdref::Encode(a) : poison) << routine << " wrote dst on error";
    } else {
        EXPECT_EQ(regs.r[0], 0) << routine << " R0 on success";
    }
    return out;
}

bcdref::Num Valid(const bcdref::Record& r) {
    const auto n = bcdref::Decode(r);
    std::string bytes;
    for (uint8_t b : r) bytes += " " + std::to_string(b);
    EXPECT_TRUE(n.has_value()) << "malformed record:" << bytes;
    return n.value_or(bcdref::Num{});
}
