// The assembly language around the instructions: expressions, directives, labels, forward
// references, macros, conditional assembly, includes, the checksum, the map and the listing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AsmTestUtil.h"

namespace {

using asmtest::BytesOf;

// Assembles short sources and compares the resulting symbols, image bytes, map, listing or error
// text with values worked out by hand. An expression is tested inside a fixed three-line program:
// `here` is 0x1234 and the NOP takes two bytes, so `$` is 0x1236 where `x` is set, and `x` carries
// the value out. A missing `x` gives -999999, which no table row expects. Tests that read
// chunks.at(0) check Ok() with ASSERT first, so a failed assembly reports its errors instead of an
// exception.
int64_t ValueOf(const std::string& expr) {
    const u8asm::Result r = u8asm::Assemble("org 0x1234\nhere: NOP\nx equ " + expr + "\n");
    EXPECT_TRUE(r.Ok()) << expr << "\n" << r.ErrorText();
    return r.Value("x").value_or(-999999);
}

TEST(Expressions, Values) {
    struct Case {
        const char* expr;
        int64_t value;
    };
    // The rows pin down operator order: + binds tighter than <<, so 1 << 4 + 1 is 1 << 5 = 32, and
    // & comes before ^, which comes before |, so 1 | 2 ^ 3 & 4 is 1 | (2 ^ 0) = 3. Division
    // truncates towards zero, so -7 / 2 is -3. 0Bh must read as hexadecimal 11 although it starts
    // like a binary number.
    for (const Case& c : std::vector<Case>{{"123", 123},
                                           {"0x7B", 0x7B},
                                           {"7Bh", 0x7B},
                                           {"0FFh", 0xFF},
                                           {"0b1111011", 0x7B},
                                           {"0Bh", 0x0B},
                                           {"'A'", 65},
                                           {"'\\n'", 10},
                                           {"'\\x41'", 0x41},
                                           {"'\\''", 39},
                                           {"-1", -1},
                                           {"~0 & 0xFF", 0xFF},
                                           {"!0", 1},
                                           {"!5", 0},
                                           {"1 + 2 * 3", 7},
                                           {"(1 + 2) * 3", 9},
                                           {"7 / 2", 3},
                                           {"-7 / 2", -3},
                                           {"7 % 3", 1},
                                           {"1 << 4 + 1", 32},
                                           {"0x100 >> 4", 0x10},
                                           {"6 & 3 | 8", 10},
                                           {"6 ^ 3", 5},
                                           {"1 | 2 ^ 3 & 4", 3},
                                           {"2 < 3", 1},
                                           {"3 <= 2", 0},
                                           {"4 == 4 && 1 != 2", 1},
                                           {"0 || 0", 0},
                                           {"seg(0x3FFF6)", 3},
                                           {"off(0x3FFF6)", 0xFFF6},
                                           {"lo(0x1234)", 0x34},
                                           {"hi(0x1234)", 0x12},
                                           {"HI(here)", 0x12},
                                           {"here + 2", 0x1236},
                                           {"$", 0x1236}}) {
        EXPECT_EQ(ValueOf(c.expr), c.value) << c.expr;
    }
}

TEST(Directives, Bytes) {
    struct Case {
        const char* source;
        std::vector<uint8_t> bytes;
    };
    // A byte may be given signed or unsigned: -1 and 255 both give 0xFF. Words and double words
    // are stored low byte first. A semicolon inside a string is data, not the start of a comment.
    // After one byte, align 4 adds three zeros; at an aligned address it adds none.
    for (const Case& c : std::vector<Case>{
             {"db 1, -1, 255, 'a'", {1, 0xFF, 0xFF, 'a'}},
             {"db \"hi\\0\\x7F\", 2", {'h', 'i', 0, 0x7F, 2}},
             {"db \"a;b\" ; comment", {'a', ';', 'b'}},
             {"dw 0x1234, -2", {0x34, 0x12, 0xFE, 0xFF}},
             {"dd 0x12345678, -1", {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}},
             {"ds 3", {0, 0, 0}},
             {"fill 2, 0xAA", {0xAA, 0xAA}},
             {"asciz \"ok\"", {'o', 'k', 0}},
             {"db 1\nalign 4\ndb 2", {1, 0, 0, 0, 2}},
             {"align 4\ndb 2", {2}},
         }) {
        EXPECT_EQ(BytesOf(c.source), c.bytes) << c.source;
    }
}

TEST(Labels, ForwardReferencesLocalLabelsAndScopes) {
    // `.loop` belongs to the last full label before it, so the same name can occur under First and
    // under Second; `First.loop` reaches the other scope.
    const u8asm::Result r = u8asm::Assemble(R"(
        org 0x100
First:  B Second          ; forward
.loop:  BNE .loop
Second: BAL .loop         ; Second's own .loop, defined below
.loop:  BAL First.loop
        dw Second.loop, Last
Last:
)");
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    EXPECT_EQ(r.Address("First"), 0x100u);
    EXPECT_EQ(r.Address("First.loop"), 0x104u);
    EXPECT_EQ(r.Address("Second"), 0x106u);
    EXPECT_EQ(r.Address("Second.loop"), 0x108u);
    EXPECT_EQ(r.Address("Last"), 0x10Eu);
    // Short branches hold a signed word count from the following instruction. BNE at 0x104 counts
    // from 0x106 back to itself, -1 or 0xFF; the BAL at 0x108 counts from 0x10A back to 0x104, six
    // bytes or -3 words, 0xFD.
    const std::vector<uint8_t> expected = {0x00, 0xF0, 0x06, 0x01,  // B 0x106
                                           0xFF, 0xC8,              // BNE itself
                                           0x00, 0xCE,              // BAL 0x108
                                           0xFD, 0xCE,              // BAL 0x104
                                           0x08, 0x01, 0x0E, 0x01};
    EXPECT_EQ(r.image.chunks.at(0).bytes, expected);
}

TEST(Labels, DisplacementDefinedLaterSettlesOnTheShortForm) {
    // The first pass does not know OFS and takes the two-word form; the layout then settles on
    // the one-word form and After moves accordingly.
    const u8asm::Result r = u8asm::Assemble("org 0\n L R0, OFS[BP]\nAfter: RT\nOFS equ 4\n");
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    // The two-word form would have put After at 4.
    EXPECT_EQ(r.Address("After"), 2u);
    EXPECT_EQ(r.image.chunks.at(0).bytes, (std::vector<uint8_t>{0x04, 0xD0, 0x1F, 0xFE}));
}

// Areas side by side are fine, and each name is the area's start.
TEST(Directives, AreasThatOnlyTouch) {
    // First covers 0xD500 to 0xD50F, Second starts at the next byte, 0xD510, and Third ends just
    // below First. An overlap check that is off by one at either end would fail here.
    const u8asm::Result r = u8asm::Assemble(
        "First area 0xD500, 16\nSecond area First + 16, 2\nThird area 0xD4FF, 1\n"
        "L R0, Second\n");
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    EXPECT_EQ(r.Value("First"), 0xD500);
    EXPECT_EQ(r.Value("Second"), 0xD510);
    EXPECT_EQ(r.Value("Third"), 0xD4FF);
}

TEST(Macros, ParametersUniqueLabelsAndNesting) {
    // The raw string matters: `\n` must reach the assembler as a backslash and the parameter name
    // n, not as a line break. The call `wait 3` also shows that macro names ignore case.
    const u8asm::Result r = u8asm::Assemble(R"(
        macro SETB reg, value
        MOV \reg, #\value
        endm
        macro WAIT n
.w\@:   ADD R0, #-1
        BNE .w\@
        SETB R1, \n
        endm
        org 0x200
Top:    wait 3
        WAIT 4
)");
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    EXPECT_EQ(r.image.chunks.at(0).bytes,
              (std::vector<uint8_t>{0xFF, 0x10, 0xFE, 0xC8, 0x03, 0x01, 0xFF, 0x10, 0xFE, 0xC8, 0x04, 0x01}));
    // `\@` gives each expansion its own number, without which the second WAIT would define the
    // same local label under Top again. The labels end in 1 and 3 because the SETB expanded
    // between them uses up a number too.
    EXPECT_EQ(r.symbols.count("Top.w1") + r.symbols.count("Top.w3"), 2u) << r.MapText();
}

TEST(Conditionals, NestedIfElseAndIfdef) {
    // The skipped outer else holds a complete if/endif of its own. Nesting has to be counted there
    // as well, or the inner endif would close the outer block and let later lines through. The
    // error directive must have no effect in a skipped branch.
    const u8asm::Result r = u8asm::Assemble(R"(
DEBUG equ 1
        org 0
        if DEBUG
          db 1
          if DEBUG == 2
            db 2
          else
            db 3
          endif
        else
          db 4
          if 1
            db 5
          endif
        endif
        ifdef DEBUG
          db 6
        endif
        ifndef DEBUG
          db 7
          error "not reached"
        endif
)");
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    EXPECT_EQ(r.image.chunks.at(0).bytes, (std::vector<uint8_t>{1, 3, 6}));
}

TEST(Conditionals, DefinesFromTheOptions) {
    u8asm::Options options;
    options.defines = {{"TEST_BUILD", 1}, {"BASE", 0x300}};
    const u8asm::Result r = u8asm::Assemble("org BASE\nifdef TEST_BUILD\ndb 1\nelse\ndb 2\nendif\n", options);
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    EXPECT_EQ(r.image.chunks.at(0).address, 0x300u);
    EXPECT_EQ(r.image.chunks.at(0).bytes, std::vector<uint8_t>{1});
    // The source never uses R1, so the complaint comes from checking the define itself.
    options.defines = {{"R1", 1}};
    EXPECT_NE(u8asm::Assemble("NOP", options).ErrorText().find("'R1' is a register name"), std::string::npos);
}

TEST(Includes, BesideTheIncludingFileThenIncludeDirs) {
    // The process id keeps test programs that run at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("u8asm_include_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "src" / "sub");
    std::filesystem::create_directories(dir / "gen");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // assembler opens the file.
    auto write = [](const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; };
    write(dir / "src" / "main.asm", "org 0\ninclude \"sub/a.inc\"\ninclude \"g.inc\"\ndb A, G\n");
    write(dir / "src" / "sub" / "a.inc", "include \"b.inc\"\nA equ B + 1\n");  // b.inc beside a.inc
    write(dir / "src" / "sub" / "b.inc", "B equ 10\n");
    write(dir / "gen" / "g.inc", "G equ 20\n");
    u8asm::Options options;
    // g.inc is not beside main.asm, so it can be found only through this list.
    options.includeDirs = {(dir / "gen").string()};
    const u8asm::Result r = u8asm::AssembleFile((dir / "src" / "main.asm").string(), options);
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    EXPECT_EQ(r.image.chunks.at(0).bytes, (std::vector<uint8_t>{11, 20}));
    // a.inc, b.inc and g.inc; the main file is not counted.
    EXPECT_EQ(r.includedFiles.size(), 3u);
    std::filesystem::remove_all(dir);
}

TEST(Image, ChunksKeepEmissionOrderAndMergeContinuations) {
    const u8asm::Result r =
        u8asm::Assemble("org 0x20\ndb 1\norg 0x10\ndb 2\norg 0x21\ndb 3\norg 0x11\ndb 4\n");
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    // Only the chunk written last can grow. The byte at 0x21 continues the first chunk, but 0x10
    // was written in between, so it opens a new one; merging it would change the emission order.
    ASSERT_EQ(r.image.chunks.size(), 4u);
    EXPECT_EQ(r.image.chunks[0].address, 0x20u);
    EXPECT_EQ(r.image.chunks[1].address, 0x10u);
    const u8asm::Result merged = u8asm::Assemble("org 0x20\ndb 1\norg 0x21\ndb 2\n");
    EXPECT_EQ(merged.image.chunks.size(), 1u);
    EXPECT_EQ(r.image.At(0x21), 3);
    EXPECT_EQ(r.image.At(0x22), 0);
}

TEST(Checksum, SumOfAllOtherCodeBytes) {
    u8asm::Options options;
    // The checksum is a 16-bit word that takes up 0x3FFF6 and 0x3FFF7.
    options.checksumAt = 0x3FFF6;
    // Reserved by the program: filled in place.
    u8asm::Result r =
        u8asm::Assemble("org 0\ndb 0xFF, 0xFF, 3\norg 0x3FFF0\ndb 1\norg 0x3FFF6\ndw 0xFFFF\n", options);
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    // The reserved 0xFF, 0xFF do not count towards the sum; with them it would be 0x400.
    EXPECT_EQ(r.image.At(0x3FFF6), 0x02);  // 0xFF + 0xFF + 3 + 1 = 0x202
    EXPECT_EQ(r.image.At(0x3FFF7), 0x02);
    // Not reserved: added as the image's last chunk.
    r = u8asm::Assemble("org 0x10000\ndb 0x80, 0x80\n", options);
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    EXPECT_EQ(r.image.chunks.back().address, 0x3FFF6u);
    // 0x80 + 0x80 = 0x100, stored low byte first. The case above cannot show the byte order, as
    // both its bytes are 0x02.
    EXPECT_EQ(r.image.chunks.back().bytes, (std::vector<uint8_t>{0x00, 0x01}));
    // Half reserved: an error rather than a guess.
    r = u8asm::Assemble("org 0x3FFF7\ndb 0\n", options);
    EXPECT_FALSE(r.Ok());
}

TEST(Outputs, MapAndListing) {
    u8asm::Options options;
    options.listing = true;
    const u8asm::Result r =
        u8asm::Assemble("K equ -3\nM equ 0x20\norg 0x10000\nStart: NOP\n.x: dw 0x1234\n", options);
    ASSERT_TRUE(r.Ok()) << r.ErrorText();
    // Lines are sorted by name, a negative value has its sign before the 0x, and a local label
    // appears under its full name. ParseSymbolMap must accept this same text.
    EXPECT_EQ(r.MapText(), "K -0x3\nM 0x20\nStart 0x10000\nStart.x 0x10002\n");
    EXPECT_EQ(
        u8asm::ParseSymbolMap(r.MapText()),
        (std::map<std::string, int64_t>{{"K", -3}, {"M", 0x20}, {"Start", 0x10000}, {"Start.x", 0x10002}}));
    EXPECT_NE(r.listing.find("10000 8F FE"), std::string::npos) << r.listing;
    EXPECT_NE(r.listing.find("10002 34 12"), std::string::npos) << r.listing;
}

}  // namespace
