#pragma once
// Searches on window snapshots and grabbed regions: an image at any position, pixels of a colour,
// binarisation for the text recogniser, and the first pixel of a colour.
//
// Coordinates here are top-down area coordinates: (0, 0) is the area's top-left pixel (the
// CxImage rows underneath are bottom-up; the routines convert). Colours are COLORREF values.
// Tolerances are per channel: a pixel matches a colour with tolerance t when each of its red,
// green and blue values lies within t of the colour's, inclusive. Palette images (from displays
// of 8 bits or less) are compared by exact colour whatever the tolerance. An image without a
// block has no pixels: every search in it fails.

#include "platform/Desktop.h"
#include "platform/Geometry.h"
#include "vision/Colour.h"
#include "vision/CxImage.h"
#include "vision/WindowSnapshot.h"

namespace tavrin {

// Searches `area` for `needle`, candidates row by row from the top, each row from the left; the
// first full match wins. `centre` gets the needle's centre (x + w / 2, y + h / 2) in area
// coordinates. Allocates nothing.
bool FindImage(const CxImage& area, const CxImage& needle, int tolerance, Point& centre);

// Loads the embedded picture `resourceId`, grabs (left, top)-(right, bottom) inclusive with
// GrabRegion and runs FindImage; `centre` is in window coordinates (screen coordinates for the
// desktop window). False when the picture or the region is missing or the needle is not there.
bool FindBitmapInWindow(const WindowSnapshot& snapshot, WindowId wnd, int resourceId, int left,
                        int top, int right, int bottom, int tolerance, Point& centre);
// The same search for a needle already decoded and converted (a template of a pack, say): what a
// caller that searches again and again keeps, so nothing is decoded per search.
bool FindBitmapInWindow(const WindowSnapshot& snapshot, WindowId wnd, const CxImage& needle, int left,
                        int top, int right, int bottom, int tolerance, Point& centre);

// The number of pixels of the area that match the colour.
int CountColour(const CxImage& area, COLORREF colour, int tolerance);
int CountColourInWindow(const WindowSnapshot& snapshot, WindowId wnd, COLORREF colour, int left,
                        int top, int right, int bottom, int tolerance);

// Every pixel that matches the text colour becomes exactly the text colour, every other pixel
// exactly the background colour; the result goes to `out` (which may be `area` itself) in the
// area's format. True when at least one pixel became the text colour. False with `out` empty
// when the area has no pixels.
bool Binarise(const CxImage& area, COLORREF text, COLORREF background, int tolerance, CxImage& out);

// How FindColourPoint walks the rectangle.
enum class ColourSearch {
    Extreme,   // the whole rectangle; keeps the leftmost (or rightmost) match, topmost on ties
    FirstHit,  // rows from the top (or from the bottom), each from the left; the first match
};
enum class SearchDirection {
    Forward,   // leftmost / top rows first
    Backward,  // rightmost / bottom rows first
};
enum class RectBounds {
    Exclusive,  // right and bottom are the first column and row outside
    Inclusive,  // right and bottom are searched too
};

// Searches rc (cut to the area; left and top must not be negative) for the colour. `pt` is
// (-1, -1) when nothing matched.
bool FindColourPoint(const CxImage& area, COLORREF colour, const Rect& rc, ColourSearch mode,
                     SearchDirection direction, RectBounds bounds, int tolerance, Point& pt);

}  // namespace tavrin
