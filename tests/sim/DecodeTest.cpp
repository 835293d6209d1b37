// Instruction lengths and undefined words of the table of encodings, and the simulator's
// dispatch table against the disassembler.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "CoreFixture.h"
#include "sim/U8Isa.h"
#include "tools/asm/U8Disasm.h"

namespace u8sim {
namespace {

struct LengthCase {
    uint16_t word;
    int words;
    const char* what;
};

TEST(Decode, InstructionLengths) {
    const LengthCase cases[] = {
        {0x0012, 1, "MOV R0,#0x12"},
        {0x8121, 1, "ADD R1,R2"},
        {0x9111, 2, "ST R1,Dadr"},
        {0x9212, 2, "L ER2,Dadr"},
        {0xA029, 2, "ST ER0,Disp16[ER2]"},
        {0x9348, 2, "L R3,Disp16[ER4]"},
        {0x9054, 1, "L XR0,[EA+]"},
        {0x9837, 1, "ST QR8,[EA]"},
        {0xE304, 1, "imm8 prefix"},
        {0x903F, 1, "register prefix"},
        {0xFE9F, 1, "DSR prefix"},
        {0xF02B, 2, "LEA Disp16[ER2]"},
        {0xF00C, 2, "LEA Dadr"},
        {0xA090, 2, "SB Dadr.1"},
        {0xA0D1, 2, "TB Dadr.5"},
        {0xF000, 2, "B Cadr"},
        {0xF101, 2, "BL Cadr"},
        {0xF023, 1, "BL ER2"},
        {0xFFCE, 1, "PUSH ELR,EPSW,LR,EA"},
        {0xFF8E, 1, "POP EA,LR,PSW,PC"},
        {0x832F, 1, "EXTBW ER2"},
        {0x8FEF, 1, "EXTBW ER14"},
        {0xA1EA, 1, "MOV SP,ER14"},
        {0xAE1A, 1, "MOV ER14,SP"},
        {0xF254, 1, "MUL ER2,R5"},
        {0xE53F, 1, "SWI #63"},
        {0xFFFF, 1, "BRK"},
        {0xA126, 1, "MOV R1,CR2 (coprocessor)"},
        {0xF03D, 1, "MOV CER0,[EA+] (coprocessor)"},
        // undefined words
        {0x807F, 0, "8nmF other than DAA/DAS/NEG/EXTBW"},
        {0x811F, 1, "DAA R1 (nibble 1 is the DAA code, not EXTBW)"},
        {0x820F, 0, "EXTBW pattern with an even high nibble"},
        {0x9170, 0, "L Rn with m = 7"},
        {0x9112, 0, "L ER with odd n"},
        {0x9134, 0, "L XR with misaligned n"},
        {0x9444, 0, "XR form other than [EA]/[EA+]"},
        {0x9436, 0, "QR with n = 4"},
        {0x9118, 0, "Disp16 byte form with odd m"},
        {0x908A, 0, "shift immediate with bit 7 set"},
        {0x910F, 0, "register prefix with bits 11-8 set"},
        {0xA113, 0, "MOV Rn,PSW with bits 7-4 set"},
        {0xA105, 0, "MOV ERn,ELR with odd n"},
        {0xA19A, 0, "AnmA other than MOV SP/ER"},
        {0xA11A, 0, "AnmA with both fields odd"},
        {0xA10B, 0, "MOV PSW,Rm with bits 11-8 set"},
        {0xA18D, 0, "MOV ELR,ERm with bit 8 set"},
        {0xA190, 0, "SB Dadr.b with bits 11-8 set"},
        {0xB100, 0, "word Disp6 with odd n"},
        {0xCF00, 0, "condition F"},
        {0xE700, 0, "E7xx"},
        {0xEF00, 0, "EFxx"},
        {0xE540, 0, "SWI with bit 6 set"},
        {0xEB00, 0, "EBxx other than DI/RC"},
        {0xED01, 0, "EDxx other than EI/SC"},
        {0xF008, 0, "Fxx8"},
        {0xF102, 0, "B ERn with bits 11-8 set"},
        {0xF010, 0, "B Cadr with bits 7-4 set"},
        {0xF10A, 0, "LEA with bits 11-8 set"},
        {0xF10C, 0, "FxxC other than F00C"},
        {0xF09E, 0, "FnmE with m = 9"},
        {0xF08E, 0, "POP with an empty list"},
        {0xF0CE, 0, "PUSH with an empty list"},
        {0xF15E, 0, "PUSH ER with odd n"},
        {0xF47E, 0, "PUSH QR with n = 4"},
        {0xFE4F, 0, "FxxF other than the listed words"},
        {0xF135, 0, "MOV ER with odd n"},
        {0xF119, 0, "DIV with odd n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(u8isa::InstructionWords(c.word), c.words) << std::hex << c.word << " " << c.what;
    }
}

// The promise of U8Isa.h: every word matches at most one row that is not an alternative spelling
// (kAsmOnly), and Decode gives that row. The decode table takes the first row that matches, so a
// second, overlapping row would be hidden there; only this count over all 65,536 words finds it.
// Every word of an alternative spelling decodes to a main row of the same form.
TEST(Decode, EveryWordMatchesAtMostOneMainRow) {
    const std::span<const u8isa::Row> rows = u8isa::Rows();
    int faults = 0;
    for (uint32_t w = 0; w < 65536; ++w) {
        const auto word = static_cast<uint16_t>(w);
        const u8isa::Row* decoded = u8isa::Decode(word);
        const u8isa::Row* main = nullptr;
        for (const u8isa::Row& row : rows) {
            if (!u8isa::Matches(row, word)) continue;
            if (row.flags & u8isa::kAsmOnly) {
                if ((!decoded || decoded->form != row.form) && ++faults <= 20) {
                    ADD_FAILURE() << std::hex << "word 0x" << w << " of the alternative spelling "
                                  << row.mnemonic << " 0x" << row.pattern
                                  << " decodes to no main row of its form";
                }
                continue;
            }
            if (main && ++faults <= 20) {
                ADD_FAILURE() << std::hex << "word 0x" << w
                              << " matches two rows: " << (main->mnemonic.empty() ? "prefix" : main->mnemonic)
                              << " 0x" << main->pattern << " mask 0x" << main->mask << " and "
                              << (row.mnemonic.empty() ? "prefix" : row.mnemonic) << " 0x" << row.pattern
                              << " mask 0x" << row.mask;
            }
            if (!main) main = &row;
        }
        if (decoded != main && ++faults <= 20) {
            ADD_FAILURE() << std::hex << "word 0x" << w << " decodes to "
                          << (decoded ? std::string(decoded->mnemonic) : "nothing") << ", its row is "
                          << (main ? std::string(main->mnemonic) : "none");
        }
    }
    EXPECT_EQ(faults, 0);
}

TEST(Decode, PrefixWordsAreRecognised) {
    for (uint32_t w = 0; w < 65536; ++w) {
        const auto word = static_cast<uint16_t>(w);
        const u8isa::Form f = u8isa::FormOf(word);
        const bool prefixForm =
            f == u8isa::Form::kPrefixImm || f == u8isa::Form::kPrefixReg || f == u8isa::Form::kPrefixDsr;
        ASSERT_EQ(prefixForm, u8isa::IsPrefixWord(word)) << std::hex << w;
        ASSERT_EQ(prefixForm, u8isa::DecodePrefix(word).kind != u8isa::PrefixKind::None) << std::hex << w;
    }
}

// The simulator's dispatch table against the disassembler, on every first word: the core counts
// a word as undefined exactly when the disassembler has no text for it, and an instruction that
// does not branch moves PC past as many words as the disassembler shows (a handler that takes
// an extension word the table does not give, or misses one, fails here). Each word is followed
// by L R0,[EA]: the extension word, or the instruction a prefix word applies to.
TEST(Decode, ExecutionAgreesWithTheDisassembler) {
    constexpr uint16_t kNext = 0x9030;
    Core core;
    test::SetVectors(core, 0xE000, test::kCodeBase);
    int mismatches = 0;
    for (uint32_t w = 0; w < 65536; ++w) {
        const auto word = static_cast<uint16_t>(w);
        const std::vector<uint16_t> code = {word, kNext};
        const u8asm::DisasmLine line = u8asm::DisassembleOne(code, test::kCodeBase);
        test::LoadWords(core, test::kCodeBase, code);
        core.Reset();
        const uint64_t undefinedBefore = core.UndefinedCount();
        core.Step();
        const bool undefined = core.UndefinedCount() != undefinedBefore;
        const int advanced = (core.Regs().pc - static_cast<int>(test::kCodeBase)) / 2;
        const std::string mnemonic = line.text.substr(0, line.text.find(' '));
        const bool branches = mnemonic[0] == 'B' || mnemonic == "RT" || mnemonic == "RTI" ||
                              mnemonic == "SWI" ||
                              (mnemonic == "POP" && line.text.find("PC") != std::string::npos);
        if ((undefined == line.defined || (!branches && advanced != line.words)) && ++mismatches <= 20) {
            ADD_FAILURE() << std::hex << "word 0x" << w << " (" << line.text << "): simulator "
                          << (undefined ? "undefined" : "defined") << ", " << std::dec << advanced
                          << " word(s)";
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace u8sim
