// The nX-U8/100 instruction forms: one table that both the assembler (text -> words) and the
// disassembler (words -> text) walk, so the two directions cannot disagree.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace u8asm::enc {

// What an operand position holds and where its bits go in the opcode word.
enum class Slot : uint8_t {
    None,
    R8Hi,       // byte register Rn, bits 11-8
    R8Lo,       // byte register Rm, bits 7-4
    ERHi,       // word register ERn, bits 11-9 (bit 8 zero)
    ERLo,       // word register ERm, bits 7-5 (bit 4 zero)
    XRHi,       // XRn, bits 11-10
    QRHi,       // QRn, bit 11
    Imm8,       // #imm8, -128..255, bits 7-0
    Imm7,       // #imm7, -64..63, bits 6-0
    SImm8,      // #imm8 for ADD SP, -128..127
    UImm8,      // #imm8 for MOV PSW, 0..255
    SwiNum,     // #snum, 0..63, bits 5-0
    Width,      // #width of a shift, 0..7, bits 6-4
    MemER,      // [ERm], m in bits 7-5
    MemDisp16,  // disp16[ERm] + extension word
    MemDispBP,  // disp6[BP], bits 5-0
    MemDispFP,  // disp6[FP], bits 5-0
    MemDadr,    // Dadr + extension word
    MemEA,      // [EA]
    MemEAInc,   // [EA+]
    BitReg,     // Rn.b: n in bits 11-8, b in bits 6-4
    BitDadr,    // Dadr.b: b in bits 6-4, Dadr in the extension word
    Radr,       // relative branch target, bits 7-0 in words
    Cond,       // condition of BC, bits 11-8
    Cadr,       // far code address: segment in bits 11-8, offset in the extension word
    PSW,
    EPSW,
    ELR,
    ECSR,
    SP,
    PushList,  // EA/ELR/EPSW/LR bits 8-11
    PopList,   // EA/PC/PSW/LR bits 8-11
    CRHi,      // coprocessor CRn, bits 11-8
    CRLo,      // coprocessor CRm, bits 7-4
    CERHi,
    CXRHi,
    CQRHi,
    ExtbwER,  // EXTBW ERn: n+1 in bits 11-8 and n in bits 7-4
};

enum FormFlags : uint8_t {
    kAsmOnly = 1,   // an alternative spelling; the disassembler prints the main form instead
    kNoPrefix = 2,  // memory-looking operand without a data access (LEA): no segment prefix
};

struct Form {
    std::string_view mnemonic;
    uint16_t opcode;
    Slot slots[2];
    uint8_t flags;
};

std::span<const Form> Forms();

// Bits of the opcode word that the operands fill in.
uint16_t VariableBits(const Form& form);
bool HasExtensionWord(const Form& form);
bool TakesDataPrefix(const Form& form);
int OperandCount(const Form& form);

// Condition names of BC, index = condition code; aliases map to the same code.
int ConditionCode(std::string_view name);  // -1 if not a condition name
std::string_view ConditionName(int code);

// The three data-segment prefix words.
enum class PrefixKind { None, Imm, Reg, Dsr };
struct PrefixWord {
    PrefixKind kind = PrefixKind::None;
    int value = 0;  // imm8 or register number
};
PrefixWord DecodePrefix(uint16_t word);
uint16_t EncodePrefix(PrefixKind kind, int value);

// Whether `word` is an encoding of `form` (fixed bits and field rules).
bool Matches(const Form& form, uint16_t word);

// The main form that a word encodes, or nullptr for an undefined word or a prefix word.
const Form* Decode(uint16_t word);

// 0 for an undefined word, otherwise the words of the instruction (a prefix word alone is 1).
int InstructionWords(uint16_t word);

}  // namespace u8asm::enc
