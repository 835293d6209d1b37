// Instruction encodings: the worked examples of the instruction-set reference and a table per
// instruction group, each checked in both directions (assembler and disassembler).
#include <gtest/gtest.h>

#include <cctype>
#include <span>
#include <string>
#include <string_view>

#include "AsmTestUtil.h"
#include "sim/U8Isa.h"
#include "tools/asm/U8Disasm.h"

namespace {

using asmtest::BytesOf;
using asmtest::Words;

// One source and the words it must assemble to, prefix word first and extension word last. The
// round-trip test at the end of this file leaves `words` empty, because it compares against
// assembled bytes instead.
struct Case {
    const char* source;
    std::vector<uint16_t> words;
    const char* name = nullptr;  // the test's name when the source makes a poor one
};

// GoogleTest finds this overload by argument type and calls it when it prints a parameter, so a
// failure shows the assembly source rather than a dump of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.source; }

// A case's test name spelled from its source, stable and usable with --gtest_filter and ctest -R:
// "MOV R0, #0x12" -> MOV_R0_12h, "L R0, -1[BP]" -> L_R0_minus1_BP, "L R1, R3:[ER6]" ->
// L_R1_R3_colon_ER6, "SB 0xF009.1" -> SB_F009h_bit1, "BGT $ + 12" -> BGT_here_plus12.
std::string NameOf(const testing::TestParamInfo<Case>& info) {
    // An explicit name skips the spelling below. The case made of several instructions needs it,
    // since its source would give a very long name.
    if (info.param.name) return info.param.name;
    const std::string_view source = info.param.source;
    std::string name;
    bool glue = false;  // a sign word runs into the number after it
    // Puts an underscore before a part unless the name is still empty or the part before asked to
    // be glued. For "-1", "minus" sets `glue`, so "1" follows directly and gives "minus1"; adding
    // "1" then clears `glue` for the next part.
    const auto add = [&](std::string_view part, bool glueNext) {
        if (!name.empty() && !glue) name += '_';
        name += part;
        glue = glueNext;
    };
    for (size_t i = 0; i < source.size();) {
        const char c = source[i];
        if (std::isalnum(static_cast<unsigned char>(c))) {
            // Takes the whole run of letters and digits, so "0x12" stays one word and can be
            // recognised as hexadecimal below.
            size_t end = i;
            while (end < source.size() && std::isalnum(static_cast<unsigned char>(source[end]))) ++end;
            std::string_view word = source.substr(i, end - i);
            // The length test leaves a bare "0x" alone, which would otherwise shrink to "h".
            // "0xF009" becomes "F009h", so a hexadecimal 12 and a decimal 12 get different names.
            if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
                add(std::string(word.substr(2)) + "h", false);
            } else {
                add(word, false);
            }
            i = end;
            continue;
        }
        switch (c) {
            case '-':
                add("minus", true);
                break;
            case '+':
                add("plus", true);
                break;
            case '$':
                add("here", false);
                break;
            case ':':
                add("colon", false);
                break;
            // The bit number is glued on like a signed number: in "R0.7" the 7 follows "bit" and
            // gives "R0_bit7".
            case '.':
                add("bit", true);
                break;
            // A space leaves `glue` as it is. In "$ + 12" the plus sets it, the space passes, and
            // 12 still joins to give "here_plus12".
            case ' ':
                break;
            // These characters add no text but end any gluing: in "MOV [EA+], CR7" the bracket
            // clears what the plus set, giving "MOV_EA_plus_CR7". Because they leave no trace, two
            // sources that differ just in such characters get the same name, which GoogleTest does
            // not accept within one instantiation; give one of them an explicit name.
            default:  // commas, '#', brackets
                glue = false;
                break;
        }
        ++i;
    }
    return name;
}

// The fixture is instantiated once for each of the four case tables. Those suites are registered
// with the table's prefix, as in "ReferenceExamples/Encodes", so plain TEST cases can use the name
// Encodes as well.
class Encodes : public testing::TestWithParam<Case> {};

