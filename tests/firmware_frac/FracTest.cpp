// FracFromBcd (decimal -> fraction), FracFormat (fraction -> text) and FracToBcd (back to a
// decimal). Inputs written "p/q" are made with the firmware's own division, as a calculation
// on the calculator would make them.
#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "FracMachine.h"

using bcdref::Num;
using bcdref::Parse;

namespace {

constexpr uint8_t kMixed = FracMachine::kMixed, kImproper = FracMachine::kImproper;

Num Input(FracMachine& m, const std::string& text) {
    const auto slash = text.find('/');
    if (slash == std::string::npos) return Parse(text);
    return m.Div(Parse(text.substr(0, slash)), Parse(text.substr(slash + 1)));
}

Num Int(long long v) { return Parse(std::to_string(v)); }

Frac MakeFrac(bool neg, long long a, long long b, long long c) { return {neg, Int(a), Int(b), Int(c)}; }

std::string Show(const Frac& f) {
    return std::string(f.neg ? "-" : "") + bcdref::ToString(f.a) + " " + bcdref::ToString(f.b) + "/" +
           bcdref::ToString(f.c);
}

// The value to the 10 digits the display shows.
Num Shown(const Num& x) { return bcdref::Round(x, 10).value(); }

Num Value(const Frac& f) {
    Num v = bcdref::Add(f.a, bcdref::Div(f.b, f.c).value()).value();
    if (f.neg && !v.IsZero()) v.neg = true;
    return v;
}

struct TextCase {
    const char* x;
    uint8_t mode;
    const char* want;  // nullptr: not a fraction
};

// Decimal in, text out: recognition and formatting together, the way the calculator uses them.
TEST(FracFromBcd, RecognisesAndFormats) {
    FracMachine m;
    const TextCase cases[] = {
        {"1/3", kMixed, "1⌟3"},
        {"2/3", kMixed, "2⌟3"},
        {"-1/3", kMixed, "-1⌟3"},
        {"0.75", kMixed, "3⌟4"},
        {"0.75", kImproper, "3⌟4"},
        {"1.5", kMixed, "1⌟1⌟2"},
        {"1.5", kImproper, "3⌟2"},
        {"-7/4", kMixed, "-1⌟3⌟4"},
        {"-7/4", kImproper, "-7⌟4"},
        {"1/9999", kMixed, "1⌟9999"},
        {"9998/9999", kMixed, "9998⌟9999"},
        {"123.456", kMixed, "123⌟57⌟125"},  // exactly 10 places
        {"-123.456", kImproper, "-15432⌟125"},
        {"0.001", kMixed, "1⌟1000"},
        {"0.3333333333", kMixed, "1⌟3"},  // agrees with 1/3 to 10 digits
        {"22/7", kMixed, "3⌟1⌟7"},
        // whole numbers show without a fraction part
        {"0", kMixed, "0"},
        {"0", kImproper, "0"},
        {"5", kMixed, "5"},
        {"-12", kImproper, "-12"},
        {"9999999999", kMixed, "9999999999"},
        {"2.00000000001", kMixed, "2"},  // 2 to 10 digits
        {"2.99999999999", kMixed, "3"},  // rounds up to the next whole number
        // the 10-place display limit, per form
        {"123456.5", kMixed, "123456⌟1⌟2"},
        {"1234567.5", kMixed, nullptr},
        {"1234567.5", kImproper, "2469135⌟2"},
        {"19997/9999", kMixed, nullptr},  // 1⌟9998⌟9999 needs 11 places
        {"19997/9999", kImproper, "19997⌟9999"},
        {"199999/9999", kImproper, nullptr},
        {"1e10", kMixed, nullptr},
        {"9999999999.7", kMixed, nullptr},  // 1E10 at 10 digits
        {"-123456789012", kMixed, nullptr},
        // no fraction with a denominator up to 9999 agrees to 10 digits
        {"0.1234567891", kMixed, nullptr},
        {"0.1234567891", kImproper, nullptr},
        {"0.0001", kMixed, nullptr},  // 1/10000
        {"1/10007", kMixed, nullptr},
        {"0.33333333", kMixed, nullptr},
        {"3.14159265358979", kMixed, nullptr},
        {"1e-20", kMixed, nullptr},
        {"1e-99", kMixed, nullptr},
        {"2.00000001", kMixed, nullptr},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.x) + (c.mode == kMixed ? " mixed" : " improper"));
        const auto f = m.FromBcd(Input(m, c.x), c.mode);
        if (!c.want) {
            EXPECT_FALSE(f.has_value()) << "found " << Show(*f);
            continue;
        }
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(m.Format(*f, c.mode).value_or("error"), c.want);
    }
}

