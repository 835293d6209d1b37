// One instruction operand as written, parsed and with its expressions evaluated.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Expr.h"
#include "sim/U8Isa.h"

namespace u8asm {

// Calls f(index, char), until it returns false, for every character outside string and
// character literals (inside them a backslash escapes the next character).
template <typename F>
void ForUnquoted(std::string_view text, F f) {
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote) {
            if (c == '\\')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (!f(i, c)) {
            return;
        }
    }
}

enum class RegClass { R, ER, XR, QR, CR, CER, CXR, CQR };
enum class SpecialReg { SP, PSW, EPSW, ELR, ECSR, LR, PC, EA };

struct Operand {
    enum class Kind {
        Reg,       // R0, ER2, XR4, QR8, CR1 ...
        Special,   // SP, PSW, EPSW, ELR, ECSR, LR, PC, EA
        Imm,       // #expr
        Expr,      // a bare expression: Dadr, code address, branch target
        MemER,     // [ERm]
        MemDisp,   // disp[ERm]
        MemEA,     // [EA]
        MemEAInc,  // [EA+]
        BitReg,    // Rn.b
        BitExpr,   // Dadr.b
        Cond,      // a condition name (BC only)
    };
    Kind kind = Kind::Expr;
    RegClass regClass = RegClass::R;
    int reg = 0;
    bool baseWrittenBPFP = false;  // disp[BP] / disp[FP] rather than disp[ER12] / disp[ER14]
    SpecialReg special = SpecialReg::SP;
    Value value;  // Imm, Expr, MemDisp displacement, BitExpr address
    Value bit;    // BitReg, BitExpr
    int cond = 0;
    u8isa::PrefixKind prefix = u8isa::PrefixKind::None;
    Value prefixValue;  // imm8 prefix (or the segment of seg:offset)
    int prefixReg = 0;
    std::string text;
};

struct OperandContext {
    bool bitOperand = false;   // SB/RB/TB: "x.b" is a bit
    bool condOperand = false;  // BC: a condition name
};

// Parses a register name (case-insensitive); false if `text` is no register name. Throws
// AsmError for a misaligned register such as ER3 or XR2.
bool ParseRegister(std::string_view text, RegClass& regClass, int& reg);
bool ParseSpecial(std::string_view text, SpecialReg& special);
bool IsReservedName(std::string_view text);  // register names, which cannot be symbols

Operand ParseOperand(std::string_view text, const EvalContext& eval, OperandContext context);

// Splits at commas that are outside brackets, parentheses, strings and character literals.
std::vector<std::string> SplitOperands(std::string_view text);
std::string Trim(std::string_view text);
std::string Upper(std::string_view text);

}  // namespace u8asm
