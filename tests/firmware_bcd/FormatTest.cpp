// BcdFormat (number -> display text in Norm, Fix and Sci) and BcdParse (digit text -> number).
// The exponent marker byte reads back as 'E' here.
#include <gtest/gtest.h>

#include <random>

#include "BcdMachine.h"

using namespace bcdtest;

namespace {

constexpr uint8_t kNorm = 0, kFix = 1, kSci = 2;

// Encodes x at kA, formats it into kText and returns the text with the marker as 'E'. The mode
// goes in R4 and the setting in R5.
std::string Format(BcdMachine& m, const Num& x, uint8_t mode, uint8_t setting) {
    m.WriteRecord(kA, bcdref::Encode(x));
    for (uint16_t i = 0; i < 40; ++i) m.WriteText(kText + i, "");
    const auto regs = m.Run("BcdFormat", {{{0, kText}, {2, kA}}, {{4, mode}, {5, setting}}, {}});
    const std::string text = m.ReadText(kText);
    // The returned pointer is checked against the length of the text: for "1E10" ER0 must be kText
    // + 4.
    EXPECT_EQ(regs.Er(0), kText + text.size()) << "ER0 should point at the NUL";
    return text;
}

// The meaning of setting depends on the mode. In Norm, 1 or 2 picks the lower switch point, in Fix
// it is the number of decimals, and in Sci the number of significant digits, with 0 standing for
// 10.
struct FormatCase {
    const char* x;
    uint8_t mode;
    uint8_t setting;
    const char* want;
};

TEST(BcdFormat, NormBoundaries) {
    BcdMachine m;
    // The switch to an exponent is decided on the number as rounded to 10 digits. 9999999999.4
    // stays plain, but 9999999999.5 becomes 1E10. At the low end setting 1 shows plain text from
    // 0.01 and setting 2 from 1e-9, so 9.9e-10 already needs an exponent under setting 2.
    const FormatCase cases[] = {
        {"0", kNorm, 1, "0"},
        {"1", kNorm, 1, "1"},
        {"-1.5", kNorm, 1, "-1.5"},
        {"0.01", kNorm, 1, "0.01"},                 // the lower switch point
        {"9.99999999999999e-3", kNorm, 1, "0.01"},  // rounds up onto it
        {"9.9999999994e-3", kNorm, 1, "9.999999999E-03"},
        {"1.234567891e-5", kNorm, 1, "1.234567891E-05"},
        {"1.234567891e-5", kNorm, 2, "0.00001234567891"},
        {"1e-9", kNorm, 2, "0.000000001"},
        {"9.9e-10", kNorm, 2, "9.9E-10"},
        {"9999999999", kNorm, 1, "9999999999"},
        {"9999999999.4", kNorm, 1, "9999999999"},
        {"9999999999.5", kNorm, 1, "1E10"},  // the upper switch point
        {"9.9999999995", kNorm, 1, "10"},
        {"1.23456789012345", kNorm, 1, "1.23456789"},  // 10 digits, zeros dropped
        {"2.00000000004", kNorm, 1, "2"},
        {"123456.7890123", kNorm, 1, "123456.789"},
        {"-6.02214076e23", kNorm, 1, "-6.02214076E23"},
        {"1e99", kNorm, 1, "1E99"},
        {"9.99999999999999e99", kNorm, 1, "9.999999999E99"},  // rounding may not pass e99
        {"1e-99", kNorm, 1, "1E-99"},
        {"0.1", kNorm, 1, "0.1"},
        {"3.33333333333333e-1", kNorm, 1, "0.3333333333"},
        {"6.66666666666667e-1", kNorm, 1, "0.6666666667"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(Format(m, Parse(c.x), c.mode, c.setting), c.want) << c.x;
}

TEST(BcdFormat, FixAndSci) {
    BcdMachine m;
    // In Fix the integer digits use up part of the 10 available: 123456.789 has six of them, which
    // leaves four of the nine decimals asked for. In Sci the setting counts the digit before the
    // point too, so 123456 with 3 gives 1.23E05.
    const FormatCase cases[] = {
        {"0", kFix, 2, "0.00"},
        {"0", kFix, 0, "0"},
        {"1.005", kFix, 2, "1.01"},
        {"1.004999", kFix, 2, "1.00"},
        {"-2.5", kFix, 0, "-3"},
        {"-0.004", kFix, 2, "0.00"},  // no sign on a shown zero
        {"0.006", kFix, 2, "0.01"},   // rounding makes a new digit
        {"99.999", kFix, 2, "100.00"},
        {"1e-20", kFix, 3, "0.000"},
        {"123456.789", kFix, 9, "123456.7890"},    // 10 digits at most
        {"9999.9999996", kFix, 9, "10000.00000"},  // carry gains an integer digit
        {"123456789.6", kFix, 3, "123456789.6"},
        {"9999999999.6", kFix, 0, "1E10"},
        {"1.5e12", kFix, 2, "1.5E12"},
        {"9.99999999999999e99", kFix, 2, "9.999999999E99"},
        {"3.14159265358979", kFix, 4, "3.1416"},
        {"0", kSci, 4, "0.000E00"},
        {"1", kSci, 1, "1E00"},
        {"123456", kSci, 3, "1.23E05"},
        {"-0.000123456", kSci, 2, "-1.2E-04"},
        {"9.996", kSci, 3, "1.00E01"},
        {"1.23456789012345", kSci, 0, "1.234567890E00"},  // 0 means 10 digits
        {"1.23456789012345", kSci, 10, "1.234567890E00"},
        {"9.99999999999999e99", kSci, 5, "9.9999E99"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Format(m, Parse(c.x), c.mode, c.setting), c.want)
            << c.x << " mode " << int(c.mode) << " setting " << int(c.setting);
}

TEST(BcdFormat, GeneratedNormTextMatchesTheReference) {
    BcdMachine m;
    // A constant seed repeats the same numbers on each run, so a failing case can be reproduced.
    std::mt19937_64 rng(42);
    auto pick = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    // The loop ends at the first failure, which keeps one fault from printing hundreds of
    // messages.
    for (int i = 0; i < 800 && !HasFailure(); ++i) {
        uint64_t mant = 1 + pick(9);
        // Style 0 draws random digits, style 1 fills with nines so that rounding carries far, and
        // style 2 leaves zeros except at d = 10. That is the eleventh digit, the first one dropped
        // by rounding to 10, so it alone decides the direction.
        const int style = pick(3);
        // The first digit is 1 to 9 and 14 more follow, so the mantissa has 15 digits and no
        // leading zero.
        for (int d = 1; d < 15; ++d)
            mant = mant * 10 + (style == 0 ? pick(10) : (style == 1 ? 9 : (d == 10 ? pick(10) : 0)));
        // One exponent in three on average spans -99 to 99. The others lie between -4 and 11,
        // close to the switches between plain and exponent text. The braces evaluate the draws
        // from left to right, which keeps the random sequence in a fixed order.
        const Num x{pick(2) == 1, mant, pick(3) == 0 ? pick(199) - 99 : pick(16) - 4};
        const int setting = 1 + pick(2);
        EXPECT_EQ(Format(m, x, kNorm, static_cast<uint8_t>(setting)), bcdref::FormatNorm(x, setting))
            << ToString(x) << " Norm " << setting;
    }
}

// Parses text (the marker written as 'E' or as the marker byte) and returns the number and
// where parsing stopped, or the error code.
struct Parsed {
    bool error = false;
    // Taken from R2 on success as well, but it has a meaning only when error is set: 1 for math, 2
    // for syntax.
    uint8_t code = 0;
    size_t consumed = 0;
    // Stays at its default when parsing fails.
    Num value;
};

Parsed ParseOn(BcdMachine& m, const std::string& text) {
    m.WriteText(kText, text);
    m.WriteRecord(kDst, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE});
    const auto regs = m.Run("BcdParse", {{{0, kDst}, {2, kText}}, {}, {}});
    Parsed p;
    p.error = m.CarrySet();
    p.code = regs.r[2];
    // ER0 returns the address where parsing stopped, so the difference is a character count:
    // "12+3" stops at kText + 2 and gives 2. It is set for errors too, and the table checks it
    // there.
    p.consumed = regs.Er(0) - kText;
    // After an error the destination should still hold the poison bytes, which are no number to
    // decode.
    if (!p.error) p.value = Valid(m.ReadRecord(kDst));
    return p;
}

TEST(BcdParse, DigitTexts) {
    BcdMachine m;
    struct Case {
        const char* text;
        const char* want;  // canonical value, or "math" / "syntax"
        size_t consumed;
    };
    // The exponent is judged together with the position of the point: 0.1E100 is 1e99 and valid,
    // and 10E-100 is 1e-99. A result that is too small becomes 0 without an error, while one that
    // is too large is a math error, even if only rounding the 16th digit takes it there.
    const Case cases[] = {
        {"0", "0", 1},
        {"000", "0", 3},
        {"0.000", "0", 5},
        {"0E50", "0", 4},
        {"12", "12", 2},
        {"12+3", "12", 2},    // stops at the operator
        {"1.5.2", "1.5", 3},  // a second point ends the number
        {".5", "5e-1", 2},
        {"5.", "5", 2},
        {"0.0012", "1.2e-3", 6},
        {"00123.4500", "123.45", 10},
        {"1234567890123456", "1.23456789012346e15", 16},  // 16th digit rounds
        {"1234567890123454", "1.23456789012345e15", 16},
        {"9999999999999999", "1e16", 16},
        {"0.99999999999999949", "9.99999999999999e-1", 19},  // 17th digit does not matter
        {"12345678901234567890", "1.23456789012346e19", 20},
        {"1E5", "1e5", 3},
        {"2.5E-3", "2.5e-3", 6},
        {"2.5E+3", "2.5e3", 6},
        {"1E99", "1e99", 4},
        {"9.999999999999995E99", "math", 20},  // rounds past the top
        {"1E100", "math", 5},
        {"0.1E100", "1e99", 7},
        {"10E-100", "1e-99", 7},
        {"1E-100", "0", 6},
        {"1E-9999", "0", 7},
        {"1E9999", "math", 6},
        {".", "syntax", 1},
        {"", "syntax", 0},
        {"E5", "syntax", 0},
        {"1E", "syntax", 2},
        {"1E-", "syntax", 3},
    };
    for (const Case& c : cases) {
        const Parsed p = ParseOn(m, c.text);
        const std::string want = c.want;
        if (want == "math" || want == "syntax") {
            EXPECT_TRUE(p.error) << c.text;
            EXPECT_EQ(p.code, want == "math" ? 1 : 2) << c.text;
            EXPECT_EQ(m.ReadRecord(kDst)[0], 0xEE) << c.text << ": dst written on error";
        } else {
            EXPECT_FALSE(p.error) << c.text;
            EXPECT_EQ(ToString(p.value), ToString(Parse(want))) << c.text;
        }
        EXPECT_EQ(p.consumed, c.consumed) << c.text;
    }
    // the marker byte works like 'E'
    const Parsed p = ParseOn(m, std::string("3") + char(0x1E) + "-2");
    EXPECT_FALSE(p.error);
    EXPECT_EQ(ToString(p.value), "3e-2");
}

TEST(BcdParse, FormattedTextReadsBackAsTheRoundedNumber) {
    BcdMachine m;
    std::mt19937_64 rng(99);
    auto pick = [&](int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(rng)); };
    for (int i = 0; i < 300 && !HasFailure(); ++i) {
        uint64_t mant = 1 + pick(9);
        for (int d = 1; d < 15; ++d) mant = mant * 10 + pick(10);
        // The sign is left positive, so the formatted text starts with a digit.
        const Num x{false, mant, pick(199) - 99};
        const std::string text = Format(m, x, kNorm, 1);
        const Parsed p = ParseOn(m, text);
        ASSERT_FALSE(p.error) << text;
        EXPECT_EQ(p.consumed, text.size()) << text;
        const auto rounded = bcdref::Round(x, 10);
        // Norm shows at most 10 digits, so the text can only give back x rounded to 10. Where that
        // rounding would pass e99 the reference has no value, and only the successful parse and
        // its length are checked.
        if (rounded) {
            EXPECT_EQ(ToString(p.value), ToString(*rounded)) << text;
        }
    }
}

}  // namespace
