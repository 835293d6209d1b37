/*
 * Models decimal numbers as a sign, a 15-digit integer and an exponent. Arithmetic builds a wider
 * exact or truncated integer in 128 bits and hands it to Make, which does the rounding,
 * normalising and range check in one place. Zero has a single form, unsigned with exponent 0, and
 * the functions keep it that way because equality compares the fields directly. Encode and Decode
 * translate to and from the byte record, while Parse, ToString and FormatNorm deal with text.
 */
#include "DecimalReference.h"

#include <stdexcept>

namespace bcdref {
namespace {

using u128 = unsigned __int128;

constexpr uint64_t kMantMin = 100000000000000ULL;  // 10^14
constexpr uint64_t kMantEnd = 10 * kMantMin;       // 10^15

// k may go up to 38; 10^39 no longer fits in 128 bits.
u128 Pow10(int k) {
    u128 p = 1;
    for (int i = 0; i < k; ++i) p *= 10;
    return p;
}

int Digits(u128 m) {
    int n = 0;
    while (m != 0) {
        m /= 10;
        ++n;
    }
    return n;
}

// Rounds neg * m * 10^e half up to 15 digits; std::nullopt on overflow, 0 below 1e-99.
std::optional<Num> Make(bool neg, u128 m, int e) {
    if (m == 0) return Num{};
    const int nd = Digits(m);
    uint64_t q;
    if (nd > 15) {
        const int drop = nd - 15;
        // One digit more than needed is kept to decide the rounding. It works on the magnitude, so
        // a negative half moves away from zero.
        const u128 scaled = m / Pow10(drop - 1);
        q = static_cast<uint64_t>(scaled / 10);
        if (scaled % 10 >= 5) ++q;
        e += drop;
        // Fifteen nines followed by a 5 carry to 10^15, which has 16 digits, so the mantissa
        // becomes 10^14 and the exponent takes the extra ten.
        if (q == kMantEnd) {
            q = kMantMin;
            ++e;
        }
    } else {
        // Short values are padded to 15 digits: m = 125 with e = -3 becomes 125 * 10^12 with e =
        // -15, giving exponent -1, or 0.125.
        q = static_cast<uint64_t>(m * Pow10(15 - nd));
        e -= 15 - nd;
    }
    const int exp = e + 14;
    // The range is tested after rounding because the carry above can lift the exponent from 99 to
    // 100.
    if (exp > 99) return std::nullopt;
    if (exp < -99) return Num{};
    return Num{neg, q, exp};
}

}  // namespace

Record Encode(const Num& n) {
    Record r{};
    if (n.IsZero()) return r;
    // Digit pairs are stored from the low end, so the leading pair lands in r[7]: 1.5 gives 0x15
    // there and zeros in the bytes below.
    uint64_t m = n.mant * 10;  // 16 digits, d15 = 0
    for (int i = 0; i < 8; ++i) {
        const int lo = static_cast<int>(m % 10);
        m /= 10;
        const int hi = static_cast<int>(m % 10);
        m /= 10;
        r[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    r[8] = static_cast<uint8_t>(static_cast<int8_t>(n.exp));
    r[9] = n.neg ? 1 : 0;
    return r;
}

std::optional<Num> Decode(const Record& r) {
    uint64_t m = 0;
    for (int i = 7; i >= 0; --i) {
        const int hi = r[i] >> 4, lo = r[i] & 15;
        if (hi > 9 || lo > 9) return std::nullopt;
        m = m * 100 + hi * 10 + lo;
    }
    if (m % 10 != 0) return std::nullopt;
    m /= 10;
    const int exp = static_cast<int8_t>(r[8]);
    if (r[9] > 1) return std::nullopt;
    if (m == 0) {
        // A zero mantissa is valid only with zero exponent and sign bytes.
        if (r[8] != 0 || r[9] != 0) return std::nullopt;
        return Num{};
    }
    if (m < kMantMin || exp < -99 || exp > 99) return std::nullopt;
    return Num{r[9] == 1, m, exp};
}

Num Parse(const std::string& text) {
    size_t i = 0;
    bool neg = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) neg = text[i++] == '-';
    u128 m = 0;
    int e = 0, digits = 0;
    bool point = false;
    for (; i < text.size() && (isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.'); ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        ++digits;
        // Leading zeros do not use up the 34 digits, since Digits(0) is 0. Later digits are
        // dropped, but those before the point still raise the exponent. "0.000125" gives m = 125
        // and e = -6.
        if (Digits(m) < 34) {
            m = m * 10 + (text[i] - '0');
            if (point) --e;
        } else if (!point) {
            ++e;
        }
    }
    if (digits == 0) throw std::invalid_argument("no digits: " + text);
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
        e += std::stoi(text.substr(i + 1));
    else if (i != text.size())
        throw std::invalid_argument("bad number: " + text);
    const auto n = Make(neg, m, e);
    if (!n) throw std::invalid_argument("out of range: " + text);
    return *n;
}

std::string ToString(const Num& n) {
    if (n.IsZero()) return "0";
    std::string d = std::to_string(n.mant);
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    std::string s = n.neg ? "-" : "";
    s += d[0];
    if (d.size() > 1) s += "." + d.substr(1);
    if (n.exp != 0) s += "e" + std::to_string(n.exp);
    return s;
}

std::optional<Num> Add(const Num& a0, const Num& b0) {
    if (a0.IsZero()) return b0;
    if (b0.IsZero()) return a0;
    const Num& a = a0.exp >= b0.exp ? a0 : b0;
    const Num& b = a0.exp >= b0.exp ? b0 : a0;
    const int diff = a.exp - b.exp;
    // Beyond 20 digits apart b only acts as a nudge below every digit that rounding looks at.
    u128 ma, mb;
    int e;
    // Up to 20 places apart the sum is exact: the scaled mantissa stays below 10^35, well inside
    // 128 bits.
    if (diff <= 20) {
        ma = a.mant * Pow10(diff);
        mb = b.mant;
        e = b.exp - 14;
    } else {
        ma = a.mant * Pow10(20);
        mb = 1;
        e = a.exp - 14 - 20;
    }
    if (a.neg == b.neg) return Make(a.neg, ma + mb, e);
    // Equal magnitudes give 0 here, which Make returns unsigned. The line after is reached only
    // with equal exponents, because otherwise the scaled ma is the larger.
    if (ma >= mb) return Make(a.neg, ma - mb, e);
    return Make(b.neg, mb - ma, e);
}

std::optional<Num> Sub(const Num& a, const Num& b) {
    Num nb = b;
    // Zero keeps its sign clear; Add may return this operand unchanged.
    if (!nb.IsZero()) nb.neg = !nb.neg;
    return Add(a, nb);
}

std::optional<Num> Mul(const Num& a, const Num& b) {
    if (a.IsZero() || b.IsZero()) return Num{};
    return Make(a.neg != b.neg, u128(a.mant) * b.mant, a.exp - 14 + b.exp - 14);
}

std::optional<Num> Div(const Num& a, const Num& b) {
    if (b.IsZero()) return std::nullopt;
    if (a.IsZero()) return Num{};
    // 18 extra digits give at least 17 quotient digits; the truncated tail does not change a
    // half-up rounding decision.
    const u128 q = u128(a.mant) * Pow10(18) / b.mant;
    // The two mantissa scales of 10^-14 cancel, leaving only the 18 added digits. For 1 / 4, q is
    // 25 * 10^16 and e is -18, which is 0.25.
    return Make(a.neg != b.neg, q, a.exp - b.exp - 18);
}

int Compare(const Num& a, const Num& b) {
    auto sign = [](const Num& n) { return n.IsZero() ? 0 : (n.neg ? -1 : 1); };
    if (sign(a) != sign(b)) return sign(a) < sign(b) ? -1 : 1;
    if (sign(a) == 0) return 0;
    int mag = 0;
    // Non-zero mantissas all have 15 digits, so a larger exponent alone means a larger magnitude.
    if (a.exp != b.exp)
        mag = a.exp < b.exp ? -1 : 1;
    else if (a.mant != b.mant)
        mag = a.mant < b.mant ? -1 : 1;
    return a.neg ? -mag : mag;
}

std::optional<Num> Round(const Num& x, int digits) {
    if (digits < 1) digits = 1;
    if (digits >= 15 || x.IsZero()) return x;
    const int drop = 15 - digits;
    u128 q = x.mant / Pow10(drop);
    // The first dropped digit decides. Rounding 9.96 to two digits gives 99, then 100, which Make
    // turns into 10; near the top of the range the carry can overflow to std::nullopt.
    if (x.mant / Pow10(drop - 1) % 10 >= 5) ++q;
    return Make(x.neg, q, x.exp - 14 + drop);
}

Num IntPart(const Num& x) {
    if (x.IsZero() || x.exp < 0) return Num{};
    if (x.exp >= 14) return x;
    // The last 14 - exp digits are the fraction: 123.45 has exponent 2, so dividing by 10^12
    // leaves 123. The exponent cannot overflow here, so the optional has a value.
    return *Make(x.neg, x.mant / Pow10(14 - x.exp), 0);
}

Num FracPart(const Num& x) {
    if (x.IsZero() || x.exp < 0) return x;
    if (x.exp >= 14) return Num{};
    // The remainder may start with zeros, which Make shifts out: 12.05 leaves 5 * 10^11 at e =
    // -13, or 0.05. A whole number leaves an unsigned zero.
    return *Make(x.neg, x.mant % Pow10(14 - x.exp), x.exp - 14);
}

std::string FormatNorm(const Num& x, int setting) {
    if (x.IsZero()) return "0";
    uint64_t q = x.mant / 100000;  // 10 digits
    int e = x.exp;
    if (x.mant / 10000 % 10 >= 5) ++q;
    if (q == 10000000000ULL) {
        if (e == 99) {
            q = 9999999999ULL;  // the text stays below 1e100
        } else {
            q /= 10;
            ++e;
        }
    }
    std::string d = std::to_string(q);
    while (d.size() > 1 && d.back() == '0') d.pop_back();
    std::string s = x.neg ? "-" : "";
    // 0.01 has exponent -2 and is still written out under setting 1, while 0.00999 switches to the
    // exponent form.
    const int low = setting == 2 ? -9 : -2;
    if (e >= 10 || e < low) {
        s += d[0];
        if (d.size() > 1) s += "." + d.substr(1);
        const int ae = e < 0 ? -e : e;
        s += "E";
        if (e < 0) s += "-";
        // Exponents have at least two digits, so 0.001 under setting 1 reads 1E-03.
        if (ae < 10) s += "0";
        s += std::to_string(ae);
        return s;
    }
    if (e >= 0) {
        while (static_cast<int>(d.size()) < e + 1) d += "0";
        s += d.substr(0, e + 1);
        if (static_cast<int>(d.size()) > e + 1) s += "." + d.substr(e + 1);
    } else {
        // 0.05 has e = -2, so one zero goes between the point and the digit.
        s += "0." + std::string(-e - 1, '0') + d;
    }
    return s;
}

}  // namespace bcdref
