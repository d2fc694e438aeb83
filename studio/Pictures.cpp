#include "studio/Pictures.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "capture/ReadingMap.h"
#include "studio/CoveredColumns.h"
#include "practice/render/Json.h"
#include "vision/BmpFile.h"

namespace tavrin::studio {

namespace fs = std::filesystem;

namespace {

using namespace readmap;

// A cut whose every pixel lies this near its median colour shows one flat colour: felt, a bare
// plaque, an empty message bar. A number ends at such a cut.
constexpr double kFlatDistance = 24.0;

int Sq(int v) { return v * v; }

// One place of one frame to cut, with the group class that decides which cuts may share a group.
struct Place {
    std::string field;
    int index = 0;
    Part part = Part::Rank;
    int x = 0, y = 0, w = 0, h = 0;
    std::string cls;
};

// The largest RGB distance between two cuts of the same height over their first `cols` columns;
// stops early, returning a value above `limit`, once it exceeds it.
double CutDistance(const Cut& a, const Cut& b, int cols, double limit) {
    const long lim = static_cast<long>(limit * limit);
    long worst = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < cols; ++x) {
            const std::uint8_t* p = &a.bgr[static_cast<std::size_t>(y * a.w + x) * 3];
            const std::uint8_t* q = &b.bgr[static_cast<std::size_t>(y * b.w + x) * 3];
            const long d = Sq(p[0] - q[0]) + Sq(p[1] - q[1]) + Sq(p[2] - q[2]);
            if (d > worst) {
                worst = d;
                if (worst > lim) return std::sqrt(static_cast<double>(worst));
            }
        }
    return std::sqrt(static_cast<double>(worst));
}

bool SameCut(const Cut& a, const Cut& b) {
    return a.w == b.w && a.h == b.h && CutDistance(a, b, a.w, kGroupDistance) <= kGroupDistance;
}

bool IsFlat(const Cut& c) {
    const std::size_t n = static_cast<std::size_t>(c.w * c.h);
    if (n == 0) return true;
    std::uint8_t median[3];
    std::vector<std::uint8_t> v(n);
    for (int ch = 0; ch < 3; ++ch) {
        for (std::size_t i = 0; i < n; ++i) v[i] = c.bgr[i * 3 + static_cast<std::size_t>(ch)];
        std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n / 2), v.end());
        median[ch] = v[n / 2];
    }
    const long lim = static_cast<long>(kFlatDistance * kFlatDistance);
    for (std::size_t i = 0; i < n; ++i)
        if (Sq(c.bgr[i * 3] - median[0]) + Sq(c.bgr[i * 3 + 1] - median[1]) + Sq(c.bgr[i * 3 + 2] - median[2]) > lim)
            return false;
    return true;
}

// The smallest rectangle that holds every template of the kinds at their places' top-left.
void MaxSize(std::initializer_list<Kind> kinds, int& w, int& h) {
    w = h = 0;
    for (const Entry& e : Entries())
        if (std::find(kinds.begin(), kinds.end(), e.kind) != kinds.end()) {
            w = std::max(w, e.w);
            h = std::max(h, e.h);
        }
}

struct ShownPlace {
    const char* field;
    int index;
    int id;
};
// The yes/no signs; betting shows in two places (the deal button and the bets sign).
constexpr ShownPlace kShownPlaces[] = {{"onTable", 0, kTableMark},   {"hit", 0, kHitMark},     {"stand", 0, kStandMark},
                                       {"doubleOffered", 0, kDoubleAbsent}, {"betting", 0, kBetMarkA},
                                       {"betting", 1, kBetMarkB},     {"newShoe", 0, kNewShoe}};

struct ChipRect {
    int x, y, w, h;
};
ChipRect ChipLabelRect() {
    int l = kGameW, t = kGameH, r = 0, b = 0;
    for (int id : kChipLabels) {
        const Entry& e = At(id);
        l = std::min(l, e.places[0].x);
        t = std::min(t, e.places[0].y);
        r = std::max(r, e.places[0].x + e.w);
        b = std::max(b, e.places[0].y + e.h);
    }
    return {l, t, r - l, b - t};
}

int LossWordX() { return kResultField.drawX - 5 + 1 - At(kLossWord).w; }

