#pragma once
// Distinct pictures: teaching a look by naming each picture once instead of labelling frames.
//
// GroupPictures cuts the picture at every place of the reading map in every frame: each card
// row's rank and suit places (every index up to the row's most cards, and the sleeve card),
// every digit of the bet and of the round's result, the result's sign, the chip label and the
// yes/no signs (table, buttons, betting, new shoe). Cuts that the matcher would take for the same
// picture form one group: every pixel of a member lies within kGroupDistance (the distance up to
// which the learner keeps a pixel as one colour, rather than masking it) of the group's first
// member, leaving out the columns either cut has covered (the new-shoe sign's columns under its
// frame's amount, see CoveredColumns.h). Places that show nothing (felt, no card, no digit) form
// groups too.
//
// Groups never mix parts, and only the card places share groups across fields (a red 7 is one
// picture wherever it is dealt); each yes/no sign and each number's font has groups of its own.
//
// Numbers are cut digit by digit from the place the game draws the first one, and end at a cut
// of one flat colour. Each digit's width is one the map gives the font; which one the frames
// tell together: a cut is a digit when its picture recurs beside other pictures (or at the
// number's start or end) on each side, which the two halves of one digit never do. Digits that
// never showed apart stay one picture. A digit's `index` counts from the right (0: the units).
//
// A name labels every occurrence of its group; FrameLabels turns the names into each frame's
// labels, which the learning the studio already has (Learn) takes as they are. A renamed group
// changes every frame at the next FrameLabels: nothing else is stored per frame.
//
// Names, by part:
//   rank   "2".."10", "J", "Q", "K", "A", "X" (face down), "nothing"
//   suit   "d", "h", "s", "c", "nothing" (the suit place of a face-down card is not read)
//   digit  "0".."9", "nothing"; for chipIndex "1".."6" or "nothing" (no chip label shows: read as
//          the first chip, 1); the result's first place may be "minus";
//          a picture of several digits that never showed apart is named with them all ("820")
//   sign   "minus", "loss-word", "nothing"
//   shown  "shown", "not-shown" (says the field is true or false; for doubleOffered "shown"
//          means the double button is offered)
//
// pictures.json (format 1):
//   {"format": 1, "frames": ["rec/f0001.png", ...],
//    "pictures": [{"id": 1, "file": "p0001.bmp", "count": 12, "suggested": "7", "name": null,
//                  "part": "rank", "w": 11, "h": 17,
//                  "seen": [{"frame": "rec/f0001.png", "field": "dealer", "index": 0,
//                            "part": "rank", "x": 190, "y": 11}, ...]}, ...]}
// `frame` is the frame's path as it was given; `field` a key of tavrin-read's JSON; `x`, `y` the
// cut's top-left in the frame, so that learning can tell a frame that changed or moved since.
// The picture file is the group's first member (seen[0]), 24-bit BMP, unmagnified, its covered
// columns white. Which columns an occurrence covers follows from the totalWon digit places seen
// in its frame, so the file holds no more than this.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "capture/TemplateSet.h"
#include "studio/Frames.h"
#include "studio/Learn.h"

namespace tavrin::studio {

inline constexpr int kPicturesFormat = 1;
// Two cuts are one picture when no pixel differs by more than this RGB distance.
inline constexpr double kGroupDistance = kSteadyDistance;
// A picture whose pixels all lie within this RGB distance of its most common colour has no shape.
inline constexpr int kShapeDistance = 60;

enum class Part { Rank, Suit, Digit, Sign, Shown };
const char* PartName(Part part);  // "rank", "suit", "digit", "sign", "shown"
std::optional<Part> ParsePart(std::string_view text);

// One place a picture was cut from.
struct Seen {
    std::string frame;  // the frame's path as given
    std::string field;  // a key of tavrin-read's JSON
    int index = 0;      // the card's index in its row, the digit's place from the right, the sign's number
    Part part = Part::Rank;
    int x = 0, y = 0;   // the cut's top-left in the frame
};

struct Picture {
    int id = 0;         // 1, 2, ... in the order of first occurrence
    std::string file;   // "p0001.bmp", in the pictures folder
    Part part = Part::Rank;
    Cut cut;            // the group's first member (seen[0])
    std::optional<std::string> suggested;
    std::string suggestedWhy;  // "nearest: red 7 (embedded set)", "one flat colour", "" when none
    std::optional<std::string> name;
    std::vector<Seen> seen;

