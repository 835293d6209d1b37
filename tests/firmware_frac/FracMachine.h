// The routine harness with a program that includes the firmware's frac.asm and bcd.asm (in the
// order the firmware has them), and calls the fraction routines with the records and texts of
// their tests. Besides the calling convention it checks that nothing is written where it must
// not be.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "tests/firmware_routines/DecimalReference.h"
#include "tests/firmware_routines/RoutineMachine.h"

// A fraction as the record of frac.asm holds it: +-(a + b/c).
struct Frac {
    bool neg = false;
    bcdref::Num a, b, c;
    friend bool operator==(const Frac&, const Frac&) = default;
};

class FracMachine : public RoutineMachine {
  public:
    static constexpr uint8_t kMixed = 0, kImproper = 1;

    FracMachine();

    // FracFromBcd; std::nullopt for "not a fraction" (then it checks C, R0 and that the record
    // was left alone). inPlace: the record goes where the number is.
    std::optional<Frac> FromBcd(const bcdref::Num& x, uint8_t mode, bool inPlace = false);
    // FracFormat; the separator reads back as "⌟". std::nullopt for an error (then it checks
    // R0 = 1 and that no text was written).
    std::optional<std::string> Format(const Frac& f, uint8_t mode);
    // FracText; std::nullopt for "not a fraction" (then it checks that no text was written).
    std::optional<std::string> Text(const bcdref::Num& x, uint8_t mode);
    // FracToBcd; std::nullopt for an error (then it checks R0 = 1 and dst untouched).
    std::optional<bcdref::Num> ToBcd(const Frac& f);
    // The firmware's own BcdDiv, to make inputs the way the calculator does.
    bcdref::Num Div(const bcdref::Num& a, const bcdref::Num& b);

  private:
    std::string ReadText(uint16_t address, int space, const u8sim::Registers& regs);
    u8sim::Registers Run(const std::string& routine, uint16_t er0, uint16_t er2, uint8_t r4,
                         std::optional<uint16_t> stackWord = {});
    void WriteFrac(uint16_t address, const Frac& f);
};
