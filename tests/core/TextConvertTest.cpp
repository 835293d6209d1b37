/*
 * Checks the text conversions on valid, malformed and cut-off input, comparing both the converted
 * text and, for AnsiToWide, the returned length.
 */
#include <gtest/gtest.h>

#include "core/TextConvert.h"

namespace {

TEST(TextConvert, Utf8ToUtf16HandlesAllLengthsAndMalformedInput) {
    // Each byte that cannot be decoded becomes one U+FFFD, so the three bytes of an encoded
    // surrogate give three.
    struct Case {
        std::string in;
        std::u16string expected;
    } cases[] = {
        {"Emu", u"Emu"},
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xE2\x82", u"\uFFFD\uFFFD"},            // cut-off sequence
        {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.expected) << c.in;
}

// The capacity counts the terminator: with 5, ten digits shrink to "0123" and the result is 4. A
// null source gives an empty string, and a capacity of 0 returns 0.
TEST(TextConvert, AnsiToWideStopsAtCapacityAndAlwaysTerminates) {
    wchar_t buffer[7];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    EXPECT_EQ(AnsiToWide("LY777X", buffer, 7), 6u);
    EXPECT_EQ(std::wstring(buffer), L"LY777X");
    EXPECT_EQ(AnsiToWide("0123456789", buffer, 5), 4u);
    EXPECT_EQ(std::wstring(buffer), L"0123");
    EXPECT_EQ(AnsiToWide("x\xC3\xA9", buffer, 7), 2u);
    EXPECT_EQ(std::wstring(buffer), L"x\u00E9");
    EXPECT_EQ(AnsiToWide(nullptr, buffer, 7), 0u);
    EXPECT_EQ(buffer[0], L'\0');
    EXPECT_EQ(AnsiToWide("abc", buffer, 0), 0u);
}

}  // namespace