    int Count() const { return static_cast<int>(seen.size()); }
    // The field of its first occurrence (the place kind for a filter: dealer stands for cards).
    const std::string& Field() const;
};

struct PictureSet {
    std::vector<std::string> frames;  // frame paths, in the order they were grouped
    std::vector<Picture> pictures;    // unnamed first is the window's business: kept in id order

    Picture* Find(int id);
    const Picture* Find(int id) const;
    int Unnamed() const;
};

struct GroupOptions {
    // Suggestions come from this set (the pack in use on the embedded set); null: the embedded set.
    std::shared_ptr<const TemplateSet> templates;
};

// Groups the pictures of `frames`. A frame labelled with a screen other than "table" is not cut
// (a prompt box covers the table). Frames are taken as they are (510 x 500, see LoadFrame).
PictureSet GroupPictures(const std::vector<Frame>& frames, const GroupOptions& options = {});

// Whether `name` is a name for pictures of `part` at `field` (see the table above).
bool IsValidName(Part part, const std::string& field, const std::string& name);
// The names a part takes at a field, for completion.
std::vector<std::string> NamesFor(Part part, const std::string& field);

// Names (or, with nullopt, unnames) picture `id`. False with `error` for an unknown id or a name
// the picture's part does not take; the set is then unchanged.
bool SetName(PictureSet& set, int id, const std::optional<std::string>& name, std::string& error);

// Each frame's labels from the names: frames[i] gets the labels of the pictures seen in
// set.frames[i] (matched by path), merged with the frame's own labels (its NAME.json), which
// name what pictures cannot (a screen, a badge amount). A field some of whose pictures are
// unnamed is left unlabelled. False with one line per contradiction in `errors`: a rank without a
// suit, a card or a digit after an empty place, a yes/no sign whose pictures disagree, names
// that disagree with the frame's own labels.
bool FrameLabels(const PictureSet& set, const std::vector<Frame>& frames, std::vector<TableFields>& labels,
                 std::vector<std::string>& errors);

// Suggests for each unnamed picture the name of a named one of the same part, place kind and
// size whose shape (the pixels that stand out from its most common colour) is the same: a black
// 7 once the red 7 is named. A picture whose shape two names share keeps its suggestion, and so
// does a yes/no sign (its colour is what it says).
void SuggestFromNamed(PictureSet& set);

// Whether every occurrence still shows its group's picture in `frames` (the frames of
// set.frames, in that order): each is cut again and compared with the group's picture as it was
// grouped, leaving out the columns its own frame covers and those the picture's frame covers.
// False with `error` naming the first frame that changed or moved.
bool FramesUnchanged(const PictureSet& set, const std::vector<Frame>& frames, std::string& error);

// pictures.json text, and back. Parsing refuses (with a one-line `error`) another format, a
// missing or mistyped key, an unknown part or field, and a name the picture's part does not take.
std::string PicturesToJson(const PictureSet& set);
bool ParsePicturesJson(std::string_view json, PictureSet& set, std::string& error);

// Writes one picture file per group and pictures.json into `dir` (created when missing).
bool WritePictures(const std::string& dir, const PictureSet& set, std::string& error);
// Reads `dir`/pictures.json and each group's picture file. False with `error` naming the file.
bool ReadPictures(const std::string& dir, PictureSet& set, std::string& error);

// Learning from the names: the frames of `set` (loaded, in set.frames order) followed by any
// further labelled frames. False with `errors` (contradictions, frames that changed) and nothing
// learnt; else `report` as Learn gives it, with `unnamed` listing the groups still to name.
struct PicturesLearn {
    LearnReport report;
    std::vector<std::string> unnamed;  // "picture 12 (p0012.bmp, rank, 7 times): unnamed; suggested 7"
};
bool LearnFromPictures(const PictureSet& set, std::vector<Frame> frames, const LearnOptions& options,
                       PicturesLearn& out, std::vector<std::string>& errors);

}  // namespace tavrin::studio
