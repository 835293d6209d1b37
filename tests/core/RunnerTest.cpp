// The headless runner as its users call it: the program, its exit codes and its output format.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RunResult {
    int exitCode;
    std::vector<std::string> lines;  // standard output, or with standard error when asked
};

RunResult RunRunner(const std::string& arguments, bool withErrors = false) {
    const std::string command =
        std::string(U8_RUNNER) + " " + arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    FILE* pipe = ::popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    size_t n;
    while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pipe ? ::pclose(pipe) : -1;
    RunResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, {}};
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) result.lines.push_back(line);
    return result;
}

TEST(Runner, PrintsIndicatorsTextRowsAndTheDotMatrix) {
    for (const char* keys : {"", "AC", "K1 0x10,0x10"}) {
        SCOPED_TRACE(keys);
        const RunResult r = RunRunner(std::string("--timeout 30 ") + keys);
        ASSERT_EQ(r.exitCode, 0);
        ASSERT_FALSE(r.lines.empty());
        EXPECT_EQ(r.lines[0].rfind("indicators:", 0), 0u);
        size_t text = 0, lcd = 0;
        for (const auto& line : r.lines) {
            if (line.rfind("text: ", 0) == 0) ++text;
            if (line.rfind("lcd: ", 0) == 0) {
                ++lcd;
                EXPECT_EQ(line.size(), 5u + 192u);
                EXPECT_EQ(line.find_first_not_of("#.", 5), std::string::npos);
            }
        }
        EXPECT_EQ(lcd, 63u);
        EXPECT_EQ(text + lcd + 1, r.lines.size());
    }
}

TEST(Runner, ListsEveryKeyWithItsCodePair) {
    const RunResult r = RunRunner("--list-keys");
    EXPECT_EQ(r.exitCode, 0);
    bool reset = false;
    for (const auto& line : r.lines) reset |= line.rfind("RESET 0x80,0x01", 0) == 0;
    EXPECT_TRUE(reset);
}

TEST(Runner, BadInputExitsWithTwo) {
    const char* cases[] = {
        "NO_SUCH_KEY",
        "0x10",
        "0x10,zz",
        "--no-such-option",
        "--timeout 0 AC",
        "--timeout",
        "--ram /nonexistent-dir/ram.tmp AC",
        "--ram / AC",
        "0x120,0x20",
        "0x10,0x100",
    };
    for (const char* arguments : cases) EXPECT_EQ(RunRunner(arguments).exitCode, 2) << arguments;
}

// The firmware reads each code as one byte: 0x120 would arrive as 0x20, another key.
TEST(Runner, CodeAboveOneByteIsRefusedWithAMessage) {
    const RunResult r = RunRunner("0x120,0x20", true);
    EXPECT_EQ(r.exitCode, 2);
    ASSERT_EQ(r.lines.size(), 1u);
    EXPECT_EQ(r.lines[0], "u8calc-run: key code 0x120 in '0x120,0x20' is out of range (0x00 to 0xFF)");
}

// Every refused key costs the firmware a short flash, so a long row of them outlasts the
// time-out although the firmware takes each one: the message says so.
TEST(Runner, TimeOutAfterRefusedKeysSaysTheyChangedNothing) {
    std::string keys;
    for (int i = 0; i < 100; ++i) keys += " UP";  // no history yet: every UP is refused
    const RunResult r = RunRunner("--timeout 10" + keys, true);
    EXPECT_EQ(r.exitCode, 2);
    ASSERT_FALSE(r.lines.empty());
    const std::string& message = r.lines.back();
    EXPECT_NE(message.find("changed nothing on the display"), std::string::npos) << message;
    EXPECT_EQ(message.find("did not wait for a key again"), std::string::npos) << message;
}

TEST(Runner, RamFileOfAnotherApplicationNameIsRefused) {
    char dir[] = "/tmp/u8runner-test-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string ram = std::string(dir) + "/ram.tmp";
    EXPECT_EQ(RunRunner("--ram " + ram + " --app-name First AC").exitCode, 0);
    EXPECT_EQ(RunRunner("--ram " + ram + " --app-name First AC").exitCode, 0);
    EXPECT_EQ(RunRunner("--ram " + ram + " --app-name Second AC").exitCode, 2);
    // The refused file stays as it was, and a copy of it beside it, as the program keeps one.
    EXPECT_EQ(::access((ram + ".rejected").c_str(), R_OK), 0);
    EXPECT_EQ(RunRunner("--ram " + ram + " --app-name First AC").exitCode, 0);
    std::remove(ram.c_str());
    std::remove((ram + ".rejected").c_str());
    ::rmdir(dir);
}

}  // namespace
