#include "studio/Pictures.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <unordered_map>

#include "capture/ReadingMap.h"
#include "practice/render/Json.h"
#include "vision/BmpFile.h"

namespace tavrin::studio {

namespace fs = std::filesystem;

namespace {

using namespace readmap;

// A cut whose every pixel lies this near its median colour shows one flat colour: felt, a bare
// plaque, an empty message bar. A number ends at such a cut.
constexpr double kFlatDistance = 24.0;
constexpr std::uintmax_t kMaxPicturesJsonBytes = 64u << 20;
constexpr std::uintmax_t kMaxPictureFileBytes = 1u << 20;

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
    int h = 0;
    int x0 = 0, y = 0, limit = 0;
};

NumberFont FontOf(const char* field, Kind kind, bool minus, const NumberField& nf) {
    NumberFont f;
    f.field = field;
    for (const Entry& e : Entries())
        if (e.kind == kind || (minus && e.kind == Kind::Minus)) {
            f.widths.push_back(e.w);
            f.h = std::max(f.h, e.h);
        }
    std::sort(f.widths.begin(), f.widths.end());
    f.widths.erase(std::unique(f.widths.begin(), f.widths.end()), f.widths.end());
    f.x0 = nf.drawX;
    f.y = nf.y;
    f.limit = nf.scanX + nf.span;
    return f;
}

const std::vector<NumberFont>& Fonts() {
    static const std::vector<NumberFont> fonts = {FontOf("betAmount", Kind::DigitYellow, false, kBetField),
                                                  FontOf("totalWon", Kind::DigitBlack, true, kResultField)};
    return fonts;
}

// A number's glyphs, learnt from the frames themselves: a number ends at the first cut of one
// flat colour; a number too narrow for two glyphs is one glyph; a number all of whose glyphs
// but one are known gives the one left over. Repeated until nothing new is learnt, then every
// number is split into known glyphs.
struct Glyphs {
    std::vector<Cut> known;

    bool Matches(const Cut& g, const CExtBitmap& image, int x, int y) const {
        return SameCut(g, CutOut(image, x, y, g.w, g.h));
    }
    // The known glyphs that match at x, widest first.
    std::vector<std::size_t> At(const CExtBitmap& image, int x, int y, int end) const {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < known.size(); ++i)
            if (x + known[i].w <= end + 2 && Matches(known[i], image, x, y)) out.push_back(i);
        std::sort(out.begin(), out.end(), [&](std::size_t a, std::size_t b) { return known[a].w > known[b].w; });
        return out;
    }
    // Splits [x, end) into known glyphs; the number may end a column or two before or after
    // `end` (a glyph's blank columns look like the background).
    bool Split(const CExtBitmap& image, int x, int y, int end, std::vector<std::pair<int, int>>& out, int depth = 0) const {
        if (x >= end - 2 && x <= end + 2) return true;
        if (x > end || depth > 12) return false;
        for (std::size_t i : At(image, x, y, end)) {
            out.emplace_back(x, known[i].w);
            if (Split(image, x + known[i].w, y, end, out, depth + 1)) return true;
            out.pop_back();
        }
        return false;
    }
    // The known glyphs from the left and from the right; what is left between, when it is one
    // glyph's width, is a new glyph.
    bool LearnGap(const CExtBitmap& image, int x0, int y, int h, int end, int narrowest, int widest) {
        int left = x0;
        for (bool more = true; more;) {
            more = false;
            const std::vector<std::size_t> at = At(image, left, y, end);
            if (!at.empty() && left + known[at.front()].w <= end) {
                left += known[at.front()].w;
                more = true;
            }
        }
        int right = end;
        for (bool more = true; more;) {
            more = false;
            for (const Cut& g : known)
                if (right - g.w >= left && Matches(g, image, right - g.w, y)) {
                    right -= g.w;
                    more = true;
                    break;
                }
        }
        const int gap = right - left;
        if (gap < narrowest - 1 || gap > widest + 1) return false;
        Cut c = CutOut(image, left, y, gap, h);
        for (const Cut& g : known)
            if (SameCut(g, c)) return false;
        known.push_back(std::move(c));
        return true;
    }
};