// Each source is assembled at BytesOf's default origin, so `$` is 0x1000 here. A source that does
// not assemble is reported twice: by BytesOf with the messages, and by this comparison with an
// empty word list.
TEST_P(Encodes, ToTheReferenceWords) { EXPECT_EQ(Words(BytesOf(GetParam().source)), GetParam().words); }

// The worked examples (assembled at 0x1000; the branch examples are placed so that their
// targets come out as in the reference).
const Case kReferenceExamples[] = {
    Case{"MOV R0, #0x12", {0x0012}}, Case{"MOV R5, #0xFF", {0x05FF}}, Case{"ADD R1, R2", {0x8121}},
    Case{"ADD R0, #1", {0x1001}}, Case{"ADDC R3, #0", {0x6300}}, Case{"SUB R2, R3", {0x8238}},
    Case{"CMP R0, #0x0A", {0x700A}}, Case{"CMPC R1, R3", {0x8135}}, Case{"SRA R1, R2", {0x812E}},
    Case{"SLL R0, #3", {0x903A}}, Case{"SLLC R1, #4", {0x914B}}, Case{"SRLC R0, #4", {0x904D}},
    Case{"DAA R0", {0x801F}}, Case{"DAS R0", {0x803F}}, Case{"NEG R0", {0x805F}}, Case{"EXTBW ER2", {0x832F}},
    Case{"MOV ER0, #-1", {0xE07F}}, Case{"MOV ER4, #0", {0xE400}}, Case{"ADD ER14, #-2", {0xEEFE}},
    Case{"ADD ER12, #1", {0xEC81}}, Case{"ADD SP, #-4", {0xE1FC}}, Case{"MOV ER2, ER0", {0xF205}},
    Case{"ADD ER0, ER2", {0xF026}}, Case{"CMP ER0, ER2", {0xF027}}, Case{"L R0, [ER2]", {0x9020}},
    Case{"ST R1, 0xF000", {0x9111, 0xF000}}, Case{"L ER2, 0x8E00", {0x9212, 0x8E00}},
    Case{"L ER0, 2[FP]", {0xB042}}, Case{"L ER0, -32[BP]", {0xB020}}, Case{"L R0, -1[BP]", {0xD03F}},
    Case{"ST R1, 31[FP]", {0xD1DF}}, Case{"ST ER0, 0x1234[ER2]", {0xA029, 0x1234}},
    Case{"L R3, 0x10[ER4]", {0x9348, 0x0010}}, Case{"L XR0, [EA+]", {0x9054}}, Case{"ST XR4, [EA]", {0x9435}},
    Case{"ST QR8, [EA]", {0x9837}}, Case{"L R0, 4:[ER2]", {0xE304, 0x9020}},
    Case{"ST R0, 4:0x8E00", {0xE304, 0x9011, 0x8E00}}, Case{"L R1, R3:[ER6]", {0x903F, 0x9160}},
    Case{"L R0, DSR:[EA]", {0xFE9F, 0x9030}}, Case{"LEA [ER2]", {0xF02A}},
    Case{"LEA 0x1234[ER2]", {0xF02B, 0x1234}}, Case{"LEA 0x8E00", {0xF00C, 0x8E00}},
    Case{"INC [EA]", {0xFE2F}}, Case{"DEC [EA]", {0xFE3F}}, Case{"PUSH ER4", {0xF45E}},
    Case{"POP XR8", {0xF82E}}, Case{"PUSH QR0", {0xF07E}}, Case{"PUSH LR", {0xF8CE}},
    Case{"POP PC", {0xF28E}}, Case{"PUSH EA", {0xF1CE}}, Case{"POP EA", {0xF18E}}, Case{"POP LR", {0xF88E}},
    Case{"PUSH ELR, EPSW", {0xF6CE}}, Case{"POP PSW, PC", {0xF68E}}, Case{"PUSH ELR, EPSW, LR, EA", {0xFFCE}},
    Case{"POP EA, LR, PSW, PC", {0xFF8E}}, Case{"MOV PSW, #0x02", {0xE902}}, Case{"MOV R0, PSW", {0xA003}},
    Case{"MOV PSW, R0", {0xA00B}}, Case{"MOV ELR, ER0", {0xA00D}}, Case{"MOV ER0, ELR", {0xA005}},
    Case{"MOV EPSW, R0", {0xA00C}}, Case{"MOV R2, EPSW", {0xA204}}, Case{"MOV ECSR, R1", {0xA01F}},
    Case{"MOV R0, ECSR", {0xA007}}, Case{"MOV SP, ER14", {0xA1EA}}, Case{"MOV ER14, SP", {0xAE1A}},
    Case{"SB R0.7", {0xA070}}, Case{"TB R3.4", {0xA341}}, Case{"RB R3.4", {0xA342}},
    Case{"SB 0xF009.1", {0xA090, 0xF009}}, Case{"RB 0xF009.1", {0xA092, 0xF009}},
    Case{"TB 0xF014.5", {0xA0D1, 0xF014}}, Case{"EI", {0xED08}}, Case{"DI", {0xEBF7}}, Case{"SC", {0xED80}},
    Case{"RC", {0xEB7F}}, Case{"CPLC", {0xFECF}}, Case{"BNE $", {0xC8FF}}, Case{"BGT $ + 12", {0xC205}},
    Case{"BAL $ + 2", {0xCE00}}, Case{"B 0:0x1000", {0xF000, 0x1000}},
    Case{"BL 0x1:0x2345", {0xF101, 0x2345}}, Case{"B ER0", {0xF002}}, Case{"BL ER2", {0xF023}},
    Case{"BL ER4", {0xF043}}, Case{"RT", {0xFE1F}}, Case{"RTI", {0xFE0F}}, Case{"NOP", {0xFE8F}},
    Case{"BRK", {0xFFFF}}, Case{"SWI #1", {0xE501}}, Case{"SWI #63", {0xE53F}}, Case{"MUL ER2, R5", {0xF254}},
    Case{"DIV ER0, R2", {0xF029}},
    // the STOP entry sequence as one string of instructions
    Case{"MOV R0,#0x50\nST R0,0xF008\nMOV R0,#0xA0\nST R0,0xF008\nMOV R0,#0x02\nST R0,0xF009\nNOP\nNOP",
         {0x0050, 0x9011, 0xF008, 0x00A0, 0x9011, 0xF008, 0x0002, 0x9011, 0xF009, 0xFE8F, 0xFE8F},
         "StopEntrySequence"}};
