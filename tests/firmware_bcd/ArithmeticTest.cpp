// BcdAdd, BcdSub, BcdMul, BcdDiv and BcdCompare against the decimal reference: tables of the
// cases that break digit-serial arithmetic (carries through every digit, borrows, rounding at
// the 15th digit, the exponent limits), then generated operands.
#include <gtest/gtest.h>

#include <random>

#include "BcdMachine.h"

using namespace bcdtest;

namespace {

// Pairs a firmware routine, called by name, with the reference function that predicts its result;
// an empty optional means the routine must report an error.
struct Op {
    const char* routine;
    std::optional<Num> (*reference)(const Num&, const Num&);
};
const Op kAdd{"BcdAdd", bcdref::Add};
const Op kSub{"BcdSub", bcdref::Sub};
const Op kMul{"BcdMul", bcdref::Mul};
const Op kDiv{"BcdDiv", bcdref::Div};

// Runs one operation and compares it with the reference (and, when given, an expected text).
void Check(BcdMachine& m, const Op& op, const Num& a, const Num& b, const char* expected = nullptr,
           bool dstIsA = false) {
    // The reference is first held against the table and only then the firmware against the
    // reference, so a wrong table entry is not blamed on the firmware. A failed ASSERT leaves just
    // this function, and the caller goes on with its next case.
    const auto want = op.reference(a, b);
    const auto got = m.Binary(op.routine, a, b, dstIsA);
    const std::string what = std::string(op.routine) + "(" + ToString(a) + ", " + ToString(b) + ")";
    if (expected != nullptr) {
        if (std::string(expected) == "error") {
            ASSERT_FALSE(want.has_value()) << "reference disagrees with the table: " << what;
        } else {
            ASSERT_TRUE(want.has_value() && ToString(*want) == expected)
                << "reference disagrees with the table: " << what << " gives "
                << (want ? ToString(*want) : "error");
        }
    }
    // When an error is expected, only the error flag is examined and the returned record is not
    // decoded.
    if (!want) {
        EXPECT_TRUE(got.error) << what << " should fail";
        return;
    }
    ASSERT_FALSE(got.error) << what << " failed";
    EXPECT_EQ(ToString(Valid(got.record)), ToString(*want)) << what;
}

struct Case {
    const char* a;
    const char* b;
    // A null pointer leaves out the table check, and the firmware is compared with the reference
    // alone.
    const char* expected;  // canonical text or "error"
};

TEST(BcdArithmetic, AdditionAndSubtractionEdges) {
    BcdMachine m;
    // With 15 digits, the last digit of 9.99999999999999e99 is worth 1e85. Adding 5e84 is exactly
    // half of that, so the sum rounds up to 1e100 and fails, while 4e84 is dropped. Likewise 1 has
    // a last digit worth 1e-14, so 5e-15 counts and 4.9e-15 does not.
    const Case add[] = {
        {"0", "0", "0"},
        {"0", "-2.5", "-2.5"},
        {"1", "-1", "0"},
        {"-1", "1", "0"},
        {"999999999999999", "1", "1e15"},          // carry through all digits
        {"9.99999999999999e99", "5e84", "error"},  // rounds past the top
        {"9.99999999999999e99", "4e84", "9.99999999999999e99"},
        {"9.99999999999999e99", "9.99999999999999e99", "error"},
        {"1", "5e-15", "1.00000000000001"},  // half up at the 16th digit
        {"1", "4.9e-15", "1"},
        {"1", "-5e-16", "1"},  // 0.9999999999999995 -> 1
        {"1", "-6e-16", "9.99999999999999e-1"},
        {"1", "-1e-16", "1"},
        {"1", "-1e-30", "1"},                     // far apart: the larger wins
        {"1.00000000000001e-99", "-1e-99", "0"},  // 1e-113 underflows
        {"1.5e-99", "-1e-99", "0"},               // below 1e-99 becomes 0
        {"-2.5e-99", "1e-99", "-1.5e-99"},
        {"123456789012345", "-123456789012344", "1"},  // total cancellation but one
        {"1.00000000000001", "-1", "1e-14"},
        {"-7", "3", "-4"},
        {"3", "-7", "-4"},
        {"9.99999999999999e50", "5e35", "1e51"},  // 15 digits apart
        {"9.99999999999999e50", "9.99999999999999e33", "9.99999999999999e50"},
        {"5.55555555555555", "4.44444444444445", "1e1"},
    };
    for (const Case& c : add) Check(m, kAdd, Parse(c.a), Parse(c.b), c.expected);
    // Taking 1 from 1e15 borrows through every digit and leaves fifteen nines. Taking fifteen
    // nines from 1 leaves a single unit, which has to be shifted up to become 1e-15.
    const Case sub[] = {
        {"1", "1", "0"},
        {"0", "3", "-3"},
        {"-9.99999999999999e99", "9.99999999999999e99", "error"},
        {"1e15", "1", "9.99999999999999e14"},  // borrow through all digits
        {"1", "9.99999999999999e-1", "1e-15"},
        {"-3", "-3", "0"},
        {"2", "-3", "5"},
    };
    for (const Case& c : sub) Check(m, kSub, Parse(c.a), Parse(c.b), c.expected);
}

TEST(BcdArithmetic, MultiplicationAndDivisionEdges) {
    BcdMachine m;
    // An exponent of 100 is an error, but one of -100 gives 0: 1e50 squared fails and 1e-50
    // squared vanishes, while 1e-50 times 1e-49 just stays in range at 1e-99.
    const Case mul[] = {
        {"0", "-5", "0"},
        {"-5", "0", "0"},
        {"999999999999999", "999999999999999", "9.99999999999998e29"},
        {"-2", "3", "-6"},
        {"-2", "-3", "6"},
        {"1e50", "1e50", "error"},
        {"3.16227766016838e49", "3.16227766016838e49", nullptr},
        {"1e-50", "1e-50", "0"},
        {"1e-50", "1e-49", "1e-99"},
        {"1.00000000000001", "1.00000000000001", "1.00000000000002"},
        {"1.5", "1.00000000000001", "1.50000000000002"},  // 1.500000000000015 half up
        {"9.99999999999999e99", "1", "9.99999999999999e99"},
        {"3.33333333333333", "3", "9.99999999999999"},
    };
    for (const Case& c : mul) Check(m, kMul, Parse(c.a), Parse(c.b), c.expected);
    // A zero divisor takes precedence over a zero dividend, so 0/0 is an error and 0/7 is 0.
    // 1/9.99999999999999 is about 0.1000000000000001, whose sixteenth digit is rounded away to
    // give 1e-1.
    const Case div[] = {
        {"1", "0", "error"},
        {"0", "0", "error"},
        {"0", "7", "0"},
        {"1", "3", "3.33333333333333e-1"},
        {"2", "3", "6.66666666666667e-1"},
        {"-1", "8", "-1.25e-1"},
        {"1e99", "1e-1", "error"},
        {"1e-99", "10", "0"},
        {"9.99999999999999", "1", "9.99999999999999"},
        {"1", "9.99999999999999", "1e-1"},
        {"999999999999999", "999999999999998", "1"},
        {"1e-99", "1e99", "0"},
        {"6", "-2", "-3"},
    };
    for (const Case& c : div) Check(m, kDiv, Parse(c.a), Parse(c.b), c.expected);
}

TEST(BcdArithmetic, ResultMayOverwriteAnOperand) {
    BcdMachine m;
    for (const Op* op : {&kAdd, &kSub, &kMul, &kDiv}) {
        // The last argument makes the destination the same record as the first operand, so a
        // routine that writes its result before it has finished reading that operand gives a wrong
        // answer here.
        Check(m, *op, Parse("123.456"), Parse("-7.89"), nullptr, true);
        Check(m, *op, Parse("-9.87654321098765e-3"), Parse("1.5e2"), nullptr, true);
    }
    // and an error leaves it as it was
    Check(m, kDiv, Parse("42"), Parse("0"), "error", true);
}

TEST(BcdArithmetic, DamagedRecordsDoNotHang) {
    // Records with a leading digit of 0 never come out of these routines, but saved RAM can
    // hold anything; the routines must still return (the harness fails a call that does not).
    BcdMachine m;
    // The bytes are written out by hand to get leading zeros in the mantissa. The record is always
    // the second operand, which makes it the divisor in BcdDiv.
    const bcdref::Record tiny{0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // mantissa 0.000...01
    const bcdref::Record one = bcdref::Encode(Parse("1"));
    for (const char* routine : {"BcdDiv", "BcdMul", "BcdAdd", "BcdSub"}) {
        m.WriteRecord(BcdMachine::kA, one);
        m.WriteRecord(BcdMachine::kB, tiny);
        // The destination goes in register 0 and the first operand in register 2, with the second
        // operand in the last field. No result is compared: returning at all is the test.
        m.Run(routine, {{{0, BcdMachine::kDst}, {2, BcdMachine::kA}}, {}, BcdMachine::kB});
    }
}

// Operands that stress the digit loops: random digits, runs of 9s and 0s, close and far
// exponents, exponents at the limits.
class Generator {
  public:
    // A fixed seed repeats the same operands on each run. Every draw advances the shared
    // generator, so an added or removed Pick changes all the numbers after it.
    explicit Generator(uint64_t seed) : rng_(seed) {}

    // Both exponent bounds are included and expLow must not exceed expHigh: for -3 and 3, Pick(7)
    // yields 0 to 6 and so -3 to 3. About one number in forty is zero.
    Num Number(int expLow, int expHigh) {
        if (Pick(40) == 0) return Num{};
        uint64_t mant = 0;
        // Style 0 keeps the random digits, style 1 turns about two thirds of them into 9 and style
        // 2 into 0. Style 3 clears digit i with a chance of (i + 1)/15, so zeros grow more
        // frequent to the right and the last digit is always 0.
        const int style = static_cast<int>(Pick(4));
        for (int i = 0; i < 15; ++i) {
            int d = static_cast<int>(Pick(10));
            if (style == 1) d = Pick(3) == 0 ? d : 9;
            if (style == 2) d = Pick(3) == 0 ? d : 0;
            if (style == 3 && i >= static_cast<int>(Pick(15))) d = 0;
            // A leading zero is replaced by 1 to 9, whatever the style, so the mantissa always has
            // its full 15 digits and the record is a normal one.
            if (i == 0 && d == 0) d = 1 + static_cast<int>(Pick(9));
            mant = mant * 10 + d;
        }
        const int exp = expLow + static_cast<int>(Pick(expHigh - expLow + 1));
        return Num{Pick(2) == 1, mant, exp};
    }
    // n must be at least 1, because n - 1 would wrap round at 0. The standard does not fix how the
    // distribution maps its draws, so another standard library may yield other operands from the
    // same seed.
    uint64_t Pick(uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng_); }

  private:
    std::mt19937_64 rng_;
};

TEST(BcdArithmetic, GeneratedOperandsMatchTheReference) {
    BcdMachine m;
    Generator g(20261217);
    for (const Op* op : {&kAdd, &kSub, &kMul, &kDiv}) {
        // The first failure ends the run, for the remaining operations too, so one fault does not
        // flood the log; its message names the operands needed to repeat it.
        for (int i = 0; i < 600 && !HasFailure(); ++i) {
            Num a, b;
            switch (i % 3) {
                case 0:  // anywhere in range
                    a = g.Number(-99, 99);
                    b = g.Number(-99, 99);
                    break;
                case 1: {  // close exponents, where the digits interact
                    a = g.Number(-20, 20);
                    // A gap of up to 18 reaches past the 15 digits, so the pairs range from fully
                    // overlapping operands to ones where the smaller is lost in rounding.
                    b = g.Number(a.exp - 18, a.exp + 18);
                    if (b.exp < -99 || b.exp > 99) b.exp = a.exp;
                    break;
                }
                default:  // near the limits
                    a = g.Number(80, 99);
                    b = g.Number(-99, 99);
                    // Half of these exponents are mirrored to -99 to -80, so that products and
                    // quotients run off the bottom of the range as well as the top.
                    if (g.Pick(2)) a.exp = -a.exp;
                    break;
            }
            Check(m, *op, a, b);
        }
    }
}

TEST(BcdArithmetic, CompareOrdersAllSignsAndMagnitudes) {
    BcdMachine m;
    // The list must stay strictly ascending, because the expected answer is taken from the
    // positions alone.
    const char* sorted[] = {"-9.99999999999999e99",
                            "-1e5",
                            "-99999",
                            "-1.00000000000001",
                            "-1",
                            "-1e-99",
                            "0",
                            "1e-99",
                            "9.99999999999999e-1",
                            "1",
                            "1.00000000000001",
                            "1.1",
                            "2",
                            "1e10",
                            "9.99999999999999e99"};
    const int n = static_cast<int>(std::size(sorted));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            m.WriteRecord(BcdMachine::kA, bcdref::Encode(Parse(sorted[i])));
            m.WriteRecord(BcdMachine::kB, bcdref::Encode(Parse(sorted[j])));
            const auto regs = m.Run("BcdCompare", {{{0, BcdMachine::kA}, {2, BcdMachine::kB}}, {}, {}});
            // The routine returns its sign as a byte, so 0xFF is -1. Every pair is tried in both
            // orders, and each value against itself.
            const int want = i < j ? 0xFF : (i == j ? 0 : 1);
            EXPECT_EQ(regs.r[0], want) << sorted[i] << " vs " << sorted[j];
        }
    }
    Generator g(7);
    for (int i = 0; i < 500; ++i) {
        const Num a = g.Number(-3, 3);
        Num b = g.Number(-3, 3);
        // Equal operands would almost never turn up by chance, so every fourth pair is made equal.
        // Another quarter gets equal signs, which leaves the magnitudes to decide.
        if (i % 4 == 0) b = a;
        if (i % 4 == 1) b.neg = a.neg;
        m.WriteRecord(BcdMachine::kA, bcdref::Encode(a));
        m.WriteRecord(BcdMachine::kB, bcdref::Encode(b));
        const auto regs = m.Run("BcdCompare", {{{0, BcdMachine::kA}, {2, BcdMachine::kB}}, {}, {}});
        // The cast turns 0xFF back into -1, so that it can be compared with the signed answer of
        // the reference.
        EXPECT_EQ(static_cast<int8_t>(regs.r[0]), bcdref::Compare(a, b))
            << ToString(a) << " vs " << ToString(b);
    }
}

}  // namespace
