// What the accuracy tables do not show: the break hook stops long calculations, the
// destination may be an argument, the constants, and the random numbers.
#include <gtest/gtest.h>

#include <set>

#include "FuncMachine.h"

using bcdref::Num;
using bcdref::Parse;
using bcdref::ToString;

namespace {

// An empty y marks a one-argument routine, and the call then passes no stack word.
struct BreakCase {
    const char* routine;
    const char* x;
    const char* y;
};

// A break on the n-th check ends the routine at once with C = 1, R0 = 2, nothing written, and
// no further checks; without a break the same calls finish.
TEST(FuncBreak, StopsAtTheCheckThatSaysStop) {
    const BreakCase cases[] = {
        {"FuncSqrt", "2", ""},   {"FuncCbrt", "-7", ""},   {"FuncExp", "3.5", ""},   {"FuncLn", "123.4", ""},
        {"FuncSin", "1.2", ""},  {"FuncAtan", "0.3", ""},  {"FuncPow", "1.5", "37"}, {"FuncNCr", "60", "30"},
        {"FuncNPr", "40", "20"}, {"FuncAsinh", "2.5", ""}, {"FuncPol", "3", "4"},
    };
    FuncMachine m;
    for (const BreakCase& c : cases) {
        const auto y = c.y[0] ? std::optional(Parse(c.y)) : std::nullopt;
        // Zero disarms the break and clears the call counter, so the count read after this run is
        // the number of checks in a complete calculation. It has to be repeated for each case
        // because the machine is shared.
        m.BreakAfter(0);
        // FuncPol writes two records. Asking for one would make the harness take the second for an
        // overrun, since it expects its fill pattern right after the last result.
        const auto full = m.Call(c.routine, Parse(c.x), y, 1, c.routine == std::string("FuncPol") ? 2 : 1);
        const uint16_t checks = m.BreakChecks();
        EXPECT_FALSE(full.error) << c.routine;
        // With a count of 0 the loop below would call BreakAfter(0), which never stops anything,
        // so the case ends here.
        ASSERT_GE(checks, 1) << c.routine << " never asks for a break";
        // The first and the last check are the two ends of the calculation. The set merges them
        // when the routine checks just once.
        for (uint16_t n : std::set<uint16_t>{1, checks}) {
            m.BreakAfter(n);
            // The default of one result also does for FuncPol: a failed call returns before any
            // result is read, after Call has compared all three destination records with the fill
            // pattern.
            const auto broken = m.Call(c.routine, Parse(c.x), y, 1);
            EXPECT_TRUE(broken.error) << c.routine << " break at check " << n;
            // Code 2 tells a break from a Math ERROR, which is code 1.
            EXPECT_EQ(broken.code, 2) << c.routine;
            // The stub says stop once and then answers "go on" again, so a routine that ignored
            // the stop and kept checking would push the count past n.
            EXPECT_EQ(m.BreakChecks(), n) << c.routine << " went on after the break";
        }
    }
}

// dst = the argument record itself (ER0 = ER2), for unary and binary routines.
TEST(FuncAliasing, DestinationMayBeAnArgument) {
    struct Alias {
        const char* routine;
        const char* x;
        const char* y;
        int unit;
        const char* want;  // rounded to 10 digits
    };
    const Alias cases[] = {
        {"FuncSqrt", "2", "", 0, "1.414213562"}, {"FuncSin", "30", "", 0, "0.5"},
        {"FuncLn", "10", "", 0, "2.302585093"},  {"FuncPow", "2", "10", 0, "1024"},
        {"FuncLogB", "2", "8", 0, "3"},
    };
    FuncMachine m;
    for (const Alias& c : cases) {
        const auto y = c.y[0] ? std::optional(Parse(c.y)) : std::nullopt;
        // The last argument points ER0 at the x record, so the routine overwrites its own input
        // and the result is read back from there. For the binary routines y stays in its separate
        // record.
        const auto r = m.Call(c.routine, Parse(c.x), y, c.unit, 1, {}, true);
        ASSERT_FALSE(r.error) << c.routine;
        // Only aliasing is at stake here, so noise beyond the tenth digit is tolerated:
        // 1.41421356237310 becomes 1.414213562.
        const auto got = bcdref::Round(Valid(r.out[0]), 10);
        ASSERT_TRUE(got.has_value());
        // Both sides pass through the same formatter, so "1024" is compared as "1.024e3".
        EXPECT_EQ(ToString(*got), ToString(Parse(c.want))) << c.routine;
    }
}

// Results that must come out exact (all 15 digits), not merely right on the display: later
// arithmetic on them (sin 30 - 0.5, log 1000 - 3) must give 0.
TEST(FuncExactValues, KnownResultsHaveNoLastDigitNoise) {
    struct Exact {
        const char* routine;
        int unit;
        const char* x;
        const char* y;
        const char* want;
    };
    // The angle unit shows in the values: a right angle is 90 in unit 0 and 100 in unit 2, so cos
    // 300 in unit 2 is three right angles and must be 0. FuncRoot takes the degree first, so (3,
    // -64) gives -4.
    const Exact cases[] = {
        {"FuncSin", 0, "30", "", "0.5"},      {"FuncSin", 0, "150", "", "0.5"},
        {"FuncSin", 0, "-30", "", "-0.5"},    {"FuncSin", 0, "210", "", "-0.5"},
        {"FuncCos", 0, "60", "", "0.5"},      {"FuncCos", 0, "-240", "", "-0.5"},
        {"FuncSin", 0, "180", "", "0"},       {"FuncCos", 0, "90", "", "0"},
        {"FuncCos", 2, "300", "", "0"},       {"FuncSin", 1, "0", "", "0"},
        {"FuncTan", 0, "45", "", "1"},        {"FuncTan", 0, "135", "", "-1"},
        {"FuncTan", 0, "-45", "", "-1"},      {"FuncTan", 0, "225", "", "1"},
        {"FuncTan", 2, "50", "", "1"},        {"FuncTan", 2, "-150", "", "1"},
        {"FuncAsin", 0, "1", "", "90"},       {"FuncAcos", 0, "-1", "", "180"},
        {"FuncAcos", 2, "0", "", "100"},      {"FuncAcos", 1, "1", "", "0"},
        {"FuncLog", 0, "1000", "", "3"},      {"FuncLog", 0, "1e-5", "", "-5"},
        {"FuncLn", 0, "1", "", "0"},          {"FuncExp", 0, "0", "", "1"},
        {"FuncTenPow", 0, "3", "", "1000"},   {"FuncTenPow", 0, "-7", "", "1e-7"},
        {"FuncSqrt", 0, "16", "", "4"},       {"FuncSqrt", 0, "1e-98", "", "1e-49"},
        {"FuncCbrt", 0, "-27", "", "-3"},     {"FuncPow", 0, "2", "10", "1024"},
        {"FuncPow", 0, "-3", "5", "-243"},    {"FuncPow", 0, "2", "-3", "0.125"},
        {"FuncRoot", 0, "2", "81", "9"},      {"FuncRoot", 0, "3", "-64", "-4"},
        {"FuncFact", 0, "10", "", "3628800"}, {"FuncNCr", 0, "52", "5", "2598960"},
        {"FuncNPr", 0, "10", "3", "720"},     {"FuncAsin", 0, "0.5", "", "30"},
        {"FuncAcos", 0, "0.5", "", "60"},     {"FuncAtan", 0, "1", "", "45"},
        {"FuncAcos", 0, "-0.5", "", "120"},   {"FuncAsin", 2, "-0.5", "", "-33.3333333333333"},
    };
    FuncMachine m;
    for (const Exact& c : cases) {
        const auto y = c.y[0] ? std::optional(Parse(c.y)) : std::nullopt;
        const auto r = m.Call(c.routine, Parse(c.x), y, c.unit);
        ASSERT_FALSE(r.error) << c.routine << "(" << c.x << ")";
        // ToString drops trailing zeros and nothing else, so all 15 digits count: a result of
        // 5.00000000000001e-1 does not match 5e-1.
        EXPECT_EQ(ToString(Valid(r.out[0])), ToString(Parse(c.want)))
            << c.routine << "(" << c.x << (c.y[0] ? std::string(", ") + c.y : "") << ") unit " << c.unit;
    }
}

// FuncPower, the evaluator's form of x^y: ER0 = the base and the destination, ER2 = the exponent.
TEST(FuncPower, BaseRecordTakesTheResult) {
    struct PowerCase {
        const char* base;
        const char* exponent;
        const char* want;  // "E" for a Math ERROR
    };
    const PowerCase cases[] = {
        {"2", "10", "1024"}, {"-2", "3", "-8"},  {"9", "0.5", "3"},
        {"0", "-1", "E"},    {"-8", "0.5", "E"}, {"10", "-3", "1e-3"},
    };
    FuncMachine m;
    for (const PowerCase& c : cases) {
        // The base goes in as x, and the final true makes that record the destination. Passing the
        // exponent as a part moves ER2 to the parts record, and no stack word is pushed.
        const auto r = m.Call("FuncPower", Parse(c.base), std::nullopt, 0, 1, {Parse(c.exponent)}, true);
        const std::string what = std::string(c.base) + "^" + c.exponent;
        if (std::string(c.want) == "E") {
            EXPECT_TRUE(r.error) << what;
            continue;
        }
        ASSERT_FALSE(r.error) << what;
        // Rounding to 14 digits forgives one unit of noise in the 15th: 2.99999999999999 has 9 as
        // its last digit, carries upward and compares equal to 3.
        const auto got = bcdref::Round(Valid(r.out[0]), 14);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(ToString(*got), ToString(Parse(c.want))) << what;
    }
}

// Both constants are the true values rounded to 15 digits. For e the digits go on
// 2.71828182845904|52..., so the last 4 becomes 5.
TEST(FuncConstants, PiAndE) {
    FuncMachine m;
    EXPECT_EQ(ToString(Valid(m.Call("FuncPi", std::nullopt, std::nullopt, 0).out[0])), "3.14159265358979");
    EXPECT_EQ(ToString(Valid(m.Call("FuncE", std::nullopt, std::nullopt, 0).out[0])), "2.71828182845905");
}

// Three decimals in 0 .. 0.999, a new value each call, and every first decimal turns up.
TEST(FuncRand, ThreeDecimalsSpreadOverTheRange) {
    FuncMachine m;
    std::set<std::string> seen;
    std::set<int> firstDigits;
    // The seed is read before the first call so that the first pass of the loop can also check
    // that it moved.
    uint16_t seed = m.RandSeed();
    for (int i = 0; i < 200; ++i) {
        const auto r = m.Call("FuncRand", std::nullopt, std::nullopt, 0);
        ASSERT_FALSE(r.error);
        const Num n = Valid(r.out[0]);
        EXPECT_FALSE(n.neg);
        // Scaling by 1000 must leave a whole number: 0.237 gives 237 with fraction 0, while 0.2371
        // would leave 0.1.
        const auto milli = bcdref::Mul(n, Parse("1000"));
        ASSERT_TRUE(milli.has_value());
        EXPECT_EQ(ToString(bcdref::FracPart(*milli)), "0") << ToString(n);
        EXPECT_LT(bcdref::Compare(n, Parse("1")), 0) << ToString(n);
        seen.insert(ToString(n));
        // With exponent -1 the leading mantissa digit is the first decimal: 0.237 has mantissa
        // 237000000000000, which gives 2. Smaller values such as 0.045 have a lower exponent and
        // count as 0.
        firstDigits.insert(n.IsZero() ? 0 : n.exp == -1 ? static_cast<int>(n.mant / 100000000000000) : 0);
        EXPECT_NE(m.RandSeed(), seed);
        seed = m.RandSeed();
    }
    // Repeats are normal with 200 draws from 1000 possible values; an even spread gives about 181
    // distinct ones, so the limit leaves room for chance.
    EXPECT_GT(seen.size(), 150u);
    EXPECT_EQ(firstDigits.size(), 10u);
}

}  // namespace