// The prefix, the fixture and NameOf together form the full test name, for example
// "ReferenceExamples/Encodes.ToTheReferenceWords/MOV_R0_12h", which is what a filter has to match.
INSTANTIATE_TEST_SUITE_P(ReferenceExamples, Encodes, testing::ValuesIn(kReferenceExamples), NameOf);

// The offset counts words from the instruction after the branch: 0x1002 + 2 * -9 = 0x0FF0. The low
// byte 0xF7 is -9 in two's complement, and the high byte 0xC1 carries condition 1, LT.
TEST(Encodes, BackwardBranchOfTheReference) {
    // BLT at 0x1000 to 0x0FF0: r = -9.
    EXPECT_EQ(Words(BytesOf("BLT 0x0FF0", 0x1000)), std::vector<uint16_t>{0xC1F7});
}

// One table per group: operand forms and their field placement, beyond the worked examples.
const Case kArithmeticAndShifts[] = {
    Case{"AND R15, #0x80", {0x2F80}}, Case{"OR R7, R8", {0x8783}},      Case{"XOR R1, #-1", {0x41FF}},
    Case{"ADDC R2, R14", {0x82E6}},   Case{"CMPC R9, #-128", {0x5980}}, Case{"SUBC R4, R5", {0x8459}},
    Case{"SLL R3, R4", {0x834A}},     Case{"SLLC R3, R4", {0x834B}},    Case{"SRL R3, #7", {0x937C}},
    Case{"SRLC R3, R4", {0x834D}},    Case{"SRA R3, #0", {0x930E}},     Case{"NEG R15", {0x8F5F}},
    Case{"EXTBW ER0", {0x810F}},      Case{"EXTBW FP", {0x8FEF}},       Case{"MOV ER6, #63", {0xE63F}},
    Case{"MOV ER6, #-64", {0xE640}},  Case{"ADD ER8, #-64", {0xE8C0}},  Case{"ADD SP, #127", {0xE17F}},
    Case{"ADD SP, #-128", {0xE180}},  Case{"MOV BP, FP", {0xFCE5}},     Case{"CMP ER10, ER12", {0xFAC7}},
    Case{"MUL ER14, R15", {0xFEF4}},  Case{"DIV ER2, R0", {0xF209}},    Case{"MOV R3, R12", {0x83C0}},
    Case{"AND R6, R9", {0x8692}},     Case{"OR R10, #0x5A", {0x3A5A}},  Case{"XOR R0, R15", {0x80F4}},
    Case{"CMP R13, R1", {0x8D17}},    Case{"SRL R2, R7", {0x827C}}};
