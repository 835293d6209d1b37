// The command-line tools as the build uses them: outputs, exit status, error text.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs the command-line tools through the shell and checks their exit status, messages and output
// files. Each test works in its own temporary directory, emptied before and removed after it,
// where Write places the input and Read fetches the results. Run overwrites out.txt and err.txt,
// so they must be read before the next call.
class Tools : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("u8asm_tool_test_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Path(name)) << text; }
    // A file that does not exist reads as an empty string; use fs::exists to tell the two apart.
    std::string Read(const std::string& name) const {
        std::ifstream in(Path(name));
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Runs a command line with its output in out.txt and its errors in err.txt; the exit status.
    int Run(const std::string& command) const {
        const int status = std::system((command + " >" + Path("out.txt") + " 2>" + Path("err.txt")).c_str());
        // A command that did not exit normally gives -1, which matches no expected status.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir_;
};

TEST_F(Tools, AssembleWritesAllOutputsAndDisassembleReadsThemBack) {
    Write("inc.inc", "VALUE equ 0x12\n");
    Write("p.asm", "include \"inc.inc\"\norg 0x100\nStart: MOV R0, #VALUE\n BL 0x1:0x2344\n");
    ASSERT_EQ(Run(std::string(U8ASM_TOOL) + " -o " + Path("p.hex") + " -l " + Path("p.lst") + " -m " +
                  Path("p.map") + " -b " + Path("p.bin") + " --checksum-at 0x3FFF6 --depfile " + Path("p.d") +
                  " " + Path("p.asm")),
              0)
        << Read("err.txt");
    // Labels are padded to five digits, equ values are not.
    EXPECT_EQ(Read("p.map"), "Start 0x00100\nVALUE 0x12\n");
    EXPECT_NE(Read("p.lst").find("00100 12 00"), std::string::npos) << Read("p.lst");
    // The binary runs from address 0 through the checksum's last byte at 0x3FFF7, gaps included.
    EXPECT_EQ(fs::file_size(Path("p.bin")), 0x3FFF8u);
    EXPECT_NE(Read("p.d").find("inc.inc"), std::string::npos);
    // 0x12 + 0x01 + 0xF1 + 0x44 + 0x23 = 0x16B
    EXPECT_NE(Read("p.hex").find(":02FFF6006B019D"), std::string::npos) << Read("p.hex");

    ASSERT_EQ(Run(std::string(U8DIS_TOOL) + " " + Path("p.hex")), 0) << Read("err.txt");
    const std::string text = Read("out.txt");
    // The disassembler prints whole words, so the bytes 12 00 of the listing appear as 0012.
    EXPECT_NE(text.find("00100: 0012"), std::string::npos) << text;
    EXPECT_NE(text.find("MOV R0, #0x12"), std::string::npos) << text;
    // Segment 1 and offset 0x2344 come back as one address.
    EXPECT_NE(text.find("BL 0x12344"), std::string::npos) << text;

    ASSERT_EQ(Run(std::string(U8IMAGEGEN_TOOL) + " " + Path("p.hex") + " " + dir_.string()), 0)
        << Read("err.txt");
    // The two-byte MOV and four-byte BL share a line and so make one call of six bytes.
    EXPECT_NE(Read("FirmwareImage1.cpp").find("WriteCodeMemory(0x00100, 6, "), std::string::npos);
    // Writers with no entries are still generated, with an empty body.
    EXPECT_NE(Read("FirmwareImage9.cpp").find("void WriteFirmwareImage9() {\n}"), std::string::npos);
}

TEST_F(Tools, AnErrorWritesNothingAndExitsWithStatusOne) {
    Write("bad.asm", "NOP\nMOV R0, #300\n");
    EXPECT_EQ(Run(std::string(U8ASM_TOOL) + " -o " + Path("bad.hex") + " -m " + Path("bad.map") + " " +
                  Path("bad.asm")),
              1);
    // The range takes in signed and unsigned bytes. Comparing the whole text also proves that
    // nothing else was printed.
    EXPECT_EQ(Read("err.txt"), Path("bad.asm") + ":2: error: immediate 300 (0x12C) out of range -128..255\n");
    EXPECT_FALSE(fs::exists(Path("bad.hex")));
    EXPECT_FALSE(fs::exists(Path("bad.map")));
}

TEST_F(Tools, ImageGenRefusesAHexThatBreaksTheStreamRules) {
    // The file is well formed, with correct checksums; only the 16 bytes starting at 0x0008 break
    // a rule, as they run past 0x000F.
    Write("wide.hex", ":020000040000FA\n:10000800000102030405060708090A0B0C0D0E0F70\n:00000001FF\n");
    EXPECT_EQ(Run(std::string(U8IMAGEGEN_TOOL) + " " + Path("wide.hex") + " " + dir_.string()), 1);
    EXPECT_NE(Read("err.txt").find("crosses a 16-byte line"), std::string::npos) << Read("err.txt");
    EXPECT_FALSE(fs::exists(Path("FirmwareImage1.cpp")));
}

}  // namespace
