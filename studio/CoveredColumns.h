#pragma once
// Columns of a cut that another place of the same frame covers, and comparing cuts without them.
//
// The new-shoe sign lies on the message line over the round's amount. Its cut would show the
// amount's digits, one picture per amount; so the columns the amount takes in that frame are left
// out of every comparison of the cut, and painted over (kCoveredValue) in the picture a person
// sees. Which columns those are depends on the frame: each cut carries its own frame's covered
// columns, and two cuts are compared only where neither is covered.

#include <map>
#include <string>
#include <vector>

#include "studio/Learn.h"

namespace tavrin::studio {

struct PictureSet;
struct Seen;

// Columns [x, x + w) of the game area.
struct Columns {
    int x = 0, w = 0;
};

// A covered pixel of a picture file is white (this value in each channel): it reads as blank.
inline constexpr std::uint8_t kCoveredValue = 255;

// Which columns of a cut of `field` at [x, x + w) the round's amount covers, the amount taking
// `amount` (its digit and minus places in the same frame): one flag per column of the cut. Empty
// when the field lies under nothing (every field but the new-shoe sign).
std::vector<bool> CoveredColumns(const std::string& field, int x, int w, const std::vector<Columns>& amount);

// Each frame's amount places (the totalWon digit places seen in it), by frame path, as the
// pictures were cut: a picture's width is its places' width.
std::map<std::string, std::vector<Columns>> AmountColumns(const PictureSet& set);

// The covered columns of the occurrence `seen` of a picture `w` wide.
std::vector<bool> CoveredAt(const std::map<std::string, std::vector<Columns>>& amounts, const Seen& seen, int w);

// Paints the covered columns of `c` in kCoveredValue.
void PaintCovered(Cut& c, const std::vector<bool>& covered);

// Whether two cuts of one size show one picture: no pixel that neither covers lies farther than
// kGroupDistance apart, and some column is compared at all (two cuts covered everywhere tell
// nothing about each other).
bool SameUncovered(const Cut& a, const std::vector<bool>& coveredA, const Cut& b, const std::vector<bool>& coveredB);

}  // namespace tavrin::studio