// The immediates in this table sit at the ends of their fields. The seven-bit ones run from -64 to
// 63, so "MOV ER6, #-64" has 0x40 in its low bits, while "ADD SP, #-128" uses a full byte, 0x80.
INSTANTIATE_TEST_SUITE_P(ArithmeticAndShifts, Encodes, testing::ValuesIn(kArithmeticAndShifts), NameOf);

// The displacement picks the form for BP and FP. From -32 to 31 it fits into the instruction word,
// so "L R4, 31[BP]" is 0xD41F alone; 32 needs an extension word and gives 0x94C8, 0x0020. An
// extension word wraps at 16 bits, so -1 and 0xFFFF encode alike and -33 becomes 0xFFDF. A written
// zero, as in "0[ER12]", keeps its extension word, whereas "[BP]" has none.
const Case kLoadsAndStores[] = {Case{"ST R2, [ER14]", {0x92E1}},
                                Case{"L R2, 0xFFFF[ER2]", {0x9228, 0xFFFF}},
                                Case{"L R2, -1[ER2]", {0x9228, 0xFFFF}},
                                Case{"L R4, 31[BP]", {0xD41F}},
                                Case{"L R4, -32[FP]", {0xD460}},
                                Case{"ST R4, -32[BP]", {0xD4A0}},
                                Case{"L R4, 32[BP]", {0x94C8, 0x0020}},
                                Case{"L R4, -33[FP]", {0x94E8, 0xFFDF}},
                                Case{"L R4, 0[ER12]", {0x94C8, 0x0000}},
                                Case{"L R4, [BP]", {0x94C0}},
                                Case{"L R4, [EA]", {0x9430}},
                                Case{"ST R4, [EA+]", {0x9451}},
                                Case{"L ER6, [ER8]", {0x9682}},
                                Case{"ST ER6, [ER8]", {0x9683}},
                                Case{"L ER6, 0x20[ER8]", {0xA688, 0x0020}},
                                Case{"ST ER6, 10[BP]", {0xB68A}},
                                Case{"ST ER6, -1[FP]", {0xB6FF}},
                                Case{"ST ER6, 0xD000", {0x9613, 0xD000}},
                                Case{"L ER6, [EA]", {0x9632}},
                                Case{"ST ER6, [EA+]", {0x9653}},
                                Case{"L XR12, [EA]", {0x9C34}},
                                Case{"ST XR8, [EA+]", {0x9855}},
                                Case{"L QR8, [EA+]", {0x9856}},
                                Case{"L QR0, [EA]", {0x9036}},
                                Case{"ST QR0, [EA+]", {0x9057}},
                                Case{"L R0, #4:-1[BP]", {0xE304, 0xD03F}},
                                Case{"ST ER2, R15:0x10[ER4]", {0x90FF, 0xA249, 0x0010}},
                                Case{"ST XR0, DSR:[EA+]", {0xFE9F, 0x9055}},
                                Case{"SB 2:0xF000.0", {0xE302, 0xA080, 0xF000}},
                                Case{"INC 4:[EA]", {0xE304, 0xFE2F}},
                                Case{"L R9, 0x1234", {0x9910, 0x1234}},
                                Case{"L R9, [EA+]", {0x9950}},
                                Case{"ST R9, 0x100[ER10]", {0x99A9, 0x0100}},
                                Case{"ST R9, [EA]", {0x9931}},
                                Case{"L ER10, [EA+]", {0x9A52}},
                                Case{"ST ER10, [EA]", {0x9A33}}};
