#pragma once
// Learning templates from labelled frames, checking a pack against frames, and cutting the
// anchor out of a window capture.
//
// For every template of the reading map the learner cuts one sample, at the map's size, from
// every frame whose labels say the template shows at a known place (a card's rank glyph at its
// row's fanned place, a digit of the bet at its drawn place, a button's mark, ...). From the
// samples of one template:
//   - the picture is each pixel's median over the samples, and the don't-care mask is made of the
//     pixels that vary between samples (painted in the map's key colour);
//   - the tolerance is the largest distance of a sample from the picture plus a margin, kept
//     below the nearest rival: a sample of another label at the same places, or a place the
//     labels say the template must not match;
//   - a template whose nearest rival is no farther than its own samples is a collision and is
//     not written.
// Then every frame is read with the learnt set, and whatever it misreads is reported too (a
// match at a scanned place between the labelled ones shows up there).

#include <map>
#include <string>
#include <vector>

#include "capture/TemplateSet.h"
#include "studio/Frames.h"
#include "studio/Pack.h"

namespace tavrin::studio {

// A sample: the template's top-left in a frame.
struct Sample {
    int frame;
    int x, y;
};

// A cut of w x h pixels, top-down rows of (blue, green, red).
struct Cut {
    int w = 0, h = 0;
    std::vector<std::uint8_t> bgr;
};
Cut CutOut(const CExtBitmap& image, int x, int y, int w, int h);

// A template built from samples: its pixels (as a cut) and which of them are not compared.
struct Built {
    Cut picture;
    std::vector<bool> masked;  // per pixel, top-down
    int compared = 0;          // pixels left to compare
};

// Pixels that differ from their median by more than this in any sample are masked.
inline constexpr double kSteadyDistance = 40.0;
// Every pixel's median over `samples` (at least one, all the same size); pixels that vary become
// the key colour; a steady pixel that happens to be the key colour is moved one step off it.
Built BuildTemplate(const std::vector<Cut>& samples, COLORREF key);

// The largest RGB distance of `cut` from the template over its compared pixels.
double Distance(const Built& t, const Cut& cut);

// The tolerance for a template whose samples lie within `own` and whose nearest rival lies at
// `rival` (negative: none known): own + kMargin, but at most halfway to the rival. A tenth
// above `own` at least, to one decimal.
inline constexpr double kMargin = 24.0;
double SuggestTolerance(double own, double rival);

struct TemplateReport {
    int id = 0;
    std::string name;
    int samples = 0;
    int masked = 0;          // pixels not compared
    double own = 0;          // largest sample distance
    double rival = -1;       // nearest rival's distance, -1 when none
    std::string rivalName;   // whose sample it was, and in which frame
    double tolerance = 0;
    bool collision = false;
    Built built;
};

struct LearnOptions {
    std::string name = "learnt";
    int minSamples = 2;  // a prompt needs one (its box never changes)
};

struct LearnReport {
    std::vector<TemplateReport> learnt;   // written to the pack
    std::vector<TemplateReport> collisions;
    std::vector<std::string> missing;     // "red Q: no frame shows it; record frames where ..."
    std::vector<std::string> tooFew;
    std::vector<std::string> misreads;    // training frames the learnt set reads wrongly
    std::map<int, std::vector<std::uint8_t>> bmps;  // BMP file bytes by id
    PackManifest manifest;
};

// The positive and negative samples each template gets from one frame's labels.
void SamplesOf(const TableFields& labels, int frame, std::map<int, std::vector<Sample>>& positive,
               std::map<int, std::vector<Sample>>& negative);

LearnReport Learn(const std::vector<Frame>& frames, const LearnOptions& options);

// The learnt templates on top of the embedded set (as the pack would load).
std::shared_ptr<TemplateSet> SetOf(const LearnReport& report);

struct CheckReport {
    std::vector<std::string> lines;  // "FRAME: KEY read X, labelled Y"
    int right = 0, total = 0;
};
CheckReport Check(std::shared_ptr<const TemplateSet> set, const std::vector<Frame>& frames);

// Cuts the anchor template at its map place from a window capture whose game area's top-left is
// (x, y). False with `error` when the game area does not fit, or the cut is not found exactly
// once in the capture (`found` says how often).
bool CutAnchor(const CExtBitmap& window, int x, int y, std::vector<std::uint8_t>& bmp, int& found, std::string& error);

// Cuts the end-of-game panel's edge picture `id` (kEdgeImageA, or kEdgeImageB for the panel with
// its button lit by the pointer) from a window capture taken while the panel shows, the game
// area's top-left being (x, y): the panel stands in the anchor's place. False with `error` when
// the game area does not fit, or the cut is one flat colour (no panel there).
bool CutPanelEdge(const CExtBitmap& window, int x, int y, int id, std::vector<std::uint8_t>& bmp, std::string& error);

// Whether a game-area picture (510 x 500, cut from a window capture at the game area's last known
// place) shows the end-of-game panel's button where the anchor stands: the cut at the edge's place
// is not one flat colour (CutPanelEdge's own test), and each of its columns is one colour from top
// to bottom, as the button's border and cap are in every look drawn so far. Page content of a
// window scrolled away, or a screen of the game without its medallion, fails one of the two.
// False with `why`.
bool ShowsPanelEdge(const CExtBitmap& area, std::string& why);

// Adds the end-of-game panel's edge pictures to `report` (its bmps and learnt list) from
// game-area pictures that show the panel (the others are passed over): the darkest distinct
// picture at the edge's place becomes kEdgeImageA, the brightest kEdgeImageB. With one distinct
// picture only kEdgeImageA is learnt.
void LearnPanelEdges(const std::vector<const CExtBitmap*>& areas, LearnReport& report);

// The templates of the reading map that `set` still takes from the embedded set (ids, in map order).
std::vector<int> TemplatesLacking(const TemplateSet& set);

}  // namespace tavrin::studio
