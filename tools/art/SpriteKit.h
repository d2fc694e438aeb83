#pragma once
// Drawing helpers of the sprite kit: texture grain, stars, glyph variants, card blanks, glossy
// buttons and the ornaments a look describes. Deterministic like everything in the generator.

#include <array>
#include <cstdint>
#include <string>

#include "tools/art/Canvas.h"
#include "tools/art/PixelFont.h"
#include "tools/art/SkinLook.h"

namespace tavrin::art::kit {

// A fixed hash for texture grain: the same (x, y, salt) always gives the same value in [0, 1).
double Grain(int x, int y, std::uint32_t salt);
// Blends the field's stars over the rectangle (x0, y0, w, h).
void Stars(Canvas& c, int x0, int y0, int w, int h, const StarField& stars);
// A crescent moon of radius r at (cx, cy): a disc with a bite of the ground colour.
void Crescent(Canvas& c, double cx, double cy, double r, Rgb moon, Rgb ground);
// Draws the mark offset by (dx, dy); a mark of kind None draws nothing.
void DrawMark(Canvas& c, const Mark& m, int dx = 0, int dy = 0);
// Draws the emblem centred on the canvas.
void DrawEmblem(Canvas& c, const Emblem& e);

// Draws the glyph with every pixel an s x s block (the card centre pips).
void DrawGlyphScaled(Canvas& c, int x, int y, const Glyph& g, Rgb ink, int s);
// Draws the glyph upside down (a card's lower-right index).
void DrawGlyphRotated(Canvas& c, int x, int y, const Glyph& g, Rgb ink);

// A card-sized blank: rounded edge, face colour inside, transparent corners.
Canvas CardBlank(Rgb face, Rgb edge);

// A short text centred on cx with two blank columns between glyphs; the table's prints.
void FeltText(Canvas& c, int cx, int y, const std::string& text, Rgb ink, FontFn font = Font5x7);

// A chip's value in the skin's 3 x 5 digits (`digits[d]` draws d), centred on a 21 px chip at
// row 8 with one blank column between digits.
void ChipLabel(Canvas& c, int value, const std::array<Glyph, 10>& digits, Rgb ink);

// A soft highlight over the top half of a rounded button.
Canvas Gloss(Canvas c, int r);

// A rounded, glossy button with its caption centred (bold when it fits).
Canvas RoundButton(int w, int h, Rgb top, Rgb bottom, Rgb rim, const std::string& caption, Rgb ink,
                   Rgb corner, FontFn font = Font5x7);

}  // namespace tavrin::art::kit