// The prefixed cases here also matter to the table check further down, which marks a prefix row as
// met just when its word stands in front of an instruction.
INSTANTIATE_TEST_SUITE_P(LoadsAndStores, Encodes, testing::ValuesIn(kLoadsAndStores), NameOf);

// The two BC cases with offsets are the ends of the branch range: 2 + 2 * 127 = 256 forward gives
// 0x7F, and 2 + 2 * -128 = -254 backward gives 0x80. For B and BL the segment goes into bits 8 to
// 11 and the offset into the second word, so 0x3FFFE becomes 0xF300, 0xFFFE.
const Case kControlAndBranches[] = {Case{"MOV R15, PSW", {0xAF03}},
                                    Case{"MOV PSW, R15", {0xA0FB}},
                                    Case{"MOV PSW, #255", {0xE9FF}},
                                    Case{"MOV ELR, ER14", {0xAE0D}},
                                    Case{"MOV ER14, ELR", {0xAE05}},
                                    Case{"MOV SP, ER0", {0xA10A}},
                                    Case{"MOV ER0, SP", {0xA01A}},
                                    Case{"POP R3", {0xF30E}},
                                    Case{"PUSH R3", {0xF34E}},
                                    Case{"POP ER14", {0xFE1E}},
                                    Case{"PUSH XR12", {0xFC6E}},
                                    Case{"POP QR8", {0xF83E}},
                                    Case{"PUSH LR, EA", {0xF9CE}},
                                    Case{"POP PC, LR", {0xFA8E}},
                                    Case{"SB R15.0", {0xAF00}},
                                    Case{"RB R0.0", {0xA002}},
                                    Case{"TB 0x1234.7", {0xA0F1, 0x1234}},
                                    Case{"BC GE, $ + 256", {0xC07F}},
                                    Case{"BC LT, $ - 254", {0xC180}},
                                    Case{"BNC $", {0xC0FF}},
                                    Case{"BCY $", {0xC1FF}},
                                    Case{"BZF $", {0xC9FF}},
                                    Case{"BNZ $", {0xC8FF}},
                                    Case{"BLE $", {0xC3FF}},
                                    Case{"BGES $", {0xC4FF}},
                                    Case{"BLTS $", {0xC5FF}},
                                    Case{"BGTS $", {0xC6FF}},
                                    Case{"BLES $", {0xC7FF}},
                                    Case{"BEQ $", {0xC9FF}},
                                    Case{"BNV $", {0xCAFF}},
                                    Case{"BOV $", {0xCBFF}},
                                    Case{"BPS $", {0xCCFF}},
                                    Case{"BNS $", {0xCDFF}},
                                    Case{"B 0x3FFFE", {0xF300, 0xFFFE}},
                                    Case{"BL 0xF0000", {0xFF01, 0x0000}},
                                    Case{"B ER14", {0xF0E2}},
                                    Case{"BL FP", {0xF0E3}},
                                    Case{"SWI #0", {0xE500}},
                                    Case{"MOV CR3, R4", {0xA34E}},
                                    Case{"MOV R4, CR3", {0xA436}},
                                    Case{"MOV CER2, [EA+]", {0xF23D}},
                                    Case{"MOV [EA], CQR8", {0xF8ED}},
                                    Case{"MOV CXR4, 1:[EA]", {0xE301, 0xF44D}},
                                    Case{"BGE $", {0xC0FF}},
                                    Case{"BLT $", {0xC1FF}},
                                    Case{"MOV CR5, [EA]", {0xF50D}},
                                    Case{"MOV CR5, [EA+]", {0xF51D}},
                                    Case{"MOV CER6, [EA]", {0xF62D}},
                                    Case{"MOV CXR8, [EA+]", {0xF85D}},
                                    Case{"MOV CQR0, [EA]", {0xF06D}},
                                    Case{"MOV CQR8, [EA+]", {0xF87D}},
                                    Case{"MOV [EA], CR7", {0xF78D}},
                                    Case{"MOV [EA+], CR7", {0xF79D}},
                                    Case{"MOV [EA], CER4", {0xF4AD}},
                                    Case{"MOV [EA+], CER4", {0xF4BD}},
                                    Case{"MOV [EA], CXR12", {0xFCCD}},
                                    Case{"MOV [EA+], CXR12", {0xFCDD}},
                                    Case{"MOV [EA+], CQR0", {0xF0FD}}};
