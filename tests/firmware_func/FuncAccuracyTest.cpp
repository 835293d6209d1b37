// Every function routine against exact results (bc -l, generated at build time): per routine a
// table of edge cases and arguments spread over its domain. A result must show the same 10
// digits as the exact value rounded (the display), and be within kMaxUnits units of its 15th
// digit; the worst error per routine is printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <set>

#include "FuncMachine.h"

namespace {

struct Case {
    const char* routine;
    int unit;
    const char* x;
    const char* y;  // "" none; "m|s" for FuncFromDms (x is the degrees)
    const char* want[3];
};

const Case kCases[] = {
#include "FuncCases.inc"
};

// 1 unit of the 13th digit.
constexpr double kMaxUnits = 100.0;

// |got - exact| in units of the exact value's 15th significant digit.
long double Units15(const bcdref::Num& got, const std::string& exact) {
    const long double e = std::strtold(exact.c_str(), nullptr);
    const long double g = std::strtold(bcdref::ToString(got).c_str(), nullptr);
    if (e == 0) return got.IsZero() ? 0 : INFINITY;
    const int ex = static_cast<int>(std::floor(std::log10(std::fabs(e))));
    return std::fabs(g - e) / std::pow(10.0L, ex - 14);
}

// The 10 significant digits the display shows, as an integer scaled at the exact value's
// exponent, and how far the exact value is from a rounding boundary (in 15th-digit units).
long double Display10(long double v, int ex) { return std::round(v / std::pow(10.0L, ex - 9)); }

struct Worst {
    long double units = 0;
    std::string where;
};

void CheckValue(const std::string& what, const bcdref::Record& rec, const std::string& exact, Worst& worst) {
    const bcdref::Num got = Valid(rec);
    if (exact == "0") {
        EXPECT_TRUE(got.IsZero()) << what << " = " << bcdref::ToString(got) << ", want 0";
        return;
    }
    const long double units = Units15(got, exact);
    if (units > worst.units) worst = {units, what + " = " + bcdref::ToString(got)};
    EXPECT_LE(units, kMaxUnits) << what << " = " << bcdref::ToString(got) << ", exact " << exact;
    const long double e = std::strtold(exact.c_str(), nullptr);
    const long double g = std::strtold(bcdref::ToString(got).c_str(), nullptr);
    const int ex = static_cast<int>(std::floor(std::log10(std::fabs(e))));
    const long double scaled = e / std::pow(10.0L, ex - 9);
    const long double boundaryUnits = std::fabs(scaled - std::floor(scaled) - 0.5L) * 1e5L;
    if (boundaryUnits > units) {
        EXPECT_EQ(Display10(g, ex), Display10(e, ex))
            << what << " shows other digits: " << bcdref::ToString(got) << ", exact " << exact;
    }
}

bcdref::Num Arg(const char* text) { return bcdref::Parse(text); }

class FuncAccuracy : public ::testing::TestWithParam<std::string> {};

TEST_P(FuncAccuracy, MatchesExactResults) {
    FuncMachine m;
    Worst worst;
    int count = 0;
    for (const Case& c : kCases) {
        if (GetParam() != c.routine) continue;
        ++count;
        std::string what = std::string(c.routine) + "(" + c.x + (c.y[0] ? std::string(", ") + c.y : "") +
                           ") unit " + std::to_string(c.unit);
        int results = 0;
        while (results < 3 && c.want[results][0] != '\0') ++results;
        FuncMachine::Result r;
        std::string y = c.y;
        if (std::string(c.routine) == "FuncFromDms") {
            const auto bar = y.find('|');
            r = m.Call(c.routine, std::nullopt, std::nullopt, c.unit, 1,
                       {Arg(c.x), Arg(y.substr(0, bar).c_str()), Arg(y.substr(bar + 1).c_str())});
        } else {
            r = m.Call(c.routine, Arg(c.x), y.empty() ? std::nullopt : std::optional(Arg(c.y)), c.unit,
                       results);
        }
        if (std::string(c.want[0]) == "E") {
            EXPECT_TRUE(r.error) << what << " should be a Math ERROR";
            if (r.error) {
                EXPECT_EQ(r.code, 1) << what;
            }
            continue;
        }
        EXPECT_FALSE(r.error) << what << " failed with code " << int(r.code);
        if (r.error) continue;
        for (int i = 0; i < results; ++i) CheckValue(what, r.out[i], c.want[i], worst);
    }
    EXPECT_GT(count, 0) << "no cases for " << GetParam();
    std::cout << "[ accuracy ] " << GetParam() << ": " << count << " cases, worst "
              << static_cast<double>(worst.units) << " units of the 15th digit"
              << (worst.where.empty() ? "" : " at " + worst.where) << "\n";
}

std::vector<std::string> Routines() {
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const Case& c : kCases)
        if (seen.insert(c.routine).second) names.push_back(c.routine);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Routines, FuncAccuracy, ::testing::ValuesIn(Routines()),
                         [](const auto& info) { return info.param; });

}  // namespace
