#pragma once
// The reading map: every place where the program tests a template or reads a number on the
// game's screens, as one table of data. The reader, the play step's prompt tests, the locator,
// the art generator and the studio all take their coordinates from here, so that a place is
// written exactly once and a learnt template pack fits every consumer alike.
//
// Coordinates are game-area coordinates (the 510 x 500 capture; x to the right, y down) unless
// an entry says otherwise. A place is the template's top-left; a place with xTo > x is a scan:
// the template is tested at every x from x to xTo inclusive on that row.

#include <string>
#include <vector>

#include "vision/Colour.h"

namespace tavrin::readmap {

inline constexpr int kGameW = 510, kGameH = 500;

// The game's anchor point inside the game area: the capture frame is the anchor minus this.
inline constexpr int kAnchorX = 137, kAnchorY = 41;

// A card row: where the game draws its first card's rank glyph, how far each further card is
// fanned, and the columns the reader scans for glyphs (scanTo exclusive). After a card is read
// the scan skips kCardSkip columns.
struct CardRow {
    const char* name;
    int glyphX, glyphY;
    int step;
    int maxCards;
    int scanFrom, scanTo;
};
inline constexpr CardRow kDealerRow{"dealer", 190, 11, 18, 7, 188, 300};
inline constexpr CardRow kPlayerRow{"player", 195, 228, 18, 6, 193, 300};
inline constexpr CardRow kLeftRow{"left", 16, 187, 18, 6, 14, 114};
inline constexpr CardRow kRightRow{"right", 374, 187, 18, 6, 372, 472};
inline constexpr CardRow kCardRows[] = {kDealerRow, kPlayerRow, kLeftRow, kRightRow};
inline constexpr int kCardSkip = 16;
// The Up Your Sleeve card's rank glyph; read only when the sleeve mark shows.
inline constexpr int kSleeveGlyphX = 422, kSleeveGlyphY = 426;
// A card's suit pip sits this far below its rank glyph's top.
inline constexpr int kPipDY = 21;

// A number field: read over `span` columns from scanX on row y; the game draws its first digit
// (or its minus) at drawX. After a digit is read the scan skips kDigitSkip columns, after the
// minus kMinusSkip.
struct NumberField {
    const char* name;
    int scanX, y, span;
    int drawX;
};
inline constexpr NumberField kBetField{"betAmount", 218, 418, 80, 219};
inline constexpr NumberField kResultField{"result", 200, 481, 80, 203};
inline constexpr NumberField kBadgeField{"badgeAmount", 245, 281, 80, 245};
inline constexpr int kDigitSkip = 4, kMinusSkip = 5;

// The end-of-game panel, relative to the anchor point: the rectangle searched for its edge
// image, and the rectangle its amount is read from (white digits on black).
struct Offsets {
    int left, top, right, bottom;
};
inline constexpr Offsets kPanelEdgeSearch{-69, -24, 142, 69};
inline constexpr Offsets kPanelAmount{-176, -146, -107, -126};

// Template ids the code tests by name.
inline constexpr int kAnchorImage = 152, kEdgeImageA = 153, kEdgeImageB = 154;
inline constexpr int kRankBlack2 = 202, kRankRed2 = 215;  // ... +12 for the ace
inline constexpr int kSuitDiamond = 5500, kSuitHeart = 5501, kSuitSpade = 5502, kSuitClub = 5503;
inline constexpr int kCardBack = 5509;
inline constexpr int kDigitBlack0 = 2000, kDigitGold0 = 5208, kDigitYellow0 = 700;
inline constexpr int kMinus = 5109;
inline constexpr int kTableMark = 5222, kNewShoe = 5552, kLossWord = 5561, kDoubleAbsent = 5560;
inline constexpr int kSleeveMark = 5554, kHitMark = 5537, kStandMark = 5538;
inline constexpr int kBetMarkA = 5539, kBetMarkB = 5548;
inline constexpr int kChipLabel10 = 5534, kChipLabel15 = 5559, kChipLabel20 = 5540,
                     kChipLabel25 = 5541, kChipLabel50 = 5542;
inline constexpr int kSeatPrompt = 5122, kOkPrompt = 5549, kShufflePrompt = 5555,
                     kInsurancePrompt = 5551, kBadge = 5146;

enum class Kind {
    RankBlack,    // value: rank 2..14
    RankRed,      // value: rank 2..14
    CardBack,
    Suit,         // value: suit 1 diamonds .. 4 clubs
    DigitBlack,   // value: digit; the message line's amount
    DigitGold,    // value: digit; the badge screen's amount (and tested on the message line)
    DigitYellow,  // value: digit; the bet display
    Minus,
    Mark,         // a yes/no sign: table, new shoe, loss word, buttons, sleeve, betting
    ChipLabel,    // value: the chip's value
    Prompt,       // a prompt or the badge screen
    Anchor,       // located in the whole window; the place says where it lies in the game area
};

struct Place {
    int x, y;
    int xTo;  // == x for a single place
};

struct Entry {
    int id;
    const char* name;     // unique, used in messages and by the studio
    const char* meaning;  // what a match at a place says
    Kind kind;
    int value;
    int w, h;
    COLORREF key;  // pixels of this colour are not compared
    double tolerance;
    std::vector<Place> places;
};

// The whole map, in a fixed order (the order the studio lists templates in).
const std::vector<Entry>& Entries();
// The entry of a template id; nullptr for an id that is not on the map.
const Entry* Find(int id);
// The entry of a template id that the code names (one of the constants above). Always valid.
const Entry& At(int id);

// The chip label ids in the order of the board's chip index 2..6 (values 10, 15, 20, 25, 50).
inline constexpr int kChipLabels[] = {kChipLabel10, kChipLabel15, kChipLabel20, kChipLabel25, kChipLabel50};

}  // namespace tavrin::readmap