// BEQ and BZF, like the other alias pairs, share a word but are both listed above, because the
// table check looks for the mnemonic as well as the word.
INSTANTIATE_TEST_SUITE_P(ControlAndBranches, Encodes, testing::ValuesIn(kControlAndBranches), NameOf);

// Every condition name and alias of BC against the instruction-set reference's condition-code table:
// the code the name stands for, BC with the name, the branch mnemonic of the same name (its own
// row of the table), and the main spelling the disassembler prints for the word.
struct Condition {
    // Written after "BC " as an operand and directly after "B" as part of a mnemonic, so it holds
    // no leading B itself.
    const char* name;
    // Lands in bits 8 to 11 of the branch word.
    int code;
    const char* mainName;  // the name the disassembler prints (differs for an alias)
};

// Makes a failing case print its condition name.
void PrintTo(const Condition& c, std::ostream* os) { *os << c.name; }

class BranchCondition : public testing::TestWithParam<Condition> {};

// Starts from one expected word and checks the name lookup, three spellings in the assembler and
// the disassembler against it. The checks do not stop the test, so one run shows which of them
// disagree.
TEST_P(BranchCondition, EncodesAsInTheReference) {
    const Condition& c = GetParam();
    const std::string name = c.name;
    std::string lower;
    // The cast matters because std::tolower is undefined for negative values other than EOF, and
    // plain char may be signed.
    for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // The shift binds tighter than the OR, so the code fills the gap in 0xC0FF: 0x9 gives 0xC9FF.
    // An offset of -1 leads from the next instruction back by one word, to the branch itself,
    // which is what `$` as target asks for.
    const auto word = static_cast<uint16_t>(0xC0FF | c.code << 8);  // branch to itself: r = -1

    EXPECT_EQ(u8isa::ConditionCode(name), c.code);
    EXPECT_EQ(u8isa::ConditionCode(lower), c.code);
    EXPECT_EQ(Words(BytesOf("BC " + name + ", $")), std::vector<uint16_t>{word});
    EXPECT_EQ(Words(BytesOf("BC " + lower + ", $")), std::vector<uint16_t>{word});
    // The joined mnemonic must give the same word as the BC form: "BZF $" and "BC ZF, $" are both
    // 0xC9FF.
    EXPECT_EQ(Words(BytesOf("B" + name + " $")), std::vector<uint16_t>{word});
    const std::vector<uint16_t> code = {word};
    const std::string text = u8asm::DisassembleOne(code, 0x1000).text;
    // Cutting at the first space leaves the mnemonic and drops the target, so the address passed
    // above has no influence. For the alias NC the expected text is "BGE": the word holds just the
    // code, and the name used in the source cannot be recovered from it.
    EXPECT_EQ(text.substr(0, text.find(' ')), "B" + std::string(c.mainName)) << text;
}

