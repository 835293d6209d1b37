/*
 * Assembles firmware routines into a small program, loads it into a simulator core and calls one
 * routine at a time, with noise in the registers and work RAM that the caller did not set. The
 * assembled program goes into the constructor, which copies its code and looks up the return
 * address. A test then writes its operands into RAM, calls Run and reads results back through the
 * memory helpers. Run also adds to a table of instruction counts shared by all machines, which a
 * test environment prints at teardown.
 */
#include "RoutineMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <stdexcept>

namespace {

constexpr uint16_t kStackTop = 0xEFF0;
constexpr uint32_t kBcdWorkArea = 0xD400, kBcdWorkAreaEnd = 0xD500;

// Prints the instruction counts once, at the end of the test program.
class StatsPrinter : public ::testing::Environment {
  public:
    void TearDown() override {
        for (const auto& [name, s] : RoutineMachine::AllStats()) {
            std::cout << "[ instructions ] " << name << ": max " << s.max << ", mean "
                      << (s.calls ? s.total / s.calls : 0) << " over " << s.calls << " calls\n";
        }
    }
};
// Registered during static initialization, before the tests run; GoogleTest takes ownership of the
// object, so nothing here deletes it.
const auto* const kStatsPrinter = ::testing::AddGlobalTestEnvironment(new StatsPrinter);

}  // namespace

u8asm::Result AssembleRoutineProgram(const RoutineProgram& program) {
    u8asm::Options options;
    options.fileName = program.fileName;
    options.includeDirs.push_back(ROUTINE_FIRMWARE_DIR);
    std::string source =
        "    org 0x1000\n"
        "TestReturn:\n"
        "    bal TestReturn\n" +
        program.stubs;
    // The includes follow the stubs directly, so non-empty stubs must end with a newline or the
    // first include would join their last line.
    for (const std::string& file : program.includes) source += "    include \"" + file + "\"\n";
    return u8asm::Assemble(source, options);
}

std::map<std::string, RoutineMachine::Stats>& RoutineMachine::AllStats() {
    static std::map<std::string, Stats> stats;
    return stats;
}

RoutineMachine::RoutineMachine(const u8asm::Result& program, uint64_t budget)
    : program_(program), budget_(budget) {
    if (!program.Ok()) throw std::runtime_error("test program does not assemble:\n" + program.ErrorText());
    for (const u8asm::Chunk& c : program.image.chunks) core_.WriteCode(c.address, c.bytes);
    returnAddress_ = program.Address("TestReturn");
}

u8sim::Registers RoutineMachine::Run(const std::string& routine, const Args& args) {
    // The byte depends on the address, so neighbours differ: 0xD400 gets 0xA5 and 0xD401 gets
    // 0xCA.
    for (uint32_t a = kBcdWorkArea; a < kBcdWorkAreaEnd; ++a)
        core_.WriteData(a, static_cast<uint8_t>(a * 37 + 0xA5));
    for (const auto& [from, to] : workAreas_)
        for (uint32_t a = from; a < to; ++a) core_.WriteData(a, static_cast<uint8_t>(a * 53 + 0x3C));
    u8sim::Registers& regs = core_.Regs();
    // Sixteen different values, from 0x5A in R0 to 0xFF in R15, so a swap among R8-R15 shows as a
    // change. Word arguments are set before byte arguments, so a byte wins where both name one
    // register.
    for (int i = 0; i < 16; ++i) regs.r[i] = static_cast<uint8_t>(0x5A + 11 * i);
    for (const auto& [n, v] : args.er) regs.SetEr(n, v);
    for (const auto& [n, v] : args.r) regs.r[n] = v;
    regs.sp = kStackTop;
    if (args.stackWord) {
        regs.sp -= 2;
        WriteWord(regs.sp, *args.stackWord);
    }
    // Taken after the stack word is pushed (0xEFF0 becomes 0xEFEE), so the routine must leave that
    // word for its caller. The registers are copied because regs refers to the live ones.
    const uint16_t spBefore = regs.sp;
    const std::array<uint8_t, 16> before = regs.r;
    regs.psw = 0;
    const uint64_t start = core_.InstructionCount();
    const auto result = core_.Call(Symbol(routine), returnAddress_, budget_);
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

void RoutineMachine::WriteRecord(uint16_t address, const bcdref::Record& r) {
    for (size_t i = 0; i < r.size(); ++i) core_.WriteData(address + i, r[i]);
}

bcdref::Record RoutineMachine::ReadRecord(uint16_t address) const {
    bcdref::Record r{};
    for (size_t i = 0; i < r.size(); ++i) r[i] = core_.ReadData(address + i);
    return r;
}

void RoutineMachine::WriteText(uint16_t address, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) core_.WriteData(address + i, static_cast<uint8_t>(text[i]));
    core_.WriteData(address + text.size(), 0);
}

std::string RoutineMachine::ReadBytes(uint16_t address, size_t limit) const {
    std::string s;
    for (uint32_t a = address; s.size() < limit; ++a) {
        const uint8_t c = core_.ReadData(a);
        if (c == 0) break;
        s += static_cast<char>(c);
    }
    return s;
}

uint16_t RoutineMachine::ReadWord(uint16_t address) const {
    // Low byte first: 0x34 followed by 0x12 reads as 0x1234.
    return static_cast<uint16_t>(core_.ReadData(address) | core_.ReadData(address + 1) << 8);
}

void RoutineMachine::WriteWord(uint16_t address, uint16_t value) {
    core_.WriteData(address, static_cast<uint8_t>(value));
    core_.WriteData(address + 1, static_cast<uint8_t>(value >> 8));
}

void RoutineMachine::Fill(uint16_t address, int n, uint8_t v) {
    for (int i = 0; i < n; ++i) core_.WriteData(address + i, v);
}

bool RoutineMachine::Unchanged(uint16_t address, int n, uint8_t v) const {
    for (int i = 0; i < n; ++i)
        if (core_.ReadData(address + i) != v) return false;
    return true;
}

bcdref::Num Valid(const bcdref::Record& r) {
    const auto n = bcdref::Decode(r);
    std::string bytes;
    for (uint8_t b : r) bytes += " " + std::to_string(b);
    EXPECT_TRUE(n.has_value()) << "malformed record:" << bytes;
    // A malformed record has already failed the test; the default number lets the caller carry on.
    return n.value_or(bcdref::Num{});
}
