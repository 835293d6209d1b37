// A simulator core loaded with a small program that includes some of the firmware's .asm files,
// and calls their routines one at a time the way firmware code does: arguments in registers and
// on the stack, a return address at a sentinel loop. Every call checks the calling convention
// (R8-R15 and SP come back unchanged) and counts the instructions it took; the counts per
// routine are printed once at the end of the test program.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DecimalReference.h"
#include "sim/U8Core.h"
#include "tools/asm/U8Asm.h"

// What a test program holds: the sentinel `TestReturn`, then `stubs` (routines the firmware
// files expect their includer to provide), then an `include` of each file of the firmware folder.
struct RoutineProgram {
    std::string fileName;  // for diagnostics
    std::string stubs;
    std::vector<std::string> includes;
};
u8asm::Result AssembleRoutineProgram(const RoutineProgram& program);

class RoutineMachine {
  public:
    struct Args {
        std::vector<std::pair<int, uint16_t>> er;  // word registers: {0, value} is ER0
        std::vector<std::pair<int, uint8_t>> r;    // byte registers
        std::optional<uint16_t> stackWord;         // a third argument
    };
    // Runs the routine; fails the current test (and returns the registers as they are) if it
    // does not return or breaks the convention.
    u8sim::Registers Run(const std::string& routine, const Args& args);

    bool CarrySet() const { return (core_.Regs().psw & u8sim::psw::kC) != 0; }

    void WriteRecord(uint16_t address, const bcdref::Record& r);
    bcdref::Record ReadRecord(uint16_t address) const;
    void WriteText(uint16_t address, const std::string& text);  // with a NUL
    // The bytes up to the NUL, at most `limit` of them, as they stand.
    std::string ReadBytes(uint16_t address, size_t limit) const;
    uint8_t ReadByte(uint16_t address) const { return core_.ReadData(address); }
    void WriteByte(uint16_t address, uint8_t value) { core_.WriteData(address, value); }
    uint16_t ReadWord(uint16_t address) const;
    void WriteWord(uint16_t address, uint16_t value);
    void Fill(uint16_t address, int n, uint8_t v);
    bool Unchanged(uint16_t address, int n, uint8_t v) const;

    uint32_t Symbol(const std::string& name) const { return program_.Address(name); }
    std::optional<int64_t> Value(const std::string& name) const { return program_.Value(name); }

    struct Stats {
        uint64_t calls = 0, total = 0, max = 0;
    };
    static std::map<std::string, Stats>& AllStats();

  protected:
    // `program` must outlive the machine (the layers keep theirs in a function-local static).
    // Throws when it did not assemble. `budget`: instructions a call may take.
    RoutineMachine(const u8asm::Result& program, uint64_t budget);
    // RAM a routine keeps state in between its own calls, [from, to): filled with noise before
    // every call, so that leftovers of an earlier call cannot matter. bcd.asm's area always is.
    void AddWorkArea(uint32_t from, uint32_t to) { workAreas_.emplace_back(from, to); }

  private:
    const u8asm::Result& program_;
    uint64_t budget_;
    std::vector<std::pair<uint32_t, uint32_t>> workAreas_;
    u8sim::Core core_;
    uint32_t returnAddress_ = 0;
};

// Decodes a record and fails the test when it breaks the number format.
bcdref::Num Valid(const bcdref::Record& r);
