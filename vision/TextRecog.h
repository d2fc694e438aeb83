#pragma once
// TextRecog: reads a line of digits from the window snapshot by cutting it into glyphs at blank
// columns, describing each glyph by the run lengths of its rows and looking that description up
// in the glyph database (vision/GlyphTable.h). A glyph that matches no record reads as ".".

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Geometry.h"
#include "vision/Colour.h"
#include "vision/CxImage.h"
#include "vision/WindowSnapshot.h"

namespace tavrin {

// Whether ReadText narrows each glyph's rows to those that hold text.
enum class GlyphTrim { Off, On };

class TextRecog {
public:
    virtual ~TextRecog() = default;

    // Sets the window the text is read from and the font; the origin is not used.
    void Init(WindowId wnd, Point origin, int font);

    // Reads the text in (left, top)-(right, bottom) inclusive, window coordinates, from the
    // window snapshot (the screen when the window is the desktop). Every cut glyph adds one
    // character, "." when unrecognised; no text pixel at all gives "".
    std::string ReadText(const WindowSnapshot& snapshot, int left, int top, int right, int bottom,
                         COLORREF text, COLORREF background, int tolerance, int step,
                         GlyphTrim trim) const;

    // The blank column just before the first glyph that follows a blank column, scanning from
    // `fromX`; -1 when there is none. A glyph touching `fromX` before any blank column is skipped.
    // The area is binarised; columns are top-down area columns; colours compare exactly.
    static int FindGlyphStart(const CxImage& area, int width, int height, int fromX, COLORREF text);
    // The first column from `fromX` on without any text pixel; -1 when there is none.
    static int FindGlyphEnd(const CxImage& area, int width, int height, int fromX, COLORREF text);

    // The character of a grabbed glyph (raw colours), or '.'.
    char RecogniseGlyph(const CxImage& glyph, COLORREF text, COLORREF background, int tolerance) const;

    // The digits of the string as a number, negated when it starts with "-"; other characters
    // are skipped. 0 without digits.
    static int ParseNumber(std::string_view text);

    // The signature of a binarised glyph: per row from the top, the run lengths of equal kind
    // (background colour exactly / anything else) from the left, each row closed by 0, then -1.
    // Empty for a palette image or an image without pixels.
    static std::vector<int> GlyphSignature(const CxImage& binarised, COLORREF background);
    // Whether a glyph record (rows closed by 0, then its negative code) accepts a signature.
    static bool MatchRecord(std::span<const int> signature, std::span<const int> record,
                            int runTolerance, int rowTolerance);

    WindowId m_hWnd = kNoWindow;
    int m_nFont = 2001;
};

}  // namespace tavrin
