// Result and image helpers: error text, symbol map, checksum.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "U8Asm.h"

namespace u8asm {

std::string Diagnostic::ToString() const { return file + ":" + std::to_string(line) + ": error: " + message; }

// Adds up chunk lengths, so an address held by two chunks counts twice.
size_t Image::Size() const {
    size_t n = 0;
    for (const Chunk& c : chunks) n += c.bytes.size();
    return n;
}

bool Image::Written(uint32_t address) const {
    for (const Chunk& c : chunks) {
        if (address >= c.address && address < c.End()) return true;
    }
    return false;
}

// Chunks are searched in emission order and the first one holding the address supplies the byte.
uint8_t Image::At(uint32_t address) const {
    for (const Chunk& c : chunks) {
        if (address >= c.address && address < c.End()) return c.bytes[address - c.address];
    }
    return 0;
}

std::vector<uint8_t> Image::Flat(uint32_t size) const {
    std::vector<uint8_t> flat(size, 0);
    for (const Chunk& c : chunks) {
        // Bytes at or beyond size are dropped, and gaps keep the 0 they were filled with.
        for (size_t i = 0; i < c.bytes.size() && c.address + i < size; ++i) flat[c.address + i] = c.bytes[i];
    }
    return flat;
}

std::string Result::ErrorText() const {
    std::string text;
    for (const Diagnostic& d : errors) text += d.ToString() + "\n";
    return text;
}

std::string Result::MapText() const {
    std::string text;
    // The longest text needs 22 characters with its terminator: space, sign, "0x", 16 digits and
    // newline.
    char buf[40];
    for (const auto& [name, sym] : symbols) {
        if (sym.isLabel) {
            snprintf(buf, sizeof buf, " 0x%05llX\n", static_cast<unsigned long long>(sym.value));
        } else if (sym.value < 0) {
            // Negating in unsigned arithmetic also works for the smallest int64_t, whose negation
            // would overflow as a signed value. A value of -5 prints as -0x5.
            snprintf(buf, sizeof buf, " -0x%llX\n", 0ULL - static_cast<unsigned long long>(sym.value));
        } else {
            snprintf(buf, sizeof buf, " 0x%llX\n", static_cast<unsigned long long>(sym.value));
        }
        text += name + buf;
    }
    return text;
}

std::optional<int64_t> Result::Value(std::string_view name) const {
    const auto it = symbols.find(std::string(name));
    if (it == symbols.end()) return std::nullopt;
    return it->second.value;
}

// Keeps only the low 32 bits of the symbol's value.
uint32_t Result::Address(std::string_view name) const {
    const auto v = Value(name);
    if (!v) throw std::out_of_range("no symbol '" + std::string(name) + "'");
    return static_cast<uint32_t>(*v);
}

// When a name occurs twice, the later line wins.
std::map<std::string, int64_t> ParseSymbolMap(std::string_view text) {
    std::map<std::string, int64_t> symbols;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string line(text.substr(pos, end - pos));
        pos = end + 1;
        const size_t space = line.find(' ');
        if (space == std::string::npos || space == 0) continue;
        std::string value = line.substr(space + 1);
        const bool negative = !value.empty() && value[0] == '-';
        if (negative) value.erase(0, 1);
        // Requires at least one character after "0x"; the minus sign has been removed by now.
        if (value.size() < 3 || value.compare(0, 2, "0x") != 0) continue;
        char* stop = nullptr;
        const unsigned long long v = std::strtoull(value.c_str() + 2, &stop, 16);
        // strtoull stops at the first character it cannot use. A carriage return is accepted there
        // so that maps with CRLF line ends can be read; other trailing text skips the line.
        if (*stop != '\0' && *stop != '\r') continue;
        // Reverses MapText's negation: 5 after a minus sign becomes 0 - 5 in unsigned arithmetic,
        // which converts to -5.
        symbols[line.substr(0, space)] = static_cast<int64_t>(negative ? 0ULL - v : v);
    }
    return symbols;
}

uint16_t CodeChecksum(const Image& image, uint32_t skip) {
    uint32_t sum = 0;
    for (const Chunk& c : image.chunks) {
        for (size_t i = 0; i < c.bytes.size(); ++i) {
            const uint32_t a = c.address + static_cast<uint32_t>(i);
            // The two bytes at skip are where the sum itself can be stored, so leaving them out
            // keeps the result the same before and after storing it.
            if (a < kCodeSize && a != skip && a != skip + 1) sum += c.bytes[i];
        }
    }
    // Only the low 16 bits remain: a total of 0x12345 gives 0x2345.
    return static_cast<uint16_t>(sum);
}

}  // namespace u8asm
