// The routine harness with a program that includes the firmware's bcd.asm and func.asm, and
// calls the function routines with their arguments in the test's fixed records. The program's
// FuncCheckBreak answers "stop" on its n-th call when the test asks for that.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/firmware_routines/DecimalReference.h"
#include "tests/firmware_routines/RoutineMachine.h"

class FuncMachine : public RoutineMachine {
  public:
    static constexpr uint16_t kX = 0xE000;
    static constexpr uint16_t kY = 0xE010;
    static constexpr uint16_t kDst = 0xE020;    // up to three result records
    static constexpr uint16_t kParts = 0xE060;  // three argument records (FuncFromDms)

    FuncMachine();

    struct Result {
        bool error = false;
        uint8_t code = 0;                 // R0
        std::vector<bcdref::Record> out;  // the result records (none on an error)
    };
    // Runs routine with ER0 = kDst, ER2 = kX (or kParts when parts are given), the stack word
    // = kY when y is given, R4 = unit % 10, R5 = unit / 10 (FuncAngleConvert's second unit); reads `results`
    // records from kDst (from kX with dstIsX: the destination is the argument record).
    Result Call(const std::string& routine, const std::optional<bcdref::Num>& x,
                const std::optional<bcdref::Num>& y, int unit, int results = 1,
                const std::vector<bcdref::Num>& parts = {}, bool dstIsX = false);

    // FuncCheckBreak returns "stop" on its n-th call from now (0: never).
    void BreakAfter(uint16_t n);
    uint16_t BreakChecks() const;  // calls of FuncCheckBreak so far
    uint16_t RandSeed() const;
};