// Every place of a frame but the numbers' digits.
std::vector<Place> FixedPlaces() {
    std::vector<Place> out;
    int rw = 0, rh = 0, sw = 0, sh = 0;
    MaxSize({Kind::RankBlack, Kind::RankRed, Kind::CardBack}, rw, rh);
    MaxSize({Kind::Suit}, sw, sh);
    auto card = [&](const std::string& field, int index, int gx, int gy) {
        out.push_back({field, index, Part::Rank, gx, gy, rw, rh, "card rank"});
        out.push_back({field, index, Part::Suit, gx, gy + kPipDY, sw, sh, "card suit"});
    };
    for (const CardRow& row : kCardRows)
        for (int k = 0; k < row.maxCards; ++k) card(row.name, k, row.glyphX + k * row.step, row.glyphY);
    card("sleeve", 0, kSleeveGlyphX, kSleeveGlyphY);
    for (const ShownPlace& s : kShownPlaces) {
        const Entry& e = At(s.id);
        out.push_back({s.field, s.index, Part::Shown, e.places[0].x, e.places[0].y, e.w, e.h,
                       std::string(s.field) + " " + std::to_string(s.index)});
    }
    const ChipRect chip = ChipLabelRect();
    out.push_back({"chipIndex", 0, Part::Digit, chip.x, chip.y, chip.w, chip.h, "chipIndex"});
    const Entry& word = At(kLossWord);
    out.push_back({"totalWon", 0, Part::Sign, LossWordX(), word.places[0].y, word.w, word.h, "totalWon sign"});
    return out;
}

// A number's font: the widths its digits (and minus) may have, its height, where its first digit
// is drawn and how far the reader scans.
struct NumberFont {
    const char* field;
    std::vector<int> widths;  // ascending, distinct
    std::map<int, int> glyphsOfWidth;  // how many of its glyphs (digits, minus) have each width
    int h = 0;
    int x0 = 0, y = 0, limit = 0;
};

NumberFont FontOf(const char* field, Kind kind, bool minus, const NumberField& nf) {
    NumberFont f;
    f.field = field;
    for (const Entry& e : Entries())
        if (e.kind == kind || (minus && e.kind == Kind::Minus)) {
            f.widths.push_back(e.w);
            ++f.glyphsOfWidth[e.w];
            f.h = std::max(f.h, e.h);
        }
    std::sort(f.widths.begin(), f.widths.end());
    f.widths.erase(std::unique(f.widths.begin(), f.widths.end()), f.widths.end());
    f.x0 = nf.drawX;
    f.y = nf.y;
    f.limit = nf.scanX + nf.span;
    // A number never reaches into the chip label beside it: its end is not looked for there.
    for (const Entry& e : Entries())
        if (e.kind == Kind::ChipLabel)
            for (const readmap::Place& p : e.places)
                if (p.x > f.x0 && p.y < f.y + f.h && p.y + e.h > f.y) f.limit = std::min(f.limit, p.x);
    return f;
}

const std::vector<NumberFont>& Fonts() {
    static const std::vector<NumberFont> fonts = {FontOf("betAmount", Kind::DigitYellow, false, kBetField),
                                                  FontOf("totalWon", Kind::DigitBlack, true, kResultField)};
    return fonts;
}

// Numbers are cut into cells whose widths are the font's (the game advances each glyph by its
// width on the map, which learning relies on too). Which widths, and so where one glyph ends and
// the next begins, is told by the frames together: a cell is a glyph when its picture is seen
// apart, that is, its picture recurs with other pictures beside it, or at the number's start or
// end, on each side. Two halves of one glyph are never seen apart (the one is always beside the
// other); a glyph is, once it recurs beside other digits. This holds for any look with a few
// dozen frames, without any of them showing a lone digit.
//
// Pieces of different digits can look alike (the left halves of 6, 8 and 0) and so recur beside
// different pictures too; but a font has only as many glyphs of a width as the map gives it, so
// the pictures used beyond that number are not glyphs (see CutNumbers).
//
// Each frame's number may be split in several ways; each way's cells are grouped across frames
// (as pictures are), and each frame takes the way whose glyphs-seen-apart cover most columns,
// then the one of fewest cells (a pair of digits that never showed apart stays one picture).
namespace numbers {

constexpr int kContext = 2;  // columns beside a cell that tell its neighbours
// A number's last glyph may end this many columns after the number seems to end (its last
// columns may be blank), never before.
constexpr int kSlack = 2;

struct Cell {
    std::size_t frame;
    int x, w;
    std::size_t cluster = 0;
};

// Every way to split [x, end) into the font's widths; a way's last cell ends at `end` or up to
// kSlack columns after it. Cells are indexes into `cells`, keyed by (x, w) per frame.
void Ways(const NumberFont& font, int x, int end, std::vector<int>& way, std::vector<std::vector<int>>& out,
          const std::function<int(int, int)>& cellOf) {
    if (x >= end && x <= end + kSlack && !way.empty()) out.push_back(way);
    if (x > end || way.size() >= 8 || out.size() >= 256) return;
    for (int w : font.widths) {
        if (x + w > end + kSlack || x + w > font.limit) continue;
        way.push_back(cellOf(x, w));
        Ways(font, x + w, end, way, out, cellOf);
        way.pop_back();
    }
}

}  // namespace numbers

