// The test image that both writer tests compare against: its generated writers in order and its
// records as the hex file holds them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "firmware/FirmwareImage.h"
#include "tools/asm/U8Records.h"

namespace writertest {

inline void (*const kWriters[])() = {WriteFirmwareImage1, WriteFirmwareImage2, WriteFirmwareImage3,
                                     WriteFirmwareImage4, WriteFirmwareImage5, WriteFirmwareImage6,
                                     WriteFirmwareImage7, WriteFirmwareImage8, WriteFirmwareImage9};

// The entries of the test image's hex file; fails the current test when it does not read.
inline std::vector<u8asm::Entry> ImageEntries() {
    std::string hex;
    EXPECT_TRUE(u8asm::ReadFile(ASM_TEST_IMAGE_HEX, hex)) << ASM_TEST_IMAGE_HEX;
    std::vector<u8asm::Entry> entries;
    std::string error;
    EXPECT_TRUE(u8asm::ReadIntelHex(hex, entries, error)) << error;
    return entries;
}

}  // namespace writertest
