// C++ source of the image writers: WriteFirmwareImage1..9, each a straight run of
// WriteCodeMemory calls, one per record, with the record's bytes set into an automatic buffer
// from constants (8-, 4-, 2- and 1-byte pieces) right before its call.
#pragma once

#include <string>
#include <vector>

#include "U8Records.h"

namespace u8asm {

// The source file of writer `number` (1..9) holding `entries`; `origin` names the image in the
// header comment.
std::string WriterSource(int number, const std::vector<Entry>& entries, const std::string& origin);

}  // namespace u8asm
