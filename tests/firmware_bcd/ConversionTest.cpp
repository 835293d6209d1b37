// The one-operand routines: integers in and out, rounding to n digits, integer and fraction
// parts, sign changes, zero test and copy.
#include <gtest/gtest.h>

#include "BcdMachine.h"

using namespace bcdtest;

namespace {

TEST(BcdIntegers, FromIntCoversTheWholeRange) {
    BcdMachine m;
    std::vector<int> values = {0, 1, -1, 9, 10, -10, 99, 100, 12345, -12345, 32767, -32768, 10000, -9999};
    // 257 is 0x101, so a step raises the high and the low byte by one together. The 256 values run
    // from 0x8000 to exactly 0x7FFF, and both bytes take each of their 256 values once.
    for (int v = -32768; v <= 32767; v += 257) values.push_back(v);
    for (int v : values) {
        // The cast passes negative numbers in two's complement, so -1 goes in as 0xFFFF and -32768
        // as 0x8000.
        m.Run("BcdFromInt", {{{0, kDst}, {2, static_cast<uint16_t>(v)}}, {}, {}});
        EXPECT_FALSE(m.CarrySet());
        EXPECT_EQ(ToString(Valid(m.ReadRecord(kDst))), ToString(Parse(std::to_string(v)))) << v;
    }
}

TEST(BcdIntegers, ToIntTruncatesAndChecksTheRange) {
    BcdMachine m;
    struct Case {
        const char* x;
        std::optional<int> want;
    };
    // The range is judged after the fraction is dropped: 32767.99 and -32768.5 still fit, while
    // 32768 and -32769 do not. The limits differ by sign, so 32768 fails although -32768 passes.
    const Case cases[] = {
        {"0", 0},
        {"0.999", 0},
        {"-0.999", 0},
        {"1e-99", 0},
        {"7.9", 7},
        {"-7.9", -7},
        {"12345.678", 12345},
        {"32767", 32767},
        {"32767.99", 32767},
        {"-32768", -32768},
        {"-32768.5", -32768},
        {"32768", std::nullopt},
        {"-32769", std::nullopt},
        {"99999", std::nullopt},
        {"1e5", std::nullopt},
        {"1e99", std::nullopt},
        {"32800", std::nullopt},
        {"-33000", std::nullopt},
        {"40000", std::nullopt},
        {"3.3e4", std::nullopt},
        {"9999", 9999},
        {"10000", 10000},
        {"-31999", -31999},
    };
    for (const Case& c : cases) {
        m.WriteRecord(kA, bcdref::Encode(Parse(c.x)));
        const auto regs = m.Run("BcdToInt", {{{0, kA}}, {}, {}});
        if (c.want) {
            EXPECT_FALSE(m.CarrySet()) << c.x;
            // ER0 is read as a signed word, so 0x8000 compares as -32768 and not as 32768.
            EXPECT_EQ(static_cast<int16_t>(regs.Er(0)), *c.want) << c.x;
        } else {
            EXPECT_TRUE(m.CarrySet()) << c.x << " should be out of range";
        }
    }
}

TEST(BcdRounding, RoundKeepsNDigitsHalfUp) {
    BcdMachine m;
    struct Case {
        const char* x;
        int n;
        const char* want;  // or "error"
    };
    // A dropped part of exactly one half moves the magnitude up, whatever the sign. The carry can
    // also raise the exponent: 9.99999999999999e99 cut to 14 digits would become 1e100, which does
    // not fit and is an error, while 15 digits keep it as it is.
    const Case cases[] = {
        {"0", 5, "0"},
        {"1.23456789012345", 10, "1.234567890"},
        {"1.23456789015", 10, "1.23456789"},  // ...0150 -> up
        {"1.234567890149", 10, "1.23456789"},
        {"9.9999999995", 10, "1e1"},  // carry through every kept digit
        {"9.999999999499", 10, "9.999999999"},
        {"-2.5", 1, "-3"},  // half up in magnitude
        {"-2.4", 1, "-2"},
        {"4.5e-99", 1, "5e-99"},
        {"9.99999999999999e99", 14, "error"},
        {"9.99999999999999e99", 15, "9.99999999999999e99"},
        {"1.55", 0, "2"},  // n below 1 counts as 1
        {"1.23456789012345", 20, "1.23456789012345"},
        {"9.5", 1, "1e1"},
        {"9.49999999999999", 1, "9"},
        {"1.25", 2, "1.3"},
    };
    for (const Case& c : cases) {
        const Num x = Parse(c.x);
        const auto ref = bcdref::Round(x, c.n);
        const std::string wantText = std::string(c.want) == "error" ? "error" : ToString(Parse(c.want));
        // The expected text is held against the reference before the routine runs. A wrong table
        // row therefore ends the test here and is not mistaken for a firmware error.
        ASSERT_EQ(ref ? ToString(*ref) : "error", wantText) << "reference disagrees with the table";
        m.WriteRecord(kA, bcdref::Encode(x));
        // Replaces the result of the case before, so that a leftover record cannot pass for this
        // one's.
        m.WriteRecord(kDst, {});
        // The digit count travels in R4 as a byte, beside the destination in ER0 and the source in
        // ER2.
        m.Run("BcdRound", {{{0, kDst}, {2, kA}}, {{4, static_cast<uint8_t>(c.n)}}, {}});
        if (std::string(c.want) == "error") {
            EXPECT_TRUE(m.CarrySet()) << c.x << " to " << c.n;
        } else {
            ASSERT_FALSE(m.CarrySet()) << c.x << " to " << c.n;
            EXPECT_EQ(ToString(Valid(m.ReadRecord(kDst))), ToString(Parse(c.want))) << c.x << " to " << c.n;
        }
    }
}

TEST(BcdRounding, RoundMatchesTheReferenceForEveryDigitCount) {
    BcdMachine m;
    const char* xs[] = {"1.23456789012345",     "9.99999999999999", "5.55555555555555e-7",
                        "-4.44444444444445e12", "1.00000000000001", "-9.49999999999999e-50"};
    for (const char* s : xs) {
        // 15 is the full mantissa, where rounding must change nothing. The exponents stay far
        // below 99, so even a carry such as 9.99999999999999 to 1e1 cannot overflow, and the
        // reference result can be dereferenced without a check.
        for (int n = 1; n <= 15; ++n) {
            const Num x = Parse(s);
            m.WriteRecord(kA, bcdref::Encode(x));
            m.Run("BcdRound", {{{0, kDst}, {2, kA}}, {{4, static_cast<uint8_t>(n)}}, {}});
            ASSERT_FALSE(m.CarrySet());
            EXPECT_EQ(ToString(Valid(m.ReadRecord(kDst))), ToString(*bcdref::Round(x, n)))
                << s << " to " << n;
        }
    }
}

TEST(BcdParts, IntegerAndFractionParts) {
    BcdMachine m;
    // The large exponents sit around the end of the mantissa: 1.23456789012345e13 still has one
    // fraction digit, the final 5, while at e14 all 15 digits belong to the integer part and the
    // fraction is zero.
    const char* xs[] = {"0",
                        "0.5",
                        "-0.5",
                        "1",
                        "-1",
                        "1.5",
                        "-1.5",
                        "123.456",
                        "-98765.4321",
                        "1.23456789012345e13",
                        "1.23456789012345e14",
                        "9.99999999999999e99",
                        "1e-99",
                        "12345678901234.5",
                        "-0.000123",
                        "100.001",
                        "1e14",
                        "99.99"};
    for (const char* s : xs) {
        const Num x = Parse(s);
        // Each value is run with a separate destination and again with the result written over its
        // own operand, which fails if a routine overwrites digits it has yet to read.
        for (bool inPlace : {false, true}) {
            const uint16_t dst = inPlace ? kA : kDst;
            m.WriteRecord(kA, bcdref::Encode(x));
            m.Run("BcdIntPart", {{{0, dst}, {2, kA}}, {}, {}});
            EXPECT_FALSE(m.CarrySet());
            EXPECT_EQ(ToString(Valid(m.ReadRecord(dst))), ToString(bcdref::IntPart(x))) << "int " << s;
            // The operand has to be written again, because the in-place run above left the integer
            // part in kA.
            m.WriteRecord(kA, bcdref::Encode(x));
            m.Run("BcdFracPart", {{{0, dst}, {2, kA}}, {}, {}});
            EXPECT_FALSE(m.CarrySet());
            EXPECT_EQ(ToString(Valid(m.ReadRecord(dst))), ToString(bcdref::FracPart(x))) << "frac " << s;
        }
    }
}

TEST(BcdSimple, NegateAbsIsZeroCopy) {
    BcdMachine m;
    const char* xs[] = {"0", "1", "-1", "-9.99999999999999e99", "1e-99"};
    for (const char* s : xs) {
        const Num x = Parse(s);
        Num neg = x, abs = x;
        // Zero keeps its plus sign, so the expected record for a negated zero is that of plain
        // zero.
        if (!x.IsZero()) neg.neg = !x.neg;
        abs.neg = false;
        m.WriteRecord(kA, bcdref::Encode(x));
        m.Run("BcdNegate", {{{0, kDst}, {2, kA}}, {}, {}});
        // Whole records are compared here, not printed values, so the bytes must match the
        // reference encoding exactly.
        EXPECT_EQ(m.ReadRecord(kDst), bcdref::Encode(neg)) << "negate " << s;
        m.Run("BcdAbs", {{{0, kDst}, {2, kA}}, {}, {}});
        EXPECT_EQ(m.ReadRecord(kDst), bcdref::Encode(abs)) << "abs " << s;
        // From here on kA holds the negated number. The copy below is therefore compared with neg,
        // and moving this call would change what the later steps read.
        m.Run("BcdNegate", {{{0, kA}, {2, kA}}, {}, {}});
        EXPECT_EQ(m.ReadRecord(kA), bcdref::Encode(neg)) << "negate in place " << s;
        // kDst still holds the absolute value, which can equal neg. Clearing it makes sure that a
        // match for a nonzero number comes from the copy.
        m.WriteRecord(kDst, {});
        m.Run("BcdCopy", {{{0, kDst}, {2, kA}}, {}, {}});
        EXPECT_EQ(m.ReadRecord(kDst), bcdref::Encode(neg)) << "copy " << s;
        const auto regs = m.Run("BcdIsZero", {{{0, kA}}, {}, {}});
        // The register is compared with x although kA now holds its negation, since a change of
        // sign does not alter whether a number is zero.
        EXPECT_EQ(regs.r[0], x.IsZero() ? 1 : 0) << "is zero " << s;
    }
}

}  // namespace
