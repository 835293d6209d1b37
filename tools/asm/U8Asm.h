// The nX-U8/100 assembler as a library: assemble a program held in a string (or a file) and get
// its code image, its symbols and its errors. Used by the u8asm tool and by tests of every part
// that want to run a small program on the simulator. The language is docs/asm.md.
//
//     u8asm::Options options;
//     u8asm::Result r = u8asm::Assemble("org 0x100\nstart: MOV R0, #1\n RT\n", options);
//     if (!r.Ok()) std::cerr << r.ErrorText();
//     for (const u8asm::Chunk& c : r.image.chunks) ...   // or u8asm::Records(r.image)
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace u8asm {

inline constexpr uint32_t kCodeSize = 0x40000;  // code addresses 0x00000-0x3FFFF

struct Options {
    // Name of the source in messages; relative includes are looked up beside it first.
    std::string fileName = "<source>";
    // Folders searched (in order) for an include that is not found beside the including file.
    std::vector<std::string> includeDirs;
    // Files that include looks up by name before the file system (for tests).
    std::map<std::string, std::string> virtualFiles;
    // Store the 16-bit sum of all code bytes, except these two, at this address (low byte first).
    std::optional<uint32_t> checksumAt;
    // Constants defined before the first line, as if by "name equ value".
    std::map<std::string, int64_t> defines;
    // Build the listing text (off by default; it costs time and memory on big programs).
    bool listing = false;
};

struct Diagnostic {
    std::string file;
    int line = 0;
    std::string message;
    std::string ToString() const;  // "file:line: error: message"
};

// A stretch of consecutive code bytes, in the order the program wrote them.
struct Chunk {
    uint32_t address = 0;
    std::vector<uint8_t> bytes;
    uint32_t End() const { return address + static_cast<uint32_t>(bytes.size()); }
};

struct Image {
    // Emission order; a chunk that continues the previous one is merged into it.
    std::vector<Chunk> chunks;

    size_t Size() const;                                         // bytes written
    bool Written(uint32_t address) const;                        // slow (linear); for tests and tools
    uint8_t At(uint32_t address) const;                          // 0 where nothing is written
    std::vector<uint8_t> Flat(uint32_t size = kCodeSize) const;  // addresses 0..size-1
};

struct Symbol {
    int64_t value = 0;
    bool isLabel = false;  // a code address (printed with 5 hex digits in the map)
};

struct Result {
    Image image;
    std::map<std::string, Symbol> symbols;
    std::vector<Diagnostic> errors;
    std::string listing;                     // when Options::listing
    std::vector<std::string> includedFiles;  // every file that include read, as found

    bool Ok() const { return errors.empty(); }
    std::string ErrorText() const;  // one diagnostic per line
    std::string MapText() const;    // "NAME 0xVALUE" per symbol, sorted by name
    // The value of a symbol; std::nullopt when it does not exist.
    std::optional<int64_t> Value(std::string_view name) const;
    // The value of a symbol that must exist (throws std::out_of_range otherwise).
    uint32_t Address(std::string_view name) const;
};

Result Assemble(std::string_view source, const Options& options = {});
// The bytes of the file at path in `text`; false when it cannot be opened.
bool ReadFile(const std::string& path, std::string& text);
// Reads the file (errors if it cannot) and assembles it with options.fileName = path.
Result AssembleFile(const std::string& path, Options options = {});

// Reads a symbol map as MapText writes it ("NAME 0xVALUE" per line, "-0x..." for negative
// values); lines that do not have this form are skipped.
std::map<std::string, int64_t> ParseSymbolMap(std::string_view text);

// The 16-bit sum of code bytes 0x00000-0x3FFFF except the two at `skip` (unwritten bytes count 0).
uint16_t CodeChecksum(const Image& image, uint32_t skip);

}  // namespace u8asm
