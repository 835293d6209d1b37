// Key-log characters and texts, and the key-log font's name: one character per key, its readable
// text found again from the character (also in the sign-extended one-byte form the clipboard
// export hands back), and buffers never overrun.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "model/KeyTable.h"
#include "model/ModelLibrary.h"

namespace {

// Takes each wchar_t as a whole code point and writes at most three bytes, so surrogate pairs are
// not joined. For example, 0xB2 becomes 0xC2 0xB2.
std::string ToUtf8(const std::wstring& w) {
    std::string out;
    for (wchar_t wc : w) {
        const auto c = static_cast<unsigned>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Asks for the length first with a null buffer, then fetches the text into a buffer one element
// longer. The '#' fill makes the terminator check meaningful: a zero there must come from the
// second call.
std::wstring TextOf(unsigned short c) {
    const int n = GetKeyLogCharText(c, nullptr, 0);
    std::wstring text(static_cast<size_t>(n) + 1, L'#');
    GetKeyLogCharText(c, text.data(), n + 1);
    EXPECT_EQ(text[static_cast<size_t>(n)], L'\0');
    text.resize(static_cast<size_t>(n));
    return text;
}

TEST(KeyLog, EachKeyHasItsOwnCharacterAndText) {
    std::set<unsigned short> seen;
    for (int i = 0; i < KeyDefCount(); ++i) {
        const KeyDef& k = *KeyDefAt(i);
        SCOPED_TRACE(k.name);
        const unsigned short c = GetKeyLogChar(k.code1, k.code2);
        EXPECT_EQ(c, k.logChar);
        EXPECT_NE(c, 0);
        EXPECT_TRUE(seen.insert(c).second) << "character shared";
        // One byte in a one-byte code page, so the log keeps one byte per key there too.
        EXPECT_GE(c, 0xA0);
        EXPECT_LE(c, 0xFF);
        EXPECT_GT(GetKeyLogCharText(c, nullptr, 0), 0);
        EXPECT_EQ(ToUtf8(TextOf(c)), k.logText);
        // A byte of 0xA0 or above is negative as a signed char, so widening it sets the high byte:
        // 0xA5 arrives as 0xFFA5.
        const auto signExtended = static_cast<unsigned short>(0xFF00 | c);
        EXPECT_EQ(TextOf(signExtended), TextOf(c));
    }
}

TEST(KeyLog, CharactersOfNoKeyHaveNoText) {
    std::set<unsigned short> keyChars;
    for (int i = 0; i < KeyDefCount(); ++i) keyChars.insert(KeyDefAt(i)->logChar);
    // The counter is wider than 16 bits because an unsigned short would wrap after 0xFFFF and the
    // loop would not end.
    for (unsigned c = 0; c <= 0xFFFF; ++c) {
        const auto ch = static_cast<unsigned short>(c);
        const bool isKey = keyChars.count(ch) || ((ch & 0xFF00) == 0xFF00 && keyChars.count(ch & 0xFF));
        if (isKey) continue;
        ASSERT_EQ(GetKeyLogCharText(ch, nullptr, 0), 0) << c;
    }
    wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
    EXPECT_EQ(GetKeyLogCharText('A', buffer, 4), 0);
    EXPECT_EQ(buffer[0], L'\0');
    // Zero means no key here, which is why the test above requires each key's character to be
    // nonzero.
    EXPECT_EQ(GetKeyLogChar(-1, -1), 0);
    EXPECT_EQ(GetKeyLogChar(0x80, 0x80), 0);
}

TEST(KeyLog, ShortBuffersAreCutAndTerminated) {
    const KeyDef* shift = FindKeyDef("SHIFT");
    ASSERT_NE(shift, nullptr);
    struct Case {
        int capacity;
        std::wstring expected;
    };
    // Capacity counts the terminator, so 2 leaves room for "S" alone. The 40 exceeds the real 8
    // elements and fits only if the call writes the text and its terminator without padding the
    // rest.
    for (const Case& c :
         {Case{1, L""}, Case{2, L"S"}, Case{5, L"SHIF"}, Case{6, L"SHIFT"}, Case{40, L"SHIFT"}}) {
        std::wstring buffer(8, L'#');
        GetKeyLogCharText(shift->logChar, buffer.data(), c.capacity);
        EXPECT_EQ(std::wstring(buffer.c_str()), c.expected) << c.capacity;
        // The guard element exists only for capacities below 8; index 40 would lie outside the
        // string.
        if (c.capacity < 8) {
            EXPECT_EQ(buffer[static_cast<size_t>(c.capacity)], L'#') << "wrote past the buffer";
        }
    }
    wchar_t untouched = L'#';
    // With capacity 0 the full length still comes back, even for a non-null buffer, and nothing is
    // written.
    EXPECT_EQ(GetKeyLogCharText(shift->logChar, &untouched, 0), 5);
    EXPECT_EQ(untouched, L'#');
}

TEST(KeyLogFont, NameFitsItsFieldsAndBothFormsAgree) {
    const int n = GetKeyLogFontName(nullptr, 0);
    ASSERT_GT(n, 0);
    // The length excludes the terminator, so 31 is the longest name that fits the 32-element
    // buffer below.
    EXPECT_LE(n, 31);
    wchar_t wide[64];
    EXPECT_EQ(GetKeyLogFontName(wide, 64), n);
    char narrow[32];
    GetKeyLogFontNameA(narrow, 32);
    EXPECT_EQ(ToUtf8(wide), narrow);

    wchar_t small[4] = {L'#', L'#', L'#', L'#'};
    GetKeyLogFontName(small, 3);
    EXPECT_EQ(small[2], L'\0');
    EXPECT_EQ(small[3], L'#');
    char tiny[3] = {'#', '#', '#'};
    GetKeyLogFontNameA(tiny, 2);
    EXPECT_EQ(tiny[1], '\0');
    EXPECT_EQ(tiny[2], '#');
    GetKeyLogFontNameA(nullptr, 32);
    GetKeyLogFontNameA(tiny, 0);
    // The cut to capacity 2 left the name's first character here, and the zero-capacity call must
    // not disturb it.
    EXPECT_EQ(tiny[0], narrow[0]);
}

}  // namespace
