/*
 * Checks how a raw LCD image is turned into indicator names, rows of dots and text. The tests
 * build images by setting single bits or by drawing glyphs from the firmware's own font table,
 * then compare the decoded strings. The helpers and the decoders must agree on one layout: a first
 * row of indicator bytes, followed by the dot rows.
 */
#include <gtest/gtest.h>

#include "firmware/FirmwareFont.h"
#include "tools/runner/LcdText.h"

namespace {

// The added 1 skips the indicator row, and the leftmost dot is the highest bit: x = 9 lands in
// byte 1 of its row with mask 0x40.
void SetDot(LcdImage& image, int x, int y) {
    image[kLcdRowStride * (1 + static_cast<size_t>(y)) + static_cast<size_t>(x) / 8] |=
        static_cast<uint8_t>(0x80 >> (x % 8));
}

// Only adds dots, so the target cell must still be blank. A text without a glyph fails the test
// rather than leaving an empty cell.
void DrawGlyph(LcdImage& image, const char* text, int row, int column) {
    for (const fwfont::Glyph& glyph : fwfont::kGlyphs) {
        if (std::string(glyph.text) != text) continue;
        for (int y = 0; y < fwfont::kGlyphRows; ++y)
            for (int x = 0; x < fwfont::kCellWidth; ++x)
                if (glyph.rows[y] & (0x80 >> x))
                    SetDot(image, fwfont::kCellWidth * column + x, fwfont::kRowY[row] + y);
        return;
    }
    FAIL() << "no glyph for " << text;
}

TEST(LcdText, EachIndicatorSegmentLightsFromBitZeroOfItsByte) {
    const struct {
        size_t byte;
        const char* name;
    } cases[] = {{0, "S"},     {3, "STO"},   {5, "MATH"},   {6, "D"},   {13, "ANGLE"},
                 {15, "DISP"}, {16, "LEFT"}, {21, "PAUSE"}, {22, "SUN"}};
    for (const auto& c : cases) {
        LcdImage image{};
        image[c.byte] = 0x01;
        EXPECT_EQ(LitIndicators(image), std::vector<std::string>{c.name}) << c.byte;
    }
    // Bytes 4, 14 and 20 carry no segment, and only bit 0 counts.
    LcdImage image{};
    image[4] = image[14] = image[20] = 0x01;
    // Sets each bit but bit 0 of a byte that does carry a segment.
    image[0] = 0xFE;
    EXPECT_TRUE(LitIndicators(image).empty());
}

TEST(LcdText, DotRowsShowEveryDotOfTheMatrixOnly) {
    LcdImage image{};
    image.fill(0);
    image[24] = 0xFF;                  // indicator row, outside the dot matrix
    image[kLcdRowStride + 24] = 0xFF;  // bytes 24-31 of a dot row are not shown
    SetDot(image, 0, 0);
    // The last visible dot: bit 0 of byte 23, as 192 dots fill 24 bytes.
    SetDot(image, 191, 62);
    SetDot(image, 9, 30);
    const auto rows = DotRows(image);
    ASSERT_EQ(rows.size(), 63u);
    for (const auto& row : rows) ASSERT_EQ(row.size(), 192u);
    EXPECT_EQ(rows[0], "#" + std::string(191, '.'));
    EXPECT_EQ(rows[62], std::string(191, '.') + "#");
    EXPECT_EQ(rows[30].find('#'), 9u);
}

TEST(LcdText, TextRowsAreDecodedWithTheFirmwareFont) {
    LcdImage image{};
    DrawGlyph(image, "1", 0, 0);
    DrawGlyph(image, "+", 0, 1);
    DrawGlyph(image, "2", 0, 2);
    DrawGlyph(image, "3", fwfont::kRows - 1, fwfont::kColumns - 1);
    // The cursor underline in the cell's last dot row is not part of the glyph.
    for (int x = 0; x < fwfont::kCellWidth; ++x)
        SetDot(image, 6 * 4 + x, fwfont::kRowY[0] + fwfont::kCursorRow);
    // A pattern that is no glyph.
    SetDot(image, 6 * 5, fwfont::kRowY[1]);
    SetDot(image, 6 * 5 + 5, fwfont::kRowY[1] + 6);
    const auto rows = DecodeTextRows(image);
    ASSERT_EQ(rows.size(), static_cast<size_t>(fwfont::kRows));
    // Column 4 holds only the underline; if that counted as part of the cell, a mark would follow
    // the 2. Blank cells at the end of a row are dropped.
    EXPECT_EQ(rows[0], "1+2");
    // Leading blanks are kept: five empty cells, then the unknown pattern in column 5.
    EXPECT_EQ(rows[1], "     ?");
    EXPECT_EQ(rows[fwfont::kRows - 1], std::string(fwfont::kColumns - 1, ' ') + "3");
}

}  // namespace
