/*
 * Turns the operand text of one instruction into Operand structs. SplitOperands cuts the text at
 * its top-level commas, and ParseOperand classifies a piece by trying the written forms in a fixed
 * order, from condition names down to bare expressions. The order carries meaning: a bare
 * expression is the fallback, so a new form has to be tested before it. Expressions are handed to
 * Evaluate with the caller's context, and malformed operands leave as AsmError. Nothing is kept
 * between calls.
 */
#include "Operand.h"

#include <cctype>

namespace u8asm {
namespace {

// Calls f(index, char) for every character outside brackets, parentheses and quotes.
template <typename F>
void ForTopLevel(std::string_view text, F f) {
    // Brackets only change the depth and are not passed to f themselves. In "4[ER2], R0" the comma
    // is seen at depth 0, while the characters of "ER2" are at depth 1 and skipped.
    int depth = 0;
    ForUnquoted(text, [&](size_t i, char c) {
        if (c == '(' || c == '[')
            ++depth;
        else if (c == ')' || c == ']')
            --depth;
        else if (depth == 0)
            f(i, c);
        // Keeps ForUnquoted running to the end of the text. f cannot stop the scan, so callers
        // that want the first or last match must record it themselves.
        return true;
    });
}

// Accepts one or two decimal digits without a leading zero: "7" and "12" pass, "07" does not. The
// result can be as high as 99, so the caller checks the range. n may be changed even when this
// returns false.
bool ParseNumberSuffix(std::string_view digits, int& n) {
    if (digits.empty() || digits.size() > 2) return false;
    n = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        n = n * 10 + (c - '0');
    }
    return !(digits.size() == 2 && digits[0] == '0');
}

}  // namespace

std::string Trim(std::string_view text) {
    // The casts to unsigned char matter because isspace is undefined for negative char values. For
    // blank text b runs up to e and the result is empty.
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}

