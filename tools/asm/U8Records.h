// The image as a record stream: records of 1-16 bytes inside one 16-byte line, grouped in blocks
// (a block's first record runs to the end of its line, then whole lines, the last record to the
// block's end), each stretch of the image one block, in the image's own order. Entries are the
// records plus a segment entry (an Intel HEX extended linear address record) before the first
// record and before every record in another 64 KiB segment than the one before it. The Intel HEX
// file of an image is exactly its entries followed by the end record; the image writers are the
// entries cut into slices by count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "U8Asm.h"

namespace u8asm {

struct Record {
    uint32_t address = 0;
    std::vector<uint8_t> bytes;  // 1..16, inside one 16-byte line
};

struct Entry {
    bool isSegment = false;  // a segment entry writes nothing
    uint32_t segment = 0;    // isSegment: address bits 16 and up
    Record record;           // !isSegment
};

std::vector<Record> Records(const Image& image);
std::vector<Entry> Entries(const std::vector<Record>& records);

std::string WriteIntelHex(const std::vector<Entry>& entries);
// Reads an Intel HEX file as entries (data -> record, extended linear address -> segment entry).
// On failure returns false with `error` saying which line is wrong.
bool ReadIntelHex(std::string_view text, std::vector<Entry>& entries, std::string& error);

// Checks the stream rules that the writers rely on: 1-16 bytes, inside one 16-byte line, code
// addresses 0x00000-0x3FFFF, no byte written twice. Returns an empty string when they hold.
std::string CheckRecords(const std::vector<Entry>& entries);

inline constexpr int kWriterCount = 9;
inline constexpr size_t kEntriesPerWriter = 1500;

// Slices of the entries for writers 1..9: 1500 each for the first eight, the rest to the ninth
// (slices are empty when the image is small).
std::vector<std::vector<Entry>> DivideAmongWriters(const std::vector<Entry>& entries);

}  // namespace u8asm
