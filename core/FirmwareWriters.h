// The nine firmware image writers that U8Control::LoadFirmware calls. They come from the firmware
// library in the program and from a test image in the core's tests, chosen at link time.
#pragma once

#if __has_include("firmware/FirmwareImage.h")
#include "firmware/FirmwareImage.h"
#else
void WriteFirmwareImage1();
void WriteFirmwareImage2();
void WriteFirmwareImage3();
void WriteFirmwareImage4();
void WriteFirmwareImage5();
void WriteFirmwareImage6();
void WriteFirmwareImage7();
void WriteFirmwareImage8();
void WriteFirmwareImage9();
#endif
