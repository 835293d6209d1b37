/*
 * Evaluates assembler expressions by recursive descent in one pass over the text, building no
 * syntax tree. Evaluate makes a Parser for one string; each level of C precedence is a method that
 * calls the next tighter one and folds its operators from left to right, down to Primary, which
 * reads a literal, a symbol, $ or a bracketed expression. The levels share the cursor pos_, which
 * Accept moves past an operator. An unknown operand makes the result unknown, so a forward
 * reference passes through without an error; bad input throws AsmError.
 */
#include "Expr.h"

#include <cctype>
#include <vector>

namespace u8asm {

// The cast is needed because std::isalpha is undefined for a negative char, which bytes above 0x7F
// are where char is signed.
bool IsIdentifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '.';
}

bool IsSymbolName(std::string_view name) {
    // Drops one dot only: ".x" is judged as "x", while "." becomes empty and "..x" still starts
    // with a dot, so both are refused.
    if (!name.empty() && name[0] == '.') name.remove_prefix(1);
    if (name.empty() || !IsIdentifierStart(name[0])) return false;
    // '$' may start a name such as "$a", but alone it is the current address and cannot name a
    // symbol.
    if (name == "$") return false;
    for (char c : name) {
        if (!IsIdentifierChar(c)) return false;
    }
    return name.back() != '.';
}

// On return i is one past what was read. A closing quote is not recognised here but comes back as
// a plain character, so the caller has to test for it.
uint8_t ReadLiteralChar(std::string_view text, size_t& i) {
    if (i >= text.size()) throw AsmError("unterminated literal");
    const char c = text[i++];
    if (c != '\\') return static_cast<uint8_t>(c);
    if (i >= text.size()) throw AsmError("unterminated escape");
    const char e = text[i++];
    switch (e) {
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        // Takes just this one digit: \012 is a zero byte followed by the characters 1 and 2, not
        // an octal escape.
        case '0':
            return 0;
        case '\\':
            return '\\';
        case '"':
            return '"';
        case '\'':
            return '\'';
        // Takes at most two digits, so \x414 gives 0x41 and leaves the 4 as the next character.
        case 'x': {
            int value = 0, digits = 0;
            while (digits < 2 && i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
                const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
                value = value * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
                ++digits;
            }
            if (digits == 0) throw AsmError("\\x needs hexadecimal digits");
            return static_cast<uint8_t>(value);
        }
        default:
            throw AsmError(std::string("unknown escape \\") + e);
    }
}

namespace {

// Keeps a view and a reference, not copies, so text and context must outlive the parser. pos_ is
// never reset: one object parses one text.
class Parser {
  public:
    Parser(std::string_view text, const EvalContext& context) : text_(text), ctx_(context) {}

    // The whole text must be one expression: "1 2" stops after the 1 and reports the rest.
    Value Parse() {
        Value v = LogicalOr();
        SkipSpace();
        if (pos_ < text_.size())
            throw AsmError("unexpected '" + std::string(text_.substr(pos_)) + "' in expression");
        return v;
    }

  private:
    void SkipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    }

    // On failure the cursor has moved past blanks at most, so the caller can try another operator
    // at the same place.
    bool Accept(std::string_view op) {
        SkipSpace();
        if (text_.substr(pos_, op.size()) != op) return false;
        // Do not take "<" out of "<<", "&" out of "&&", "=" is never an operator alone.
        const char next = pos_ + op.size() < text_.size() ? text_[pos_ + op.size()] : '\0';
        // In "a && b" the BitAnd level asks for "&" first. The refusal here lets control return to
        // LogicalAnd, which takes the whole "&&".
        if (op.size() == 1 && (op[0] == '<' || op[0] == '>' || op[0] == '&' || op[0] == '|') && next == op[0])
            return false;
        if ((op == "<" || op == ">" || op == "!") && next == '=') return false;
        pos_ += op.size();
        return true;
    }

    // r was computed before the flags are looked at, so callers must keep their arithmetic defined
    // even for the v of an unknown operand.
    static Value Combine(Value a, Value b, int64_t r) {
        return {a.known && b.known ? r : 0, a.known && b.known};
    }

