// Errors: each bad line is reported as "file:line: error: ..." and nothing is produced.
#include <gtest/gtest.h>

#include <string>

#include "AsmTestUtil.h"

namespace {

// The unnamed namespace keeps this type, and the functions below, separate from those of the same
// name in the encoding tests.
struct Case {
    const char* name;      // the test's name: what is wrong with the source
    // Lines count from 1 and are separated by the \n in the literal, so in "org 0\nFOO R0" the
    // faulty line is 2.
    const char* source;    // the faulty line is marked by its position
    const char* expected;  // "line: text" that the message must contain
};

// Shows the faulty source when a case fails, next to the short name that GoogleTest prints.
void PrintTo(const Case& c, std::ostream* os) { *os << c.source; }

// The names are written by hand, so they must be unique within a group and use just letters,
// digits and underscores.
std::string NameOf(const testing::TestParamInfo<Case>& info) { return info.param.name; }

class Rejects : public testing::TestWithParam<Case> {};

// Checks the three sides of a rejection: the result is not Ok, no code comes out, and the message
// names the right line.
TEST_P(Rejects, WithFileLineAndMessage) {
    u8asm::Options options;
    // The source is passed as a string, so this name serves to give the messages a known
    // beginning.
    options.fileName = "t.asm";
    const u8asm::Result r = u8asm::Assemble(GetParam().source, options);
    EXPECT_FALSE(r.Ok());
    // Holds even when other lines are good, as in "NOP\nSUB R0, #1": a single error discards the
    // whole image.
    EXPECT_TRUE(r.image.chunks.empty());
    // Searches for a part of the text, so `expected` may stop early, as "1: error: immediate 256"
    // does, and further messages do not disturb the match. With the file name in front, the line
    // number has to match in full.
    EXPECT_NE(r.ErrorText().find(std::string("t.asm:") + GetParam().expected), std::string::npos)
        << "got:\n"
        << r.ErrorText();
}

// The last case relies on db emitting a single byte, which moves the following NOP to an odd
// address.
INSTANTIATE_TEST_SUITE_P(
    Mnemonics, Rejects,
    testing::Values(
        Case{"UnknownMnemonic", "org 0\nFOO R0", "2: error: unknown mnemonic 'FOO'"},
        Case{"SubWithImmediate", "NOP\nSUB R0, #1", "2: error: SUB has no immediate form"},
        Case{"MovWithOneOperand", "MOV R0", "1: error: invalid operands for MOV"},
        Case{"RtWithAnOperand", "RT R0", "1: error: invalid operands for RT"},
        Case{"PrefixOnLea", "LEA 4:[ER2]", "1: error: a data-segment prefix is not allowed on LEA"},
        Case{"PrefixOnARegister", "MOV ER0, 4:ER2", "1: error: a data-segment prefix is not allowed on MOV"},
        Case{"InstructionAtAnOddAddress", "db 1\nNOP", "2: error: instruction at odd code address"}),
    NameOf);

// A register group has to start at a multiple of its size: 2 for ER, 4 for XR and 8 for QR. XR2
// and QR4 are chosen because they would satisfy the next smaller size. The rule also covers
// pointers in brackets and the coprocessor names such as CER3.
INSTANTIATE_TEST_SUITE_P(
    RegisterAlignment, Rejects,
    testing::Values(Case{"ER3", "MOV ER3, ER0", "1: error: bad register alignment: ER3"},
                    Case{"XR2", "NOP\nPUSH XR2", "2: error: bad register alignment: XR2"},
                    Case{"QR4", "L QR4, [EA]", "1: error: bad register alignment: QR4"},
                    Case{"ER1AsPointer", "L R0, [ER1]", "1: error: bad register alignment: ER1"},
                    Case{"CER3", "MOV CER3, [EA]", "1: error: bad register alignment: CER3"}),
    NameOf);

// Most numbers lie one step past the last accepted value, which the encoding tests cover: 256
// after 255, -65 after -64. Branch offsets are even, so the step there is 2: 256 is the furthest
// forward, and $ + 258 from 0x1000 is 0x1102. BEQ from 0xFFFE to 0x10000 is near enough but leaves
// its segment. In the last case the first byte of dw still fits at 0x3FFFF and the second does
// not.
INSTANTIATE_TEST_SUITE_P(
    OutOfRange, Rejects,
    testing::Values(
        Case{"Imm8Above255", "MOV R0, #256", "1: error: immediate 256"},
        Case{"Imm8BelowMinus128", "MOV R0, #-129", "1: error: immediate -129"},
        Case{"Imm7Above63", "MOV ER0, #64", "1: error: immediate 64"},
        Case{"Imm7BelowMinus64", "ADD ER0, #-65", "1: error: immediate -65"},
        Case{"AddSpAbove127", "ADD SP, #128", "1: error: immediate 128"},
        Case{"PswImmediateNegative", "MOV PSW, #-1", "1: error: immediate -1"},
        Case{"SwiNumberAbove63", "SWI #64", "1: error: software interrupt number 64"},
        Case{"ShiftWidthAbove7", "SLL R0, #8", "1: error: shift width 8"},
        Case{"DataAddressAbove16Bits", "L R0, 0x10000",
             "1: error: data address 0x10000 does not fit 16 bits"},
        Case{"DataAddressNegative", "L R0, -1", "1: error: data address -1"},
        Case{"DataAddressOfALabelInSegment1", "org 0x10000\nT: dw 0\nL R0, T",
             "3: error: data address 0x10000 does not fit 16 bits (for a table in code segment 1 write "
             "1:off(label))"},
        Case{"DisplacementAbove16Bits", "L R0, 0x10000[ER2]", "1: error: displacement 65536"},
        Case{"BitNumberAbove7", "SB R0.8", "1: error: bit number 8"},
        Case{"BitNumberNegative", "TB 0xF000.-1", "1: error: bit number -1"},
        Case{"DataSegmentAbove255", "L R0, 256:[ER2]", "1: error: data segment 256"},
        Case{"CodeAddressAbove20Bits", "B 0x100000", "1: error: code address 1048576"},
        Case{"CodeSegmentAbove15", "B 16:0", "1: error: code segment 16"},
        Case{"BranchTooFarForward", "org 0x1000\nBNE $ + 258", "2: error: BNE target 0x1102 out of range"},
        Case{"BranchTooFarBack", "org 0x1000\nBNE $ - 256", "2: error: BNE target 0xF00 out of range"},
        Case{"BranchIntoAnotherSegment", "org 0xFFFE\nBEQ 0x10000",
             "2: error: BEQ target 0x10000 is in another code segment"},
        Case{"BranchToAnOddAddress", "BAL 3", "1: error: branch target 0x3 is odd"},
        Case{"DbAbove255", "db 256", "1: error: value 256 does not fit db"},
        Case{"DwAbove16Bits", "dw 0x10000", "1: error: value 65536 does not fit dw"},
        Case{"OrgBeyondTheCodeSpace", "org 0x40000", "1: error: org 0x40000 outside"},
        Case{"CodeBeyondTheLastAddress", "org 0x3FFFF\ndw 1",
             "2: error: code address 0x40000 beyond 0x3FFFF"}),
    NameOf);

// Two messages are kept apart. A name that is defined nowhere is undefined, while org, equ, ds and
// if need their value at once and reject a name that is defined just further down. A local label
// is reported with its global label in front, so ".l" after "a" becomes 'a.l'.
INSTANTIATE_TEST_SUITE_P(
    Symbols, Rejects,
    testing::Values(
        Case{"UndefinedSymbol", "NOP\nB nowhere", "2: error: undefined symbol 'nowhere'"},
        Case{"DuplicateLabel", "a: NOP\na: NOP", "2: error: duplicate label 'a'"},
        Case{"SymbolDefinedTwice", "x equ 1\nx equ 2", "2: error: symbol 'x' is already defined"},
        Case{"DuplicateLocalLabel", "a: NOP\n.l: NOP\n.l: NOP", "3: error: duplicate label 'a.l'"},
        Case{"LocalLabelBeforeAnyGlobal", ".l: NOP", "1: error: local label '.l' before any global label"},
        Case{"RegisterNameAsLabel", "R3: NOP", "1: error: 'R3' is a register name"},
        Case{"OrgBeforeItsLabel", "org later\nlater: NOP",
             "1: error: 'later' is not defined before this line"},
        Case{"EquBeforeItsSymbol", "x equ y\ny equ 1", "1: error: 'y' is not defined before this line"},
        Case{"DsBeforeItsSymbol", "ds n\nn equ 2", "1: error: 'n' is not defined before this line"},
        Case{"IfBeforeItsSymbol", "if z\nendif\nz equ 1", "1: error: 'z' is not defined before this line"},
        Case{"DivisionByZero", "x equ 1 / 0", "1: error: division by zero"},
        Case{"ExpressionCutShort", "x equ 1 +", "1: error: expression expected"},
        Case{"ExtraToken", "x equ 1 2", "1: error: unexpected '2'"}),
    NameOf);

INSTANTIATE_TEST_SUITE_P(
    Structure, Rejects,
    testing::Values(Case{"CodeWrittenTwice", "org 0\ndb 1\norg 0\ndb 2",
                         "4: error: code address 0x00000 is written twice"},
                    Case{"IfWithoutEndif", "if 1\nNOP", "1: error: if without endif"},
                    Case{"ElseWithoutIf", "else", "1: error: else without if"},
                    Case{"EndifWithoutIf", "endif", "1: error: endif without if"},
                    Case{"SecondElse", "if 1\nelse\nelse\nendif", "3: error: second else"},
                    Case{"MacroWithoutEndm", "macro M\nNOP", "1: error: macro 'M' has no endm"},
                    Case{"EndmWithoutMacro", "endm", "1: error: endm without macro"},
                    Case{"MacroNamedLikeAMnemonic", "macro NOP\nendm",
                         "1: error: 'NOP' is a mnemonic or directive"},
                    Case{"MacroWithTooManyArguments", "macro M a\nNOP\nendm\nM 1, 2",
                         "4: error: macro 'M' takes 1 arguments"},
                    Case{"MacroCallingItself", "macro M\nM\nendm\nM", "2: error: macros nested too deeply"},
                    Case{"ErrorDirective", "error \"stop here\"", "1: error: stop here"},
                    Case{"MissingIncludeFile", "include \"missing.inc\"",
                         "1: error: cannot open include file 'missing.inc'"},
                    Case{"UnterminatedString", "db \"open", "1: error: bad string"}),
    NameOf);

// Data areas: two that share a byte stop the build, naming both; a work area that runs into the
// stack, declared as an area of its own, is caught the same way.
INSTANTIATE_TEST_SUITE_P(
    Areas, Rejects,
    testing::Values(
        Case{"AreasSharingAByte", "Work area 0xD500, 16\nMore area 0xD50F, 2",
             "2: error: area 'More' 0xD50F-0xD510 overlaps area 'Work' 0xD500-0xD50F (t.asm:1)"},
        Case{"AreaAroundAnother", "Inner area 0xD504, 2\nOuter area 0xD500, 16",
             "2: error: area 'Outer' 0xD500-0xD50F overlaps area 'Inner' 0xD504-0xD505"},
        Case{"AreaRunningIntoTheStack", "Stack area 0xE9D4, 0xF000 - 0xE9D4\nBuffer area 0xE900, 0xD5",
             "2: error: area 'Buffer' 0xE900-0xE9D4 overlaps area 'Stack' 0xE9D4-0xEFFF"},
        Case{"AreaNameTwice", "Twice area 0xD500, 1\nTwice area 0xD600, 1",
             "2: error: symbol 'Twice' is already defined"},
        Case{"EmptyArea", "Empty area 0xD500, 0", "1: error: area 'Empty' needs a size of at least 1"},
        Case{"AreaWithoutASize", "Bad area 0xD500", "1: error: area takes a start and a size"},
        Case{"AreaBeforeItsSymbol", "Late area Base, 1\nBase equ 0xD500",
             "1: error: 'Base' is not defined before this line"},
        Case{"AreaWithoutAName", "area 0xD500, 1", "1: error: area needs a name"}),
    NameOf);

// One error has to give two positions: the line in the macro's body and the line that expanded it.
TEST(Rejects, ErrorInsideAMacroNamesBodyLineAndExpansion) {
    u8asm::Options options;
    options.fileName = "m.asm";
    const std::string text = asmtest::ErrorsOf("macro BAD\nNOP\nMOV R0, #300\nendm\nNOP\nBAD\n", options);
    EXPECT_NE(text.find("m.asm:3: error: immediate 300"), std::string::npos) << text;
    EXPECT_NE(text.find("in macro BAD expanded at m.asm:6"), std::string::npos) << text;
}

// The include is written as "part.inc" but stored as "dir/part.inc", so it is found just when the
// name is resolved against the directory of the including file.
TEST(Rejects, ErrorInAnIncludedFileNamesThatFile) {
    u8asm::Options options;
    options.fileName = "dir/main.asm";
    options.virtualFiles["dir/part.inc"] = "NOP\nNOP\nBOGUS\n";
    const std::string text = asmtest::ErrorsOf("NOP\ninclude \"part.inc\"\n", options);
    // Compares the complete text, so the error must appear once, with the line counted within the
    // included file, and nothing may be reported for main.asm.
    EXPECT_EQ(text, "dir/part.inc:3: error: unknown mnemonic 'BOGUS'\n");
}

TEST(Rejects, EveryBadLineIsReported) {
    const std::string text = asmtest::ErrorsOf("FOO\nNOP\nBAR\nMOV R0, #999\n");
    // Counts messages by their line ends. This works because each of these errors takes one line,
    // with no macro expansion to add to it.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3) << text;
}

}  // namespace
