#include "FuncMachine.h"

#include <gtest/gtest.h>

#include <iostream>
#include <stdexcept>

#include "U8Asm.h"

namespace {

constexpr uint16_t kStackTop = 0xEFF0;
constexpr uint16_t kBreakCountdown = 0xE300;
constexpr uint16_t kBreakCalls = 0xE302;
constexpr uint64_t kBudget = 20'000'000;

const u8asm::Result& Program() {
    static const u8asm::Result result = [] {
        u8asm::Options options;
        options.fileName = "func_test_program.asm";
        options.includeDirs.push_back(FUNC_FIRMWARE_DIR);
        const std::string source =
            "    org 0x1000\n"
            "TestReturn:\n"
            "    bal TestReturn\n"
            // counts the calls; answers C = 1 when the countdown reaches 0 on this call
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
            "    rt\n"
            "    include \"bcd.asm\"\n"
            "    include \"func.asm\"\n";
        return u8asm::Assemble(source, options);
    }();
    return result;
}

// Prints the instruction counts once, at the end of the test program.
class StatsPrinter : public ::testing::Environment {
  public:
    void TearDown() override {
        for (const auto& [name, s] : FuncMachine::AllStats()) {
            std::cout << "[ instructions ] " << name << ": max " << s.max << ", mean "
                      << (s.calls ? s.total / s.calls : 0) << " over " << s.calls << " calls\n";
        }
    }
};
const auto* const kStatsPrinter = ::testing::AddGlobalTestEnvironment(new StatsPrinter);

}  // namespace

std::map<std::string, FuncMachine::Stats>& FuncMachine::AllStats() {
    static std::map<std::string, Stats> stats;
    return stats;
}

FuncMachine::FuncMachine() {
    const u8asm::Result& program = Program();
    if (!program.Ok()) throw std::runtime_error("test program does not assemble:\n" + program.ErrorText());
    for (const u8asm::Chunk& c : program.image.chunks) core_.WriteCode(c.address, c.bytes);
    returnAddress_ = program.Address("TestReturn");
    BreakAfter(0);
}

uint32_t FuncMachine::Address(const std::string& name) const { return Program().Address(name); }

void FuncMachine::WriteRecord(uint16_t address, const bcdref::Record& r) {
    for (size_t i = 0; i < r.size(); ++i) core_.WriteData(address + i, r[i]);
}

bcdref::Record FuncMachine::ReadRecord(uint16_t address) const {
    bcdref::Record r{};
    for (size_t i = 0; i < r.size(); ++i) r[i] = core_.ReadData(address + i);
    return r;
}

void FuncMachine::BreakAfter(uint16_t n) {
    core_.WriteData(kBreakCountdown, static_cast<uint8_t>(n));
    core_.WriteData(kBreakCountdown + 1, static_cast<uint8_t>(n >> 8));
    core_.WriteData(kBreakCalls, 0);
    core_.WriteData(kBreakCalls + 1, 0);
}

uint16_t FuncMachine::BreakChecks() const {
    return static_cast<uint16_t>(core_.ReadData(kBreakCalls) | core_.ReadData(kBreakCalls + 1) << 8);
}

uint16_t FuncMachine::RandSeed() const {
    const uint32_t a = static_cast<uint32_t>(Program().Value("FuncRandSeed").value_or(0));
    return static_cast<uint16_t>(core_.ReadData(a) | core_.ReadData(a + 1) << 8);
}

FuncMachine::Result FuncMachine::Call(const std::string& routine, const std::optional<bcdref::Num>& x,
                                      const std::optional<bcdref::Num>& y, int unit, int results,
                                      const std::vector<bcdref::Num>& parts, bool dstIsX) {
    const bcdref::Record poison{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
    // Leftovers of an earlier call must not matter: noise in the work areas (but the seed).
    const uint32_t work = static_cast<uint32_t>(Program().Value("FuncWorkArea").value_or(0xD700));
    for (uint32_t a = 0xD400; a < 0xD500; ++a) core_.WriteData(a, static_cast<uint8_t>(a * 37 + 0xA5));
    for (uint32_t a = work + 16; a < work + 0x100; ++a)
        core_.WriteData(a, static_cast<uint8_t>(a * 53 + 0x3C));
    for (int i = 0; i < 4; ++i) WriteRecord(kDst + 10 * i, poison);
    if (x) WriteRecord(kX, bcdref::Encode(*x));
    if (y) WriteRecord(kY, bcdref::Encode(*y));
    for (size_t i = 0; i < parts.size(); ++i) WriteRecord(kParts + 10 * i, bcdref::Encode(parts[i]));

    u8sim::Registers& regs = core_.Regs();
    for (int i = 0; i < 16; ++i) regs.r[i] = static_cast<uint8_t>(0x5A + 11 * i);
    const uint16_t dst = dstIsX ? kX : kDst;
    regs.SetEr(0, dst);
    regs.SetEr(2, parts.empty() ? kX : kParts);
    regs.r[4] = static_cast<uint8_t>(unit % 10);
    regs.r[5] = static_cast<uint8_t>(unit / 10);
    regs.sp = kStackTop;
    if (y) {
        regs.sp -= 2;
        core_.WriteData(regs.sp, static_cast<uint8_t>(kY));
        core_.WriteData(regs.sp + 1, static_cast<uint8_t>(kY >> 8));
    }
    const uint16_t spBefore = regs.sp;
    const std::array<uint8_t, 16> before = regs.r;
    regs.psw = 0;
    const uint64_t start = core_.InstructionCount();
    const auto run = core_.Call(Address(routine), returnAddress_, kBudget);
    const uint64_t used = core_.InstructionCount() - start;
    EXPECT_EQ(run, u8sim::RunResult::kReachedStopAddress) << routine << " did not return";
    EXPECT_EQ(core_.UndefinedCount(), 0u) << routine << " ran an undefined word";
    EXPECT_EQ(regs.sp, spBefore) << routine << " left the stack unbalanced";
    for (int i = 8; i < 16; ++i) EXPECT_EQ(regs.r[i], before[i]) << routine << " changed R" << i;
    Stats& s = AllStats()[routine];
    ++s.calls;
    s.total += used;
    s.max = std::max(s.max, used);

    Result out;
    out.error = (regs.psw & u8sim::psw::kC) != 0;
    out.code = regs.r[0];
    if (out.error) {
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

bcdref::Num Valid(const bcdref::Record& r) {
    const auto n = bcdref::Decode(r);
    std::string bytes;
    for (uint8_t b : r) bytes += " " + std::to_string(b);
    EXPECT_TRUE(n.has_value()) << "malformed record:" << bytes;
    return n.value_or(bcdref::Num{});
}