// Cuts one number in every frame into its glyphs (see the header). Appends each frame's places.
void CutNumbers(const NumberFont& font, const std::vector<const Frame*>& frames, std::vector<std::vector<Place>>& places) {
    const int w0 = font.widths.front(), widest = font.widths.back();
    const std::size_t n = frames.size();
    const std::string cls = std::string(font.field) + " digit";
    // Where each frame's number ends.
    std::vector<int> end(n, font.x0);
    for (std::size_t f = 0; f < n; ++f) {
        int x = font.x0;
        while (x + w0 <= font.limit && !IsFlat(CutOut(frames[f]->image, x, font.y, w0, font.h))) ++x;
        end[f] = x;
    }
    Glyphs glyphs;
    for (std::size_t f = 0; f < n; ++f) {
        const int w = end[f] - font.x0;
        if (w >= w0 - 1 && w < 2 * w0) {
            Cut c = CutOut(frames[f]->image, font.x0, font.y, w, font.h);
            bool seen = false;
            for (const Cut& g : glyphs.known) seen |= SameCut(g, c);
            if (!seen) glyphs.known.push_back(std::move(c));
        }
    }
    std::vector<bool> done(n, false);
    std::vector<std::vector<std::pair<int, int>>> split(n);
    for (bool learnt = true; learnt;) {
        learnt = false;
        for (std::size_t f = 0; f < n; ++f) {
            if (done[f]) continue;
            split[f].clear();
            if (end[f] == font.x0 || glyphs.Split(frames[f]->image, font.x0, font.y, end[f], split[f])) {
                done[f] = true;
                continue;
            }
            learnt |= glyphs.LearnGap(frames[f]->image, font.x0, font.y, font.h, end[f], w0, widest);
        }
    }
    for (std::size_t f = 0; f < n; ++f) {
        std::vector<std::pair<int, int>> cuts = split[f];
        if (end[f] == font.x0) {
            cuts = {{font.x0, w0}};  // an empty field: one place, named "nothing" once
        } else if (!done[f]) {
            // Not split: what is known from the left, then the rest as one picture.
            cuts.clear();
            int x = font.x0;
            for (;;) {
                const std::vector<std::size_t> at = glyphs.At(frames[f]->image, x, font.y, end[f]);
                if (at.empty() || x + glyphs.known[at.front()].w > end[f]) break;
                cuts.emplace_back(x, glyphs.known[at.front()].w);
                x += glyphs.known[at.front()].w;
            }
            if (x < end[f]) cuts.emplace_back(x, std::min(end[f] - x, font.limit - x));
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

// The nearest template of `set` that matches the cut within its tolerance.
void Suggest(Picture& pic, const Place& place, const TemplateSet& set, bool packInUse) {
    double best = -1;
    for (const Candidate& c : CandidatesFor(place)) {
        CExtBitmap t;
        set.Load(c.id, t);
        if (t.IsEmpty() || c.dx < 0 || c.dy < 0 || c.dx + t.m_nWidth > pic.cut.w || c.dy + t.m_nHeight > pic.cut.h) continue;
        const COLORREF key = At(c.id).key;
        long worst = 0;
        int compared = 0;
        for (int y = 0; y < t.m_nHeight; ++y)
            for (int x = 0; x < t.m_nWidth; ++x) {
                const COLORREF q = t.GetPixelColor(x, y);
                if (q == key) continue;
                ++compared;
                const std::uint8_t* p = &pic.cut.bgr[static_cast<std::size_t>((c.dy + y) * pic.cut.w + c.dx + x) * 3];
                worst = std::max<long>(worst, Sq(p[0] - BlueOf(q)) + Sq(p[1] - GreenOf(q)) + Sq(p[2] - RedOf(q)));
            }
        const double d = std::sqrt(static_cast<double>(worst));
        if (compared == 0 || d > set.Tolerance(c.id)) continue;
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

// The new-shoe sign lies on the message line, over the round's amount: the amount's columns are
// painted over (kHidden), so that the sign's picture is one per message rather than one per
// amount.
constexpr std::uint8_t kHidden = 255;
void HideNumber(Cut& c, const Place& sign, const std::vector<Place>& places) {
    for (const Place& d : places) {
        if (d.field != "totalWon" || d.part != Part::Digit) continue;
        for (int x = std::max(d.x, sign.x); x < std::min(d.x + d.w, sign.x + sign.w); ++x)
            for (int y = 0; y < c.h; ++y) {
                std::uint8_t* q = &c.bgr[static_cast<std::size_t>(y * c.w + x - sign.x) * 3];
                q[0] = q[1] = q[2] = kHidden;
            }
    }
}

bool IsHidden(const Cut& c, int i) {
    const std::uint8_t* q = &c.bgr[static_cast<std::size_t>(i) * 3];
    return q[0] == kHidden && q[1] == kHidden && q[2] == kHidden;
}

std::string Escape(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '"' || c == '\\') o += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            o += ' ';
            continue;
        }
        o += c;
    }
    return o;
}

std::string Quoted(const std::optional<std::string>& s) { return s ? "\"" + Escape(*s) + "\"" : "null"; }

const char* const kFields[] = {"player",     "dealer",   "left",      "right", "sleeve",        "betAmount", "totalWon",
                               "chipIndex", "hit",      "stand",     "doubleOffered", "betting", "newShoe", "onTable"};

bool KnownField(const std::string& f) {
    for (const char* k : kFields)
        if (f == k) return true;
    return false;
}

bool ReadText(const fs::path& path, std::uintmax_t limit, std::string& out, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = path.string() + ": " + (fs::exists(path, ec) ? "not a regular file" : "no such file");
        return false;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > limit) {
        error = path.string() + ": " + (ec ? ec.message() : "too large");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    if (!in && !in.eof()) {
        error = path.string() + ": cannot be read";
        return false;
    }
    out = s.str();
    return true;
}

bool WriteAtomically(const fs::path& path, const std::string& data, std::string& error) {
    const fs::path tmp = path.string() + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(data.data(), static_cast<std::streamsize>(data.size()))) {
            error = path.string() + ": " + std::strerror(errno);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        error = path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::vector<std::uint8_t> CutToBmp(const Cut& c) {
    BmpImage img = BmpImage::Filled(c.w, c.h, 0);
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            const std::uint8_t* q = &c.bgr[static_cast<std::size_t>(y * c.w + x) * 3];
            img.Set(x, y, MakeColour(q[2], q[1], q[0]));
        }
    return EncodeBmp(img);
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

    // Groups by class and size; identical cuts are found by their bytes first.
    struct Group {
        std::string cls;
        Place place;  // the first occurrence's place (for suggestions)
    };
    std::vector<Group> groups;
    std::unordered_map<std::string, std::size_t> exact;
    std::map<std::string, std::vector<std::size_t>> byClass;
    for (std::size_t f = 0; f < cut.size(); ++f) {
        for (const Place& p : places[f]) {
            Cut c = CutOut(cut[f]->image, p.x, p.y, p.w, p.h);
            if (p.field == "newShoe") HideNumber(c, p, places[f]);
            const std::string cls = p.cls + " " + std::to_string(p.w) + "x" + std::to_string(p.h);
            std::string key = cls;
            key.append(reinterpret_cast<const char*>(c.bgr.data()), c.bgr.size());
            std::size_t g = groups.size();
            if (auto it = exact.find(key); it != exact.end()) {
                g = it->second;
            } else {
                for (std::size_t other : byClass[cls])
                    if (SameCut(set.pictures[other].cut, c)) {
                        g = other;
                        break;
                    }
                exact.emplace(std::move(key), g);
            }
            if (g == groups.size()) {
                groups.push_back({cls, p});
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
    for (std::size_t g = 0; g < groups.size(); ++g) Suggest(set.pictures[g], groups[g].place, *templates, packInUse);
    return set;
}

std::vector<std::string> NamesFor(Part part, const std::string& field) {
    switch (part) {
        case Part::Rank: return {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A", "X", "nothing"};
        case Part::Suit: return {"d", "h", "s", "c", "nothing"};
        case Part::Digit:
            if (field == "chipIndex") return {"1", "2", "3", "4", "5", "6"};
            if (field == "totalWon") return {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "minus", "nothing"};
            return {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "nothing"};
        case Part::Sign: return {"minus", "loss-word", "nothing"};
        case Part::Shown: return {"shown", "not-shown"};
    }
    return {};
}

bool IsValidName(Part part, const std::string& field, const std::string& name) {
    const std::vector<std::string> names = NamesFor(part, field);
    return std::find(names.begin(), names.end(), name) != names.end();
}

namespace {

std::string NameError(const Picture& p, const std::string& name) {
    std::string list;
    for (const std::string& n : NamesFor(p.part, p.Field())) list += (list.empty() ? "" : ", ") + n;
    return "picture " + std::to_string(p.id) + " (" + p.file + "): '" + name + "' is not a name for a " +
           PartName(p.part) + (p.part == Part::Digit ? " of " + p.Field() : std::string()) + " (" + list + ")";
}

}  // namespace

bool SetName(PictureSet& set, int id, const std::optional<std::string>& name, std::string& error) {
    Picture* p = set.Find(id);
    if (p == nullptr) {
        error = "no picture " + std::to_string(id);
        return false;
    }
    if (name && !IsValidName(p->part, p->Field(), *name)) {
        error = NameError(*p, *name);
        return false;
    }
    p->name = name;
    return true;
}

namespace {

// The names seen in one frame, by field, part and index; nullopt for an unnamed picture.
struct FrameNames {
    std::map<std::string, std::map<int, std::optional<std::string>>> ranks, suits, digits, signs, shown;
    std::map<std::string, std::map<int, int>> pictureOf;  // "field part" -> index -> picture id
};

int Rank(const std::string& n) {
    static const char* const kNames[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    for (int i = 0; i < 13; ++i)
        if (n == kNames[i]) return i + 2;
    return 0;
}

int Suit(const std::string& n) {
    const std::size_t at = std::string("dhsc").find(n);
    return n.size() == 1 && at != std::string::npos ? static_cast<int>(at) + 1 : 0;
}

// Builds the frame's labels from the names; contradictions go to `errors` prefixed with `who`.
TableFields LabelsOf(const FrameNames& n, const std::string& who, std::vector<std::string>& errors) {
    TableFields l;
    auto pic = [&](const std::string& field, Part part, int index) {
        const auto f = n.pictureOf.find(field + " " + PartName(part));
        if (f == n.pictureOf.end()) return std::string("?");
        const auto i = f->second.find(index);
        return i == f->second.end() ? std::string("?") : "picture " + std::to_string(i->second);
    };
    auto contradiction = [&](const std::string& text) { errors.push_back(who + ": " + text); };

    auto cardAt = [&](const std::string& field, int k, std::optional<Card>& card, bool& known, bool& empty) {
        known = false;
        empty = false;
        const auto& ranks = n.ranks.at(field);
        const auto& suits = n.suits.at(field);
        const auto r = ranks.find(k);
        if (r == ranks.end() || !r->second) return;
        const auto s = suits.find(k);
        const std::optional<std::string> suit = s == suits.end() ? std::nullopt : s->second;
        if (*r->second == "nothing") {
            if (suit && *suit != "nothing") {
                contradiction(field + " " + std::to_string(k) + ": the rank's " + pic(field, Part::Rank, k) +
                              " is named nothing, the suit's " + pic(field, Part::Suit, k) + " " + *suit);
                return;
            }
            known = empty = true;
            return;
        }
        if (*r->second == "X") {
            card = Card(kRankFaceDown, kSuitNone);
            known = true;
            return;
        }
        if (!suit) return;
        if (*suit == "nothing") {
            contradiction(field + " " + std::to_string(k) + ": the rank's " + pic(field, Part::Rank, k) + " is named " +
                          *r->second + ", the suit's " + pic(field, Part::Suit, k) + " nothing");
            return;
        }
        card = Card(Rank(*r->second), Suit(*suit));
        known = true;
    };

    const std::size_t before = errors.size();
    for (const CardRow& row : kCardRows) {
        if (!n.ranks.count(row.name)) continue;
        std::vector<Card> cards;
        bool complete = true, ended = false;
        for (int k = 0; k < row.maxCards; ++k) {
            std::optional<Card> c;
            bool known = false, empty = false;
            cardAt(row.name, k, c, known, empty);
            if (!known) {
                complete = false;
                continue;
            }
            if (empty) {
                ended = true;
                continue;
            }
            if (ended) {
                contradiction(std::string(row.name) + " " + std::to_string(k) + ": " + pic(row.name, Part::Rank, k) +
                              " is a card after an empty place");
                complete = false;
                continue;
            }
            cards.push_back(*c);
        }
        if (!complete) continue;
        if (std::string(row.name) == "dealer") l.dealer = cards;
        if (std::string(row.name) == "player") l.player = cards;
        if (std::string(row.name) == "left") l.left = cards;
        if (std::string(row.name) == "right") l.right = cards;
    }
    if (n.ranks.count("sleeve")) {
        std::optional<Card> c;
        bool known = false, empty = false;
        cardAt("sleeve", 0, c, known, empty);
        if (known && !empty && c->m_nRank == kRankFaceDown)
            contradiction("sleeve: " + pic("sleeve", Part::Rank, 0) + " is named X, the sleeve card shows its face");
        else if (known)
            l.sleeve = empty ? std::optional<Card>{} : c;
    }

    // Yes/no signs.
    auto yesNo = [&](const char* field, std::optional<bool>& out) {
        const auto f = n.shown.find(field);
        if (f == n.shown.end()) return;
        std::optional<bool> value;
        for (const auto& [index, name] : f->second) {
            if (!name) return;
            const bool v = *name == "shown";
            if (value && *value != v) {
                contradiction(std::string(field) + ": " + pic(field, Part::Shown, 0) + " and " + pic(field, Part::Shown, index) +
                              " disagree");
                return;
            }
            value = v;
        }
        out = value;
    };
    yesNo("onTable", l.onTable);
    yesNo("hit", l.hit);
    yesNo("stand", l.stand);
    yesNo("doubleOffered", l.doubleOffered);
    yesNo("betting", l.betting);
    yesNo("newShoe", l.newShoe);

    // Numbers, from the leftmost place (the highest index) to the units.
    auto number = [&](const char* field, std::optional<int>& out, bool& minus) {
        minus = false;
        const auto f = n.digits.find(field);
        if (f == n.digits.end()) return;
        int value = 0, digits = 0;
        bool ended = false;
        for (auto it = f->second.rbegin(); it != f->second.rend(); ++it) {
            if (!it->second) return;
            const std::string& name = *it->second;
            if (name == "nothing") {
                ended = true;
                continue;
            }
            if (ended) {
                contradiction(std::string(field) + ": " + pic(field, Part::Digit, it->first) + " is a digit after an empty place");
                return;
            }
            if (name == "minus") {
                if (digits > 0 || minus) {
                    contradiction(std::string(field) + ": " + pic(field, Part::Digit, it->first) + " is a minus after the first place");
                    return;
                }
                minus = true;
                continue;
            }
            value = value * 10 + (name[0] - '0');
            ++digits;
            if (value > 1000000) {
                contradiction(std::string(field) + ": more digits than any amount has");
                return;
            }
        }
        if (minus && digits == 0) {
            contradiction(std::string(field) + ": a minus without digits");
            return;
        }
        out = value;
    };
    bool betMinus = false;
    number("betAmount", l.betAmount, betMinus);
    bool resultMinus = false;
    std::optional<int> won;
    number("totalWon", won, resultMinus);
    if (const auto s = n.signs.find("totalWon"); s != n.signs.end() && won) {
        const auto sign = s->second.find(0);
        if (sign != s->second.end() && sign->second) {
            const std::string& name = *sign->second;
            if (name == "loss-word") {
                l.lossWord = true;
                if (*won == 0 && !l.newShoe.value_or(false))
                    contradiction("totalWon: " + pic("totalWon", Part::Sign, 0) + " is the loss word, but no amount shows");
            } else if (name == "minus") {
                resultMinus = true;
            }
            if (!l.lossWord && resultMinus) l.lossWord = false;
            if (l.newShoe.value_or(false)) won = 0;
            l.totalWon = (l.lossWord.value_or(false) || resultMinus) ? -*won : *won;
        }
    }
    if (const auto f = n.digits.find("chipIndex"); f != n.digits.end()) {
        const auto c = f->second.find(0);
        if (c != f->second.end() && c->second) l.chipIndex = std::stoi(*c->second);
    }
    if (errors.size() != before) return TableFields{};
    return l;
}

// Merges the frame's own labels into the labels from names; a key both state differently is a
// contradiction.
void Merge(const TableFields& own, TableFields& l, const std::string& who, std::vector<std::string>& errors) {
    TableFields ownOnly = own;
    int dummy = 0;
    // Compare the table keys both state by comparing each as a read against the other's labels.
    TableFields both;
    auto take = [](auto& mine, const auto& theirs, auto& into) {
        if (mine && theirs) into = mine;
    };
    take(l.onTable, own.onTable, both.onTable);
    take(l.dealer, own.dealer, both.dealer);
    take(l.player, own.player, both.player);
    take(l.left, own.left, both.left);
    take(l.right, own.right, both.right);
    take(l.sleeve, own.sleeve, both.sleeve);
    take(l.betting, own.betting, both.betting);
    take(l.hit, own.hit, both.hit);
    take(l.stand, own.stand, both.stand);
    take(l.doubleOffered, own.doubleOffered, both.doubleOffered);
    take(l.betAmount, own.betAmount, both.betAmount);
    take(l.chipIndex, own.chipIndex, both.chipIndex);
    take(l.totalWon, own.totalWon, both.totalWon);
    take(l.newShoe, own.newShoe, both.newShoe);
    // `both` holds the names' values of the keys both state; compare them with the own labels.
    for (const WrongField& w : Compare(both, own, dummy)) {
        // Compare reports every key the own labels state; only those the names state too count.
        bool stated = false;
        if (w.key == "onTable") stated = both.onTable.has_value();
        else if (w.key == "dealer") stated = both.dealer.has_value();
        else if (w.key == "player") stated = both.player.has_value();
        else if (w.key == "left") stated = both.left.has_value();
        else if (w.key == "right") stated = both.right.has_value();
        else if (w.key == "sleeve") stated = both.sleeve.has_value();
        else if (w.key == "betting") stated = both.betting.has_value();
        else if (w.key == "hit") stated = both.hit.has_value();
        else if (w.key == "stand") stated = both.stand.has_value();
        else if (w.key == "doubleOffered") stated = both.doubleOffered.has_value();
        else if (w.key == "betAmount") stated = both.betAmount.has_value();
        else if (w.key == "chipIndex") stated = both.chipIndex.has_value();
        else if (w.key == "totalWon") stated = both.totalWon.has_value();
        else if (w.key == "newShoe") stated = both.newShoe.has_value();
        if (stated) errors.push_back(who + ": " + w.key + ": the names say " + w.read + ", its labels " + w.labelled);
    }
    auto fill = [](auto& mine, const auto& theirs) {
        if (theirs) mine = theirs;
    };
    fill(l.onTable, ownOnly.onTable);
    fill(l.dealer, ownOnly.dealer);
    fill(l.player, ownOnly.player);
    fill(l.left, ownOnly.left);
    fill(l.right, ownOnly.right);
    fill(l.sleeve, ownOnly.sleeve);
    fill(l.betting, ownOnly.betting);
    fill(l.hit, ownOnly.hit);
    fill(l.stand, ownOnly.stand);
    fill(l.doubleOffered, ownOnly.doubleOffered);
    fill(l.betAmount, ownOnly.betAmount);
    fill(l.chipIndex, ownOnly.chipIndex);
    fill(l.totalWon, ownOnly.totalWon);
    fill(l.newShoe, ownOnly.newShoe);
    fill(l.screen, ownOnly.screen);
    fill(l.badgeAmount, ownOnly.badgeAmount);
    fill(l.lossWord, ownOnly.lossWord);
}

}  // namespace

bool FrameLabels(const PictureSet& set, const std::vector<Frame>& frames, std::vector<TableFields>& labels,
                 std::vector<std::string>& errors) {
    errors.clear();
    labels.assign(frames.size(), TableFields{});
    std::map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < set.frames.size() && i < frames.size(); ++i) position.emplace(set.frames[i], i);
    std::vector<FrameNames> names(frames.size());
    std::vector<bool> seen(frames.size(), false);
    for (const Picture& p : set.pictures)
        for (const Seen& s : p.seen) {
            const auto at = position.find(s.frame);
            if (at == position.end()) continue;
            FrameNames& n = names[at->second];
            seen[at->second] = true;
            auto& table = s.part == Part::Rank    ? n.ranks
                          : s.part == Part::Suit  ? n.suits
                          : s.part == Part::Digit ? n.digits
                          : s.part == Part::Sign  ? n.signs
                                                  : n.shown;
            table[s.field][s.index] = p.name;
            n.pictureOf[s.field + " " + PartName(s.part)][s.index] = p.id;
        }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string who = frames[i].name.empty() ? frames[i].path : frames[i].name;
        TableFields l;
        if (seen[i]) {
            for (const CardRow& row : kCardRows) {
                names[i].ranks[row.name];
                names[i].suits[row.name];
            }
            l = LabelsOf(names[i], who, errors);
        }
        if (frames[i].labelled) Merge(frames[i].labels, l, who, errors);
        labels[i] = std::move(l);
    }
    return errors.empty();
}

bool FramesUnchanged(const PictureSet& set, const std::vector<Frame>& frames, std::string& error) {
    std::map<std::string, std::size_t> position;
    for (std::size_t i = 0; i < set.frames.size() && i < frames.size(); ++i) position.emplace(set.frames[i], i);
    for (const Picture& p : set.pictures)
        for (const Seen& s : p.seen) {
            const auto at = position.find(s.frame);
            if (at == position.end()) {
                error = s.frame + ": a picture was cut from it, but it is not among the frames";
                return false;
            }
            Cut now = CutOut(frames[at->second].image, s.x, s.y, p.cut.w, p.cut.h);
            for (int i = 0; i < now.w * now.h; ++i)
                if (IsHidden(p.cut, i))
                    std::fill_n(now.bgr.begin() + static_cast<std::ptrdiff_t>(i) * 3, 3, kHidden);
            if (!SameCut(p.cut, now)) {
                error = s.frame + ": its " + Describe(s) + " no longer shows picture " + std::to_string(p.id) + " (" + p.file +
                        "): the frame changed or the game moved in it since the pictures were cut";
                return false;
            }
        }
    return true;
}

std::string PicturesToJson(const PictureSet& set) {
    std::ostringstream j;
    j << "{\"format\": " << kPicturesFormat << ",\n \"frames\": [";
    for (std::size_t i = 0; i < set.frames.size(); ++i) j << (i ? ", " : "") << "\"" << Escape(set.frames[i]) << "\"";
    j << "],\n \"pictures\": [";
    for (std::size_t i = 0; i < set.pictures.size(); ++i) {
        const Picture& p = set.pictures[i];
        j << (i ? ",\n  " : "\n  ") << "{\"id\": " << p.id << ", \"file\": \"" << Escape(p.file) << "\", \"count\": " << p.Count()
          << ", \"suggested\": " << Quoted(p.suggested) << ", \"name\": " << Quoted(p.name) << ", \"part\": \""
          << PartName(p.part) << "\", \"w\": " << p.cut.w << ", \"h\": " << p.cut.h << ", \"seen\": [";
        for (std::size_t k = 0; k < p.seen.size(); ++k) {
            const Seen& s = p.seen[k];
            j << (k ? ", " : "") << "{\"frame\": \"" << Escape(s.frame) << "\", \"field\": \"" << s.field << "\", \"index\": " << s.index
              << ", \"part\": \"" << PartName(s.part) << "\", \"x\": " << s.x << ", \"y\": " << s.y << "}";
        }
        j << "]}";
    }
    j << "\n]}\n";
    return j.str();
}

bool ParsePicturesJson(std::string_view json, PictureSet& out, std::string& error) {
    scene::JsonValue root;
    if (!scene::ParseJson(json, root, error)) return false;
    if (!root.IsObject()) {
        error = "not a JSON object";
        return false;
    }
    if (!root["format"].IsNumber() || root["format"].number != kPicturesFormat) {
        error = root["format"].IsNumber() ? "format " + std::to_string(root["format"].Int()) + ", this program reads format 1"
                                          : "'format' is missing";
        return false;
    }
    PictureSet set;
    if (!root["frames"].IsArray()) {
        error = "'frames' must be a list of frame files";
        return false;
    }
    for (const scene::JsonValue& f : root["frames"].items) {
        if (!f.IsString() || f.text.empty()) {
            error = "'frames' must be a list of frame files";
            return false;
        }
        set.frames.push_back(f.text);
    }
    if (!root["pictures"].IsArray()) {
        error = "'pictures' must be a list";
        return false;
    }
    const std::set<std::string> frames(set.frames.begin(), set.frames.end());
    std::set<int> ids;
    for (const scene::JsonValue& v : root["pictures"].items) {
        Picture p;
        const std::string where = "picture " + std::to_string(set.pictures.size() + 1) + " of the list";
        auto whole = [&](const scene::JsonValue& n, int lo, int hi) {
            return n.IsNumber() && n.number == std::floor(n.number) && n.number >= lo && n.number <= hi;
        };
        if (!v.IsObject() || !whole(v["id"], 1, 1000000) || !v["file"].IsString() || !v["part"].IsString() ||
            !whole(v["w"], 1, kGameW) || !whole(v["h"], 1, kGameH) || !v["seen"].IsArray()) {
            error = where + ": needs a whole 'id', a 'file', a 'part', 'w', 'h' and a 'seen' list";
            return false;
        }
        p.id = v["id"].Int();
        if (!ids.insert(p.id).second) {
            error = "picture " + std::to_string(p.id) + " is listed twice";
            return false;
        }
        p.file = v["file"].text;
        if (p.file.empty() || p.file.find('/') != std::string::npos || p.file.find('\\') != std::string::npos ||
            p.file == "." || p.file == ".." || p.file == "pictures.json") {
            error = "picture " + std::to_string(p.id) + ": 'file' must be a file name in the pictures folder";
            return false;
        }
        const std::optional<Part> part = ParsePart(v["part"].text);
        if (!part) {
            error = "picture " + std::to_string(p.id) + ": unknown part '" + v["part"].text + "'";
            return false;
        }
        p.part = *part;
        p.cut.w = v["w"].Int();
        p.cut.h = v["h"].Int();
        for (const char* key : {"suggested", "name"}) {
            const scene::JsonValue& s = v[key];
            if (!s.IsNull() && !s.IsString()) {
                error = "picture " + std::to_string(p.id) + ": '" + key + "' must be a name or null";
                return false;
            }
        }
        if (v["suggested"].IsString()) p.suggested = v["suggested"].text;
        for (const scene::JsonValue& s : v["seen"].items) {
            Seen seen;
            if (!s.IsObject() || !s["frame"].IsString() || !s["field"].IsString() || !whole(s["index"], 0, 64) ||
                !s["part"].IsString() || !whole(s["x"], 0, kGameW) || !whole(s["y"], 0, kGameH)) {
                error = "picture " + std::to_string(p.id) + ": each of 'seen' needs 'frame', 'field', 'index', 'part', 'x' and 'y'";
                return false;
            }
            seen.frame = s["frame"].text;
            seen.field = s["field"].text;
            seen.index = s["index"].Int();
            seen.x = s["x"].Int();
            seen.y = s["y"].Int();
            if (!frames.count(seen.frame)) {
                error = "picture " + std::to_string(p.id) + ": seen in '" + seen.frame + "', which is not among 'frames'";
                return false;
            }
            if (!KnownField(seen.field)) {
                error = "picture " + std::to_string(p.id) + ": unknown field '" + seen.field + "'";
                return false;
            }
            if (s["part"].text != PartName(p.part)) {
                error = "picture " + std::to_string(p.id) + ": seen as a " + s["part"].text + ", the picture is a " + PartName(p.part);
                return false;
            }
            seen.part = p.part;
            if (seen.x + p.cut.w > kGameW || seen.y + p.cut.h > kGameH) {
                error = "picture " + std::to_string(p.id) + ": a place outside the game area";
                return false;
            }
            p.seen.push_back(std::move(seen));
        }
        if (p.seen.empty()) {
            error = "picture " + std::to_string(p.id) + ": 'seen' is empty";
            return false;
        }
        if (v["name"].IsString()) {
            if (!IsValidName(p.part, p.Field(), v["name"].text)) {
                error = NameError(p, v["name"].text);
                return false;
            }
            p.name = v["name"].text;
        }
        set.pictures.push_back(std::move(p));
    }
    out = std::move(set);
    return true;
}

bool WritePictures(const std::string& dir, const PictureSet& set, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = dir + ": " + ec.message();
        return false;
    }
    for (const Picture& p : set.pictures) {
        const std::vector<std::uint8_t> bmp = CutToBmp(p.cut);
        if (!WriteAtomically(fs::path(dir) / p.file, std::string(bmp.begin(), bmp.end()), error)) return false;
    }
    return WriteAtomically(fs::path(dir) / "pictures.json", PicturesToJson(set), error);
}

bool ReadPictures(const std::string& dir, PictureSet& out, std::string& error) {
    const fs::path file = fs::path(dir) / "pictures.json";
    std::string text;
    if (!ReadText(file, kMaxPicturesJsonBytes, text, error)) return false;
    PictureSet set;
    if (!ParsePicturesJson(text, set, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    for (Picture& p : set.pictures) {
        const fs::path path = fs::path(dir) / p.file;
        std::string bytes;
        if (!ReadText(path, kMaxPictureFileBytes, bytes, error)) return false;
        BmpImage img;
        const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        if (!DecodeBmp(data, img)) {
            error = path.string() + ": not a readable BMP picture";
            return false;
        }
        if (img.width != p.cut.w || img.height != p.cut.h) {
            error = path.string() + ": " + std::to_string(img.width) + "x" + std::to_string(img.height) + ", pictures.json says " +
                    std::to_string(p.cut.w) + "x" + std::to_string(p.cut.h);
            return false;
        }
        p.cut.bgr.resize(static_cast<std::size_t>(p.cut.w * p.cut.h * 3));
        for (int y = 0; y < p.cut.h; ++y)
            for (int x = 0; x < p.cut.w; ++x) {
                const COLORREF c = img.At(x, y);
                std::uint8_t* q = &p.cut.bgr[static_cast<std::size_t>(y * p.cut.w + x) * 3];
                q[0] = static_cast<std::uint8_t>(BlueOf(c));
                q[1] = static_cast<std::uint8_t>(GreenOf(c));
                q[2] = static_cast<std::uint8_t>(RedOf(c));
            }
    }
    out = std::move(set);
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