// Cuts one number in every frame into its glyphs (see above). Appends each frame's places.
void CutNumbers(const NumberFont& font, const std::vector<const Frame*>& frames, std::vector<std::vector<Place>>& places) {
    using numbers::Cell;
    const int w0 = font.widths.front();
    const std::size_t n = frames.size();
    const std::string cls = std::string(font.field) + " digit";
    // Where each frame's number ends: at the first cut of one flat colour.
    std::vector<int> end(n, font.x0);
    for (std::size_t f = 0; f < n; ++f) {
        int x = font.x0;
        while (x + w0 <= font.limit && !IsFlat(CutOut(frames[f]->image, x, font.y, w0, font.h))) ++x;
        end[f] = x;
    }

    // Every frame's ways and their cells.
    std::vector<Cell> cells;
    std::vector<std::vector<std::vector<int>>> ways(n);
    for (std::size_t f = 0; f < n; ++f) {
        if (end[f] == font.x0) continue;
        std::map<std::pair<int, int>, int> index;
        const std::function<int(int, int)> cellOf = [&](int x, int w) {
            const auto [it, added] = index.emplace(std::make_pair(x, w), static_cast<int>(cells.size()));
            if (added) cells.push_back({f, x, w});
            return it->second;
        };
        std::vector<int> way;
        numbers::Ways(font, font.x0, end[f], way, ways[f], cellOf);
    }

    // Cells that show the same picture form a cluster; each cluster tells whether it is seen apart.
    struct Cluster {
        Cut picture, left, right;  // the first member and the columns beside it
        bool start = false, end = false, leftVaries = false, rightVaries = false;
    };
    std::vector<Cluster> clusters;
    std::map<int, std::vector<std::size_t>> byWidth;
    for (Cell& c : cells) {
        const CExtBitmap& image = frames[c.frame]->image;
        Cut picture = CutOut(image, c.x, font.y, c.w, font.h);
        Cut left = CutOut(image, c.x - numbers::kContext, font.y, numbers::kContext, font.h);
        Cut right = CutOut(image, c.x + c.w, font.y, numbers::kContext, font.h);
        std::size_t k = clusters.size();
        for (std::size_t other : byWidth[c.w])
            if (SameCut(clusters[other].picture, picture)) {
                k = other;
                break;
            }
        if (k == clusters.size()) {
            clusters.push_back({std::move(picture), std::move(left), std::move(right)});
            byWidth[c.w].push_back(k);
        } else {
            Cluster& cl = clusters[k];
            cl.leftVaries = cl.leftVaries || !SameCut(cl.left, left);
            cl.rightVaries = cl.rightVaries || !SameCut(cl.right, right);
        }
        Cluster& cl = clusters[k];
        cl.start = cl.start || c.x == font.x0;
        cl.end = cl.end || (c.x + c.w >= end[c.frame] && c.x + c.w <= end[c.frame] + numbers::kSlack);
        c.cluster = k;
    }
    // A font has only so many glyphs of each width: when the frames' chosen ways use more
    // pictures of one width as digits than that, the least used are pieces of wider digits that
    // happen to recur (the left halves of 6, 8 and 0 are often one picture), not digits; they
    // are dropped and the ways chosen again.
    std::vector<bool> dropped(clusters.size(), false);
    auto apart = [&](const Cell& c) {
        const Cluster& cl = clusters[c.cluster];
        return !dropped[c.cluster] && (cl.start || cl.leftVaries) && (cl.end || cl.rightVaries);
    };
    std::vector<const std::vector<int>*> chosen(n, nullptr);
    for (bool again = true; again;) {
        again = false;
        std::vector<int> used(clusters.size(), 0);
        for (std::size_t f = 0; f < n; ++f) {
            int bestCover = -1;
            chosen[f] = nullptr;
            for (const std::vector<int>& way : ways[f]) {
                int cover = 0;
                for (int i : way) cover += apart(cells[static_cast<std::size_t>(i)]) ? cells[static_cast<std::size_t>(i)].w : 0;
                if (cover > bestCover || (cover == bestCover && way.size() < chosen[f]->size())) {
                    chosen[f] = &way;
                    bestCover = cover;
                }
            }
            if (chosen[f] == nullptr) continue;
            std::set<std::size_t> once;  // a frame counts once per picture
            for (int i : *chosen[f])
                if (apart(cells[static_cast<std::size_t>(i)])) once.insert(cells[static_cast<std::size_t>(i)].cluster);
            for (std::size_t k : once) ++used[k];
        }
        // One at a time, the least used first: dropping one picture changes the ways the
        // frames take, and with them how much the others are used.
        std::size_t least = clusters.size();
        for (const auto& [w, capacity] : font.glyphsOfWidth) {
            int using_ = 0;
            for (std::size_t k : byWidth[w]) using_ += used[k] > 0 ? 1 : 0;
            if (using_ <= capacity) continue;
            for (std::size_t k : byWidth[w])
                if (used[k] > 0 && (least == clusters.size() || used[k] * w < used[least] * clusters[least].picture.w)) least = k;
        }
        if (least < clusters.size()) {
            dropped[least] = true;
            again = true;
        }
    }

    for (std::size_t f = 0; f < n; ++f) {
        std::vector<std::pair<int, int>> cuts;
        if (end[f] == font.x0) {
            cuts = {{font.x0, w0}};  // an empty field: one place, named "nothing" once
        } else if (chosen[f] == nullptr) {
            cuts = {{font.x0, std::min(end[f], font.limit) - font.x0}};  // no way fits: the number as one picture
        } else {
            // Cells not seen apart next to each other are one picture: which of their splits is
            // right the frames cannot tell.
            bool merging = false;
            for (int i : *chosen[f]) {
                const Cell& c = cells[static_cast<std::size_t>(i)];
                const bool alone = apart(c);
                if (merging && !alone) cuts.back().second += c.w;
                else cuts.emplace_back(c.x, c.w);
                merging = !alone;
            }
        }
        const int count = static_cast<int>(cuts.size());
        for (int k = 0; k < count; ++k) {
            const auto& [x, w] = cuts[static_cast<std::size_t>(k)];
            places[f].push_back({font.field, count - 1 - k, Part::Digit, x, font.y, w, font.h, cls});
        }
    }
}

