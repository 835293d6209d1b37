// A small harness for running hand-encoded code on a u8sim::Core and describing register and
// memory state as text, so that instruction tests read as tables:
//   {"ADD R0,#1 overflows", {0x1001}, "R0=7F PSW=00", "R0=80 F:C0Z0S1V1H1"}
// State tokens (hexadecimal values): R0..R15, ER0..ER14, XR0..XR12, QR0/QR8, PC, CSR, SP, EA,
// LR, LCSR, PSW, DSR, ELR1..3, ECSR1..3, EPSW1..3, B[addr] (data byte), W[addr] (data word,
// little-endian); F:<flag><0|1>... checks single flags (C Z S V=OV H=HC M=MIE).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/U8Core.h"

namespace u8sim::test {

inline constexpr uint32_t kCodeBase = 0x1000;

// Writes 16-bit words little-endian into code memory.
void LoadWords(Core& core, uint32_t address, const std::vector<uint16_t>& words);

// Sets the reset vectors (SP, reset entry) and resets.
void SetVectors(Core& core, uint16_t sp, uint16_t entry);

void ApplyState(Core& core, const std::string& state);
// Empty when every token holds; otherwise one line per mismatch.
std::string CheckState(const Core& core, const std::string& expected);

struct InstructionCase {
    std::string name;
    std::vector<uint16_t> code;  // placed at kCodeBase
    std::string before;
    std::string after;
    int steps = 0;  // 0: run until the end of the code
};

// Runs one case on a fresh core (large model, SP 0xE000) and returns the mismatches.
std::string RunCase(const InstructionCase& c);
// Runs every case and fails the current test, naming the case, for each that mismatches.
void RunTable(const std::vector<InstructionCase>& cases);

}  // namespace u8sim::test
