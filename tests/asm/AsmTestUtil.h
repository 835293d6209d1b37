// Small helpers shared by the assembler tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/asm/U8Asm.h"

namespace asmtest {

// Assembles `body` placed at `origin` (an "org" line is put in front) and returns the bytes of
// the image from `origin` on, or fails the current test with the assembler's messages.
std::vector<uint8_t> BytesOf(const std::string& body, uint32_t origin = 0x1000);

// The words of a byte string (little-endian).
std::vector<uint16_t> Words(const std::vector<uint8_t>& bytes);

// Assembles and returns the error text (empty when the source assembles).
std::string ErrorsOf(const std::string& source, const u8asm::Options& options = {});

}  // namespace asmtest
