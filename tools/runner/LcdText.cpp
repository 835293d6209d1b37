/*
 * Turns a display image into strings in three independent ways: names of lit indicators, raw dots,
 * and text decoded cell by cell. Decoding packs a cell's dots into row bytes and looks them up in
 * a map built from the font, so both sides must use the same bit order and column mask.
 */
#include "LcdText.h"

#include <array>
#include <cstdint>
#include <map>

#include "firmware/FirmwareFont.h"

namespace {

// Indicator segment i is lit when bit 0 of this indicator-row byte is set.
constexpr std::array<int, 20> kIndicatorBytes = {0,  1,  2,  3,  5,  6,  7,  8,  9,  10,
                                                 11, 12, 13, 15, 16, 17, 18, 19, 21, 22};
// Paired by index with kIndicatorBytes, which skips bytes 4, 14 and 20: entry 4, MATH, is read
// from byte 5.
constexpr std::array<const char*, 20> kIndicatorNames = {
    "S", "A", "M",     "STO",  "MATH", "D",    "R",  "G",     "FIX",   "SCI",
    "E", "i", "ANGLE", "DISP", "LEFT", "DOWN", "UP", "RIGHT", "PAUSE", "SUN",
};

}  // namespace

std::vector<std::string> LitIndicators(const LcdImage& image) {
    std::vector<std::string> lit;
    for (size_t i = 0; i < kIndicatorBytes.size(); ++i) {
        if (image[static_cast<size_t>(kIndicatorBytes[i])] & 0x01) lit.emplace_back(kIndicatorNames[i]);
    }
    return lit;
}

std::vector<std::string> DotRows(const LcdImage& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < kLcdDotRows; ++y) {
        std::string row(kLcdDotColumns, '.');
        for (int x = 0; x < kLcdDotColumns; ++x)
            if (LcdDot(image, x, y)) row[static_cast<size_t>(x)] = '#';
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {

using CellRows = std::array<uint8_t, fwfont::kGlyphRows>;

// The glyph rows as a cell shows them: only the cell's own columns, the cursor row left out.
constexpr uint8_t CellMask() { return static_cast<uint8_t>(0xFF << (8 - fwfont::kCellWidth)); }

// The map is built on the first call and reused for every later lookup.
const std::map<CellRows, std::string>& GlyphsByRows() {
    static const std::map<CellRows, std::string> glyphs = [] {
        std::map<CellRows, std::string> map;
        for (const fwfont::Glyph& glyph : fwfont::kGlyphs) {
            CellRows rows{};
            // A decoded cell has no bits beyond kCellWidth, so a glyph row that kept such bits
            // could not match; a width of 6 would give the mask 0xFC.
            for (int y = 0; y < fwfont::kGlyphRows; ++y) rows[y] = glyph.rows[y] & CellMask();
            map.emplace(rows, glyph.text);  // the lowest code wins where two glyphs look alike
        }
        return map;
    }();
    return glyphs;
}

}  // namespace

std::vector<std::string> DecodeTextRows(const LcdImage& image) {
    std::vector<std::string> rows;
    for (int r = 0; r < fwfont::kRows; ++r) {
        std::string text;
        for (int c = 0; c < fwfont::kColumns; ++c) {
            CellRows cell{};
            for (int y = 0; y < fwfont::kGlyphRows; ++y) {
                for (int x = 0; x < fwfont::kCellWidth; ++x) {
                    // Column 0 is the top bit, so x = 2 sets 0x20.
                    if (LcdDot(image, fwfont::kCellWidth * c + x, fwfont::kRowY[r] + y)) cell[y] |= 0x80 >> x;
                }
            }
            const auto found = GlyphsByRows().find(cell);
            if (found != GlyphsByRows().end()) {
                text += found->second;
            } else {
                // An unlit cell with no glyph of its own still reads as a space.
                text += cell == CellRows{} ? " " : "?";
            }
        }
        // On an all-blank row find_last_not_of gives npos, and adding 1 wraps to 0, so the whole
        // string is erased.
        text.erase(text.find_last_not_of(' ') + 1);
        rows.push_back(std::move(text));
    }
    return rows;
}