// Codes 0x0 to 0xE each have a main name, and 0x0, 0x1, 0x8 and 0x9 have an alias too. An alias
// row repeats the code and gives the other name as `mainName`.
const Condition kConditions[] = {
    {"GE", 0x0, "GE"}, {"NC", 0x0, "GE"},   {"LT", 0x1, "LT"},   {"CY", 0x1, "LT"},   {"GT", 0x2, "GT"},
    {"LE", 0x3, "LE"}, {"GES", 0x4, "GES"}, {"LTS", 0x5, "LTS"}, {"GTS", 0x6, "GTS"}, {"LES", 0x7, "LES"},
    {"NE", 0x8, "NE"}, {"NZ", 0x8, "NE"},   {"EQ", 0x9, "EQ"},   {"ZF", 0x9, "EQ"},   {"NV", 0xA, "NV"},
    {"OV", 0xB, "OV"}, {"PS", 0xC, "PS"},   {"NS", 0xD, "NS"},   {"AL", 0xE, "AL"}};
// The condition names are unique and consist of letters, so they serve as test names unchanged.
INSTANTIATE_TEST_SUITE_P(Conditions, BranchCondition, testing::ValuesIn(kConditions),
                         [](const testing::TestParamInfo<Condition>& info) {
                             return std::string(info.param.name);
                         });

// Names that are no condition (condition F is undefined and has none).
TEST(BranchCondition, OtherNamesAreNoCondition) {
    // Several of these are near misses: CY and ZF are names but C, CF and Z are not, and "BNE" is
    // a whole mnemonic where the lookup wants just "NE".
    for (const char* name : {"", "F", "C", "Z", "BNE", "CF", "NEQ"}) {
        EXPECT_EQ(u8isa::ConditionCode(name), -1) << name;
    }
}

