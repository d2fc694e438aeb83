#pragma once
// A small fake blackjack table for the table-map tests and benchmark: drawn in code, with its map
// and pictures written to a folder. Cards are white with an index corner (a rank glyph above a
// suit mark), fanned with overlap; numbers are drawn with digit, '$', ',' and '.' glyphs; buttons
// have an enabled and a disabled look. Every glyph is a fixed pseudo-random pattern, so pictures
// and scenes agree by construction.

#include <map>
#include <string>
#include <vector>

#include "vision/ExtBitmap.h"

namespace tavrin::testing {

// The table is 900 x 640 at 100 % zoom.
inline constexpr int kFakeTableW = 900, kFakeTableH = 640;

struct FakeScene {
    int windowW = 1000, windowH = 720;
    int tableX = 50, tableY = 40;  // the table's top-left in the window
    // Cards as "7h", "10s", "X" (face down), "?h" (a rank no picture names, with a heart).
    std::vector<std::string> dealer, player, player2, seat;
    std::string balance = "$1,250";  // drawn as given; "" draws nothing
    std::string bet = "25";
    std::vector<std::string> playerTotals;  // one per hand, under it
    std::string dealerTotal;
    std::map<std::string, std::string> buttons;  // name -> "enabled" or "disabled"
    std::vector<std::string> flags;              // "shuffle"
    bool anchorTwice = false;
    int fan = 18;  // a card's step from the one before
};

CExtBitmap DrawFakeTable(const FakeScene& scene);

// The map's JSON text, pictures under "pictures/".
std::string FakeMapJson();
// Writes the pictures into `dir`/pictures and `json` as `dir`/map.json; returns the map's path.
std::string WriteFakeMap(const std::string& dir, const std::string& json = FakeMapJson());

}  // namespace tavrin::testing
