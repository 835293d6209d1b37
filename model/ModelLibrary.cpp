// The model library's operations over the generated key table. Everything is read-only data,
// so two threads may call in at once without a lock.
#include "ModelLibrary.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "KeyTableData.h"

namespace {

// The key-log font's family name; the font build (model/font/) gives the font this name.
constexpr std::string_view kKeyLogFontName = "Tavrolin Keys";
static_assert(kKeyLogFontName.size() <= 31, "callers keep the face name in 32 units");

// Frame drawn around a pressed key: warm amber, visible on every key colour of the face.
constexpr COLORREF kKeyFrameColor = 0x0030A8FF;  // RGB(255, 168, 48)
// The strips beside the face when the window is wider than it: the face's own dark edge.
constexpr COLORREF kWindowEdgeColor = 0x00302A26;  // RGB(38, 42, 48)

int KeyIndexOf(int code1, int code2) {
    const auto keys = model_data::Keys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].code1 == code1 && keys[i].code2 == code2) return static_cast<int>(i);
    return -1;
}

// A key-log character as the key log hands it back: the character itself (U+00C0 ...) or, from
// a one-byte code page, its byte sign-extended to 16 bits (0xFFC0 ...).
int KeyIndexOfLogChar(unsigned short c) {
    if ((c & 0xFF00) == 0xFF00) c &= 0x00FF;
    if (c == 0) return -1;
    const auto keys = model_data::Keys();
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i].logChar == c) return static_cast<int>(i);
    return -1;
}

int FindPcKey(std::span<const PcKeyEntry> map, int value) {
    const auto it = std::lower_bound(map.begin(), map.end(), value,
                                     [](const PcKeyEntry& e, int v) { return e.value < v; });
    return it != map.end() && it->value == value ? it->keyIndex : -1;
}

// Copies text into buffer (capacity units, terminator included), cut to fit.
template <typename Char>
int CopyOut(std::basic_string_view<Char> text, Char* buffer, int capacity) {
    const int n = std::min(static_cast<int>(text.size()), capacity - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = Char{};
    return n;
}

}  // namespace

void GetFaceBitmapSize(int* width, int* height) {
    if (width) *width = model_data::Face().width;
    if (height) *height = model_data::Face().height;
}

void GetFaceDotMatrixOrigin(int* x, int* y) {
    if (x) *x = model_data::Face().dotsX;
    if (y) *y = model_data::Face().dotsY;
}

void GetFaceLcdOrigin(int* x, int* y) {
    if (x) *x = model_data::Face().lcdX;
    if (y) *y = model_data::Face().lcdY;
}

int GetFaceKeysTop() { return model_data::Face().keysTop; }

int GetKeyCount() { return static_cast<int>(model_data::Keys().size()); }

KeyInfo* GetKeyInfo(KeyInfo* out, int index) {
    if (!out || index < 0 || index >= GetKeyCount()) return nullptr;
    const KeyDef& k = model_data::Keys()[static_cast<size_t>(index)];
    *out = KeyInfo{k.code1, k.code2, k.x, k.y, k.width, k.height};
    return out;
}

int MapPcKey(int character, int virtualKey, int pair[2]) {
    if (!pair) return 0;
    // A PC key is in one of the two maps only, so a key press that arrives both as a virtual
    // key and as a typed character is taken once.
    const int index = character != 0 ? FindPcKey(model_data::CharacterKeys(), character)
                                     : FindPcKey(model_data::VirtualKeys(), virtualKey);
    if (index < 0) return 0;
    const KeyDef& k = model_data::Keys()[static_cast<size_t>(index)];
    pair[0] = k.code1;
    pair[1] = k.code2;
    return 1;
}

int IsResetKey(int code1, int code2) {
    return KeyIndexOf(code1, code2) == model_data::ResetKeyIndex() ? 1 : 0;
}

int IsBreakKey(int code1, int code2) {
    return KeyIndexOf(code1, code2) == model_data::BreakKeyIndex() ? 1 : 0;
}

int GetKeyLogCharText(unsigned short c, wchar_t* buffer, int capacity) {
    const int index = KeyIndexOfLogChar(c);
    const std::wstring_view text{index < 0 ? L"" : model_data::KeyLogTexts()[static_cast<size_t>(index)]};
    if (!buffer || capacity <= 0) return static_cast<int>(text.size());
    return CopyOut(text, buffer, capacity);
}

unsigned short GetKeyLogChar(int code1, int code2) {
    const int index = KeyIndexOf(code1, code2);
    return index < 0 ? 0 : model_data::Keys()[static_cast<size_t>(index)].logChar;
}

int GetKeyLogFontName(wchar_t* buffer, int capacity) {
    const std::wstring name(kKeyLogFontName.begin(), kKeyLogFontName.end());
    if (!buffer || capacity <= 0) return static_cast<int>(name.size());
    return CopyOut(std::wstring_view{name}, buffer, capacity);
}

void GetKeyLogFontNameA(char* buffer, int capacity) {
    if (buffer && capacity > 0) CopyOut(kKeyLogFontName, buffer, capacity);
}

COLORREF GetKeyFrameColor() { return kKeyFrameColor; }

COLORREF GetWindowEdgeColor() { return kWindowEdgeColor; }