std::string Upper(std::string_view text) {
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Blank text gives no operands at all; otherwise there is one part more than there are top-level
// commas. "R0," therefore gives "R0" and an empty part, which ParseOperand rejects with "operand
// expected".
std::vector<std::string> SplitOperands(std::string_view text) {
    std::vector<std::string> parts;
    if (Trim(text).empty()) return parts;
    size_t start = 0;
    ForTopLevel(text, [&](size_t i, char c) {
        if (c == ',') {
            parts.push_back(Trim(text.substr(start, i - start)));
            start = i + 1;
        }
    });
    parts.push_back(Trim(text.substr(start)));
    return parts;
}

// BP and FP are other spellings of ER12 and ER14. The outputs are written only when the result is
// true.
bool ParseRegister(std::string_view text, RegClass& regClass, int& reg) {
    const std::string u = Upper(text);
    if (u == "BP" || u == "FP") {
        regClass = RegClass::ER;
        reg = u == "BP" ? 12 : 14;
        return true;
    }
    struct Prefix {
        const char* name;
        RegClass cls;
        int align;
    };
    // Longest names first so that "CER" is not read as "C" + "ER".
    static const Prefix kPrefixes[] = {{"CER", RegClass::CER, 2}, {"CXR", RegClass::CXR, 4},
                                       {"CQR", RegClass::CQR, 8}, {"CR", RegClass::CR, 1},
                                       {"ER", RegClass::ER, 2},   {"XR", RegClass::XR, 4},
                                       {"QR", RegClass::QR, 8},   {"R", RegClass::R, 1}};
    for (const Prefix& p : kPrefixes) {
        const std::string_view name(p.name);
        // At least one character must follow the prefix, so a plain "R" or "ER" is not a register.
        if (u.size() <= name.size() || u.compare(0, name.size(), name) != 0) continue;
        int n = 0;
        // A number above 15 is rejected before the alignment test, so "ER17" is simply no
        // register, while "XR6" throws because 6 % 4 is 2.
        if (!ParseNumberSuffix(std::string_view(u).substr(name.size()), n) || n > 15) return false;
        if (n % p.align != 0) {
            throw AsmError("bad register alignment: " + u + " (" + std::string(name) +
                           "n needs n a multiple of " + std::to_string(p.align) + ")");
        }
        regClass = p.cls;
        reg = n;
        return true;
    }
    return false;
}

bool ParseSpecial(std::string_view text, SpecialReg& special) {
    const std::string u = Upper(text);
    static const std::pair<const char*, SpecialReg> kNames[] = {
        {"SP", SpecialReg::SP},   {"PSW", SpecialReg::PSW},   {"EPSW", SpecialReg::EPSW},
        {"ELR", SpecialReg::ELR}, {"ECSR", SpecialReg::ECSR}, {"LR", SpecialReg::LR},
        {"PC", SpecialReg::PC},   {"EA", SpecialReg::EA}};
    for (const auto& [name, reg] : kNames) {
        if (u == name) {
            special = reg;
            return true;
        }
    }
    return false;
}

bool IsReservedName(std::string_view text) {
    RegClass cls;
    int reg;
    SpecialReg special;
    try {
        if (ParseRegister(text, cls, reg)) return true;
    } catch (const AsmError&) {
        // A misaligned name such as ER3 still has the form of a register, so it is reserved too.
        return true;
    }
    // DSR is missing from the ParseSpecial table because ParseOperand accepts it only as a segment
    // prefix, so it needs its own test here.
    return ParseSpecial(text, special) || Upper(text) == "DSR";
}

Operand ParseOperand(std::string_view raw, const EvalContext& eval, OperandContext context) {
    Operand op;
    op.text = Trim(raw);
    // This view points into op.text, which must stay unchanged while text is in use.
    std::string_view text = op.text;
    if (text.empty()) throw AsmError("operand expected");

    // Tested first, so a condition name wins over a symbol of the same name. Other text falls
    // through to the remaining forms.
    if (context.condOperand) {
        const int code = u8isa::ConditionCode(text);
        if (code >= 0) {
            op.kind = Operand::Kind::Cond;
            op.cond = code;
            return op;
        }
    }

    // A data-segment prefix "x:" (also the segment of a seg:offset code address).
    size_t colon = std::string_view::npos;
    ForTopLevel(text, [&](size_t i, char c) {
        // Only the first colon splits the operand. A further one is found by the recursive call
        // below and comes back as a prefix already set, which is an error.
        if (c == ':' && colon == std::string_view::npos) colon = i;
    });
    if (colon != std::string_view::npos) {
        const std::string prefix = Trim(text.substr(0, colon));
        Operand rest = ParseOperand(text.substr(colon + 1), eval, context);
        if (rest.prefix != u8isa::PrefixKind::None)
            throw AsmError("two segment prefixes in '" + op.text + "'");
        RegClass cls;
        int reg;
        if (Upper(prefix) == "DSR") {
            rest.prefix = u8isa::PrefixKind::Dsr;
        } else if (ParseRegister(prefix, cls, reg)) {
            if (cls != RegClass::R) throw AsmError("a segment prefix register must be a byte register Rn");
            rest.prefix = u8isa::PrefixKind::Reg;
            rest.prefixReg = reg;
        } else {
            std::string_view p = prefix;
            // The '#' is optional here: "#2:" and "2:" give the same immediate prefix.
            if (!p.empty() && p[0] == '#') p.remove_prefix(1);
            if (Trim(p).empty()) throw AsmError("segment expected before ':'");
            rest.prefix = u8isa::PrefixKind::Imm;
            rest.prefixValue = Evaluate(p, eval);
        }
        // The recursive call stored only the part after the colon, so the full text is put back.
        rest.text = op.text;
        return rest;
    }

    if (text[0] == '#') {
        op.kind = Operand::Kind::Imm;
        op.value = Evaluate(text.substr(1), eval);
        return op;
    }

    if (text.back() == ']') {
        size_t open = std::string_view::npos;
        int depth = 0;
        // Scanning backwards finds the '[' that pairs with the final ']', which leaves any earlier
        // brackets in the displacement.
        for (size_t i = text.size(); i-- > 0;) {
            if (text[i] == ']')
                ++depth;
            else if (text[i] == '[' && --depth == 0) {
                open = i;
                break;
            }
        }
        if (open == std::string_view::npos) throw AsmError("unbalanced '[' in '" + op.text + "'");
        // The length leaves out both brackets: for "4[ER2]", open is 1 and the size 6, so 3
        // characters from index 2 give "ER2".
        const std::string inner = Upper(Trim(text.substr(open + 1, text.size() - open - 2)));
        const std::string disp = Trim(text.substr(0, open));
        if (inner == "EA" || inner == "EA+") {
            if (!disp.empty()) throw AsmError("[EA] takes no displacement");
            op.kind = inner == "EA" ? Operand::Kind::MemEA : Operand::Kind::MemEAInc;
            return op;
        }
        RegClass cls;
        if (!ParseRegister(inner, cls, op.reg) || cls != RegClass::ER) {
            throw AsmError("bad memory operand '" + op.text + "' (expected [ERm], disp[ERm], [EA] or [EA+])");
        }
        // ParseRegister returns the same number for BP and ER12, so the spelling has to be
        // recorded here or it is lost.
        op.baseWrittenBPFP = inner == "BP" || inner == "FP";
        // The kind depends on whether a displacement is written, not on its value: "0[ER2]" is
        // MemDisp, "[ER2]" is MemER.
        if (disp.empty()) {
            op.kind = Operand::Kind::MemER;
        } else {
            op.kind = Operand::Kind::MemDisp;
            op.value = Evaluate(disp, eval);
        }
        return op;
    }

    if (ParseRegister(text, op.regClass, op.reg)) {
        op.kind = Operand::Kind::Reg;
        return op;
    }
    if (ParseSpecial(text, op.special)) {
        op.kind = Operand::Kind::Special;
        return op;
    }

    if (context.bitOperand) {
        size_t dot = std::string_view::npos;
        ForTopLevel(text, [&](size_t i, char c) {
            // The last dot wins, so everything before it belongs to the base. "R3.5" gives
            // register 3 and bit 5.
            if (c == '.') dot = i;
        });
        if (dot == std::string_view::npos || dot == 0)
            throw AsmError("bit operand expected (Rn.b or address.b)");
        const std::string base = Trim(text.substr(0, dot));
        op.bit = Evaluate(text.substr(dot + 1), eval);
        RegClass cls;
        if (ParseRegister(base, cls, op.reg)) {
            if (cls != RegClass::R) throw AsmError("bit operations take a byte register Rn");
            op.kind = Operand::Kind::BitReg;
        } else {
            op.kind = Operand::Kind::BitExpr;
            op.value = Evaluate(base, eval);
        }
        return op;
    }

    op.kind = Operand::Kind::Expr;
    op.value = Evaluate(text, eval);
    return op;
}

}  // namespace u8asm
