// The firmware through the real emulator core: the headless runner boots it on the threaded
// simulator exactly as the program does (start, saved RAM, reset) and prints the display.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct RunOutput {
    int status = -1;
    std::string indicators;
    std::vector<std::string> text;
};

RunOutput RunCalculator(const std::string& arguments) {
    RunOutput out;
    const std::string command = std::string(U8_RUNNER) + " --timeout 20 " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 512> buffer{};
    std::string line;
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        line += buffer.data();
        if (line.empty() || line.back() != '\n') continue;
        line.pop_back();
        if (line.rfind("indicators:", 0) == 0) out.indicators = line.substr(11);
        if (line.rfind("text: ", 0) == 0) out.text.push_back(line.substr(6));
        line.clear();
    }
    out.status = pclose(pipe);
    return out;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

TEST(Runner, KeysReachTheFirmwareAndTheDisplayDecodes) {
    const RunOutput out = RunCalculator("K1 ADD K2 MUL K3 EQ");
    ASSERT_EQ(out.status, 0);
    EXPECT_EQ(Trimmed(out.indicators), "D UP") << "Deg, and the calculation in the history";
    ASSERT_EQ(out.text.size(), 7u);
    EXPECT_EQ(Trimmed(out.text[0]), "1+2×3");
    EXPECT_EQ(Trimmed(out.text[6]), "7");
}

TEST(Runner, KeysRightAfterTheResetKeyAreNotLost) {
    // The reset key arrives during a key wait; the start-up that follows must not take the
    // next keys as if they answered its timed waits.
    const RunOutput out = RunCalculator("K1 RESET K2 ADD K3 EQ");
    ASSERT_EQ(out.status, 0);
    ASSERT_EQ(out.text.size(), 7u);
    EXPECT_EQ(Trimmed(out.text[0]), "12+3") << "the input line is kept across the reset";
    EXPECT_EQ(Trimmed(out.text[6]), "15");
}

TEST(Runner, InputAndSettingsSurviveARestartOfTheProgram) {
    const std::filesystem::path ram =
        std::filesystem::temp_directory_path() / ("fw-runner-" + std::to_string(getpid()) + ".ram");
    std::filesystem::remove(ram);
    const std::string ramOption = "--ram " + ram.string();
    RunOutput first = RunCalculator(ramOption + " MODE K4 K2 DIV K7");
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(Trimmed(first.text.at(0)), "42÷7");
    RunOutput second = RunCalculator(ramOption);
    ASSERT_EQ(second.status, 0);
    EXPECT_EQ(Trimmed(second.text.at(0)), "42÷7");
    EXPECT_EQ(Trimmed(second.indicators), "R") << "the angle unit is kept";
    RunOutput third = RunCalculator(ramOption + " EQ");
    ASSERT_EQ(third.status, 0);
    EXPECT_EQ(Trimmed(third.text.at(0)), "42÷7");
    EXPECT_EQ(Trimmed(third.text.at(6)), "6");
    std::filesystem::remove(ram);
}

}  // namespace

namespace {

// Features whose screens need the real core's timing and threads: the error message's timed
// wait before the cursor goes to the fault, a fraction result, a Pol pair, RCL.
TEST(Runner, ScreensThroughTheRealCore) {
    struct Case {
        const char* keys;
        const char* input;
        const char* row5;
        const char* row6;
    };
    const Case cases[] = {
        {"K1 DIV K0 EQ K5", "15÷0", "", ""},
        {"K1 FRAC K4 ADD K1 FRAC K3 EQ", "1⌟4+1⌟3", "", "7⌟12"},
        {"SHIFT ADD K3 SHIFT RPAREN K4 EQ", "Pol(3,4", "r=                             5",
         "θ=                   53.13010235"},
        {"K7 SHIFT RCL NEG AC RCL NEG", "A", "", "7"},
    };
    for (const Case& c : cases) {
        const RunOutput out = RunCalculator(c.keys);
        ASSERT_EQ(out.status, 0) << c.keys;
        ASSERT_EQ(out.text.size(), 7u) << c.keys;
        EXPECT_EQ(Trimmed(out.text[0]), c.input) << c.keys;
        EXPECT_EQ(Trimmed(out.text[5]), c.row5) << c.keys;
        EXPECT_EQ(Trimmed(out.text[6]), c.row6) << c.keys;
    }
}

}  // namespace
