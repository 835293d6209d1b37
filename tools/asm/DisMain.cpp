// u8dis: disassembles an Intel HEX file or a raw binary, one instruction per line with its
// address and words.
#include <cstdlib>
#include <iostream>
#include <map>

#include "U8Disasm.h"
#include "U8Records.h"

namespace {

int Usage() {
    std::cerr << "usage: u8dis [--base address] image.hex|image.bin\n"
                 "       (a file whose first character is ':' is read as Intel HEX; a binary starts\n"
                 "        at --base, 0 by default)\n";
    return 2;
}

// Lists one contiguous image whose first byte sits at address. The hex column is read back from
// bytes through line.address - address, so both arguments must be the ones the lines were made
// from.
void Print(const std::vector<uint8_t>& bytes, uint32_t address) {
    for (const u8asm::DisasmLine& line : u8asm::DisassembleBytes(bytes, address)) {
        char head[48];
        const size_t offset = line.address - address;
        std::string words;
        // A line with zero words stands for a single stray byte, so one byte is shown instead of a
        // pair.
        const size_t n = line.words == 0 ? 1 : static_cast<size_t>(line.words) * 2;
        // Words are stored low byte first: the bytes 34 12 print as 1234.
        for (size_t i = 0; i < n; i += (line.words == 0 ? 1 : 2)) {
            char w[8];
            if (line.words == 0)
                snprintf(w, sizeof w, "%02X   ", bytes[offset]);
            else
                snprintf(w, sizeof w, "%02X%02X ", bytes[offset + i + 1], bytes[offset + i]);
            words += w;
        }
        // Fifteen columns fit three words of five characters each: a prefix, an opcode and an
        // extension word.
        snprintf(head, sizeof head, "%05X: %-15s ", line.address, words.c_str());
        std::cout << head << line.text << "\n";
    }
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t base = 0;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A trailing --base without a value fails this test and ends in the usage branch, since it
        // starts with a dash.
        if (arg == "--base" && i + 1 < argc) {
            // Base 0 makes strtoul accept both 0x8000 and 32768.
            base = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 0));
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            path = arg;
        }
    }
    if (path.empty()) return Usage();
    std::string data;
    if (!u8asm::ReadFile(path, data)) {
        std::cerr << path << ": cannot open\n";
        return 1;
    }
    if (!data.empty() && data[0] == ':') {
        std::vector<u8asm::Entry> entries;
        std::string error;
        if (!u8asm::ReadIntelHex(data, entries, error)) {
            std::cerr << path << ": " << error << "\n";
            return 1;
        }
        // Contiguous stretches in address order.
        std::map<uint32_t, uint8_t> bytes;
        for (const u8asm::Entry& e : entries) {
            for (size_t i = 0; !e.isSegment && i < e.record.bytes.size(); ++i) {
                // Where records overlap, the later one wins.
                bytes[e.record.address + static_cast<uint32_t>(i)] = e.record.bytes[i];
            }
        }
        std::vector<uint8_t> run;
        uint32_t start = 0;
        for (auto it = bytes.begin(); it != bytes.end(); ++it) {
            // A four-byte run from 0x100 continues at 0x104; if the next address is 0x106 the run
            // is printed first, so no instruction is decoded across the gap.
            if (!run.empty() && it->first != start + run.size()) {
                Print(run, start);
                std::cout << "\n";
                run.clear();
            }
            if (run.empty()) start = it->first;
            run.push_back(it->second);
        }
        if (!run.empty()) Print(run, start);
    } else {
        Print(std::vector<uint8_t>(data.begin(), data.end()), base);
    }
    return 0;
}
