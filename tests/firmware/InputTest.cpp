// The input line as keys build it, and '=' on it: key sequences in, display text out.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

#include "FirmwareHost.h"

namespace fwtest {
namespace {

// Address of the byte that holds the length of the input line. The full-line test reads it from
// memory because the display shows at most 32 columns of the line.
constexpr uint32_t kInputLen = 0xD501;
// The longest line the firmware takes, in the units of that length byte; a digit key adds one.
constexpr int kInputMax = 99;

// A result as the bottom row shows it: right-aligned in the 32 columns.
std::string Right(const std::string& text) {
    size_t characters = 0;
    // UTF-8 continuation bytes (10xxxxxx) are skipped, so this counts characters and not bytes:
    // "2ᴇ-03" has 7 bytes but 5 characters and gets 27 blanks in front.
    for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    // The text must not be longer than 32 characters, because the subtraction is unsigned and
    // would wrap to a huge count.
    return std::string(32 - characters, ' ') + text;
}

// A case's name in the test list is its key sequence, e.g. K1_ADD_K2_EQ: readable, the same in
// every build, and what --gtest_filter and ctest -R take.
struct NameByKeys {
    // Works for a case struct with a `keys` member, so the line, history and pair cases share it.
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        std::string name = info.param.keys;
        // GoogleTest takes only letters, digits and underscores in a parameter name and needs the
        // names to be unique, so one instantiation cannot hold the same key sequence twice.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

struct LineCase {
    const char* keys;
    const char* input;   // text row 0
    // An error leaves this row empty as well, so in a case whose keys end in EQ the "" means that
    // the calculation failed.
    const char* result;  // bottom row, right-aligned; "" when none is shown
};

// GoogleTest finds this function by the argument's type, so it has to stay in the namespace of
// LineCase; without it a failing case would be printed as raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.keys << " -> \"" << c.input << "\"";
    if (*c.result) *os << ", result " << c.result;
}

class InputLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(InputLine, ShowsWhatTheKeysTyped) {
    const LineCase& c = GetParam();
    // Each case gets its own simulator, so settings, variables, Ans and history left by one key
    // sequence cannot reach the next, and the cases can run in any order.
    FirmwareHost host;
    ASSERT_TRUE(host.RunUntilKeyWait());
    ASSERT_TRUE(host.Press(c.keys)) << c.keys;
    EXPECT_EQ(host.Text(0), c.input) << c.keys << "\n" << host.Screen();
    // Text removes trailing blanks, so an empty row reads as "". Right("") would give 32 blanks
    // and could not match it.
    const std::string result = *c.result ? Right(c.result) : "";
    EXPECT_EQ(host.Text(6), result) << c.keys << "\n" << host.Screen();
}

// No case here presses EQ, so the bottom row must stay empty. A function key enters its opening
// bracket along with the name, which is why SIN K3 K0 RPAREN reads "sin(30)". SHIFT and ALPHA act
// on the next key only and are pressed again for each further one. NEG and SUB enter different
// signs: the raised minus belongs to a number, the plain one is the operator.
INSTANTIATE_TEST_SUITE_P(
    Typing, InputLine,
    ::testing::Values(LineCase{"K1 K2 DOT K5 K0", "12.50", ""},
                      LineCase{"K7 MUL K8 DIV K9 SUB K4 ADD K6", "7×8÷9-4+6", ""},
                      LineCase{"SIN K3 K0 RPAREN", "sin(30)", ""},
                      LineCase{"SHIFT SIN SHIFT COS SHIFT TAN", "sin⁻¹(cos⁻¹(tan⁻¹(", ""},
                      LineCase{"LOG LN SHIFT LOG SHIFT LN", "log(ln(10^(e^(", ""},
                      LineCase{"SQRT SHIFT SQRT XY SHIFT XY", "√(³√(^(ˣ√(", ""},
                      LineCase{"K2 X2 XINV SHIFT XINV", "2²⁻¹!", ""},
                      LineCase{"PI SHIFT PI ANS ABS", "πeAnsAbs(", ""},
                      LineCase{"NEG K5 EXP NEG K3", "⁻5ᴇ⁻3", ""},
                      LineCase{"ALPHA NEG ALPHA DMS ALPHA HYP ALPHA SIN ALPHA COS ALPHA TAN", "ABCDEF", ""},
                      LineCase{"ALPHA RPAREN ALPHA PCT ALPHA MPLUS", "XYM", ""},
                      LineCase{"LPAREN K1 SHIFT RPAREN K2 RPAREN PCT DMS FRAC", "(1,2)%°⌟", ""},
                      LineCase{"SHIFT MUL SHIFT DIV SHIFT ADD SHIFT SUB SHIFT DOT", "PCPol(Rec(Ran#", ""}),
    NameByKeys());

// The cursor stands between tokens. After K1 K2 it is at 2; three LEFTs take it to 1, to 0 and
// round to 2 again, so K9 gives 129. DEL removes the token before the cursor: with 123 and the
// cursor at 1 that is the 1. At position 0 nothing stands before it, so DEL takes the token after
// it, which again leaves 23. In SIN K3, two LEFTs reach position 0 because "sin(" counts as one
// step, and DEL removes it whole.
INSTANTIATE_TEST_SUITE_P(
    Editing, InputLine,
    ::testing::Values(LineCase{"K1 K2 K3 DEL", "12", ""}, LineCase{"K1 K2 K3 LEFT LEFT DEL", "23", ""},
                      LineCase{"K1 K2 K3 LEFT LEFT LEFT DEL", "23", ""}, LineCase{"K1 K2 LEFT K9", "192", ""},
                      LineCase{"K1 K2 LEFT LEFT LEFT K9", "129", ""},  // left from the start wraps to the end
                      LineCase{"K1 K2 RIGHT K9", "912", ""},      // right from the end wraps to the start
                      LineCase{"SIN K3 LEFT LEFT DEL", "3", ""},  // a function is one token
                      LineCase{"K1 ADD K2 AC", "", ""},
                      LineCase{"SHIFT SHIFT K1", "1", ""},   // SHIFT twice cancels it
                      LineCase{"SHIFT ALPHA NEG", "A", ""},  // ALPHA replaces SHIFT
                      LineCase{"DEL", "", ""}),              // refused on an empty line
    NameByKeys());

// Several rows settle how a line is read. The sign binds less tightly than the square, so ⁻2² is
// -(2²) = -4, while 1--2 takes the second minus as a sign and gives 3. Values side by side
// multiply: 3(4+5)2 is 3 × 9 × 2 = 54. After a result, an operator key puts Ans in front of
// itself, and a digit starts a new line. In the Fix 2 row 1÷8 = 0.125 is rounded up to 0.13. In
// the M row 5 is added and 2 taken away, which leaves 3.
INSTANTIATE_TEST_SUITE_P(
    Equals, InputLine,
    ::testing::Values(LineCase{"K1 ADD K2 MUL K3 EQ", "1+2×3", "7"},
                      LineCase{"LPAREN K1 ADD K2 RPAREN MUL K3 EQ", "(1+2)×3", "9"},
                      LineCase{"LPAREN K1 ADD K2 MUL K3 EQ", "(1+2×3", "7"},  // a missing ')' at the end
                      LineCase{"K1 DIV K3 EQ", "1÷3", "0.3333333333"}, LineCase{"K2 X2 X2 EQ", "2²²", "16"},
                      LineCase{"K4 XINV EQ", "4⁻¹", "0.25"}, LineCase{"NEG K2 X2 EQ", "⁻2²", "-4"},
                      LineCase{"K1 SUB SUB K2 EQ", "1--2", "3"},
                      LineCase{"K1 DOT K5 EXP K3 EQ", "1.5ᴇ3", "1500"},
                      LineCase{"K2 EXP NEG K3 EQ", "2ᴇ⁻3", "2ᴇ-03"},
                      LineCase{"K9 K9 K9 K9 K9 K9 MUL K9 K9 K9 K9 K9 K9 EQ", "999999×999999", "9.99998ᴇ11"},
                      LineCase{"K2 MUL PI EQ", "2×π", "6.283185307"},
                      LineCase{"K2 PI EQ", "2π", "6.283185307"},  // a value after a value multiplies
                      LineCase{"K3 LPAREN K4 ADD K5 RPAREN K2 EQ", "3(4+5)2", "54"},
                      LineCase{"K8 DIV K2 LPAREN K2 RPAREN EQ", "8÷2(2)", "8"},  // left to right, like x
                      LineCase{"K1 ADD K2 EQ ADD K3 EQ", "Ans+3", "6"},          // an operator after a result
                      LineCase{"K1 ADD K2 EQ K5 EQ", "5", "5"},                  // a number after a result
                      LineCase{"K1 ADD K2 EQ DEL", "1+2", ""},                   // DEL returns to editing
                      LineCase{"K1 ADD K2 EQ LEFT K0", "1+20", ""},
                      LineCase{"K1 ADD K2 EQ RIGHT K0", "01+2", ""},
                      LineCase{"MODE SHIFT MODE K2 K2 K1 DIV K8 EQ", "1÷8", "0.13"},  // Fix 2
                      LineCase{"K7 SHIFT RCL NEG ALPHA NEG MUL K2 EQ", "A×2", "14"},  // STO A
                      LineCase{"K7 SHIFT RCL K5 ALPHA NEG EQ", "7A", "0"},  // STO then no letter: refused
                      LineCase{"K1 ADD K2 EQ SHIFT RCL RPAREN ALPHA RPAREN EQ", "X", "3"},
                      LineCase{"K5 MPLUS K2 SHIFT MPLUS ALPHA MPLUS EQ", "M", "3"},
                      LineCase{"K1 ADD EQ", "1+", ""},  // syntax error: nothing shown
                      LineCase{"K1 DIV K0 EQ", "1÷0", ""}),
    NameByKeys());

// After an error the next key edits the line with the cursor at the fault: the operator or
// function that failed on its values, or the token that cannot stand where it is.
INSTANTIATE_TEST_SUITE_P(
    ErrorCursor, InputLine,
    ::testing::Values(LineCase{"K1 DIV K0 EQ K5", "15÷0", ""},
                      LineCase{"K2 ADD K1 DIV K0 EQ K5", "2+15÷0", ""},
                      LineCase{"K8 DIV LPAREN K2 SUB K2 RPAREN EQ K5", "85÷(2-2)",
                               ""},  // not inside the bracket
                      LineCase{"SQRT NEG K4 RPAREN ADD K1 EQ K5", "5√(⁻4)+1", ""},
                      LineCase{"K1 ADD LN K0 RPAREN EQ K5", "1+5ln(0)", ""},
                      LineCase{"K1 ADD LOGB K2 SHIFT RPAREN K0 RPAREN EQ K5", "1+5log(2,0)", ""},
                      LineCase{"K1 K0 K0 K0 SHIFT XINV MUL K2 EQ K5", "10005!×2", ""},
                      LineCase{"K0 XINV EQ K5", "05⁻¹", ""},
                      LineCase{"K9 EXP K9 K9 MUL K1 K0 EQ K5", "9ᴇ995×10", ""},  // overflow of x
                      LineCase{"K9 EXP K9 K9 ADD K9 EXP K9 K9 EQ K5", "9ᴇ995+9ᴇ99", ""},
                      LineCase{"K2 ADD K3 FRAC K0 EQ K5", "2+35⌟0", ""},
                      LineCase{"K2 ADD K1 FRAC K2 FRAC K0 EQ K5", "2+15⌟2⌟0", ""},
                      LineCase{"K2 ADD K1 EXP K1 K0 K0 EQ K5", "2+51ᴇ100", ""},  // a number out of range
                      LineCase{"K1 RPAREN ADD K2 EQ K5", "15)+2", ""},           // syntax: the stray bracket
                      LineCase{"K2 MUL MUL K3 EQ K5", "2×5×3", ""},
                      LineCase{"K1 ADD EQ K5", "1+5", ""},   // missing value at the end
                      LineCase{"K1 DIV K0 EQ AC", "", ""}),  // AC still clears
    NameByKeys());

// RCL shows a variable as a result that goes on as Ans; STO, ALPHA letters, M+ and M-.
INSTANTIATE_TEST_SUITE_P(
    Variables, InputLine,
    ::testing::Values(LineCase{"RCL NEG", "A", "0"}, LineCase{"K7 SHIFT RCL NEG AC RCL NEG", "A", "7"},
                      LineCase{"K7 SHIFT RCL NEG AC RCL NEG ADD K1 EQ", "Ans+1", "8"},
                      LineCase{"K2 DIV K8 EQ SHIFT RCL TAN AC RCL TAN", "F", "0.25"},
                      LineCase{"K5 MPLUS K5 MPLUS RCL MPLUS", "M", "10"},
                      LineCase{"K5 MPLUS K7 SHIFT MPLUS RCL MPLUS", "M", "-2"},
                      LineCase{"RCL K5", "", ""},      // not a variable: refused, RCL waits on
                      LineCase{"RCL AC K5", "5", ""},  // AC cancels RCL
                      LineCase{"K9 SHIFT RCL ALPHA TAN RCL ALPHA TAN", "F", "9"},  // ALPHA before the letter
                      LineCase{"K1 ADD RCL DMS", "B", "0"},  // the recalled variable replaces the line
                      LineCase{"K2 SHIFT RCL RPAREN K3 SHIFT RCL PCT ALPHA RPAREN MUL ALPHA PCT EQ", "X×Y",
                               "6"},
                      LineCase{"K4 SHIFT RCL HYP K2 SHIFT RCL SIN ALPHA HYP ALPHA SIN EQ", "CD", "8"},
                      LineCase{"K3 SHIFT RCL COS ALPHA COS X2 ADD ANS EQ", "E²+Ans", "12"},
                      LineCase{"K6 EQ SHIFT RCL NEG ALPHA NEG", "A", ""}),  // STO of the shown result
    NameByKeys());

// Fraction arithmetic shows a fraction when the result is one with small terms; S<>D
// switches a shown result between fraction and decimal, SHIFT and the degree key between
// degrees-minutes-seconds and decimal.
INSTANTIATE_TEST_SUITE_P(
    Fractions, InputLine,
    ::testing::Values(LineCase{"K1 FRAC K4 ADD K1 FRAC K3 EQ", "1⌟4+1⌟3", "7⌟12"},
                      LineCase{"K1 FRAC K4 ADD K1 FRAC K3 EQ SD", "1⌟4+1⌟3", "0.5833333333"},
                      LineCase{"K1 FRAC K4 ADD K1 FRAC K3 EQ SD SD", "1⌟4+1⌟3", "7⌟12"},
                      LineCase{"K2 FRAC K1 FRAC K3 MUL K3 EQ", "2⌟1⌟3×3", "7"},
                      LineCase{"NEG K1 FRAC K3 SUB K1 EQ", "⁻1⌟3-1", "-1⌟1⌟3"},
                      LineCase{"K1 FRAC K3 MUL PI EQ", "1⌟3×π", "1.047197551"},  // no fraction: decimal
                      LineCase{"K1 FRAC K9 K9 K9 K9 K9 EQ", "1⌟99999", "1.00001ᴇ-05"},  // terms too large
                      LineCase{"K1 FRAC K4 ADD K1 FRAC K3 EQ ADD K1 EQ", "Ans+1",
                               "1⌟7⌟12"},                                       // Ans of a fraction
                      LineCase{"K1 FRAC K4 EQ SD ADD K1 EQ", "Ans+1", "1.25"},  // Ans as it was shown
                      LineCase{"K1 DIV K4 EQ SD ADD K1 EQ", "Ans+1", "1⌟1⌟4"},
                      LineCase{"K1 DIV K4 EQ ADD K1 EQ", "Ans+1", "1.25"},
                      LineCase{"K1 DIV K4 EQ", "1÷4", "0.25"},  // decimal arithmetic stays decimal
                      LineCase{"K1 DIV K4 EQ SD", "1÷4", "1⌟4"}, LineCase{"K1 DIV K3 EQ SD", "1÷3", "1⌟3"},
                      LineCase{"PI EQ SD", "π", "3.141592654"},  // refused
                      LineCase{"K1 SD", "1", ""},                // refused while editing
                      LineCase{"K1 SHIFT DMS", "1", ""},
                      LineCase{"K1 DOT K7 K5 EQ SHIFT DMS SD", "1.75", "1⌟3⌟4"},
                      LineCase{"K1 DOT K7 K5 EQ SHIFT DMS SD SD", "1.75", "1.75"},
                      LineCase{"PI EQ SHIFT DMS SD", "π", "3.141592654"}),  // DMS back to decimal
    NameByKeys());

// Every function key once more, per angle unit and display mode: the key reaches its
// function and the result is shown in the mode of the settings.
INSTANTIATE_TEST_SUITE_P(
    PerSetting, InputLine,
    ::testing::Values(
        // radians
        LineCase{"MODE SIN PI DIV K6 EQ", "sin(π÷6", "0.5"},
        LineCase{"MODE SHIFT TAN K1 EQ", "tan⁻¹(1", "0.7853981634"},
        LineCase{"MODE SHIFT COS NEG K1 EQ", "cos⁻¹(⁻1", "3.141592654"},
        // grads
        LineCase{"MODE MODE COS K2 K0 K0 EQ", "cos(200", "-1"},
        LineCase{"MODE MODE SHIFT SIN K1 EQ", "sin⁻¹(1", "100"},
        LineCase{"MODE MODE TAN K5 K0 EQ", "tan(50", "1"},
        LineCase{"MODE MODE SHIFT TAN K1 EQ", "tan⁻¹(1", "50"},
        LineCase{"MODE MODE SIN K3 K0 DMS EQ", "sin(30°", "0.5"},
        // Fix, Sci, Norm 1 and 2
        LineCase{"SHIFT MODE K2 K4 SIN K3 K0 EQ", "sin(30", "0.5000"},
        LineCase{"SHIFT MODE K2 K0 K2 DIV K3 EQ", "2÷3", "1"},
        LineCase{"SHIFT MODE K3 K3 SHIFT LN K1 K0 EQ", "e^(10", "2.20ᴇ04"},
        LineCase{"SHIFT MODE K3 K1 K2 K3 K4 EQ", "234", "2ᴇ02"},
        LineCase{"SHIFT MODE K3 K0 K2 DIV K3 EQ", "2÷3", "6.666666667ᴇ-01"},
        LineCase{"SHIFT MODE K2 K2 SHIFT ADD K1 SHIFT RPAREN K1 RPAREN ADD K1 EQ", "Pol(1,1)+1", "2.41"},
        LineCase{"SHIFT MODE K1 K1 K1 EXP NEG K5 EQ", "1ᴇ⁻5", "1ᴇ-05"},
        LineCase{"SHIFT MODE K1 K2 K1 EXP NEG K5 EQ", "1ᴇ⁻5", "0.00001"},
        LineCase{"K1 K0 K0 K0 K0 K0 K0 K0 K0 K0 K0 EQ", "10000000000", "1ᴇ10"},
        // the other keys, in degrees and Norm 1
        LineCase{"K1 K0 SHIFT DIV K3 EQ", "10C3", "120"}, LineCase{"K1 K0 SHIFT MUL K3 EQ", "10P3", "720"},
        LineCase{"SHIFT PI EQ", "e", "2.718281828"}, LineCase{"SHIFT SQRT K6 K4 EQ", "³√(64", "4"},
        LineCase{"K3 SHIFT XY K8 EQ", "3ˣ√(8", "2"}, LineCase{"ABS NEG K2 DOT K5 EQ", "Abs(⁻2.5", "2.5"},
        LineCase{"K2 K0 K0 PCT EQ", "200%", "2"}, LineCase{"LOGB K3 SHIFT RPAREN K8 K1 EQ", "log(3,81", "4"},
        LineCase{"SHIFT LOG K3 EQ", "10^(3", "1000"}, LineCase{"SHIFT LN K2 EQ", "e^(2", "7.389056099"},
        LineCase{"K1 K0 K0 SHIFT XINV EQ", "100!", ""},   // Math ERROR
        LineCase{"SHIFT HYP TAN K1 EQ", "tanh⁻¹(1", ""},  // Math ERROR
        LineCase{"HYP SIN NEG K2 EQ", "sinh(⁻2", "-3.626860408"},
        LineCase{"HYP COS K1 EQ", "cosh(1", "1.543080635"},
        LineCase{"HYP TAN K1 EQ", "tanh(1", "0.761594156"},
        LineCase{"SHIFT HYP SIN K1 EQ", "sinh⁻¹(1", "0.881373587"},
        LineCase{"SHIFT HYP COS K2 EQ", "cosh⁻¹(2", "1.316957897"},
        LineCase{"K2 DMS K1 K5 DMS K1 K8 DMS EQ", "2°15°18°", "2.255"},
        LineCase{"K1 DMS K3 K0 DMS EQ SHIFT DMS", "1°30°", "1°30°0°"}),
    NameByKeys());

// Most pairs of rows stand on either side of a limit. 69! is about 1.7 × 10^98 and is shown, while
// 70! passes 10^100 and fails. The cube root takes a negative value (⁻8 gives -2), the square root
// does not. 0^(0 is an error and not 1. A closing bracket ends the exponent, so 2^(⁻2)+1 is 0.25 +
// 1 = 1.25; without it the +1 would belong to the exponent.
INSTANTIATE_TEST_SUITE_P(
    Functions, InputLine,
    ::testing::Values(
        LineCase{"SQRT K2 EQ", "√(2", "1.414213562"}, LineCase{"SQRT K1 K6 RPAREN EQ", "√(16)", "4"},
        LineCase{"SQRT K2 RPAREN X2 EQ", "√(2)²", "2"},
        LineCase{"SQRT K1 EXP NEG K5 K0 EQ", "√(1ᴇ⁻50", "1ᴇ-25"},
        LineCase{"SQRT NEG K4 EQ", "√(⁻4", ""},  // Math ERROR
        LineCase{"SHIFT SQRT K2 K7 EQ", "³√(27", "3"}, LineCase{"SHIFT SQRT NEG K8 EQ", "³√(⁻8", "-2"},
        LineCase{"SHIFT SQRT K2 EQ", "³√(2", "1.25992105"}, LineCase{"K2 XY K1 K0 EQ", "2^(10", "1024"},
        LineCase{"K2 XY NEG K2 RPAREN ADD K1 EQ", "2^(⁻2)+1", "1.25"},
        LineCase{"NEG K3 XY K3 EQ", "⁻3^(3", "-27"}, LineCase{"K2 XY K0 DOT K5 EQ", "2^(0.5", "1.414213562"},
        LineCase{"K0 XY K0 EQ", "0^(0", ""}, LineCase{"K5 SHIFT XINV EQ", "5!", "120"},
        LineCase{"K6 K9 SHIFT XINV EQ", "69!", "1.711224524ᴇ98"}, LineCase{"K7 K0 SHIFT XINV EQ", "70!", ""},
        LineCase{"K5 K0 PCT EQ", "50%", "0.5"}, LineCase{"ABS NEG K3 RPAREN EQ", "Abs(⁻3)", "3"}),
    NameByKeys());

// The scientific-function library reached from '=': each row checks that the key's token
// calls the right routine with the right argument, angle unit and second argument.
INSTANTIATE_TEST_SUITE_P(
    Scientific, InputLine,
    ::testing::Values(
        LineCase{"SIN K3 K0 EQ", "sin(30", "0.5"}, LineCase{"COS K6 K0 RPAREN ADD K1 EQ", "cos(60)+1", "1.5"},
        LineCase{"TAN K4 K5 EQ", "tan(45", "1"}, LineCase{"TAN K9 K0 EQ", "tan(90", ""},  // Math ERROR
        LineCase{"SHIFT SIN K0 DOT K3 EQ", "sin⁻¹(0.3", "17.45760312"},
        LineCase{"SHIFT COS K0 EQ", "cos⁻¹(0", "90"},
        LineCase{"SHIFT TAN K0 DOT K5 EQ", "tan⁻¹(0.5", "26.56505118"},
        LineCase{"MODE COS K2 EQ", "cos(2", "-0.4161468365"},   // radians
        LineCase{"MODE MODE SIN K1 K0 K0 EQ", "sin(100", "1"},  // grads
        LineCase{"LN K2 EQ", "ln(2", "0.6931471806"}, LineCase{"LN SHIFT PI EQ", "ln(e", "1"},
        LineCase{"LOG K1 K0 K0 K0 EQ", "log(1000", "3"},
        LineCase{"LOGB K2 SHIFT RPAREN K8 EQ", "log(2,8", "3"}, LineCase{"LOG K0 EQ", "log(0", ""},
        LineCase{"SHIFT LOG K0 DOT K5 EQ", "10^(0.5", "3.16227766"},
        LineCase{"SHIFT LN K1 EQ", "e^(1", "2.718281828"}, LineCase{"K3 SHIFT XY K2 K7 EQ", "3ˣ√(27", "3"},
        LineCase{"K5 SHIFT MUL K2 EQ", "5P2", "20"}, LineCase{"K5 SHIFT DIV K2 EQ", "5C2", "10"},
        LineCase{"SHIFT ADD K3 SHIFT RPAREN K4 EQ ALPHA PCT EQ", "Y", "53.13010235"},
        LineCase{"SHIFT SUB K2 SHIFT RPAREN K6 K0 EQ ALPHA RPAREN EQ", "X", "1"},
        LineCase{"K2 SIN K3 K0 EQ", "2sin(30", "1"}, LineCase{"HYP SIN K1 EQ", "sinh(1", "1.175201194"},
        LineCase{"SHIFT HYP TAN K0 DOT K5 EQ", "tanh⁻¹(0.5", "0.5493061443"}, LineCase{"HYP K1", "1", ""},
        LineCase{"K1 K2 DMS K3 K0 DMS EQ", "12°30°", "12.5"},
        LineCase{"MODE SIN K3 K0 DMS EQ", "sin(30°", "0.5"},  // degrees in Rad mode
        LineCase{"MODE MODE K9 K0 DMS EQ", "90°", "100"},     // ... and in Gra mode
        LineCase{"K1 K2 DOT K5 EQ SHIFT DMS", "12.5", "12°30°0°"}, LineCase{"K1 FRAC K4 EQ", "1⌟4", "1⌟4"},
        LineCase{"K2 FRAC K1 FRAC K2 ADD K1 EQ", "2⌟1⌟2+1", "3⌟1⌟2"}, LineCase{"K3 FRAC K0 EQ", "3⌟0", ""},
        LineCase{"K1 K2 DOT K5 EQ SHIFT DMS SHIFT DMS", "12.5", "12.5"},
        LineCase{"NEG K0 DOT K5 EQ SHIFT DMS", "⁻0.5", "-0°30°0°"},
        LineCase{"K1 DOT K2 K3 K4 K5 EQ SHIFT DMS", "1.2345", "1°14°4.2°"},
        LineCase{"K1 DMS K3 K0 DMS K3 K6 DMS ADD K1 EQ", "1°30°36°+1", "2.51"},
        LineCase{"K2 DMS K3 EQ", "2°3", "6"}),  // a number without its mark multiplies
    NameByKeys());

using Keys = BootedFirmware;

// The random value cannot be compared with a fixed text, so the shown number is parsed back and
// checked against its range.
TEST_F(Keys, RandomNumbersLieBetweenZeroAndOne) {
    for (int i = 0; i < 3; ++i) {
        // From the second round on a result is on the screen, and the first token typed after it
        // starts a new line, so the rounds need no AC between them.
        ASSERT_TRUE(host.Press("SHIFT DOT EQ"));
        const std::string shown = host.Text(6);
        // The row is padded with blanks on the left. The check for npos below stops the test
        // before substr is called with a position out of range.
        const size_t start = shown.find_first_not_of(' ');
        ASSERT_NE(start, std::string::npos) << host.Screen();
        const double value = std::stod(shown.substr(start));
        EXPECT_GE(value, 0.0);
        EXPECT_LT(value, 1.0);
    }
}

// Indicator 0 belongs to SHIFT and indicator 1 to ALPHA. They are never lit together here: ALPHA
// replaces a pending SHIFT, and the key that uses the modifier clears it.
TEST_F(Keys, ModifierIndicatorsFollowShiftAndAlpha) {
    ASSERT_TRUE(host.Press("SHIFT"));
    EXPECT_TRUE(host.Indicator(0));
    EXPECT_FALSE(host.Indicator(1));
    ASSERT_TRUE(host.Press("ALPHA"));
    EXPECT_FALSE(host.Indicator(0));
    EXPECT_TRUE(host.Indicator(1));
    // NEG with ALPHA enters the letter A, and that uses up the modifier.
    ASSERT_TRUE(host.Press("NEG"));
    EXPECT_FALSE(host.Indicator(0));
    EXPECT_FALSE(host.Indicator(1));
}

// Indicator 3 is lit while STO waits for its letter, and indicator 2 while M holds something other
// than 0.
TEST_F(Keys, MemoryIndicatorsFollowStoAndM) {
    ASSERT_TRUE(host.Press("SHIFT RCL"));
    EXPECT_TRUE(host.Indicator(3)) << "STO waits for a letter";
    ASSERT_TRUE(host.Press("AC"));
    EXPECT_FALSE(host.Indicator(3));
    // M+ works out the line before adding, so the bottom row shows 4 although EQ was not pressed.
    ASSERT_TRUE(host.Press("K4 MPLUS"));
    EXPECT_TRUE(host.Indicator(2));
    EXPECT_EQ(host.Text(6), Right("4"));
    // M- takes the same 4 away again, 4 - 4 = 0, and the indicator has to go out with it.
    ASSERT_TRUE(host.Press("SHIFT MPLUS"));
    EXPECT_FALSE(host.Indicator(2)) << "M back to 0";
}

// One long session on a single host, so each step builds on the settings the earlier ones left.
// Indicators 6 and 7 are Deg and Rad, 9 and 10 are Fix and Sci. The result of 1÷3 stays on the
// screen through the later menu visits and shows each change of mode.
TEST_F(Keys, SetupMenuChoosesTheDisplayModeAndTheAngleUnit) {
    ASSERT_TRUE(host.Press("SHIFT MODE"));
    EXPECT_EQ(host.Text(0), "1:Norm  2:Fix  3:Sci");
    EXPECT_EQ(host.Text(1), "4:Deg   5:Rad  6:Gra");
    // 8 * 32 bytes in is the start of the ninth row of 32 bytes, at the left edge. The cursor of
    // the empty line would leave dots there if the menu did not suppress it.
    EXPECT_EQ(host.Data(0xF800 + 8 * 32), 0) << "no cursor under a menu";
    ASSERT_TRUE(host.Press("K2"));
    EXPECT_EQ(host.Text(0), "Fix 0~9?");
    ASSERT_TRUE(host.Press("K4"));
    EXPECT_TRUE(host.Indicator(9));
    EXPECT_EQ(host.Text(0), "") << "back to the input line";
    ASSERT_TRUE(host.Press("K1 DIV K3 EQ"));
    EXPECT_EQ(host.Text(6), Right("0.3333"));
    // For Sci the digit 0 stands for ten digits, which is why nine decimals follow the point. No
    // new EQ is pressed, so the held value is formatted again when the menu closes.
    ASSERT_TRUE(host.Press("SHIFT MODE K3 K0"));
    EXPECT_FALSE(host.Indicator(9));
    EXPECT_TRUE(host.Indicator(10));
    EXPECT_EQ(host.Text(6), Right("3.333333333ᴇ-01")) << "the shown result follows the mode";
    // The angle unit is taken at once, with no second question as for Fix, Sci and Norm.
    ASSERT_TRUE(host.Press("SHIFT MODE K5"));
    EXPECT_TRUE(host.Indicator(7));
    EXPECT_FALSE(host.Indicator(6));
    ASSERT_TRUE(host.Press("SHIFT MODE K1"));
    EXPECT_EQ(host.Text(0), "Norm 1~2?");
    // K3 and K0 are refused and the question stays open, so the K1 after them is still read as its
    // answer.
    ASSERT_TRUE(host.Press("K3 K0 K1"));  // only 1 or 2
    EXPECT_FALSE(host.Indicator(10));
    EXPECT_EQ(host.Text(6), Right("0.3333333333"));
    // a key the menu does not take flashes; AC leaves everything as it was
    host.ClearLog();
    ASSERT_TRUE(host.Press("SHIFT MODE K9"));
    // The last entry is the key wait the run stopped in, and the one before it is the timed wait
    // of the flash. The size is asserted first because the index is unsigned and would wrap on a
    // shorter log.
    ASSERT_GE(host.Log().size(), 2u);
    EXPECT_EQ(host.Log()[host.Log().size() - 2].wait, 0x0640);
    // Rad and the Norm result must be as they were before the menu was opened, so a refused key
    // followed by AC changes nothing.
    ASSERT_TRUE(host.Press("AC"));
    EXPECT_TRUE(host.Indicator(7));
    EXPECT_EQ(host.Text(6), Right("0.3333333333"));
}

// The keys and the expected text are built side by side: 40 digits, 0 to 9 four times over, so a
// window that is off by one column shows a different digit at its edge.
TEST_F(Keys, LongLineScrollsToKeepTheCursorInView) {
    std::string keys, typed;
    for (int i = 0; i < 40; ++i) {
        keys += " K" + std::to_string(i % 10);
        typed += static_cast<char>('0' + i % 10);
    }
    ASSERT_TRUE(host.Press(keys));
    // the cursor is after the last character, in the last column
    EXPECT_EQ(host.Text(0), typed.substr(9)) << host.Screen();
    EXPECT_TRUE(host.Indicator(16)) << "more on the left";
    EXPECT_FALSE(host.Indicator(19));
    std::string home;
    // Exactly 40 steps lead to the start of the line. One more would wrap the cursor back to the
    // end and scroll the window again.
    for (int i = 0; i < 40; ++i) home += " LEFT";
    ASSERT_TRUE(host.Press(home));
    // With the cursor on the first digit no column is needed behind the text, so all 32 show
    // digits and 8 are hidden on the right.
    EXPECT_EQ(host.Text(0), typed.substr(0, 32));
    EXPECT_FALSE(host.Indicator(16));
    EXPECT_TRUE(host.Indicator(19)) << "more on the right";
}

// The long line has scrolled the window to the right. RCL replaces it with a single letter, which
// would be out of view if the old scroll position were kept.
TEST_F(Keys, RecallAfterALongLineShowsTheVariableFromTheStart) {
    std::string keys;
    for (int i = 0; i < 40; ++i) keys += " K" + std::to_string(i % 10);
    ASSERT_TRUE(host.Press(keys + " RCL NEG"));
    EXPECT_EQ(host.Text(0), "A") << host.Screen();
    EXPECT_FALSE(host.Indicator(16));
}

// UP and DOWN walk through the input lines of earlier calculations, newest first.
struct HistoryCase {
    // These keys follow the three calculations that the test enters first, so they start with a
    // result on the screen.
    const char* keys;
    const char* input;
    bool flashed;  // the last key was refused
};

void PrintTo(const HistoryCase& c, std::ostream* os) {
    *os << c.keys << " -> \"" << c.input << "\"" << (c.flashed ? ", refused" : "");
}

// TEST_P needs both a test fixture and a parameter source. Taking the first from BootedFirmware
// means that the firmware already waits for a key when the test body starts.
class History : public BootedFirmware, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(History, RecallsEarlierInputLines) {
    const HistoryCase& c = GetParam();
    ASSERT_TRUE(host.Press("K1 EQ K2 ADD K2 EQ K3 EQ"));
    // Drops the requests of the setup, so that the log holds only what the keys of the case cause.
    host.ClearLog();
    ASSERT_TRUE(host.Press(c.keys));
    EXPECT_EQ(host.Text(0), c.input) << c.keys;
    const auto& log = host.Log();
    // A refused last key leaves its flash as the second to last entry, before the key wait that
    // ends the run. A key refused earlier in the sequence is not seen here, as other requests
    // follow it. The size test comes first to keep the index from wrapping.
    const bool flashed = log.size() >= 2 && log[log.size() - 2].wait == 0x0640;
    EXPECT_EQ(flashed, c.flashed) << c.keys;
}

// The first UP only brings back the 3 that is already shown, so UP UP gives 2+2, a third UP gives
// 1, and a fourth is refused and leaves 1 in place. Typing ends the walk: after UP UP K5 the next
// UP starts again at the newest line. Calculating a recalled line adds it as the newest, so UP UP
// EQ UP UP passes 2+2 and stops at 3. Entering 3 again right after 3 adds nothing, or K3 EQ UP UP
// would show 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, History,
    ::testing::Values(HistoryCase{"AC UP", "3", false}, HistoryCase{"UP UP", "2+2", false},
                      HistoryCase{"UP UP UP", "1", false}, HistoryCase{"UP UP UP UP", "1", true},
                      HistoryCase{"UP UP DOWN", "3", false}, HistoryCase{"DOWN", "3", true},
                      HistoryCase{"UP UP K5 UP", "3", false}, HistoryCase{"UP UP EQ UP UP", "3", false},
                      HistoryCase{"K3 EQ UP UP", "2+2", false}),
    NameByKeys());

// Indicator 18 is lit while UP has an older line to go to, and indicator 17 while DOWN has a newer
// one. With no calculation made yet, neither direction leads anywhere.
TEST_F(Keys, HistoryArrowsShowWhereUpAndDownGo) {
    EXPECT_FALSE(host.Indicator(18));
    ASSERT_TRUE(host.Press("K1 EQ K2 EQ"));
    EXPECT_TRUE(host.Indicator(18)) << "UP";
    EXPECT_FALSE(host.Indicator(17)) << "DOWN";
    ASSERT_TRUE(host.Press("UP UP"));
    EXPECT_FALSE(host.Indicator(18)) << "at the oldest";
    EXPECT_TRUE(host.Indicator(17));
    ASSERT_TRUE(host.Press("DOWN"));
    EXPECT_TRUE(host.Indicator(18));
    EXPECT_FALSE(host.Indicator(17)) << "at the newest";
}

TEST_F(Keys, UpWithoutHistoryIsRefused) {
    host.ClearLog();
    ASSERT_TRUE(host.Press("UP"));
    // The key wait that UP answers was logged before ClearLog and is not counted. The three new
    // entries end with the next key wait, which puts the flash at index 1.
    ASSERT_EQ(host.Log().size(), 3u);
    EXPECT_EQ(host.Log()[1].wait, 0x0640);
}

TEST_F(Keys, ANumberAsLongAsTheLineIsReadWhole) {
    std::string keys;
    // 95 digits still fit in the line of 99, and the number stays below 10^100. Its first digit
    // stands for 10^94, so the expected exponent proves that no digit was dropped, although only
    // ten are shown.
    for (int i = 0; i < 95; ++i) keys += " K1";
    ASSERT_TRUE(host.Press(keys + " EQ"));
    EXPECT_EQ(host.Text(6), Right("1.111111111ᴇ94"));
}

TEST_F(Keys, AFullLineRefusesTheNextToken) {
    std::string keys;
    for (int i = 0; i < kInputMax; ++i) keys += " K1";
    ASSERT_TRUE(host.Press(keys));
    // Makes sure that the line is exactly full, so that the refusal below can only come from the
    // length limit.
    ASSERT_EQ(host.Data(kInputLen), kInputMax);
    host.ClearLog();
    ASSERT_TRUE(host.Press("K2"));
    // The refused token must change neither the length nor the text: the last visible digit is
    // still a 1 and not the 2 just pressed.
    EXPECT_EQ(host.Data(kInputLen), kInputMax);
    ASSERT_EQ(host.Log().size(), 3u);
    EXPECT_EQ(host.Log()[1].wait, 0x0640) << "the refused key flashes";
    EXPECT_EQ(host.Text(0).back(), '1');
}

TEST_F(Keys, AnsKeepsTheLastResultAcrossARestart) {
    ASSERT_TRUE(host.Press("K6 MUL K7 EQ"));
    // The reset zeroes the LCD buffer, so whatever the display shows afterwards was drawn again
    // from values kept in RAM.
    host.HostReset();
    // HostReset only restarts the processor. The start-up has to run to its first key wait before
    // the screen can be read or keys make sense.
    ASSERT_TRUE(host.RunUntilKeyWait());
    EXPECT_EQ(host.Text(0), "6×7");
    EXPECT_EQ(host.Text(6), Right("42")) << "the result is kept with the input";
    // ANS starts a new line here because a result is on the screen, and 42 + 1 = 43 shows that the
    // value survived and not just its picture.
    ASSERT_TRUE(host.Press("ANS ADD K1 EQ"));
    EXPECT_EQ(host.Text(6), Right("43"));
}

}  // namespace
}  // namespace fwtest

