// u8imagegen: turns an image's Intel HEX file into the nine writer sources
// FirmwareImage1.cpp .. FirmwareImage9.cpp (declared in firmware/FirmwareImage.h).
#include <fstream>
#include <iostream>

#include "U8Records.h"
#include "WriterGen.h"

namespace {

bool WriteIfChanged(const std::string& path, const std::string& text) {
    // Unchanged writers keep their time stamps, so an edit that moves nothing recompiles nothing.
    if (std::string old; u8asm::ReadFile(path, old) && old == text) return true;
    // Opening truncates the old file. Binary mode writes the newlines as they are in text, with no
    // platform conversion.
    std::ofstream out(path, std::ios::binary);
    return static_cast<bool>(out << text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: u8imagegen image.hex output-folder\n";
        return 2;
    }
    const std::string hexPath = argv[1], outDir = argv[2];
    std::string hex;
    if (!u8asm::ReadFile(hexPath, hex)) {
        std::cerr << hexPath << ": cannot open\n";
        return 1;
    }
    std::vector<u8asm::Entry> entries;
    std::string error;
    if (!u8asm::ReadIntelHex(hex, entries, error)) {
        std::cerr << hexPath << ": " << error << "\n";
        return 1;
    }
    // Reading and checking are finished before the first write, so a bad HEX file leaves the
    // existing writers untouched.
    if (const std::string bad = u8asm::CheckRecords(entries); !bad.empty()) {
        std::cerr << hexPath << ": " << bad << "\n";
        return 1;
    }
    const auto writers = u8asm::DivideAmongWriters(entries);
    // Keeps the file name without its folders. With no '/' find_last_of returns npos, and npos + 1
    // wraps to 0, which keeps the whole path.
    std::string origin = hexPath.substr(hexPath.find_last_of('/') + 1);
    bool ok = true;
    for (int i = 0; i < u8asm::kWriterCount; ++i) {
        // &= does not short-circuit, so the remaining files are still attempted after one fails.
        // File numbers start at 1, the array index at 0.
        ok &= WriteIfChanged(outDir + "/FirmwareImage" + std::to_string(i + 1) + ".cpp",
                             u8asm::WriterSource(i + 1, writers[static_cast<size_t>(i)], origin));
    }
    if (!ok) {
        std::cerr << "u8imagegen: cannot write to " << outDir << "\n";
        return 1;
    }
    return 0;
}
