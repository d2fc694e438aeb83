#pragma once
// Pictures for the Template Studio's views: a frame or a cut as a QImage, a template or a picture
// magnified pixel by pixel, and the colour each kind of place is outlined in.

#include <QColor>
#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

#include "capture/ReadingMap.h"
#include "vision/ExtBitmap.h"

namespace tavrin::studiowin {

QImage ToQImage(const CExtBitmap& image);

// `w` x `h` pixels, top-down rows of (blue, green, red), each drawn as a `zoom` x `zoom` square.
// Pixels flagged in `masked` (when given) are not compared by the matcher: they show as a grey
// checker.
QImage Magnified(int w, int h, const std::vector<std::uint8_t>& bgr, int zoom,
                 const std::vector<bool>& masked = {});

// Cards yellow, digits blue, buttons and chips green, the rest (prompts) pink.
QColor KindColour(readmap::Kind kind);

// The frame's pixels, independent of how the picture was stored (alpha is not compared).
std::uint64_t HashOf(const CExtBitmap& image);

// In the order people number frames: runs of digits compare as numbers (frame2 before frame10).
bool NumberedBefore(const std::string& a, const std::string& b);

}  // namespace tavrin::studiowin
