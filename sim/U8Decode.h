// Instruction decoding of the nX-U8/100 core, shared by the simulator's dispatch table and by
// tools that need to agree with it (the disassembler cross-check walks all 65,536 words).
#pragma once

#include <cstdint>

namespace u8sim {

// One value per instruction form. The simulator binds one handler to each form, so the decoder
// and the executor cannot disagree about which words are instructions.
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

// The form of an opcode word (the first word of an instruction; a data-segment prefix word is an
// instruction form of its own).
Form Classify(uint16_t opcode);

// Length in words of the instruction that starts with this opcode word, not counting a prefix:
// 0 = undefined word, 1 or 2. A prefix word itself counts as 1. Coprocessor transfers are
// defined one-word instructions.
int InstructionWords(uint16_t opcode);

// True for the three data-segment prefix forms.
constexpr bool IsPrefixWord(uint16_t w) {
    return (w & 0xFF00) == 0xE300 || (w & 0xFF0F) == 0x900F || w == 0xFE9F;
}

}  // namespace u8sim
