// The routine harness with a program that includes the firmware's bcd.asm and format.asm, and
// the addresses and helpers their tests share.
#pragma once

#include <cstdint>
#include <string>

#include "tests/firmware_routines/DecimalReference.h"
#include "tests/firmware_routines/RoutineMachine.h"

class BcdMachine : public RoutineMachine {
  public:
    // RAM the tests use for operands, results and text (outside the routines' work area).
    static constexpr uint16_t kA = 0xE000;
    static constexpr uint16_t kB = 0xE010;
    static constexpr uint16_t kDst = 0xE020;
    static constexpr uint16_t kText = 0xE100;

    BcdMachine();

    std::string ReadText(uint16_t address) const;  // up to the NUL, marker -> 'E'

    // dst = a op b through kA, kB and kDst (or dst = a when aliasing). Returns the decoded result,
    // or std::nullopt when the routine reported an error (then it checks that dst is untouched).
    struct OpResult {
        bool error = false;
        bcdref::Record record{};
    };
    OpResult Binary(const std::string& routine, const bcdref::Num& a, const bcdref::Num& b,
                    bool dstIsA = false);
};

// The names the tests of these routines share; a test file takes them in with
// `using namespace bcdtest;`.
namespace bcdtest {
using bcdref::Num;
using bcdref::Parse;
using bcdref::ToString;
inline constexpr uint16_t kA = BcdMachine::kA;
inline constexpr uint16_t kB = BcdMachine::kB;
inline constexpr uint16_t kDst = BcdMachine::kDst;
inline constexpr uint16_t kText = BcdMachine::kText;
}  // namespace bcdtest
