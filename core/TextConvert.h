// Conversions between the program's narrow text (UTF-8, the Linux counterpart of the system code
// page) and the wide forms that the saved-RAM record and the About box use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-16 code units of a UTF-8 text; malformed bytes become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// Converts a NUL-terminated narrow text into buffer, at most capacity - 1 characters and a
// terminating zero. Returns the number of characters written without the terminator; nothing
// is written when buffer is null or capacity is 0.
size_t AnsiToWide(const char* text, wchar_t* buffer, size_t capacity);