// The templates a picture of a place may be, with the name each stands for and where it lies in
// the cut.
struct Candidate {
    int id;
    std::string name;
    int dx = 0, dy = 0;
};

std::string RankName(int value) {
    static const char* const kNames[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    return value >= 2 && value <= 14 ? kNames[value - 2] : "?";
}

std::vector<Candidate> CandidatesFor(const Place& p) {
    std::vector<Candidate> out;
    for (const Entry& e : Entries()) {
        switch (p.part) {
            case Part::Rank:
                if (e.kind == Kind::RankBlack || e.kind == Kind::RankRed) out.push_back({e.id, RankName(e.value)});
                if (e.kind == Kind::CardBack) out.push_back({e.id, "X"});
                break;
            case Part::Suit:
                if (e.kind == Kind::Suit) out.push_back({e.id, std::string(1, "dhsc"[e.value - 1])});
                break;
            case Part::Digit:
                if (p.field == "betAmount" && e.kind == Kind::DigitYellow) out.push_back({e.id, std::to_string(e.value)});
                if (p.field == "totalWon" && e.kind == Kind::DigitBlack) out.push_back({e.id, std::to_string(e.value)});
                if (p.field == "totalWon" && e.kind == Kind::Minus) out.push_back({e.id, "minus"});
                if (p.field == "chipIndex" && e.kind == Kind::ChipLabel) {
                    int index = 0;
                    for (int i = 0; i < 5; ++i)
                        if (kChipLabels[i] == e.id) index = i + 2;
                    out.push_back({e.id, std::to_string(index), e.places[0].x - p.x, e.places[0].y - p.y});
                }
                break;
            case Part::Sign:
                if (e.id == kLossWord) out.push_back({e.id, "loss-word"});
                break;
            case Part::Shown:
                for (const ShownPlace& s : kShownPlaces)
                    if (s.id == e.id && p.field == s.field && p.index == s.index)
                        out.push_back({e.id, e.id == kDoubleAbsent ? "not-shown" : "shown"});
                break;
        }
    }
    return out;
}

// The nearest template of `set` that matches the cut within its tolerance. Columns of the cut
// that its frame's amount covers are not compared; a template left with less than a third of its
// pixels to compare suggests nothing.
void Suggest(Picture& pic, const Place& place, const std::vector<bool>& covered, const TemplateSet& set, bool packInUse) {
    double best = -1;
    for (const Candidate& c : CandidatesFor(place)) {
        CExtBitmap t;
        set.Load(c.id, t);
        if (t.IsEmpty() || c.dx < 0 || c.dy < 0 || c.dx + t.m_nWidth > pic.cut.w || c.dy + t.m_nHeight > pic.cut.h) continue;
        const COLORREF key = At(c.id).key;
        long worst = 0;
        int compared = 0, uncovered = 0;
        for (int y = 0; y < t.m_nHeight; ++y)
            for (int x = 0; x < t.m_nWidth; ++x) {
                const COLORREF q = t.GetPixelColor(x, y);
                if (q == key) continue;
                ++compared;
                const std::size_t column = static_cast<std::size_t>(c.dx + x);
                if (column < covered.size() && covered[column]) continue;
                ++uncovered;
                const std::uint8_t* p = &pic.cut.bgr[static_cast<std::size_t>((c.dy + y) * pic.cut.w + c.dx + x) * 3];
                worst = std::max<long>(worst, Sq(p[0] - BlueOf(q)) + Sq(p[1] - GreenOf(q)) + Sq(p[2] - RedOf(q)));
            }
        const double d = std::sqrt(static_cast<double>(worst));
        if (uncovered == 0 || 3 * uncovered < compared || d > set.Tolerance(c.id)) continue;
        if (best < 0 || d < best) {
            best = d;
            pic.suggested = c.name;
            pic.suggestedWhy = std::string("nearest: ") + At(c.id).name + (set.Replaced(c.id) && packInUse ? " (pack)" : " (built in)");
        }
    }
    if (!pic.suggested && IsFlat(pic.cut) && place.part != Part::Shown) {
        pic.suggested = "nothing";
        pic.suggestedWhy = "one flat colour";
    }
}

std::string Describe(const Seen& s) {
    return s.field + " " + std::to_string(s.index) + " " + PartName(s.part);
}

}  // namespace

