/*
 * Turns one instruction, given as a mnemonic and operand texts, into its code words.
 * EncodeInstruction parses the operands, walks the table rows of that mnemonic in order and takes
 * the first whose slots Fits accepts; Place then puts each operand into the opcode word or the
 * extension word. Fits looks mainly at the kind of operand and Place at its range, so a value that
 * is too large gets a range error instead of "invalid operands". Register lists of PUSH and POP go
 * through ListBits instead. Unknown values encode as 0 until a later pass knows them.
 */
#include "Instruction.h"

#include <cstdio>
#include <map>
#include <optional>

#include "Operand.h"
#include "sim/U8Isa.h"

namespace u8asm {
namespace {

using u8isa::Slot;
using Kind = Operand::Kind;

// Built on first use. Rows keep their table order within a mnemonic, and EncodeInstruction relies
// on it because the first fit wins. The map holds pointers, so the rows must stay in place while
// the program runs. std::less<> allows lookup by string_view without making a string.
const std::map<std::string, std::vector<const u8isa::Row*>, std::less<>>& FormsByMnemonic() {
    static const auto table = [] {
        std::map<std::string, std::vector<const u8isa::Row*>, std::less<>> m;
        for (const u8isa::Row& f : u8isa::Rows()) {
            // Prefix rows are left out, so a prefix word cannot be written as an instruction of
            // its own.
            if (!(f.flags & u8isa::kPrefix)) m[std::string(f.mnemonic)].push_back(&f);
        }
        return m;
    }();
    return table;
}

// Writes a sign and magnitude, -16 as -0x10. The negation is unsigned so that INT64_MIN works too.
std::string Hex(int64_t v) {
    char buf[32];
    if (v < 0)
        snprintf(buf, sizeof buf, "-0x%llX", 0ULL - static_cast<unsigned long long>(v));
    else
        snprintf(buf, sizeof buf, "0x%llX", static_cast<unsigned long long>(v));
    return buf;
}

// Returns the value if it lies in lo..hi, both included. An unknown value skips the test and gives
// 0 as a placeholder, so the range is tested only in a pass where the value is known.
int64_t Checked(const Value& value, int64_t lo, int64_t hi, const char* what) {
    if (!value.known) return 0;
    if (value.v < lo || value.v > hi) {
        throw AsmError(std::string(what) + " " + std::to_string(value.v) + " (" + Hex(value.v) +
                       ") out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    return value.v;
}

// A data address is 16 bits; a code label in segments 1-3 needs off() and a segment prefix.
int64_t CheckedDataAddress(const Value& value) {
    // These values get their own message: 0x2ABCD is answered with the advice to write
    // 2:off(label). Negative values and those from 0x40000 up get the plain range error below.
    if (value.known && value.v >= 0x10000 && value.v < 0x40000) {
        throw AsmError("data address " + Hex(value.v) +
                       " does not fit 16 bits (for a table in code segment " + std::to_string(value.v >> 16) +
                       " write " + std::to_string(value.v >> 16) + ":off(label))");
    }
    return Checked(value, 0, 0xFFFF, "data address");
}

bool IsReg(const Operand& op, RegClass cls) { return op.kind == Kind::Reg && op.regClass == cls; }
bool IsSpecial(const Operand& op, SpecialReg s) { return op.kind == Kind::Special && op.special == s; }
// A bare expression counts as memory because it may be a data address. It may also be a branch
// target, so the prefix check asks TakesDataPrefix about the form as well.
bool IsMemory(const Operand& op) {
    return op.kind == Kind::MemER || op.kind == Kind::MemDisp || op.kind == Kind::MemEA ||
           op.kind == Kind::MemEAInc || op.kind == Kind::Expr || op.kind == Kind::BitExpr;
}

// Decides whether an operand may stand in a slot, without reporting errors, so that the caller can
// try the next row.
bool Fits(Slot slot, const Operand& op) {
    switch (slot) {
        case Slot::R8Hi:
        case Slot::R8Lo:
            return IsReg(op, RegClass::R);
        case Slot::ERHi:
        case Slot::ERLo:
        case Slot::ExtbwER:
            return IsReg(op, RegClass::ER);
        case Slot::XRHi:
            return IsReg(op, RegClass::XR);
        case Slot::QRHi:
            return IsReg(op, RegClass::QR);
        case Slot::CRHi:
        case Slot::CRLo:
            return IsReg(op, RegClass::CR);
        case Slot::CERHi:
            return IsReg(op, RegClass::CER);
        case Slot::CXRHi:
            return IsReg(op, RegClass::CXR);
        case Slot::CQRHi:
            return IsReg(op, RegClass::CQR);
        case Slot::Imm8:
        case Slot::Imm7:
        case Slot::SImm8:
        case Slot::UImm8:
        case Slot::SwiNum:
        case Slot::Width:
            return op.kind == Kind::Imm;
        case Slot::MemER:
            return op.kind == Kind::MemER;
        case Slot::MemDisp16:
            return op.kind == Kind::MemDisp;
        case Slot::MemDispBP:
        case Slot::MemDispFP:
            // The one-word form only when written with BP/FP and the displacement is known to fit;
            // an unknown displacement takes the long form until the addresses settle.
            return op.kind == Kind::MemDisp && op.baseWrittenBPFP &&
                   op.reg == (slot == Slot::MemDispBP ? 12 : 14) && op.value.known && op.value.v >= -32 &&
                   op.value.v <= 31;
        case Slot::MemDadr:
            return op.kind == Kind::Expr;
        case Slot::MemEA:
            return op.kind == Kind::MemEA;
        case Slot::MemEAInc:
            return op.kind == Kind::MemEAInc;
        case Slot::BitReg:
            return op.kind == Kind::BitReg;
        case Slot::BitDadr:
            return op.kind == Kind::BitExpr;
        case Slot::Radr:
            // A target written with "seg:" is refused here, so it can fit only a Cadr slot.
            return op.kind == Kind::Expr && op.prefix == u8isa::PrefixKind::None;
        case Slot::Cond:
            return op.kind == Kind::Cond;
        case Slot::Cadr:
            return op.kind == Kind::Expr &&
                   (op.prefix == u8isa::PrefixKind::None || op.prefix == u8isa::PrefixKind::Imm);
        case Slot::PSW:
            return IsSpecial(op, SpecialReg::PSW);
        case Slot::EPSW:
            return IsSpecial(op, SpecialReg::EPSW);
        case Slot::ELR:
            return IsSpecial(op, SpecialReg::ELR);
        case Slot::ECSR:
            return IsSpecial(op, SpecialReg::ECSR);
        case Slot::SP:
            return IsSpecial(op, SpecialReg::SP);
        // List slots end here too, so a PUSH or POP list row is never chosen by the ordinary
        // search.
        default:
            return false;
    }
}

// word starts as the row's fixed pattern and Place ORs fields into it, so each field must be zero
// in the pattern. ext stays empty for a form without an extension word.
struct Encoded {
    uint16_t word = 0;
    std::optional<uint16_t> ext;
};

// Needs operands that Fits has accepted for these slots. address is that of the opcode word
// itself, after any prefix, and is used for relative branches.
void Place(Slot slot, const Operand& op, Encoded& e, uint32_t address, const std::string& mnemonic) {
    uint16_t& w = e.word;
    switch (slot) {
        case Slot::R8Hi:
        case Slot::ERHi:
        case Slot::XRHi:
        case Slot::QRHi:
        case Slot::CRHi:
        case Slot::CERHi:
        case Slot::CXRHi:
        case Slot::CQRHi:
            // reg is the number as written, so ER4 gives 0x400 and leaves bit 8 zero, as a word
            // register needs.
            w |= static_cast<uint16_t>(op.reg << 8);
            break;
        case Slot::R8Lo:
        case Slot::ERLo:
        case Slot::CRLo:
        case Slot::MemER:
            w |= static_cast<uint16_t>(op.reg << 4);
            break;
        case Slot::ExtbwER:
            // ER2 gives 0x320: 3 in the upper field and 2 in the lower.
            w |= static_cast<uint16_t>(((op.reg + 1) << 8) | (op.reg << 4));
            break;
        case Slot::Imm8:
            // Signed and unsigned spellings share the byte: -1 and 255 both give 0xFF.
            w |= static_cast<uint16_t>(Checked(op.value, -128, 255, "immediate") & 0xFF);
            break;
        case Slot::Imm7:
            w |= static_cast<uint16_t>(Checked(op.value, -64, 63, "immediate") & 0x7F);
            break;
        case Slot::SImm8:
            w |= static_cast<uint16_t>(Checked(op.value, -128, 127, "immediate") & 0xFF);
            break;
        case Slot::UImm8:
            w |= static_cast<uint16_t>(Checked(op.value, 0, 255, "immediate") & 0xFF);
            break;
        case Slot::SwiNum:
            w |= static_cast<uint16_t>(Checked(op.value, 0, 63, "software interrupt number"));
            break;
        case Slot::Width:
            w |= static_cast<uint16_t>(Checked(op.value, 0, 7, "shift width") << 4);
            break;
        case Slot::MemDisp16:
            w |= static_cast<uint16_t>(op.reg << 4);
            e.ext = static_cast<uint16_t>(Checked(op.value, -32768, 65535, "displacement") & 0xFFFF);
            break;
        case Slot::MemDispBP:
        case Slot::MemDispFP:
            // No range check is needed, since Fits accepted only known values in -32..31. The mask
            // keeps six bits of two's complement: -2 becomes 0x3E.
            w |= static_cast<uint16_t>(op.value.v & 0x3F);
            break;
        case Slot::MemDadr:
            e.ext = static_cast<uint16_t>(CheckedDataAddress(op.value));
            break;
        case Slot::BitReg:
            // R3.5 gives 0x300 | 0x50 = 0x350.
            w |= static_cast<uint16_t>((op.reg << 8) | (Checked(op.bit, 0, 7, "bit number") << 4));
            break;
        case Slot::BitDadr:
            w |= static_cast<uint16_t>(Checked(op.bit, 0, 7, "bit number") << 4);
            e.ext = static_cast<uint16_t>(CheckedDataAddress(op.value));
            break;
        case Slot::Cond:
            w |= static_cast<uint16_t>(op.cond << 8);
            break;
        case Slot::Radr: {
            // The offset bits stay 0 for now. The branch is one word either way, so filling them
            // in later moves no address.
            if (!op.value.known) break;
            const int64_t target = op.value.v;
            if (target < 0 || target >= 0x100000)
                throw AsmError("branch target " + Hex(target) + " out of range");
            if (target & 1) throw AsmError("branch target " + Hex(target) + " is odd");
            if ((target >> 16) != (address >> 16)) {
                throw AsmError(mnemonic + " target " + Hex(target) + " is in another code segment (use B)");
            }
            // The offset counts from the word after the branch. From 0x1000 to 0x1010 delta is 14
            // and the field 7; to 0x0FF0 delta is -18, or -9 words, stored as 0xF7. The 16-bit
            // arithmetic wraps inside the segment: from 0xFFFE to 0x0004 delta is 4.
            const uint32_t next = (address + 2) & 0xFFFF;
            const int delta = static_cast<int16_t>(static_cast<uint16_t>((target & 0xFFFF) - next));
            const int words = delta / 2;
            if (words < -128 || words > 127) {
                throw AsmError(mnemonic + " target " + Hex(target) + " out of range (" +
                               std::to_string(delta) + " bytes; reach is -256..+254)");
            }
            w |= static_cast<uint16_t>(words & 0xFF);
            break;
        }
        case Slot::Cadr: {
            int64_t target = 0;
            // "2:0xABCD" and a plain 0x2ABCD encode alike: 0x200 in the opcode word and 0xABCD as
            // extension. After "seg:" the value must be a 16-bit offset, so a label beyond segment
            // 0 needs off().
            if (op.prefix == u8isa::PrefixKind::Imm) {
                const int64_t seg = Checked(op.prefixValue, 0, 15, "code segment");
                const int64_t offset = Checked(op.value, 0, 0xFFFF, "code offset");
                target = (seg << 16) | offset;
            } else {
                target = Checked(op.value, 0, 0xFFFFF, "code address");
            }
            // Bit 0 of the offset is ignored by the core and kept as written.
            w |= static_cast<uint16_t>(((target >> 16) & 0xF) << 8);
            e.ext = static_cast<uint16_t>(target & 0xFFFF);
            break;
        }
        default:
            break;
    }
}

// PUSH and POP share bit positions but not register names: 0x200 is ELR for PUSH and PC for POP,
// 0x400 is EPSW or PSW. A zero bit marks an operand that the list does not allow. The written
// order has no effect: LR, EA and EA, LR both give 0x900.
uint16_t ListBits(const std::vector<Operand>& ops, bool push) {
    uint16_t bits = 0;
    for (const Operand& op : ops) {
        uint16_t bit = 0;
        if (op.kind == Kind::Special) {
            switch (op.special) {
                case SpecialReg::EA:
                    bit = 0x100;
                    break;
                case SpecialReg::ELR:
                    bit = push ? 0x200 : 0;
                    break;
                case SpecialReg::PC:
                    bit = push ? 0 : 0x200;
                    break;
                case SpecialReg::EPSW:
                    bit = push ? 0x400 : 0;
                    break;
                case SpecialReg::PSW:
                    bit = push ? 0 : 0x400;
                    break;
                case SpecialReg::LR:
                    bit = 0x800;
                    break;
                default:
                    break;
            }
        }
        if (!bit) {
            throw AsmError(std::string(push ? "PUSH" : "POP") + " list takes " +
                           (push ? "ELR, EPSW, LR, EA" : "EA, LR, PSW, PC") + ", not '" + op.text + "'");
        }
        if (bits & bit) throw AsmError("'" + op.text + "' appears twice in the list");
        bits |= bit;
    }
    return bits;
}

}  // namespace

// The lookup is case-sensitive, so the caller must pass the name in capitals.
bool IsMnemonic(std::string_view upperName) { return FormsByMnemonic().count(upperName) != 0; }

// Returns the words in memory order: prefix, opcode, extension. address is where the first of them
// will stand. Throws AsmError if no row fits or a value is out of range.
std::vector<uint16_t> EncodeInstruction(const std::string& mnemonic, const std::vector<std::string>& texts,
                                        const EvalContext& eval, uint32_t address) {
    const auto it = FormsByMnemonic().find(mnemonic);
    if (it == FormsByMnemonic().end()) throw AsmError("unknown mnemonic '" + mnemonic + "'");
    if (address & 1) throw AsmError("instruction at odd code address " + Hex(address));

    OperandContext context;
    context.bitOperand = mnemonic == "SB" || mnemonic == "RB" || mnemonic == "TB";
    std::vector<Operand> ops;
    for (size_t i = 0; i < texts.size(); ++i) {
        // Set anew for each operand, so that only the first one of BC is parsed as a condition.
        context.condOperand = mnemonic == "BC" && i == 0;
        if (texts[i].empty()) throw AsmError("empty operand");
        ops.push_back(ParseOperand(texts[i], eval, context));
    }

    // A register list: the opcode word is the table's list row, its field the OR of the bits.
    if ((mnemonic == "PUSH" || mnemonic == "POP") && !ops.empty() && ops[0].kind == Kind::Special) {
        const bool push = mnemonic == "PUSH";
        const Slot list = push ? Slot::PushList : Slot::PopList;
        for (const u8isa::Row* form : it->second) {
            if (form->slots[0] == list) return {static_cast<uint16_t>(form->pattern | ListBits(ops, push))};
        }
    }

    for (const u8isa::Row* form : it->second) {
        if (static_cast<size_t>(u8isa::OperandCount(*form)) != ops.size()) continue;
        bool fits = true;
        for (size_t i = 0; i < ops.size() && fits; ++i) fits = Fits(form->slots[i], ops[i]);
        if (!fits) continue;

        // The segment prefix: only on a data access; the Cadr "seg:" is not a prefix.
        std::vector<uint16_t> words;
        for (size_t i = 0; i < ops.size(); ++i) {
            if (ops[i].prefix == u8isa::PrefixKind::None || form->slots[i] == Slot::Cadr) continue;
            // Reached once the row fits, so a misplaced prefix is reported at once and no further
            // row is tried.
            if (!u8isa::TakesDataPrefix(*form) || !IsMemory(ops[i])) {
                throw AsmError("a data-segment prefix is not allowed on " + mnemonic);
            }
            int value = ops[i].prefixReg;
            if (ops[i].prefix == u8isa::PrefixKind::Imm) {
                value = static_cast<int>(Checked(ops[i].prefixValue, 0, 255, "data segment"));
            }
            words.push_back(u8isa::EncodePrefix(ops[i].prefix, value));
        }
        // Each prefix word moves the opcode word on by 2 bytes, and Place must measure from the
        // opcode word.
        const uint32_t opAddress = address + 2 * static_cast<uint32_t>(words.size());
        Encoded e{form->pattern, std::nullopt};
        for (size_t i = 0; i < ops.size(); ++i) Place(form->slots[i], ops[i], e, opAddress, mnemonic);
        words.push_back(e.word);
        if (e.ext) words.push_back(*e.ext);
        return words;
    }

    // Tested after the search, so it replaces the general message only when no row took the
    // immediate.
    if ((mnemonic == "SUB" || mnemonic == "SUBC") && ops.size() == 2 && ops[1].kind == Kind::Imm) {
        throw AsmError(mnemonic + " has no immediate form (ADD Rn, #-k sets the carry the other way)");
    }
    std::string shown;
    for (const std::string& t : texts) shown += (shown.empty() ? "" : ", ") + t;
    throw AsmError("invalid operands for " + mnemonic + (shown.empty() ? "" : ": " + shown));
}

}  // namespace u8asm