// FracText does both steps in one call, in at most 12 bytes of text.
TEST(FracText, RecognisesAndFormats) {
    FracMachine m;
    const TextCase cases[] = {
        {"-1/3", kMixed, "-1⌟3"},
        {"1.5", kMixed, "1⌟1⌟2"},
        {"-7/4", kImproper, "-7⌟4"},
        {"-123.456", kMixed, "-123⌟57⌟125"},
        {"-9999999999", kMixed, "-9999999999"},
        {"0", kImproper, "0"},
        {"1234567.5", kMixed, nullptr},
        {"0.1234567891", kMixed, nullptr},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(std::string(c.x) + (c.mode == kMixed ? " mixed" : " improper"));
        const auto text = m.Text(Input(m, c.x), c.mode);
        if (!c.want) {
            EXPECT_FALSE(text.has_value()) << *text;
            continue;
        }
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.want);
    }
}

TEST(FracFromBcd, RecordFields) {
    FracMachine m;
    struct Case {
        const char* x;
        Frac want;
    };
    const Case cases[] = {
        {"0", MakeFrac(false, 0, 0, 1)},
        {"-5", MakeFrac(true, 5, 0, 1)},
        {"-7/4", MakeFrac(true, 1, 3, 4)},
        {"0.75", MakeFrac(false, 0, 3, 4)},
        {"2.99999999999", MakeFrac(false, 3, 0, 1)},
    };
    for (const Case& c : cases) {
        for (bool inPlace : {false, true}) {
            SCOPED_TRACE(std::string(c.x) + (inPlace ? " over the number" : ""));
            const auto f = m.FromBcd(Input(m, c.x), kMixed, inPlace);
            ASSERT_TRUE(f.has_value());
            EXPECT_EQ(*f, c.want) << Show(*f);
        }
    }
    EXPECT_FALSE(m.FromBcd(Parse("0.1234567891"), kMixed, true).has_value());
}

// Records FracFromBcd does not make itself: a negative zero, the improper sum, long parts, and
// parts that are no whole numbers (their digits would not all be in the mantissa).
TEST(FracFormat, Records) {
    FracMachine m;
    struct Case {
        Frac f;
        uint8_t mode;
        const char* want;  // nullptr: refused
    };
    const Case cases[] = {
        {MakeFrac(true, 0, 0, 1), kMixed, "0"},
        {MakeFrac(true, 0, 1, 2), kMixed, "-1⌟2"},
        {MakeFrac(false, 12, 5, 7), kMixed, "12⌟5⌟7"},
        {MakeFrac(false, 12, 5, 7), kImproper, "89⌟7"},
        {MakeFrac(false, 1000, 0, 1), kImproper, "1000"},
        {MakeFrac(false, 99999, 9998, 9999), kImproper, "999899999⌟9999"},
        {MakeFrac(true, 999999999999999LL, 999999999999998LL, 999999999999999LL), kMixed,
         "-999999999999999⌟999999999999998⌟999999999999999"},
        {MakeFrac(false, 100000000000000LL, 0, 1), kMixed, "100000000000000"},
        {MakeFrac(false, 100000000000000LL, 1, 10), kImproper, nullptr},  // n = 1e15 + 1
        {MakeFrac(false, 1000000000000000LL, 0, 1), kMixed, nullptr},
        {MakeFrac(false, -1, 1, 2), kMixed, nullptr},
        {{false, Parse("1.5"), Int(1), Int(2)}, kMixed, nullptr},
        {{false, Int(1), Parse("0.5"), Int(2)}, kMixed, nullptr},
        {{false, Int(1), Int(1), Parse("1e-5")}, kMixed, nullptr},
        {{false, Int(1), Int(1), Parse("12345678901234.5")}, kMixed, nullptr},  // the last digit
        {{false, Parse("1234.05"), Int(1), Int(2)}, kImproper, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.f));
        const auto text = m.Format(c.f, c.mode);
        if (!c.want) {
            EXPECT_FALSE(text.has_value()) << *text;
            continue;
        }
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.want);
    }
}

