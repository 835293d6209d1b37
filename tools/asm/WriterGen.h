// C++ source of the image writers: WriteFirmwareImage1..9, each a straight run of
// WriteCodeMemory calls, one per record, with the record's bytes set into an automatic buffer
// from 64-bit constants right before its call; no other call, loop, branch or table.
#pragma once

#include <string>
#include <vector>

#include "U8Records.h"

namespace u8asm {

// The source file of writer `number` (1..9) holding `entries`; `origin` names the image in the
// header comment.
std::string WriterSource(int number, const std::vector<Entry>& entries, const std::string& origin);

}  // namespace u8asm
