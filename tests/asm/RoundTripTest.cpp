// Assembler and disassembler against each other over the whole opcode space.
#include <gtest/gtest.h>

#include "sim/U8Isa.h"
#include "tools/asm/U8Asm.h"
#include "tools/asm/U8Disasm.h"

namespace {

std::vector<uint8_t> Bytes(const std::vector<uint16_t>& words) {
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

// Disassembles `bytes` placed at `origin`, assembles the text again and expects the same bytes.
void ExpectRoundTrip(const std::vector<uint8_t>& bytes, uint32_t origin) {
    std::string source = "org " + std::to_string(origin) + "\n";
    for (const u8asm::DisasmLine& line : u8asm::DisassembleBytes(bytes, origin)) {
        ASSERT_TRUE(line.defined) << std::hex << line.address << ": " << line.text;
        source += "    " + line.text + "\n";
    }
    const u8asm::Result r = u8asm::Assemble(source);
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    ASSERT_EQ(r.image.chunks.size(), 1u);
    const std::vector<uint8_t>& again = r.image.chunks[0].bytes;
    ASSERT_EQ(again.size(), bytes.size());
    for (size_t i = 0; i < bytes.size(); i += 2) {
        ASSERT_TRUE(again[i] == bytes[i] && again[i + 1] == bytes[i + 1])
            << "at " << std::hex << origin + i << ": " << +bytes[i + 1] << +bytes[i] << " came back as "
            << +again[i + 1] << +again[i];
    }
}

// Every defined opcode word (with an extension word where it takes one), one after the other.
TEST(RoundTrip, EveryDefinedWordDisassemblesToTextThatAssemblesBack) {
    std::vector<uint16_t> words;
    for (uint32_t w = 0; w < 0x10000; ++w) {
        const auto word = static_cast<uint16_t>(w);
        if (u8isa::DecodePrefix(word).kind != u8isa::PrefixKind::None) continue;
        const int n = u8asm::InstructionWords(word);
        if (n == 0) continue;
        words.push_back(word);
        if (n == 2) words.push_back(static_cast<uint16_t>(w * 0x9E37 + 0x1234));
    }
    ExpectRoundTrip(Bytes(words), 0x10000);
}

// Each prefix kind in front of every instruction form that accesses data.
TEST(RoundTrip, PrefixedInstructions) {
    std::vector<uint16_t> words;
    const uint16_t prefixes[] = {0xE3A5, 0x90CF, 0xFE9F, 0xE300, 0x900F};
    for (const u8isa::Row& f : u8isa::Rows()) {
        if ((f.flags & u8isa::kAsmOnly) || !u8isa::TakesDataPrefix(f)) continue;
        for (uint16_t p : prefixes) {
            words.push_back(p);
            words.push_back(f.pattern);
            if (u8isa::HasExtensionWord(f)) words.push_back(0xBEEF);
        }
    }
    ExpectRoundTrip(Bytes(words), 0x2000);
}

// A program in source form with labels, local labels and symbolic operands.
TEST(RoundTrip, ProgramWithLabels) {
    const char* source = R"(
        org 0x20100
Start:  MOV ER0, #lo(Data)
        L R1, seg(Data):off(Data)
        ST ER2, R4:lo(Data)[ER4]
        LEA off(Data) + 1
.loop:  ADD R0, #-1
        BNE .loop
        BL Far
        B Start.loop
        TB 0xF014.5
        BEQ .done
        SB seg(Data):off(Data).3
.done:  POP PC
Data:   dw 0x1234
        org 0x30000
Far:    RT
)";
    const u8asm::Result r = u8asm::Assemble(source);
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    for (const u8asm::Chunk& c : r.image.chunks) {
        // The data word at the end is no instruction; round-trip the code before it.
        std::vector<uint8_t> code = c.bytes;
        if (c.address == 0x20100) code.resize(r.Address("Data") - c.address);
        ExpectRoundTrip(code, c.address);
    }
}

}  // namespace
