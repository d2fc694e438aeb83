#pragma once
// A table map: everything the program knows about one blackjack table, loaded from a versioned
// JSON file (docs/table-maps.md explains it, tablemap/table-map.schema.json states it).
//
// Places are in table coordinates: (0, 0) is the table's top-left at 100 % zoom, x to the right,
// y down. The table is found by an anchor picture whose top-left lies at the anchor's `at`, so a
// match at window point (ax, ay) puts the table's origin at (ax - at.x, ay - at.y).
//
// A loaded map is checked whole: every picture it names exists and loaded, every place lies
// inside the table, no two card regions overlap, and the places play needs are there (a deal
// button or a way to bet, hit, stand, the dealer's and the player's cards, the balance). Missing
// pictures are allowed (a map being taught has none yet); a place without pictures never reads.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vision/Colour.h"
#include "vision/ExtBitmap.h"

namespace tavrin::tablemap {

inline constexpr int kMapFormat = 1;
// A map's text and each of its pictures are read only up to these sizes (a map may be downloaded).
inline constexpr std::uintmax_t kMaxMapBytes = 1u << 20;
inline constexpr std::uintmax_t kMaxPictureBytes = 16u << 20;
// Pixels of this colour in a picture are not compared, unless the map or the picture names another.
inline constexpr COLORREF kDefaultKey = 0x00FF00FF;  // magenta
// Tolerances (RGB distance) where the map names none.
inline constexpr double kDefaultTolerance = 60.0;

struct MapRect {
    int x = 0, y = 0, w = 0, h = 0;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Overlaps(const MapRect& o) const {
        return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
    }
};

struct MapPoint {
    int x = 0, y = 0;
};

// What a picture shows. The meaning decides where the reader uses it.
enum class PictureKind {
    Plain,  // an anchor, a button state, a flag: meaning comes from the place that names it
    Rank,   // a card's index-corner rank; `value` "2".."10", "J", "Q", "K", "A"
    Suit,   // a card's index-corner suit; `value` "d", "h", "s", "c"
    Card,   // a whole card; `value` a card as "Ah", "10s"
    Back,   // a face-down card
    Char,   // a character of a number; `value` "0".."9", "$", ",", "."; `font` groups them
};

struct MapPicture {
    std::string name;
    std::string file;  // relative to the map's folder
    PictureKind kind = PictureKind::Plain;
    std::string value;
    std::string font;                  // Char pictures only; "" is the default font
    COLORREF key = kDefaultKey;        // the mask: pixels of this colour are not compared
    std::optional<double> tolerance;   // overrides the place's
    CExtBitmap image;                  // loaded; empty when the file is not there yet
};

// How a card region holds split hands.
enum class SplitLayout { None, SideBySide, Stacked };

struct CardRegion {
    std::string name;  // "dealer", "player" or another seat's name
    MapRect rect;
    double tolerance = kDefaultTolerance;      // rank, card and back pictures
    double suitTolerance = kDefaultTolerance;  // suit pictures
    SplitLayout split = SplitLayout::None;
    int handGap = 0;  // split hands are cards whose corners lie more than this apart
    // Per-hand regions (the player only): hand i is read in hands[i]; `rect` is their union.
    std::vector<MapRect> hands;
};

enum class Align { Left, Right, Centre };

struct NumberField {
    std::string name;  // "balance", "bet", "win", "dealer-total", "player-total", "hand-bet"
    MapRect rect;
    std::string font;  // the Char pictures of this font read it
    Align align = Align::Left;
    double tolerance = kDefaultTolerance;
    // Characters further apart than this start another number (player-total and hand-bet hold
    // one number per hand, left to right). 0: the widest character of the font.
    int gap = 0;
};

struct Button {
    std::string name;  // "deal", "hit", ..., "chip-25", "bet-field"
    MapRect rect;      // where its pictures are searched
    MapPoint click;    // where it is pressed
    std::string enabled, disabled;  // picture names; either may be ""
    double tolerance = kDefaultTolerance;
    long long value = 0;  // a chip's value in cents
};

struct Flag {
    std::string name;  // "shuffle", "win", "lose", ...
    MapRect rect;
    std::string picture;
    double tolerance = kDefaultTolerance;
};

struct Anchor {
    std::string picture;
    MapPoint at;  // the picture's top-left in table coordinates
    double tolerance = kDefaultTolerance;
};

struct TableMap {
    int format = kMapFormat;
    std::string name;
    // The rules as words ("6D H17 DAS 3:2 PEEK"); checked for shape only here, parsed by the
    // engine's rules parser where advice needs them.
    std::string rules;
    std::vector<std::string> titles, notTitles;  // window-title patterns, '*' any text
    std::vector<Anchor> anchors;
    int width = 0, height = 0;  // the table at 100 % zoom
    MapPoint suitOffset;        // a corner's suit picture's top-left from its rank's
    int suitSlack = 3;          // searched this far around the offset
    std::vector<CardRegion> cards;
    std::vector<NumberField> numbers;
    std::vector<Button> buttons;
    std::vector<Flag> flags;
    std::map<std::string, MapPicture> pictures;
    std::string folder;  // the map's folder; picture files are relative to it

    const MapPicture* Picture(const std::string& name) const;
    const CardRegion* Cards(std::string_view name) const;
    const NumberField* Number(std::string_view name) const;
    const Button* FindButton(std::string_view name) const;
    // Whether `title` matches a title pattern and no negative one.
    bool TitleMatches(std::string_view title) const;
};

// The button names a map may use, besides "chip-<value>".
const std::vector<std::string>& ButtonNames();
// The number field names a map may use.
const std::vector<std::string>& NumberNames();

// Parses map text. `folder` is where the picture files are looked for; with `loadPictures` each
// named picture is read from it (a missing file leaves the picture empty; an unreadable one is an
// error). False with a one-line `error` naming the place and field at fault.
bool ParseTableMap(std::string_view json, const std::string& folder, bool loadPictures, TableMap& out,
                   std::string& error);
// Reads and parses the map file at `path`, its pictures from the file's folder.
bool LoadTableMap(const std::string& path, TableMap& out, std::string& error);

// Whether `relative` may name a picture file: relative, inside the map's folder (no "..", no
// absolute path, no drive or backslash), non-empty. A map may be downloaded text.
bool SafeRelativePath(std::string_view relative);

// The map as JSON text (format 1), pictures by their files; what learning writes.
std::string TableMapToJson(const TableMap& map);

// Parses "#rrggbb". False for anything else.
bool ParseColour(std::string_view text, COLORREF& out);

}  // namespace tavrin::tablemap