    // There is no short circuit: the right side is parsed and evaluated even when the left one
    // decides. So 1 || 1/0 throws, and 1 || unknown is unknown.
    Value LogicalOr() {
        Value a = LogicalAnd();
        while (Accept("||")) {
            Value b = LogicalAnd();
            a = Combine(a, b, (a.v || b.v) ? 1 : 0);
        }
        return a;
    }
    Value LogicalAnd() {
        Value a = BitOr();
        while (Accept("&&")) {
            Value b = BitOr();
            a = Combine(a, b, (a.v && b.v) ? 1 : 0);
        }
        return a;
    }
    Value BitOr() {
        Value a = BitXor();
        while (Accept("|")) {
            Value b = BitXor();
            a = Combine(a, b, a.v | b.v);
        }
        return a;
    }
    Value BitXor() {
        Value a = BitAnd();
        while (Accept("^")) {
            Value b = BitAnd();
            a = Combine(a, b, a.v ^ b.v);
        }
        return a;
    }
    // As in C, comparisons bind tighter than the bit operators: 6 & 2 == 2 is 6 & 1, which gives
    // 0.
    Value BitAnd() {
        Value a = Equality();
        while (Accept("&")) {
            Value b = Equality();
            a = Combine(a, b, a.v & b.v);
        }
        return a;
    }
    Value Equality() {
        Value a = Relational();
        for (;;) {
            if (Accept("==")) {
                Value b = Relational();
                a = Combine(a, b, a.v == b.v);
            } else if (Accept("!=")) {
                Value b = Relational();
                a = Combine(a, b, a.v != b.v);
            } else {
                return a;
            }
        }
    }
    // A comparison yields 1 or 0 and chains to the left, so 3 > 2 > 1 becomes 1 > 1 and gives 0.
    Value Relational() {
        Value a = Shift();
        for (;;) {
            if (Accept("<=")) {
                Value b = Shift();
                a = Combine(a, b, a.v <= b.v);
            } else if (Accept(">=")) {
                Value b = Shift();
                a = Combine(a, b, a.v >= b.v);
            } else if (Accept("<")) {
                Value b = Shift();
                a = Combine(a, b, a.v < b.v);
            } else if (Accept(">")) {
                Value b = Shift();
                a = Combine(a, b, a.v > b.v);
            } else {
                return a;
            }
        }
    }
    Value Shift() {
        Value a = Additive();
        for (;;) {
            if (Accept("<<")) {
                Value b = Additive();
                CheckShift(b);
                // CheckShift lets an unknown count through, and its v can be -1 after "~"; the
                // mask keeps the C++ shift defined. The left operand is shifted unsigned so that
                // high bits drop out without signed overflow.
                a = Combine(a, b, static_cast<int64_t>(static_cast<uint64_t>(a.v) << (b.v & 63)));
            } else if (Accept(">>")) {
                Value b = Additive();
                CheckShift(b);
                // The shift is on the signed value and keeps the sign: -8 >> 1 is -4.
                a = Combine(a, b, a.v >> (b.v & 63));
            } else {
                return a;
            }
        }
    }
    static void CheckShift(Value b) {
        if (b.known && (b.v < 0 || b.v > 63)) throw AsmError("shift count out of range");
    }
    Value Additive() {
        Value a = Multiplicative();
        for (;;) {
            if (Accept("+")) {
                Value b = Multiplicative();
                // Sums, differences and products are computed unsigned and wrap modulo 2^64, since
                // signed overflow would be undefined.
                a = Combine(a, b,
                            static_cast<int64_t>(static_cast<uint64_t>(a.v) + static_cast<uint64_t>(b.v)));
            } else if (Accept("-")) {
                Value b = Multiplicative();
                a = Combine(a, b,
                            static_cast<int64_t>(static_cast<uint64_t>(a.v) - static_cast<uint64_t>(b.v)));
            } else {
                return a;
            }
        }
    }
    Value Multiplicative() {
        Value a = Unary();
        for (;;) {
            if (Accept("*")) {
                Value b = Unary();
                a = Combine(a, b,
                            static_cast<int64_t>(static_cast<uint64_t>(a.v) * static_cast<uint64_t>(b.v)));
            } else if (Accept("/")) {
                a = Divide(a, Unary(), false);
            } else if (Accept("%")) {
                a = Divide(a, Unary(), true);
            } else {
                return a;
            }
        }
    }
    // A known zero divisor is an error even if the dividend is unknown. An unknown divisor must
    // return before the division, because its v may be 0.
    static Value Divide(Value a, Value b, bool remainder) {
        if (b.known && b.v == 0) throw AsmError("division by zero");
        if (!a.known || !b.known) return {0, false};
        // INT64_MIN / -1 does not fit in int64_t. The unsigned negation wraps back to INT64_MIN
        // instead, and a remainder by -1 is 0.
        if (b.v == -1) return {remainder ? 0 : static_cast<int64_t>(0 - static_cast<uint64_t>(a.v)), true};
        return {remainder ? a.v % b.v : a.v / b.v, true};
    }
    // Calls itself, so prefix operators stack: -~5 is 6. The results keep the flag but not a zero
    // v: ~ on an unknown 0 gives v = -1, so readers must test known before using v.
    Value Unary() {
        if (Accept("-")) {
            Value a = Unary();
            return {static_cast<int64_t>(0 - static_cast<uint64_t>(a.v)), a.known};
        }
        if (Accept("+")) return Unary();
        if (Accept("~")) {
            Value a = Unary();
            return {~a.v, a.known};
        }
        if (Accept("!")) {
            Value a = Unary();
            return {!a.v, a.known};
        }
        return Primary();
    }
    Value Primary() {
        SkipSpace();
        if (pos_ >= text_.size()) throw AsmError("expression expected");
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            Value v = LogicalOr();
            if (!Accept(")")) throw AsmError("')' expected");
            return v;
        }
        if (c == '\'') {
            ++pos_;
            // Exactly one character must stand between the quotes: 'ab' fails the test below, and
            // so does '', whose second quote is read as the character.
            const uint8_t ch = ReadLiteralChar(text_, pos_);
            if (pos_ >= text_.size() || text_[pos_] != '\'')
                throw AsmError("character literal needs a closing '");
            ++pos_;
            return {ch, true};
        }
        if (std::isdigit(static_cast<unsigned char>(c))) return Number();
        // "$+2" uses the current address, while "$tmp" goes on to be read as a symbol.
        if (c == '$' && (pos_ + 1 >= text_.size() || !IsIdentifierChar(text_[pos_ + 1]))) {
            ++pos_;
            return {ctx_.here, true};
        }
        if (IsIdentifierStart(c) || c == '.') {
            const size_t start = pos_++;
            while (pos_ < text_.size() && IsIdentifierChar(text_[pos_])) ++pos_;
            std::string name(text_.substr(start, pos_ - start));
            SkipSpace();
            // Only a following bracket makes the name a function, in any letter case; without one,
            // "seg" or "lo" is looked up as an ordinary symbol.
            if (pos_ < text_.size() && text_[pos_] == '(') {
                std::string lower;
                for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                if (lower == "seg" || lower == "off" || lower == "lo" || lower == "hi") {
                    ++pos_;
                    Value a = LogicalOr();
                    if (!Accept(")")) throw AsmError("')' expected");
                    // For 0x2ABCD, seg is 2, off is 0xABCD, lo is 0xCD and hi is 0xAB.
                    int64_t r = 0;
                    if (lower == "seg")
                        r = a.v >> 16;
                    else if (lower == "off")
                        r = a.v & 0xFFFF;
                    else if (lower == "lo")
                        r = a.v & 0xFF;
                    else
                        r = (a.v >> 8) & 0xFF;
                    return {a.known ? r : 0, a.known};
                }
                throw AsmError("unknown function '" + name + "'");
            }
            if (!IsSymbolName(name)) throw AsmError("bad symbol name '" + name + "'");
            return ctx_.lookup(name);
        }
        throw AsmError(std::string("unexpected '") + c + "' in expression");
    }

    // Takes the full run of letters and digits first, so "12ab" is one bad number and not 12
    // followed by a name. Primary comes here on a digit only: 0FFh is 255, but FFh is a symbol.
    Value Number() {
        const size_t start = pos_;
        while (pos_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[pos_]))) ++pos_;
        std::string tok(text_.substr(start, pos_ - start));
        std::string lower;
        for (char ch : tok) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        int base = 10;
        std::string digits = lower;
        // The h suffix is tested before the prefixes, so 0b1h is hexadecimal 0xB1 and not a binary
        // number.
        if (lower.size() > 1 && lower.back() == 'h') {
            base = 16;
            digits = lower.substr(0, lower.size() - 1);
        } else if (lower.rfind("0x", 0) == 0) {
            base = 16;
            digits = lower.substr(2);
        } else if (lower.rfind("0b", 0) == 0) {
            base = 2;
            digits = lower.substr(2);
        }
        if (digits.empty()) throw AsmError("bad number '" + tok + "'");
        uint64_t value = 0;
        for (char ch : digits) {
            // 99 is above each base, so a letter past f fails the same test as a digit too large
            // for the base.
            int d = std::isdigit(static_cast<unsigned char>(ch)) ? ch - '0'
                    : (ch >= 'a' && ch <= 'f')                   ? ch - 'a' + 10
                                                                 : 99;
            if (d >= base) throw AsmError("bad number '" + tok + "'");
            // With value at most 2^60 - 1, value * 16 + 15 is at most 2^64 - 1, so the next step
            // cannot wrap in base 16 or a smaller one.
            if (value > (UINT64_MAX >> 4)) throw AsmError("number too large '" + tok + "'");
            value = value * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
        }
        if (value > static_cast<uint64_t>(INT64_MAX)) throw AsmError("number too large '" + tok + "'");
        return {static_cast<int64_t>(value), true};
    }

    std::string_view text_;
    const EvalContext& ctx_;
    size_t pos_ = 0;
};

}  // namespace

Value Evaluate(std::string_view text, const EvalContext& context) { return Parser(text, context).Parse(); }

}  // namespace u8asm
