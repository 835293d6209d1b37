// An exact decimal model of the firmware's number format, for checking the firmware routines:
// the results here are computed with wide integers and rounded half up to 15 digits exactly as
// the format prescribes, independently of how the firmware gets there.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace bcdref {

// value = (neg ? -1 : 1) * mant * 10^(exp - 14); mant is 0 or has exactly 15 digits.
struct Num {
    bool neg = false;
    uint64_t mant = 0;
    int exp = 0;

    bool IsZero() const { return mant == 0; }
    friend bool operator==(const Num&, const Num&) = default;
};

// The 10-byte record the firmware keeps numbers in.
using Record = std::array<uint8_t, 10>;

Record Encode(const Num& n);
// std::nullopt when the record breaks the format (a nibble above 9, d15 != 0, a zero leading
// digit in a non-zero number, a signed zero, an exponent outside -99..99, ...).
std::optional<Num> Decode(const Record& r);

// Test-input helper: "-1.5e3", "0.000125", "123456789012345678" -> the number rounded half up to
// 15 digits. Throws std::invalid_argument on bad text or an out-of-range value.
Num Parse(const std::string& text);
// Canonical text: "0", "-1.5e3", "1.23456789012345e-5".
std::string ToString(const Num& n);

// Arithmetic; std::nullopt for an overflow or a division by zero.
std::optional<Num> Add(const Num& a, const Num& b);
std::optional<Num> Sub(const Num& a, const Num& b);
std::optional<Num> Mul(const Num& a, const Num& b);
std::optional<Num> Div(const Num& a, const Num& b);
int Compare(const Num& a, const Num& b);  // -1, 0, 1
std::optional<Num> Round(const Num& x, int digits);
Num IntPart(const Num& x);
Num FracPart(const Num& x);

// The Norm display text (10 significant digits), with 'E' for the exponent marker.
// setting 1: exponent form below 0.01; setting 2: below 1e-9; both from 1e10 on. Rounding that
// would pass 9.999999999e99 keeps the nines.
std::string FormatNorm(const Num& x, int setting);

}  // namespace bcdref
