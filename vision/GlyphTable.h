#pragma once
// The glyph database of the text recogniser, and a decoded view of it for drawing digits.
//
// Layout of g_glyphTable: a font header (font number 2001, run tolerance 2, row tolerance 0);
// glyph records, each the run lengths of its rows from the top (every row starts with a
// background run, runs alternate background/text, and the row is closed by 0) followed by a
// negative character code (-9999 for "0", -1..-9 for "1".."9", -c for any other character c);
// then the end marker 2000.

#include <array>
#include <functional>
#include <vector>

#include "vision/Colour.h"

namespace tavrin {

class CExtBitmap;

inline constexpr int kGlyphTableSize = 2379;
inline constexpr int kGlyphFont = 2001;
inline constexpr int kGlyphEndMarker = 2000;

extern const std::array<int, kGlyphTableSize> g_glyphTable;

// The character a record's code stands for.
char GlyphCharacter(int code);

struct GlyphRecord {
    char character = '.';
    std::vector<std::vector<int>> rows;  // run lengths from the left, background first

    int Width() const;   // the widest row's total
    int Height() const { return static_cast<int>(rows.size()); }
};

// The records of a font, in table order; empty for an unknown font.
std::vector<GlyphRecord> GlyphRecords(int font = kGlyphFont);
// The first record of a digit ('0'..'9'), or null.
const GlyphRecord* FindDigitGlyph(char digit);

// Visits every pixel of the record drawn with its top-left at (x, y): text tells the run kind.
void ForEachGlyphPixel(const GlyphRecord& glyph, int x, int y,
                       const std::function<void(int px, int py, bool text)>& visit);
// Draws the record into a picture: text runs in `text`, background runs in `background`.
void DrawGlyph(const GlyphRecord& glyph, CExtBitmap& image, int x, int y, COLORREF text,
               COLORREF background);

}  // namespace tavrin
