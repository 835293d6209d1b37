// Instruction lines: mnemonic + operand texts -> code words (prefix, opcode, extension).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Expr.h"

namespace u8asm {

bool IsMnemonic(std::string_view upperName);

// Encodes one instruction placed at code address `address`. Values still unknown (first pass)
// encode as 0; known values that do not fit their field throw AsmError.
std::vector<uint16_t> EncodeInstruction(const std::string& upperMnemonic,
                                        const std::vector<std::string>& operands, const EvalContext& eval,
                                        uint32_t address);

}  // namespace u8asm
