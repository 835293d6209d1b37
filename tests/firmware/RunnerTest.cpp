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
    std::vector<std::string> lines;  // everything printed, standard error included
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
        out.lines.push_back(line);
        line.clear();
    }
    out.status = pclose(pipe);
    return out;
}

// A run that ended well and printed the whole display (seven text rows); else what it printed.
::testing::AssertionResult ShowsScreen(const RunOutput& out) {
    if (out.status == 0 && out.text.size() == 7u) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    failure << "status " << out.status << ", " << out.text.size() << " text rows:";
    for (const std::string& line : out.lines) failure << "\n" << line;
    return failure;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

TEST(Runner, KeysReachTheFirmwareAndTheDisplayDecodes) {
    const RunOutput out = RunCalculator("K1 ADD K2 MUL K3 EQ");
    ASSERT_TRUE(ShowsScreen(out));
    EXPECT_EQ(Trimmed(out.indicators), "D UP") << "Deg, and the calculation in the history";
    EXPECT_EQ(Trimmed(out.text[0]), "1+2×3");
    EXPECT_EQ(Trimmed(out.text[6]), "7");
}

TEST(Runner, KeysRightAfterTheResetKeyAreNotLost) {
    // The reset key arrives during a key wait; the start-up that follows must not take the
    // next keys as if they answered its timed waits.
    const RunOutput out = RunCalculator("K1 RESET K2 ADD K3 EQ");
    ASSERT_TRUE(ShowsScreen(out));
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

// Features whose screens need the real core's timing and threads: the key after an error
// message, which goes to the fault, a fraction result, a Pol pair, RCL.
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
        ASSERT_TRUE(ShowsScreen(out)) << c.keys;
        EXPECT_EQ(Trimmed(out.text[0]), c.input) << c.keys;
        EXPECT_EQ(Trimmed(out.text[5]), c.row5) << c.keys;
        EXPECT_EQ(Trimmed(out.text[6]), c.row6) << c.keys;
    }
}

// An error stays on the display until a key: the runner, which prints the display at the
// next key wait, shows it. The key that takes it down decides what follows.
TEST(Runner, ErrorsStayUntilAKey) {
    struct Case {
        const char* keys;
        const char* input;
        const char* message;  // text row 3, "" when the message is down
    };
    const Case cases[] = {
        {"K1 DIV K0 EQ", "1÷0", "Math ERROR"},
        {"K1 ADD MUL K2 EQ", "1+×2", "Syntax ERROR"},
        {"K1 DIV K0 EQ SHIFT", "1÷0", "Math ERROR"},  // SHIFT alone leaves it up
        {"K1 DIV K0 EQ AC", "", ""},
        {"K1 DIV K0 EQ DEL", "1÷0", ""},           // back to the line, nothing deleted
        {"K1 DIV K0 EQ LEFT K5", "15÷0", ""},      // the cursor waits at the fault
        {"K1 DIV K0 EQ RIGHT K5", "15÷0", ""},
        {"K1 DIV K0 EQ DEL DEL", "÷0", ""},        // the second DEL edits at the fault
        {"K1 DIV K0 EQ K5", "15÷0", ""},           // another key edits at the fault
        {"K1 DIV K0 EQ EQ", "1÷0", "Math ERROR"},  // '=' tries again
    };
    for (const Case& c : cases) {
        const RunOutput out = RunCalculator(c.keys);
        ASSERT_TRUE(ShowsScreen(out)) << c.keys;
        EXPECT_EQ(Trimmed(out.text[3]), c.message) << c.keys;
        if (!*c.message) {
            EXPECT_EQ(Trimmed(out.text[0]), c.input) << c.keys;
        }
    }
}

// Input the evaluator refuses, and the priority of the postfix operators over nPr and nCr.
TEST(Runner, SyntaxAndPriority) {
    struct Case {
        const char* keys;
        const char* message;  // text row 3
        const char* result;   // text row 6
    };
    const Case cases[] = {
        {"K1 DOT K2 DOT K3 EQ", "Syntax ERROR", ""},        // 1.2.3
        {"K1 DOT DOT K5 EQ", "Syntax ERROR", ""},           // 1..5
        {"DOT K5 DOT EQ", "Syntax ERROR", ""},              // .5.
        {"K1 EXP K2 DOT K5 EQ", "Syntax ERROR", ""},        // 1ᴇ2.5
        {"K1 EXP DOT K5 EQ", "Syntax ERROR", ""},           // 1ᴇ.5
        {"K1 FRAC K2 FRAC K3 FRAC K4 EQ", "Syntax ERROR", ""},  // a fourth part
        {"K1 EXP K2 MUL DOT K5 EQ", "", "50"},
        {"K1 FRAC K2 FRAC K3 EQ", "", "1⌟2⌟3"},
        {"K5 SHIFT DIV K2 X2 EQ", "", "5"},                 // 5C(2²)
        {"K4 SHIFT MUL K2 SHIFT XINV EQ", "", "12"},        // 4P(2!)
        {"K5 SHIFT DIV K2 EQ", "", "10"},
        {"K2 XINV SHIFT DIV K1 EQ", "Math ERROR", ""},      // 0.5C1: the left side keeps its ⁻¹
        {"K3 SHIFT XINV SHIFT MUL K2 EQ", "", "30"},        // (3!)P2
        {"K5 SHIFT DIV K2 XINV EQ", "Math ERROR", ""},      // 5C(0.5)
    };
    for (const Case& c : cases) {
        const RunOutput out = RunCalculator(c.keys);
        ASSERT_TRUE(ShowsScreen(out)) << c.keys;
        EXPECT_EQ(Trimmed(out.text[3]), c.message) << c.keys;
        EXPECT_EQ(Trimmed(out.text[6]), c.result) << c.keys;
    }
}

TEST(Runner, ANewLineAfterALongOneStartsUnscrolled) {
    std::string keys;
    for (int i = 0; i < 40; ++i) keys += " K" + std::to_string(i % 9 + 1);
    // typed after the result, and a short line from the history
    for (const std::string& sequence : {keys + " EQ K5", "K5 EQ" + keys + " EQ UP UP"}) {
        const RunOutput out = RunCalculator(sequence);
        ASSERT_TRUE(ShowsScreen(out));
        EXPECT_EQ(Trimmed(out.text[0]), "5") << sequence;
        EXPECT_EQ(out.indicators.find("LEFT"), std::string::npos) << out.indicators;
    }
}

// A refused key lights the busy indicator and has the host show it (a refresh, WM_PAINT), not
// just a pause.
TEST(Runner, ARefusedKeyIsShown) {
    const RunOutput out = RunCalculator("--trace SHIFT K5");
    ASSERT_EQ(out.status, 0);
    size_t pressed = out.lines.size();
    for (size_t i = 0; i < out.lines.size(); ++i)
        if (out.lines[i] == "press K5") pressed = i;
    ASSERT_LT(pressed, out.lines.size());
    bool painted = false;
    for (size_t i = pressed; i < out.lines.size(); ++i) painted |= out.lines[i].rfind("message 0x000F", 0) == 0;
    EXPECT_TRUE(painted);
}

}  // namespace
