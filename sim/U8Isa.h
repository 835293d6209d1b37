// The nX-U8/100 instruction set, written down once: a table of encodings that the simulator's
// decoder, the assembler and the disassembler all read, so that they cannot disagree about what
// a word means. Each row gives the mnemonic, the fixed bits, the operand fields and the form the
// simulator executes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace u8isa {

// What the simulator executes, one value per instruction form; it binds one handler (family)
// to each form. A data-segment prefix word is a form of its own.
enum class Form : uint8_t {
    kUndefined,
    // Rn, #imm8 and Rn, Rm arithmetic and logic
    kMovImm,
    kAddImm,
    kAndImm,
    kOrImm,
    kXorImm,
    kCmpcImm,
    kAddcImm,
    kCmpImm,
    kMovReg,
    kAddReg,
    kAndReg,
    kOrReg,
    kXorReg,
    kCmpcReg,
    kAddcReg,
    kCmpReg,
    kSubReg,
    kSubcReg,
    kSllReg,
    kSllcReg,
    kSrlReg,
    kSrlcReg,
    kSraReg,
    kSllImm,
    kSllcImm,
    kSrlImm,
    kSrlcImm,
    kSraImm,
    kDaa,
    kDas,
    kNeg,
    kExtbw,
    // loads and stores
    kLdRErm,
    kStRErm,
    kLdRDadr,
    kStRDadr,
    kLdREa,
    kStREa,
    kLdREaInc,
    kStREaInc,
    kLdRD16,
    kStRD16,
    kLdErErm,
    kStErErm,
    kLdErDadr,
    kStErDadr,
    kLdErEa,
    kStErEa,
    kLdErEaInc,
    kStErEaInc,
    kLdErD16,
    kStErD16,
    kLdXrEa,
    kStXrEa,
    kLdXrEaInc,
    kStXrEaInc,
    kLdQrEa,
    kStQrEa,
    kLdQrEaInc,
    kStQrEaInc,
    kLdRBp,
    kLdRFp,
    kStRBp,
    kStRFp,
    kLdErBp,
    kLdErFp,
    kStErBp,
    kStErFp,
    // data-segment prefixes
    kPrefixReg,
    kPrefixImm,
    kPrefixDsr,
    // bit operations
    kSbR,
    kTbR,
    kRbR,
    kSbDadr,
    kTbDadr,
    kRbDadr,
    // control registers
    kMovRPsw,
    kMovREpsw,
    kMovErElr,
    kMovREcsr,
    kMovPswR,
    kMovEpswR,
    kMovElrEr,
    kMovEcsrR,
    kMovSpEr,
    kMovErSp,
    kMovPswImm,
    kAddSpImm,
    kEi,
    kDi,
    kSc,
    kRc,
    kCplc,
    // 16-bit arithmetic, multiply, divide
    kMovErImm7,
    kAddErImm7,
    kMovErEr,
    kAddErEr,
    kCmpErEr,
    kMul,
    kDiv,
    // EA
    kLeaEr,
    kLeaD16,
    kLeaDadr,
    kIncEa,
    kDecEa,
    // coprocessor transfers (no coprocessor is attached)
    kMovRCr,
    kMovCrR,
    kCopMem,
    // stack
    kPushR,
    kPushEr,
    kPushXr,
    kPushQr,
    kPopR,
    kPopEr,
    kPopXr,
    kPopQr,
    kPushList,
    kPopList,
    // branches and exceptions
    kBc,
    kBCadr,
    kBlCadr,
    kBEr,
    kBlEr,
    kRt,
    kRti,
    kSwi,
    kBrk,
    kNop,
    kCount
};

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
    SegImm,   // imm8 segment of a prefix word, bits 7-0
    SegReg,   // Rd of a register prefix word, bits 7-4
};

enum RowFlags : uint8_t {
    kAsmOnly = 1,   // an alternative spelling; decoding gives the main row instead
    kNoPrefix = 2,  // memory-looking operand without a data access (LEA): no segment prefix
    kPrefix = 4,    // a data-segment prefix word, no instruction of its own (no mnemonic)
};

struct Row {
    std::string_view mnemonic;
    uint16_t pattern;  // the fixed bits
    uint16_t mask;     // which bits are fixed: all but those of the operand fields
    Slot slots[2];
    Form form;
    uint8_t flags;
};

// All rows in table order: the assembler takes the first row of a mnemonic whose operands fit,
// and every word matches at most one row that is not kAsmOnly.
std::span<const Row> Rows();

// Whether `word` is an encoding of `row` (fixed bits and field rules).
bool Matches(const Row& row, uint16_t word);

// The row a word encodes (never a kAsmOnly one; prefix words give their prefix row), or nullptr
// for an undefined word. A lookup in a table built once from the rows.
const Row* Decode(uint16_t word);
// The simulator's form of a word (Form::kUndefined for an undefined word).
Form FormOf(uint16_t word);

bool HasExtensionWord(const Row& row);
bool TakesDataPrefix(const Row& row);
int OperandCount(const Row& row);

// 0 for an undefined word, otherwise the words of the instruction that starts with it, not
// counting a prefix (a prefix word alone is 1).
int InstructionWords(uint16_t word);

// The three data-segment prefix words.
enum class PrefixKind { None, Imm, Reg, Dsr };
struct PrefixWord {
    PrefixKind kind = PrefixKind::None;
    int value = 0;  // imm8 or register number
};
PrefixWord DecodePrefix(uint16_t word);
uint16_t EncodePrefix(PrefixKind kind, int value);
bool IsPrefixWord(uint16_t word);

// The condition code of a BC condition name (aliases included), -1 if `name` is none.
int ConditionCode(std::string_view name);

}  // namespace u8isa
