// A simulator core loaded with a small program that includes the firmware's bcd.asm and
// format.asm, and calls their routines one at a time the way firmware code does: arguments in
// registers and on the stack, a return address at a sentinel loop. Every call checks the calling
// convention (R8-R15 and SP come back unchanged) and counts the instructions it took.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DecimalReference.h"
#include "U8Core.h"

class BcdMachine {
  public:
    // RAM the tests use for operands, results and text (outside the routines' work area).
    static constexpr uint16_t kA = 0xE000;
    static constexpr uint16_t kB = 0xE010;
    static constexpr uint16_t kDst = 0xE020;
    static constexpr uint16_t kText = 0xE100;

    BcdMachine();

    struct Call {
        std::vector<std::pair<int, uint16_t>> er;  // word registers: {0, value} is ER0
        std::vector<std::pair<int, uint8_t>> r;    // byte registers
        std::optional<uint16_t> stackWord;         // a third argument
    };
    // Runs the routine; fails the current test (and returns the registers as they are) if it
    // does not return or breaks the convention.
    u8sim::Registers Run(const std::string& routine, const Call& call);

    bool CarrySet() const { return (core_.Regs().psw & u8sim::psw::kC) != 0; }

    void WriteRecord(uint16_t address, const bcdref::Record& r);
    bcdref::Record ReadRecord(uint16_t address) const;
    void WriteText(uint16_t address, const std::string& text);  // with a NUL
    std::string ReadText(uint16_t address) const;               // up to the NUL, marker -> 'E'

    // dst = a op b through kA, kB and kDst (or dst = a when aliasing). Returns the decoded result,
    // or std::nullopt when the routine reported an error (then it checks that dst is untouched).
    struct OpResult {
        bool error = false;
        bcdref::Record record{};
    };
    OpResult Binary(const std::string& routine, const bcdref::Num& a, const bcdref::Num& b,
                    bool dstIsA = false);

    // Largest and total instruction counts per routine over the whole test program.
    struct Stats {
        uint64_t calls = 0, total = 0, max = 0;
    };
    static std::map<std::string, Stats>& AllStats();

  private:
    uint32_t Address(const std::string& name) const;

    u8sim::Core core_;
    uint32_t returnAddress_ = 0;
};

// Decodes a record and fails the test when it breaks the number format.
bcdref::Num Valid(const bcdref::Record& r);