namespace fwtest {
namespace {

// The setting is kept in RAM and the register drives the display. The tests read both, since a
// change that reaches only one of them would go unnoticed on the screen text.
constexpr uint32_t kContrastSetting = 0xD153;
constexpr uint32_t kContrastRegister = 0xF032;
// The value after the first start, and the one that Reset All has to bring back.
constexpr uint8_t kContrastDefault = 0x10;
// The highest step, 31; the lowest is 0, and neither end wraps round to the other.
constexpr uint8_t kContrastMax = 0x1F;

using SetupMenu = BootedFirmware;

// LEFT and RIGHT on the contrast screen move the setting one step within its range, the
// display register following; refused steps leave both alone.
TEST_F(SetupMenu, ContrastStepsWithinItsRange) {
    struct Step {
        const char* keys;
        uint8_t expected;
    };
    // Expected values count from the default: one step up gives 0x11, two steps down give 0x0E.
    const Step steps[] = {{"RIGHT", kContrastDefault + 1}, {"LEFT LEFT", kContrastDefault - 2}};
    for (const Step& step : steps) {
        // A new host for each row, so that both start from the default and not from where the row
        // before stopped.
        FirmwareHost fresh;
        ASSERT_TRUE(fresh.RunUntilKeyWait());
        // AC closes the contrast screen, and the values read afterwards show that it keeps the
        // change and does not undo it.
        ASSERT_TRUE(fresh.Press(std::string("SHIFT MODE K7 ") + step.keys + " AC"));
        EXPECT_EQ(fresh.Data(kContrastSetting), step.expected) << step.keys;
        EXPECT_EQ(fresh.Data(kContrastRegister), step.expected) << step.keys;
        EXPECT_EQ(fresh.Text(0), "") << "back to the calculation\n" << fresh.Screen();
    }

    ASSERT_TRUE(host.Press("SHIFT MODE K7"));
    EXPECT_EQ(host.Text(0), "CONTRAST") << host.Screen();
    // 34 presses from 0x10: the first 15 reach 0x1F and the other 19 must be refused, each of them
    // still ending in a key wait.
    for (int i = 0; i < kContrastMax + 3; ++i) ASSERT_TRUE(host.Press("RIGHT"));
    EXPECT_EQ(host.Data(kContrastSetting), kContrastMax);
    // 34 presses the other way: 31 reach 0, and the last three would show a value that wraps below
    // 0.
    for (int i = 0; i < kContrastMax + 3; ++i) ASSERT_TRUE(host.Press("LEFT"));
    EXPECT_EQ(host.Data(kContrastSetting), 0);
    EXPECT_EQ(host.Data(kContrastRegister), 0);
    // EQ closes the contrast screen as AC does, so the K1 after it lands on the input line.
    ASSERT_TRUE(host.Press("EQ K1"));
    EXPECT_EQ(host.Text(0), "1");
}

// Reset asks first; '=' brings back the start values of settings, variables, Ans, history
// and contrast; AC keeps everything.
TEST_F(SetupMenu, ResetAllAsksAndThenRestoresTheStartValues) {
    // Moves several settings away from their start values: 5 goes into A, Sci 2 is chosen, MODE
    // alone steps from Deg to Rad, and the contrast goes one step up to 0x11.
    ASSERT_TRUE(host.Press("K5 SHIFT RCL NEG SHIFT MODE K3 K2 MODE SHIFT MODE K7 RIGHT AC"));
    ASSERT_TRUE(host.Press("SHIFT MODE K8"));
    EXPECT_EQ(host.Text(0), "Reset All?") << host.Screen();
    EXPECT_EQ(host.Text(2), "[=]Yes  [AC]Cancel");
    // AC must answer the question and do nothing more. Recalling A then checks two things at once:
    // the 5 is the kept variable, and its form with two digits is the kept Sci 2.
    ASSERT_TRUE(host.Press("AC RCL NEG"));
    EXPECT_EQ(host.Text(6), Right("5.0ᴇ00")) << "cancelled: Sci 2 and A kept\n" << host.Screen();
    EXPECT_TRUE(host.Indicator(10));
    EXPECT_TRUE(host.Indicator(7));

    // K5 is refused and the question stays, so that a stray digit can neither confirm nor cancel.
    ASSERT_TRUE(host.Press("SHIFT MODE K8 K5"));  // only '=' or AC
    EXPECT_EQ(host.Text(0), "Reset All?");
    ASSERT_TRUE(host.Press("EQ"));
    EXPECT_EQ(host.Text(0), "") << host.Screen();
    // Both lamps of the changed settings, Rad and Sci, must be out again, not just the new one
    // lit.
    EXPECT_TRUE(host.Indicator(6)) << "Deg";
    EXPECT_FALSE(host.Indicator(7));
    EXPECT_FALSE(host.Indicator(10));
    EXPECT_FALSE(host.Indicator(18)) << "no history";
    EXPECT_EQ(host.Data(kContrastSetting), kContrastDefault);
    EXPECT_EQ(host.Data(kContrastRegister), kContrastDefault);
    // RCL NEG brings up A as a result, and the operator after it carries that value on as Ans, so
    // the sum is 0 only if A was cleared.
    ASSERT_TRUE(host.Press("RCL NEG ADD ANS EQ"));
    EXPECT_EQ(host.Text(6), Right("0"));
    // Sci 2 would show this as 3.3ᴇ-01, so the ten digits prove that the display mode itself went
    // back and not only its indicator.
    ASSERT_TRUE(host.Press("K1 DIV K3 EQ"));
    EXPECT_EQ(host.Text(6), Right("0.3333333333")) << "Norm";
}

}  // namespace
}  // namespace fwtest

