#pragma once
// Where the game's screens put things, in game-area coordinates (the 510 x 500 capture; x to
// the right, y down). The places the program reads are on the reading map
// (capture/ReadingMap.h) and are taken from there; everything else here is placed so that each
// element lands exactly on them. practice/layout.json is written from these values, and both the
// scene renderer and the practice page draw from that file.

#include "capture/ReadingMap.h"

namespace tavrin::art::layout {

namespace map = ::tavrin::readmap;

inline constexpr int kGameW = map::kGameW, kGameH = map::kGameH;

// A card sprite and where its corner index sits inside it.
inline constexpr int kCardW = 46, kCardH = 64;
inline constexpr int kGlyphDX = 4, kGlyphDY = 5;  // rank glyph's top-left in the card
inline constexpr int kPipDY = map::kPipDY;        // suit pip top, below the glyph's top
inline constexpr int kCardStep = map::kDealerRow.step;  // fanned cards: each one this much further right

using Row = map::CardRow;  // first card's rank glyph, step and most cards
inline constexpr Row kDealerRow = map::kDealerRow;
inline constexpr Row kPlayerRow = map::kPlayerRow;
inline constexpr Row kLeftRow = map::kLeftRow;
inline constexpr Row kRightRow = map::kRightRow;
inline constexpr int kSleeveGlyphX = map::kSleeveGlyphX, kSleeveGlyphY = map::kSleeveGlyphY;

// The game's anchor point: the capture frame is the anchor minus this.
inline constexpr int kAnchorX = map::kAnchorX, kAnchorY = map::kAnchorY;

// The medallion whose centre 13 x 13 is the anchor image, centred on the anchor point.
inline constexpr int kMedallionSize = 27;
inline constexpr int kMedallionX = kAnchorX - kMedallionSize / 2, kMedallionY = kAnchorY - kMedallionSize / 2;
// Chip rack that carries the table mark.
inline constexpr int kRackX = 102, kRackY = 90, kRackW = 74, kRackH = 16;

// Action buttons (playing phase).
struct Place {
    int x, y;
};
inline constexpr Place kHitButton{189, 422};     // 30 x 26
inline constexpr Place kStandButton{258, 422};   // 30 x 26
inline constexpr Place kDoubleButton{131, 422};  // 31 x 27
inline constexpr Place kSplitButton{325, 422};   // 31 x 27
// Betting phase.
inline constexpr Place kBetDownButton{142, 442};  // 24 x 24, clear of the double spot
inline constexpr Place kDealButton{205, 448};     // 80 x 24
inline constexpr Place kBetUpButton{328, 434};    // 24 x 24
inline constexpr Place kBetsSign{286, 337};       // 100 x 18
// Bet display and the selected chip.
inline constexpr Place kBetPlaque{216, 415};  // 21 x 17
inline constexpr Place kBetDigits{map::kBetField.drawX, map::kBetField.y};
inline constexpr Place kChip{237, 413};  // 21 x 21
// Up Your Sleeve slot.
inline constexpr Place kSleeveCard{kSleeveGlyphX - kGlyphDX, kSleeveGlyphY - kGlyphDY};
inline constexpr Place kSleeveCuff{408, 458};  // 58 x 32; its cufflink is the slot marker
// Message line.
inline constexpr Place kMessageBar{150, 476};  // 210 x 20
inline constexpr int kMessageTextY = map::kResultField.y;
inline constexpr int kMessageAmountX = map::kResultField.drawX;
inline constexpr int kMessageWordRight = kMessageAmountX - 5;  // words end here, clear of the amount
inline constexpr int kNewShoeTextX = 180;

// Prompts: dialog box, then its button.
inline constexpr Place kSeatBox{160, 296}, kSeatButton{212, 331};        // SIT 57 x 18
inline constexpr Place kOkBox{170, 196}, kOkButton{218, 234};            // OK 56 x 29
inline constexpr Place kOkLowerBox{170, 281}, kOkLowerButton{218, 319};  // OK 56 x 29
inline constexpr Place kShuffleBox{150, 95}, kShuffleButton{207, 384};
inline constexpr Place kShufflePicture{190, 104};  // 130 x 68
inline constexpr Place kInsuranceBox{160, 222};
inline constexpr Place kInsuranceText{197, 238};
inline constexpr Place kYesButton{171, 263}, kNoButton{234, 263};  // 45 x 26
// End-of-game badge screen.
inline constexpr Place kBadge{94, 79};  // 24 x 24; the badge template is its centre 10 x 10
inline constexpr Place kBadgePlate{238, 274};  // 96 x 24
inline constexpr Place kBadgeDigits{map::kBadgeField.drawX, map::kBadgeField.y};

// End-of-game panel, relative to the anchor point (the edge image's centre).
inline constexpr int kPanelDX = -200, kPanelDY = -172;  // panel sprite's top-left
inline constexpr int kPanelW = 372, kPanelH = 216;
inline constexpr int kResultDigitsDX = -172, kResultDigitsDY = -143;  // first digit's top-left
inline constexpr int kResultDigitGap = 1;  // blank columns between two digits

}  // namespace tavrin::art::layout
