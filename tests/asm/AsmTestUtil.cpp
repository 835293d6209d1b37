/*
 * Assembles source strings and gives tests the bytes, words or error text to compare; a source
 * that does not assemble is reported without ending the test, and yields no bytes.
 */
#include "AsmTestUtil.h"

#include <gtest/gtest.h>

namespace asmtest {

std::vector<uint8_t> BytesOf(const std::string& body, uint32_t origin) {
    const std::string source = "org " + std::to_string(origin) + "\n" + body + "\n";
    const u8asm::Result r = u8asm::Assemble(source);
    EXPECT_TRUE(r.Ok()) << body << "\n" << r.ErrorText();
    std::vector<uint8_t> bytes;
    for (const u8asm::Chunk& c : r.image.chunks) {
        if (c.address == origin) bytes = c.bytes;
    }
    return bytes;
}

std::vector<uint16_t> Words(const std::vector<uint8_t>& bytes) {
    std::vector<uint16_t> words;
    // Testing i + 1 drops a lone last byte and keeps empty input from underflowing.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        words.push_back(static_cast<uint16_t>(bytes[i] | bytes[i + 1] << 8));
    return words;
}

std::string ErrorsOf(const std::string& source, const u8asm::Options& options) {
    return u8asm::Assemble(source, options).ErrorText();
}

}  // namespace asmtest