const char* PartName(Part part) {
    switch (part) {
        case Part::Rank: return "rank";
        case Part::Suit: return "suit";
        case Part::Digit: return "digit";
        case Part::Sign: return "sign";
        case Part::Shown: return "shown";
    }
    return "rank";
}

std::optional<Part> ParsePart(std::string_view text) {
    for (Part p : {Part::Rank, Part::Suit, Part::Digit, Part::Sign, Part::Shown})
        if (text == PartName(p)) return p;
    return std::nullopt;
}

const std::string& Picture::Field() const {
    static const std::string none;
    return seen.empty() ? none : seen.front().field;
}

Picture* PictureSet::Find(int id) {
    for (Picture& p : pictures)
        if (p.id == id) return &p;
    return nullptr;
}

const Picture* PictureSet::Find(int id) const {
    for (const Picture& p : pictures)
        if (p.id == id) return &p;
    return nullptr;
}

int PictureSet::Unnamed() const {
    int n = 0;
    for (const Picture& p : pictures) n += p.name ? 0 : 1;
    return n;
}

PictureSet GroupPictures(const std::vector<Frame>& frames, const GroupOptions& options) {
    PictureSet set;
    std::vector<const Frame*> cut;
    for (const Frame& f : frames) {
        set.frames.push_back(f.path);
        if (f.labelled && f.labels.screen && *f.labels.screen != "table") continue;
        cut.push_back(&f);
    }
    std::vector<std::vector<Place>> places(cut.size());
    const std::vector<Place> fixed = FixedPlaces();
    for (auto& p : places) p = fixed;
    for (const NumberFont& font : Fonts()) CutNumbers(font, cut, places);

    // Groups by class and size; identical cuts are found by their bytes first. A cut is
    // compared with a group's first member where neither is covered (see CoveredColumns.h).
    struct Group {
        std::string cls;
        Place place;                // the first occurrence's place (for suggestions)
        std::vector<bool> covered;  // the first occurrence's covered columns
    };
    std::vector<Group> groups;
    std::unordered_map<std::string, std::size_t> exact;
    std::map<std::string, std::vector<std::size_t>> byClass;
    for (std::size_t f = 0; f < cut.size(); ++f) {
        std::vector<Columns> amount;
        for (const Place& p : places[f])
            if (p.field == "totalWon" && p.part == Part::Digit) amount.push_back({p.x, p.w});
        for (const Place& p : places[f]) {
            Cut c = CutOut(cut[f]->image, p.x, p.y, p.w, p.h);
            std::vector<bool> covered = CoveredColumns(p.field, p.x, p.w, amount);
            PaintCovered(c, covered);
            const std::string cls = p.cls + " " + std::to_string(p.w) + "x" + std::to_string(p.h);
            // The key holds the covered columns too: the same bytes under another cover may
            // stand for other pixels.
            std::string key = cls;
            for (bool b : covered) key += b ? '1' : '0';
            key += ' ';
            key.append(reinterpret_cast<const char*>(c.bgr.data()), c.bgr.size());
            std::size_t g = groups.size();
            if (auto it = exact.find(key); it != exact.end()) {
                g = it->second;
            } else {
                for (std::size_t other : byClass[cls])
                    if (SameUncovered(set.pictures[other].cut, groups[other].covered, c, covered)) {
                        g = other;
                        break;
                    }
                exact.emplace(std::move(key), g);
            }
            if (g == groups.size()) {
                groups.push_back({cls, p, covered});
                byClass[cls].push_back(g);
                Picture pic;
                pic.id = static_cast<int>(g) + 1;
                char file[32];
                std::snprintf(file, sizeof file, "p%04d.bmp", pic.id);
                pic.file = file;
                pic.part = p.part;
                pic.cut = std::move(c);
                set.pictures.push_back(std::move(pic));
            }
            set.pictures[g].seen.push_back({cut[f]->path, p.field, p.index, p.part, p.x, p.y});
        }
    }
    const std::shared_ptr<const TemplateSet> templates = options.templates ? options.templates : TemplateSet::Embedded();
    const bool packInUse = options.templates != nullptr && !options.templates->packName.empty();
    for (std::size_t g = 0; g < groups.size(); ++g)
        Suggest(set.pictures[g], groups[g].place, groups[g].covered, *templates, packInUse);
    return set;
}