// The simulator, the assembler and the disassembler read one table, so a wrong row would pass
// every execution test and every round trip: only these words from the reference can catch it.
// Each row must therefore be met by a case above: its mnemonic, and a word the row matches (a
// prefix row by the prefix word in front).
TEST(Encodes, EveryRowOfTheTableHasAReferenceCase) {
    // `met` runs parallel to the rows, so an index means the same row in both.
    const std::span<const u8isa::Row> rows = u8isa::Rows();
    std::vector<bool> met(rows.size());
    // Spans give the four arrays, which differ in length, one common type without copying their
    // cases.
    for (std::span<const Case> group :
         {std::span<const Case>(kReferenceExamples), std::span<const Case>(kArithmeticAndShifts),
          std::span<const Case>(kLoadsAndStores), std::span<const Case>(kControlAndBranches)}) {
        for (const Case& c : group) {
            const std::string_view source = c.source;
            // A source of several lines is left out, because the code below looks at one mnemonic
            // and one instruction word per case.
            if (source.find('\n') != std::string_view::npos) continue;
            // For a source without a space, such as "NOP", find returns npos and substr then takes
            // the whole text.
            const std::string_view mnemonic = source.substr(0, source.find(' '));
            size_t at = 0;
            // Marks and steps over prefix words, but stops before the last word so that
            // `c.words[at]` remains valid. For 0xE304, 0x9020 it marks the row of 0xE304 and
            // leaves `at` at 1. Cases in these tables must therefore list at least one word.
            while (at + 1 < c.words.size() && u8isa::IsPrefixWord(c.words[at])) {
                // The subtraction turns the decoded row into its index. That holds as long as
                // Decode points into the same array that Rows() spans.
                met[static_cast<size_t>(u8isa::Decode(c.words[at]) - rows.data())] = true;
                ++at;
            }
            for (size_t i = 0; i < rows.size(); ++i) {
                // Both conditions are needed. The mnemonic alone would let a register form of ADD
                // vouch for the immediate form, and the word alone would let BEQ vouch for BZF.
                // The mnemonics are compared exactly, so a case has to spell its own as the table
                // does. Extension words are not looked at.
                if (rows[i].mnemonic == mnemonic && u8isa::Matches(rows[i], c.words[at])) met[i] = true;
            }
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        // Checking after all cases are read, and without stopping, lists every unmet row in one
        // run. The row index is written before std::hex, so it appears in decimal while pattern
        // and mask are hexadecimal.
        EXPECT_TRUE(met[i]) << "no reference case for row " << i << ": "
                            << (rows[i].mnemonic.empty() ? "prefix" : rows[i].mnemonic) << " 0x" << std::hex
                            << rows[i].pattern << " mask 0x" << rows[i].mask;
    }
}

// The disassembler prints every case above in a form that assembles back to the same words.
TEST(Disassembles, ReferenceExamplesBackToTheirWords) {
    // The samples go from source to bytes to text and back to bytes. They cover prefixes, register
    // lists, a segmented call, a branch and displacements, where the printed text may differ from
    // the source and still has to mean the same.
    for (const Case& c :
         {Case{"L R0, 4:[ER2]", {}}, Case{"ST R0, 4:0x8E00", {}}, Case{"L R1, R3:[ER6]", {}},
          Case{"L R0, DSR:[EA]", {}}, Case{"PUSH ELR, EPSW, LR, EA", {}}, Case{"BL 0x1:0x2345", {}},
          Case{"BNE $", {}}, Case{"L R0, -1[BP]", {}}, Case{"L R4, 0[ER12]", {}}}) {
        const std::vector<uint8_t> bytes = BytesOf(c.source);
        // The address must equal BytesOf's default origin. "BNE $" is printed with an absolute
        // target, and that target gives the same offset just when the text is assembled again at
        // the same place.
        const auto lines = u8asm::DisassembleBytes(bytes, 0x1000);
        // Stops the test unless there is exactly one line, since `lines[0]` is read below. It also
        // requires that a prefix and its instruction come out as one line, not two.
        ASSERT_EQ(lines.size(), 1u) << c.source;
        // Undefined words are printed as "dw", which would assemble back to the same bytes, so
        // without this check such a fallback could pass the comparison below.
        EXPECT_TRUE(lines[0].defined) << c.source;
        EXPECT_EQ(BytesOf(lines[0].text), bytes) << c.source << " -> " << lines[0].text;
    }
}

TEST(Disassembles, KnownText) {
    // The address matters to the relative branches, whose targets are printed as absolute
    // addresses; the other entries mostly pass 0.
    struct Text {
        std::vector<uint16_t> words;
        uint32_t address;
        const char* text;
    };
    // For 0xC87F at 0x2FFFE the next address wraps from 0x30000 to 0x20000, and 2 * 127 more gives
    // 0x200FE. The "dw" entries show that a word which starts no complete, valid instruction is
    // printed by itself: for 0xE304, 0x8000 the text covers the prefix and not the word after it.
    for (const Text& t : std::vector<Text>{
             {{0xE304, 0x9011, 0x8E00}, 0x1000, "ST R0, 0x04:0x8E00"},
             {{0xFFCE}, 0, "PUSH ELR, EPSW, LR, EA"},
             {{0xFF8E}, 0, "POP EA, LR, PSW, PC"},
             {{0xC1F7}, 0x1000, "BLT 0x00FF0"},
             {{0xC8FF}, 0x20000, "BNE 0x20000"},
             {{0xC87F}, 0x2FFFE, "BNE 0x200FE"},  // PC_next wraps inside the segment
             {{0xF101, 0x2345}, 0, "BL 0x12345"},
             {{0xD03F}, 0, "L R0, -1[BP]"},
             {{0xE07F}, 0, "MOV ER0, #-1"},
             {{0x8FEF}, 0, "EXTBW ER14"},
             {{0xE304, 0x8000}, 0, "dw 0xE304"},  // a prefix before an instruction without data access
             {{0xCF00}, 0, "dw 0xCF00"},
             {{0x9212}, 0, "dw 0x9212"},  // extension word missing
         }) {
        // Compares the exact text, so spacing, digit counts and the choice of register names are
        // fixed here as well. A deliberate change to the output format has to be made in this list
        // too.
        EXPECT_EQ(u8asm::DisassembleOne(t.words, t.address).text, t.text);
    }
}

}  // namespace
