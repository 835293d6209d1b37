// Instruction decoding of the nX-U8/100 core, shared by the simulator's dispatch table and by
// tools that need to agree with it (the disassembler cross-check walks all 65,536 words).
#pragma once

#include <cstdint>

#include "U8Isa.h"

namespace u8sim {

using Form = u8isa::Form;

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