namespace fwtest {
namespace {

// Pol and Rec as the whole line show both values, labelled, in the bottom two rows; inside a
// longer line only the first value takes part.
struct PairCase {
    const char* keys;
    // The label stands at the left edge and the value is right-aligned in the same 32 columns. The
    // row is "" when the calculation gives a single value or fails.
    const char* first;   // text row 5
    // Holds the whole row with its padding, since this test compares it without Right. A single
    // value appears here too, without a label.
    const char* second;  // text row 6
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.keys << " -> \"" << c.first << "\" / \"" << c.second << "\"";
}

class PairResult : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairResult, ShowsBothValues) {
    const PairCase& c = GetParam();
    // Some cases change the angle unit or the display mode, which a shared host would carry into
    // the next case.
    FirmwareHost host;
    ASSERT_TRUE(host.RunUntilKeyWait());
    ASSERT_TRUE(host.Press(c.keys)) << c.keys;
    // Both rows are checked in each case, so a label or value left over above a single result is
    // caught as well.
    EXPECT_EQ(host.Text(5), c.first) << c.keys << "\n" << host.Screen();
    EXPECT_EQ(host.Text(6), c.second) << c.keys << "\n" << host.Screen();
}

// Pol(3,4) gives r = 5 and the angle 53.13 degrees, Rec(2,60) gives 2 × cos 60 = 1 and 2 × sin 60
// = 1.732. The angle follows the unit: with MODE pressed once Pol(⁻1,0) has the angle π, and with
// MODE pressed twice 100 grads are a right angle, so x is 0 and y is 2. A closing bracket at the
// end still counts as the whole line, but +1 or a factor in front does not: 5 + 1 = 6 and 2 × 5 =
// 10 are shown alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, PairResult,
    ::testing::Values(PairCase{"SHIFT ADD K3 SHIFT RPAREN K4 EQ", "r=                             5",
                               "θ=                   53.13010235"},
                      PairCase{"SHIFT SUB K2 SHIFT RPAREN K6 K0 EQ", "x=                             1",
                               "y=                   1.732050808"},
                      PairCase{"MODE SHIFT ADD NEG K1 SHIFT RPAREN K0 EQ", "r=                             1",
                               "θ=                   3.141592654"},
                      PairCase{"MODE MODE SHIFT SUB K2 SHIFT RPAREN K1 K0 K0 EQ",
                               "x=                             0", "y=                             2"},
                      PairCase{"SHIFT MODE K2 K2 SHIFT ADD K1 SHIFT RPAREN K1 RPAREN EQ",
                               "r=                          1.41", "θ=                         45.00"},
                      PairCase{"SHIFT ADD K3 SHIFT RPAREN K4 RPAREN ADD K1 EQ", "",
                               "                               6"},
                      PairCase{"K2 SHIFT ADD K3 SHIFT RPAREN K4 EQ", "", "                              10"},
                      PairCase{"SHIFT ADD K3 SHIFT RPAREN K4 EQ ADD K1 EQ", "",
                               "                               6"},  // Ans is r
                      PairCase{"SHIFT ADD K0 SHIFT RPAREN K0 EQ", "r=                             0",
                               "θ=                             0"},
                      PairCase{"SHIFT ADD K1 SHIFT RPAREN K1 DIV K0 EQ", "", ""}),  // Math ERROR
    NameByKeys());

}  // namespace
}  // namespace fwtest
