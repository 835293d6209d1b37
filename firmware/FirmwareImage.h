// The nine writers of the firmware image (generated at build time from the assembled firmware,
// library u8firmware). Each writes its share of the image into the simulator's code memory with
// WriteCodeMemory; together, in any order and as often as called, they leave the whole image
// in code memory. Call them after the simulator set-up and before SimStart.
#pragma once

void WriteFirmwareImage1();
void WriteFirmwareImage2();
void WriteFirmwareImage3();
void WriteFirmwareImage4();
void WriteFirmwareImage5();
void WriteFirmwareImage6();
void WriteFirmwareImage7();
void WriteFirmwareImage8();
void WriteFirmwareImage9();
