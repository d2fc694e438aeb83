#pragma once
// The hand-drawn pixel glyphs of the art: a 5x7 capital font for captions and messages, the
// card-corner rank glyphs, the suit pips and the digit fonts of the game's number displays.
// Glyphs are given as rows of characters: '#' ink, '.' ground, anything else as said per font.

#include <string>
#include <string_view>
#include <vector>

#include "tools/art/Canvas.h"

namespace tavrin::art {

// One glyph: rows of equal length.
struct Glyph {
    std::vector<std::string> rows;
    int Width() const { return rows.empty() ? 0 : static_cast<int>(rows[0].size()); }
    int Height() const { return static_cast<int>(rows.size()); }
};

// 5x7 capitals, digits and a little punctuation; unknown characters draw as blanks.
const Glyph& Font5x7(char c);
// The same characters with square corners: every glyph the size of its Font5x7 twin, so a text
// takes the same width in either.
const Glyph& SquareFont5x7(char c);
using FontFn = const Glyph& (*)(char);
// Width of a text in the 5x7 font with `spacing` blank columns between glyphs (and `bold`
// adding one column per glyph).
int TextWidth(std::string_view text, int spacing = 1, bool bold = false);
// Draws the text with its top-left at (x, y); bold doubles every stroke one pixel to the right.
void DrawText(Canvas& c, int x, int y, std::string_view text, Rgb ink, int spacing = 1,
              bool bold = false, FontFn font = Font5x7);
// Draws the text centred in the box (x, y, w, h).
void DrawTextCentred(Canvas& c, int x, int y, int w, int h, std::string_view text, Rgb ink,
                     int spacing = 1, bool bold = false, FontFn font = Font5x7);
// Draws any glyph: '#' in ink, every other character left alone.
void DrawGlyph(Canvas& c, int x, int y, const Glyph& g, Rgb ink);

// Card-corner rank glyph for rank code 2..14 (8 wide, 10 wide for the ten; 13 tall, 2-pixel
// strokes).
const Glyph& RankGlyph(int rank);
// Suit pip, 9x9, for suit code 1..4.
const Glyph& SuitPip(int suit);

// Digit fonts of the game's number displays, each glyph exactly the size of its template:
// '#' ink, '.' ground, 'o' outline (bet digits), 'R' a pixel the template ignores.
const Glyph& MessageDigit(int d);  // black on the message line; 7x10 (1: 5x10, 4: 7x9+1, 9: 6x10)
const Glyph& GoldDigit(int d);     // gold on the badge plate; 5x10 (5: 4x10)
const Glyph& BetDigit(int d);      // yellow bet display; sizes of the 700-709 templates
const Glyph& MinusSign();          // 6x7, the message line's minus

// Glyph tools for skins that draw their own digits.
// A digit 0-9 of the segment style: a 3 x 5 pattern stretched over a w x h box with strokes
// `stroke` pixels thick.
Glyph SegmentDigit(int d, int w, int h, int stroke);
// The glyph set into a w x h box of ground with its top-left at (x, y); what falls outside is lost.
Glyph Placed(const Glyph& g, int w, int h, int x, int y);
// The glyph with every ground pixel that touches ink (sideways or diagonally) marked 'o'.
Glyph Outlined(const Glyph& g);

// Glyph-database digits of the end-of-game amount (font 2001): run lengths per row, starting
// with a ground run; one record per digit.
const std::vector<std::vector<int>>& ResultDigitRuns(int d);

}  // namespace tavrin::art