bool FramesUnchanged(const PictureSet& set, const std::vector<Frame>& frames, std::string& error) {
    std::map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < set.frames.size() && i < frames.size(); ++i) position.emplace(set.frames[i], i);
    const std::map<std::string, std::vector<Columns>> amounts = AmountColumns(set);
    for (const Picture& p : set.pictures)
        for (const Seen& s : p.seen) {
            const auto at = position.find(s.frame);
            if (at == position.end()) {
                error = s.frame + ": a picture was cut from it, but it is not among the frames";
                return false;
            }
            // Each occurrence as it was cut (its own frame's covered columns) against the
            // group's picture (its first occurrence's).
            const Cut now = CutOut(frames[at->second].image, s.x, s.y, p.cut.w, p.cut.h);
            if (!SameUncovered(p.cut, CoveredAt(amounts, p.seen.front(), p.cut.w), now, CoveredAt(amounts, s, p.cut.w))) {
                error = s.frame + ": its " + Describe(s) + " no longer shows picture " + std::to_string(p.id) + " (" + p.file +
                        "): the frame changed or the game moved in it since the pictures were cut";
                return false;
            }
        }
    return true;
}

bool LearnFromPictures(const PictureSet& set, std::vector<Frame> frames, const LearnOptions& options, PicturesLearn& out,
                       std::vector<std::string>& errors) {
    errors.clear();
    std::string error;
    if (frames.size() < set.frames.size()) {
        errors.push_back("the pictures were cut from " + std::to_string(set.frames.size()) + " frames, " +
                         std::to_string(frames.size()) + " given");
        return false;
    }
    if (!FramesUnchanged(set, frames, error)) {
        errors.push_back(error);
        return false;
    }
    std::vector<TableFields> labels;
    if (!FrameLabels(set, frames, labels, errors)) return false;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i].labels = std::move(labels[i]);
        frames[i].labelled = true;
    }
    out = PicturesLearn{};
    out.report = Learn(frames, options);
    for (const Picture& p : set.pictures) {
        if (p.name) continue;
        out.unnamed.push_back("picture " + std::to_string(p.id) + " (" + p.file + ", " + PartName(p.part) + " of " + p.Field() +
                              ", " + std::to_string(p.Count()) + " times)" +
                              (p.suggested ? ", suggested " + *p.suggested : std::string()));
    }
    return true;
}

}  // namespace tavrin::studio