TEST(FracToBcd, Values) {
    FracMachine m;
    struct Case {
        Frac f;
        const char* want;  // nullptr: Math ERROR
    };
    const Case cases[] = {
        {MakeFrac(false, 1, 1, 2), "1.5"},
        {MakeFrac(true, 1, 1, 2), "-1.5"},
        {MakeFrac(false, 0, 1, 3), "0.333333333333333"},
        {MakeFrac(false, 0, 2, 3), "0.666666666666667"},
        {MakeFrac(true, 0, 0, 1), "0"},
        {MakeFrac(false, 3, 0, 7), "3"},
        {MakeFrac(false, -2, 1, 4), "-1.75"},  // parts count with their own signs
        {MakeFrac(false, 1, 1, 0), nullptr},
        {{false, Parse("9.99999999999999e99"), Parse("9.99999999999999e99"), Int(1)}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Show(c.f));
        const auto v = m.ToBcd(c.f);
        if (!c.want) {
            EXPECT_FALSE(v.has_value());
            continue;
        }
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, Parse(c.want)) << bcdref::ToString(*v);
    }
}

// p/q in lowest terms, computed as the calculator does, comes back as p/q when it has no whole
// part (then 10 digits pin it down); with a whole part a fraction with a denominator no larger
// that shows the same 10 digits is also right. Either way FracToBcd gives the same 10 digits.
// A fraction too long for the display may only come back as a shorter one. Without a whole
// part, the 10 digits the display shows, typed back, also give p/q.
TEST(FracFromBcd, RoundTripsGeneratedFractions) {
    FracMachine m;
    std::mt19937 rng(20261217);
    struct Gen {
        long long a, p, q;
    };
    std::vector<Gen> gens;
    for (long long q : {2, 3, 7, 9, 12, 99, 101, 997, 1024, 4096, 9973, 9999}) {
        std::uniform_int_distribution<long long> p(1, q - 1);
        for (int i = 0; i < 4; ++i) gens.push_back({0, p(rng), q});
    }
    std::uniform_int_distribution<long long> qd(2, 9999), ad(1, 99999);
    for (int i = 0; i < 90; ++i) {
        const long long q = i % 3 ? qd(rng) % (i % 2 ? 100 : 10000) + 2 : qd(rng);
        const long long a = i % 3 == 2 ? ad(rng) % (i % 4 ? 1000 : 100000) : 0;
        gens.push_back({a, std::uniform_int_distribution<long long>(1, q - 1)(rng), q});
    }
    const auto digits = [](long long v) { return static_cast<int>(std::to_string(v).size()); };
    int index = 0;
    for (Gen g : gens) {
        const long long d = std::gcd(g.p, g.q);
        g.p /= d;
        g.q /= d;
        // both forms and both signs, in turn
        const uint8_t mode = ++index % 2 ? kMixed : kImproper;
        const Frac want = MakeFrac(index % 4 >= 2, g.a, g.p, g.q);
        SCOPED_TRACE(Show(want) + (mode == kMixed ? " mixed" : " improper"));
        const int places = mode == kImproper ? digits(g.a * g.q + g.p) + 1 + digits(g.q)
                                             : (g.a ? digits(g.a) + 1 : 0) + digits(g.p) + 1 + digits(g.q);
        Num x = m.Div(Int(g.a * g.q + g.p), Int(g.q));
        x.neg = want.neg;
        const auto f = m.FromBcd(x, mode);
        if (places > 10) {
            if (f) {
                EXPECT_LT(bcdref::Compare(f->c, want.c), 0) << Show(*f);
                EXPECT_EQ(Shown(Value(*f)), Shown(x)) << Show(*f);
            }
            continue;
        }
        ASSERT_TRUE(f.has_value());
        if (g.a == 0)
            EXPECT_EQ(*f, want) << Show(*f);
        else
            EXPECT_LE(bcdref::Compare(f->c, want.c), 0) << Show(*f);
        EXPECT_EQ(Shown(Value(*f)), Shown(x)) << Show(*f);
        if (g.a == 0 && index % 3 == 0) {
            // the same fraction typed as its 10 shown digits
            const auto typed = m.FromBcd(Shown(x), mode);
            ASSERT_TRUE(typed.has_value()) << bcdref::ToString(Shown(x));
            EXPECT_EQ(*typed, want) << bcdref::ToString(Shown(x)) << " gives " << Show(*typed);
        }
        const auto back = m.ToBcd(*f);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(Shown(*back), Shown(x));
    }
}

}  // namespace
