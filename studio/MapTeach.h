#pragma once
// Teaching a table map from window captures: cutting what every place shows, learning the map's
// pictures from the names given to those cuts, and checking a map on frames.
//
// Cutting needs only the map's places and its anchor picture (the table must be located); it
// finds what the places show without pictures of their own:
//   - card regions: each index corner on a light card face: the top-left ink mark of a card (its
//     rank; marks side by side, as "10", are one) and the mark just below it (its suit);
//   - card regions also: each face-down card, a large block of ink enclosed by its card's light
//     border, cut at its top-left corner (border and pattern), which later cards leave in sight;
//   - number fields: each character, split at blank columns, cut at the height of the field's text;
//   - buttons and flags: the whole place.
// Cuts that are the same picture (no pixel farther apart than the learner keeps as one colour)
// form one group, which the user names once. Card cuts (corners and backs) share groups across
// regions; characters across fields of one font; each button and flag has groups of its own.
//
// Names, by part:
//   rank    "2".."10", "J", "Q", "K", "A", "nothing"
//   suit    "d", "h", "s", "c", "nothing"
//   char    "0".."9", "$", ",", ".", "nothing"
//   button  "enabled", "disabled", "absent"
//   flag    "shown", "not-shown"
//   back    "X", "nothing" (a court card's picture may be cut as one)
//
// pictures.json is the studio's format (format 1: frames, and pictures with id, file, count,
// suggested, name, part, w, h and where each is seen), with `field` naming the map's place, the
// parts above, and `x`, `y` the cut's top-left in the frame.

#include <memory>
#include <string>
#include <vector>

#include "studio/Learn.h"
#include "tablemap/TableMap.h"
#include "tablemap/TableRead.h"
#include "vision/ExtBitmap.h"

namespace tavrin::studio {

// A window capture to teach from.
struct MapFrame {
    std::string path;
    CExtBitmap image;
    MapFrame() = default;
    MapFrame(MapFrame&&) = default;
    MapFrame& operator=(MapFrame&&) = default;
};
// Loads every frame (BMP or PNG, any size). False with `error` naming the first bad one.
bool LoadMapFrames(const std::vector<std::string>& paths, std::vector<MapFrame>& out, std::string& error);

struct MapSeen {
    std::string frame;
    std::string field;
    int index = 0;  // card: its index in the region; char: its place from the right
    int x = 0, y = 0;
};

struct MapCutGroup {
    int id = 0;
    std::string file;  // "p0001.bmp"
    std::string part;  // rank, suit, char, button, flag
    std::string font;  // char only
    Cut cut;           // the first member
    std::string name;  // "" while unnamed
    std::vector<MapSeen> seen;
};

struct MapCutSet {
    std::vector<std::string> frames;
    std::vector<MapCutGroup> groups;
};

// Cuts and groups what every place shows in every frame; frames where the table is not found
// are listed in `skipped` with the reason.
MapCutSet CutMapPictures(std::shared_ptr<const tablemap::TableMap> map, const std::vector<MapFrame>& frames,
                         std::vector<std::string>& skipped);

// Whether `name` is a name for `part` (see the table above).
bool IsMapName(const std::string& part, const std::string& name);

std::string MapCutsToJson(const MapCutSet& set);
// Writes the group pictures and pictures.json into `dir`.
bool WriteMapCuts(const std::string& dir, const MapCutSet& set, std::string& error);
// Reads `dir`/pictures.json and the group pictures. False with `error` naming the file and, for a
// bad name, the picture.
bool ReadMapCuts(const std::string& dir, MapCutSet& set, std::string& error);

// Learns the map's pictures from the names: each name's samples are cut again from the frames
// (loaded in set.frames order), every pixel that varies between them is masked, and the tolerance
// set from the samples and the nearest other name. The suit offset comes from the corners cut.
// Writes nothing: `json` is the map at `mapPath` with the learnt pictures (files "pictures/...",
// given in `bmps`). False with `error` for a map that does not load, a place the map does not
// have, or frames that do not match the cuts.
struct MapLearn {
    std::string json;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> bmps;  // file, BMP bytes
    std::vector<std::string> notes;  // unnamed groups, what could not be learnt
    int learnt = 0;
};
bool LearnMap(const std::string& mapPath, const MapCutSet& set, const std::vector<MapFrame>& frames, MapLearn& out,
              std::string& error);

// Reads every frame with the map; one line per frame the read misses (not found or doubtful).
struct MapCheck {
    std::vector<std::string> lines;
    int read = 0, total = 0;
};
MapCheck CheckMap(std::shared_ptr<const tablemap::TableMap> map, const std::vector<MapFrame>& frames);

}  // namespace tavrin::studio
