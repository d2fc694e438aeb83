#pragma once
// The pictures and fonts the panel paints with, loaded once from the embedded resources. A
// picture that fails to load is null and draws nothing.
//
// "Transparent" pictures are stored with the colour of their own top-left pixel turned fully
// transparent (pure red for the game's buttons and chips, grey for the hint marker, white for the
// suit signs), so drawing them is a plain alpha blend.

#include <QColor>
#include <QFont>
#include <QImage>

#include "vision/Colour.h"

namespace tavrin {

class CExtBitmap;

// Resource ids of the panel's pictures.
enum PanelPicture : int {
    kPicBackground = 577,
    kPicHintMarker = 574,
    kPicGlyphsBlack = 575,
    kPicGlyphsRed = 576,
    kPicClub = 565,
    kPicDiamond = 566,
    kPicHeart = 567,
    kPicSpade = 568,
    kPicHit = 5121,
    kPicStand = 130,
    kPicDouble = 5150,
    kPicSplit = 3567,
    kPicPlaceBet = 5203,
};

// Chip pictures for the wanted-chip index 0..5 (5, 10, 15, 20, 25, 50).
inline constexpr int kChipPictures[6] = {5543, 5544, 5556, 5545, 5546, 5547};

// The panel's size: the width of the skin and the height the collapse removes.
inline constexpr int kPanelWidth = 227;
inline constexpr int kPanelHeight = 234;

// Text colour of the panel (red 50, green 0, blue 32).
inline const QColor kPanelTextColour(50, 0, 32);

// A font sized for 96 pixels per inch whatever the display: -(points * 96 / 72) pixels.
QFont CreatePanelFont(const QString& face, int points, bool bold, bool italic);

// The picture with the colour of its top-left pixel made transparent.
QImage KeyedTransparent(const QImage& image);
// A captured or reference picture as a Qt image; with `keyed`, the pixels of `key` transparent.
QImage ToQImage(const CExtBitmap& bitmap);
QImage ToQImage(const CExtBitmap& bitmap, COLORREF key);

class PanelPictures {
public:
    static const PanelPictures& Get();

    QImage background;              // opaque
    QImage hintMarker;              // keyed
    QImage glyphsRed[13];           // opaque, rank code - 2
    QImage glyphsBlack[13];
    QImage suits[5];                // keyed, by suit code 1..4
    QImage hit, stand, doubleDown, split, placeBet;  // keyed
    QImage chips[6];                // keyed

private:
    PanelPictures();
};

}  // namespace tavrin
