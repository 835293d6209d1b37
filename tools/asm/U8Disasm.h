// The nX-U8/100 disassembler: code words -> text in the assembler's own syntax, from the same
// table of instruction forms the assembler uses. Assembling the text gives the same words.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace u8asm {

struct DisasmLine {
    uint32_t address = 0;
    int words = 1;         // words taken, the prefix and extension words included
    bool defined = false;  // false: printed as "dw 0x...."
    std::string text;
};

// The instruction at words[0...] placed at code address `address` (which decides branch targets).
// A data-segment prefix is shown with the instruction after it; a word that is no instruction,
// or whose extension word is missing, comes out as "dw".
DisasmLine DisassembleOne(std::span<const uint16_t> words, uint32_t address);

// 0 for an undefined word, else the words of the instruction that starts with it (a prefix word
// alone counts 1).
int InstructionWords(uint16_t word);

// Disassembles a stretch of code bytes starting at `address` (an odd start or a last odd byte
// comes out as "db").
std::vector<DisasmLine> DisassembleBytes(std::span<const uint8_t> bytes, uint32_t address);

}  // namespace u8asm
