/*
 * Builds the whole strip from character grids by writing single pixels, without fonts or
 * antialiasing. SmallLitStrip fills the image with paper, then stamps the symbols from left to
 * right, taking segment columns from kStripEdgesX1. All stamping ends in Put: BoxedLetter paints a
 * dark box first and stamps in light ink, while Centred only works out the starting column.
 */
#include "SmallStrip.h"

#include <QPainter>
#include <cstring>
#include <vector>

#include "display/StripEdges.h"

namespace {

using Art = std::vector<const char*>;  // rows: '#' ink, '+' grey, '.' paper

const QRgb kInk = qRgb(0, 0, 0);
const QRgb kGrey = qRgb(150, 150, 150);
const QRgb kPaper = qRgb(255, 255, 255);

// Letters of a 5-row font.
const Art kS = {".###", "#...", ".##.", "...#", "###."};
const Art kA = {".##.", "#..#", "####", "#..#", "#..#"};
const Art kD = {"###.", "#..#", "#..#", "#..#", "###."};
const Art kR = {"###.", "#..#", "###.", "#.#.", "#..#"};
const Art kG = {".###", "#...", "#.##", "#..#", ".###"};

// Copies art into image with its top-left at (x, y); paper pixels of the art are left alone.
void Put(QImage& image, int x, int y, const Art& art, bool inverse = false) {
    for (size_t r = 0; r < art.size(); ++r)
        for (int c = 0; art[r][c] != '\0'; ++c) {
            const char ch = art[r][c];
            // Skipping paper lets the dark box that BoxedLetter has already painted show around
            // the letter.
            if (ch == '.') continue;
            QRgb colour = ch == '#' ? kInk : kGrey;
            // Inversion changes full ink only; grey stays the same grey in both modes.
            if (inverse && ch == '#') colour = kPaper;
            image.setPixel(x + c, y + static_cast<int>(r), colour);
        }
}

// The first row stands for the whole art, so rows of unequal length would be centred wrongly.
int Width(const Art& art) { return static_cast<int>(std::strlen(art[0])); }

// A dark box of rows 0 to 6 over columns left .. right, grey corners, the letter light inside.
void BoxedLetter(QImage& image, int left, int right, const Art& letter) {
    for (int y = 0; y <= 6; ++y)
        for (int x = left; x <= right; ++x) {
            const bool corner = (x == left || x == right) && (y == 0 || y == 6);
            image.setPixel(x, y, corner ? kGrey : kInk);
        }
    // right is inclusive here, so the space between the two border columns is right - left - 1.
    // For columns 0 to 5 that is 4, and a 4-wide letter starts at column 1.
    const int inner = right - left - 1;
    Put(image, left + 1 + (inner - Width(letter)) / 2, 1, letter, true);
}

// Art centred in the segment's columns, its top at row y.
void Centred(QImage& image, int left, int right, int y, const Art& art) {
    // right is one past the last column here, unlike in BoxedLetter. An odd spare column falls on
    // the right: 5-wide art in 12 columns starts at left + 3.
    Put(image, left + (right - left - Width(art)) / 2, y, art);
}

}  // namespace

QImage SmallLitStrip() {
    QImage image(192, 8, QImage::Format_RGB32);
    image.fill(kPaper);
    // The table holds right edges, so a segment starts where the one before it ends, and segment 0
    // starts at column 0.
    auto left = [](int i) { return i == 0 ? 0 : kStripEdgesX1[static_cast<size_t>(i - 1)]; };
    auto right = [](int i) { return kStripEdgesX1[static_cast<size_t>(i)]; };

    BoxedLetter(image, 0, 5, kS);
    BoxedLetter(image, left(1) + 2, left(1) + 7, kA);
    Centred(image, left(2), right(2), 1, {"#...#", "##.##", "#.#.#", "#...#", "#...#"});
    // Placed at the segment's edge without centring; the blank columns in the art are its margins.
    Put(image, left(3), 0,
        {".............", "..#...######.", "...#..##..##.", "#####.#.##.#.", "#####.#.##.#.", "...#..##..##.",
         "..#...######."});
    Put(image, left(4), 0,
        {"....######........", "....#.........##..", "...#..###....###..", "##.#..#.#...###...",
         ".#.#..###..###....", ".##........##.....", "..#.......#+......"});
    BoxedLetter(image, left(5), left(5) + 5, kD);
    BoxedLetter(image, left(6), left(6) + 5, kR);
    BoxedLetter(image, left(7) + 2, left(7) + 7, kG);
    Centred(image, left(8), right(8), 1,
            {"###.###.#.#", "#....#..#.#", "##...#...#.", "#....#..#.#", "#...###.#.#"});
    Centred(image, left(9), right(9), 1,
            {".###..##.###", "#....#....#.", ".##..#....#.", "...#.#....#.", "###...##.###"});
    Centred(image, left(10), right(10), 1, {"#####", ".#...", ".###.", ".#...", "#####"});
    Centred(image, left(11), right(11), 1, {"..#", "...", ".#.", ".#.", "#.."});
    Centred(image, left(12), right(12), 1, {".....#", "....#.", "...#..", "..#...", ".#....", "######"});
    // Eight rows, so this art starts at row 0 and takes the full height of the strip.
    Centred(image, left(13), right(13), 0,
            {"..###..", "..#.#..", "..#.#..", "###.###", "#.....#", ".#...#.", "..#.#..", "...#..."});
    Centred(image, left(14), right(14), 1, {"..#", ".##", "###", ".##", "..#"});
    Centred(image, left(15), right(15), 2, {"#####", ".###.", "..#.."});
    Centred(image, left(16), right(16), 2, {"..#..", ".###.", "#####"});
    Centred(image, left(17), right(17), 1, {"#..", "##.", "###", "##.", "#.."});
    // Two pause bars in a dark box.
    BoxedLetter(image, left(18) + 2, left(18) + 9, {"#..#", "#..#", "#..#", "#..#", "#..#"});
    Centred(image, left(19), right(19), 0,
            {"...#...", ".#...#.", "..###..", "#.###.#", "..###..", ".#...#.", "...#..."});
    return image;
}
