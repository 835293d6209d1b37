/*
 * Decodes UTF-8 one code point at a time and stores the result as UTF-16 units or wide characters.
 * Both converters walk the text with the same decoder. It moves the index on by at least one byte
 * per call, so their loops end even on malformed text.
 */
#include "TextConvert.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at text[i] and advances i; malformed or overlong sequences, surrogates
// and values above U+10FFFF give U+FFFD and consume one byte.
char32_t DecodeUtf8(std::string_view text, size_t& i) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra;
    char32_t value;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return kReplacement;
    }
    // The last continuation byte would be at i + extra: a two-byte lead at index 4 of a 5-byte
    // text needs index 5 and is rejected.
    if (i + extra >= text.size()) {
        ++i;
        return kReplacement;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The bytes C0 80 decode to 0, below the minimum of 0x80, so they are rejected as overlong.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++i;
        return kReplacement;
    }
    i += extra + 1;
    return value;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        const char32_t c = DecodeUtf8(text, i);
        if (c >= 0x10000) {
            // For U+1F600 the offset is 0xF600, which gives the pair D83D DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(c));
        }
    }
    return out;
}

size_t AnsiToWide(const char* text, wchar_t* buffer, size_t capacity) {
    if (buffer == nullptr || capacity == 0) return 0;
    size_t written = 0;
    if (text != nullptr) {
        const std::string_view view(text);
        // One element stays free for the terminator: capacity 7 takes at most 6 characters.
        for (size_t i = 0; i < view.size() && written + 1 < capacity;) {
            buffer[written++] = static_cast<wchar_t>(DecodeUtf8(view, i));
        }
    }
    buffer[written] = L'\0';
    return written;
}
