#include "studio/Learn.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "capture/GameReader.h"
#include "capture/ReadingMap.h"
#include "vision/BmpFile.h"

namespace tavrin::studio {

namespace {

using namespace readmap;

int Sq(int v) { return v * v; }

bool IsRed(const Card& c) { return c.m_nSuit == kSuitDiamonds || c.m_nSuit == kSuitHearts; }

void Add(std::map<int, std::vector<Sample>>& to, int id, int frame, int x, int y) { to[id].push_back({frame, x, y}); }

// The digits of a non-negative number drawn from x on: one sample per digit, each advancing by
// its template's width.
void AddDigits(std::map<int, std::vector<Sample>>& to, int firstId, int value, int frame, int x, int y) {
    const std::string text = std::to_string(value);
    for (char ch : text) {
        const int id = firstId + (ch - '0');
        Add(to, id, frame, x, y);
        x += At(id).w;
    }
}

// The prompt screens a label may name, with the prompt's template and which of its places.
struct PromptScreen {
    const char* screen;
    int id;
    std::size_t place;
};
constexpr PromptScreen kPromptScreens[] = {{"seat", kSeatPrompt, 0},       {"ok", kOkPrompt, 0},
                                           {"ok-lower", kOkPrompt, 1},     {"shuffle", kShufflePrompt, 0},
                                           {"insurance", kInsurancePrompt, 0}, {"badge", kBadge, 0}};

// Where the loss word's cut lies when the round is lost: its last letters end just before the
// amount's column gap.
int LossWordX() { return kResultField.drawX - 5 + 1 - At(kLossWord).w; }

// The largest distance of the template from the image at (x, y) over compared pixels; stops
// early, returning a value above `limit`, once it exceeds it.
double DistanceAt(const Built& t, const CExtBitmap& image, int x, int y, double limit) {
    const int w = t.picture.w, h = t.picture.h;
    if (x < 0 || y < 0 || x + w > image.m_nWidth || y + h > image.m_nHeight) return 1e9;
    const long lim = limit < 0 ? -1 : static_cast<long>(limit * limit);
    int worst = 0;
    for (int ty = 0; ty < h; ++ty) {
        const std::uint8_t* row = image.m_pBits + static_cast<std::ptrdiff_t>(image.m_nHeight - 1 - y - ty) * image.m_nWidth * 4;
        for (int tx = 0; tx < w; ++tx) {
            const std::size_t i = static_cast<std::size_t>(ty * w + tx);
            if (t.masked[i]) continue;
            const std::uint8_t* p = row + (x + tx) * 4;
            const std::uint8_t* q = &t.picture.bgr[i * 3];
            const int d = Sq(p[0] - q[0]) + Sq(p[1] - q[1]) + Sq(p[2] - q[2]);
            if (d > worst) {
                worst = d;
                if (lim >= 0 && worst > lim) return std::sqrt(static_cast<double>(worst));
            }
        }
    }
    return std::sqrt(static_cast<double>(worst));
}

std::vector<std::uint8_t> ToBmp(const Built& t) {
    BmpImage img = BmpImage::Filled(t.picture.w, t.picture.h, 0);
    for (int y = 0; y < t.picture.h; ++y)
        for (int x = 0; x < t.picture.w; ++x) {
            const std::uint8_t* q = &t.picture.bgr[static_cast<std::size_t>(y * t.picture.w + x) * 3];
            img.Set(x, y, MakeColour(q[2], q[1], q[0]));
        }
    return EncodeBmp(img);
}

}  // namespace

Cut CutOut(const CExtBitmap& image, int x, int y, int w, int h) {
    Cut c;
    c.w = w;
    c.h = h;
    c.bgr.resize(static_cast<std::size_t>(w * h * 3));
    for (int ty = 0; ty < h; ++ty)
        for (int tx = 0; tx < w; ++tx) {
            const COLORREF p = image.GetPixelColor(x + tx, y + ty);
            std::uint8_t* q = &c.bgr[static_cast<std::size_t>(ty * w + tx) * 3];
            q[0] = static_cast<std::uint8_t>(BlueOf(p));
            q[1] = static_cast<std::uint8_t>(GreenOf(p));
            q[2] = static_cast<std::uint8_t>(RedOf(p));
        }
    return c;
}

Built BuildTemplate(const std::vector<Cut>& samples, COLORREF key) {
    Built t;
    if (samples.empty()) return t;
    const int w = samples[0].w, h = samples[0].h;
    const std::size_t n = static_cast<std::size_t>(w * h);
    t.picture.w = w;
    t.picture.h = h;
    t.picture.bgr.resize(n * 3);
    t.masked.assign(n, false);
    std::vector<std::uint8_t> values(samples.size());
    for (std::size_t i = 0; i < n * 3; ++i) {
        for (std::size_t s = 0; s < samples.size(); ++s) values[s] = samples[s].bgr[i];
        std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
        t.picture.bgr[i] = values[values.size() / 2];
    }
    const int kb = BlueOf(key), kg = GreenOf(key), kr = RedOf(key);
    const long steady = static_cast<long>(kSteadyDistance * kSteadyDistance);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint8_t* q = &t.picture.bgr[i * 3];
        for (const Cut& s : samples) {
            const std::uint8_t* p = &s.bgr[i * 3];
            if (Sq(p[0] - q[0]) + Sq(p[1] - q[1]) + Sq(p[2] - q[2]) > steady) {
                t.masked[i] = true;
                break;
            }
        }
        if (t.masked[i]) {
            q[0] = static_cast<std::uint8_t>(kb);
            q[1] = static_cast<std::uint8_t>(kg);
            q[2] = static_cast<std::uint8_t>(kr);
            continue;
        }
        ++t.compared;
        if (q[0] == kb && q[1] == kg && q[2] == kr) {
            // Steady but exactly the key colour: one step off it, so that it is still compared.
            const int c = kr != 0 ? 2 : kg != 0 ? 1 : 0;
            q[c] = static_cast<std::uint8_t>(q[c] == 255 ? 254 : q[c] + 1);
        }
    }
    return t;
}

double Distance(const Built& t, const Cut& cut) {
    int worst = 0;
    for (std::size_t i = 0; i < t.masked.size(); ++i) {
        if (t.masked[i]) continue;
        const std::uint8_t* p = &cut.bgr[i * 3];
        const std::uint8_t* q = &t.picture.bgr[i * 3];
        worst = std::max(worst, Sq(p[0] - q[0]) + Sq(p[1] - q[1]) + Sq(p[2] - q[2]));
    }
    return std::sqrt(static_cast<double>(worst));
}

double SuggestTolerance(double own, double rival) {
    double t = own + kMargin;
    if (rival >= 0 && t > (own + rival) / 2) t = (own + rival) / 2;
    t = std::floor(t * 10.0) / 10.0;
    const double least = std::ceil(own * 10.0 + 1e-9) / 10.0;
    return std::max(t, least);
}

void SamplesOf(const TableFields& l, int frame, std::map<int, std::vector<Sample>>& pos,
               std::map<int, std::vector<Sample>>& neg) {
    if (l.screen) {
        for (const PromptScreen& p : kPromptScreens) {
            const Entry& e = At(p.id);
            if (*l.screen == p.screen) {
                Add(pos, p.id, frame, e.places[p.place].x, e.places[p.place].y);
            } else {
                for (const Place& place : e.places) {
                    // The upper and lower OK boxes are one template: only the other box's place is a rival.
                    const bool sameTemplateShows = p.id == kOkPrompt && (*l.screen == "ok" || *l.screen == "ok-lower");
                    if (!sameTemplateShows) Add(neg, p.id, frame, place.x, place.y);
                }
            }
        }
        if (*l.screen == "badge" && l.badgeAmount && *l.badgeAmount > 0)
            AddDigits(pos, kDigitGold0, *l.badgeAmount, frame, kBadgeField.drawX, kBadgeField.y);
        // A prompt box covers part of the table: its other fields teach nothing.
        if (*l.screen != "table") return;
    }
    const auto at = [](int id) { return At(id).places.front(); };
    auto yesNo = [&](const std::optional<bool>& label, int id) {
        if (!label) return;
        Add(*label ? pos : neg, id, frame, at(id).x, at(id).y);
    };
    yesNo(l.onTable, kTableMark);
    if (l.onTable && !*l.onTable) return;

    const std::optional<std::vector<Card>>* rows[] = {&l.dealer, &l.player, &l.left, &l.right};
    auto addCard = [&](const Card& c, int gx, int gy) {
        if (c.m_nRank == kRankFaceDown) {
            Add(pos, kCardBack, frame, gx, gy);
            return;
        }
        Add(pos, (IsRed(c) ? kRankRed2 : kRankBlack2) + c.m_nRank - 2, frame, gx, gy);
        Add(pos, kSuitDiamond + c.m_nSuit - 1, frame, gx, gy + kPipDY);
    };
    for (std::size_t r = 0; r < 4; ++r) {
        if (!*rows[r]) continue;
        const CardRow& row = kCardRows[r];
        const std::vector<Card>& cards = **rows[r];
        for (std::size_t k = 0; k < cards.size() && static_cast<int>(k) < row.maxCards; ++k)
            addCard(cards[k], row.glyphX + static_cast<int>(k) * row.step, row.glyphY);
    }
    if (l.sleeve && l.sleeve->has_value()) {
        Add(pos, kSleeveMark, frame, at(kSleeveMark).x, at(kSleeveMark).y);
        addCard(**l.sleeve, kSleeveGlyphX, kSleeveGlyphY);
    }
    yesNo(l.hit, kHitMark);
    yesNo(l.stand, kStandMark);
    yesNo(l.betting, kBetMarkA);
    yesNo(l.betting, kBetMarkB);
    if (l.doubleOffered) yesNo(std::optional<bool>(!*l.doubleOffered), kDoubleAbsent);
    if (l.chipIndex) {
        for (int i = 0; i < 5; ++i) {
            const int id = kChipLabels[i];
            Add(*l.chipIndex == i + 2 ? pos : neg, id, frame, at(id).x, at(id).y);
        }
    }
    if (l.betAmount && *l.betAmount > 0) AddDigits(pos, kDigitYellow0, *l.betAmount, frame, kBetField.drawX, kBetField.y);
    yesNo(l.newShoe, kNewShoe);
    if (l.totalWon && *l.totalWon > 0 && !l.newShoe.value_or(false))
        AddDigits(pos, kDigitBlack0, *l.totalWon, frame, kResultField.drawX, kResultField.y);
}

LearnReport Learn(const std::vector<Frame>& frames, const LearnOptions& options) {
    LearnReport report;
    std::map<int, std::vector<Sample>> pos, neg;
    for (std::size_t f = 0; f < frames.size(); ++f)
        if (frames[f].labelled) SamplesOf(frames[f].labels, static_cast<int>(f), pos, neg);

    auto cutsOf = [&](int id, const std::vector<Sample>& samples) {
        const Entry& e = At(id);
        std::vector<Cut> cuts;
        cuts.reserve(samples.size());
        for (const Sample& s : samples) cuts.push_back(CutOut(frames[static_cast<std::size_t>(s.frame)].image, s.x, s.y, e.w, e.h));
        return cuts;
    };

    // A lost round shows either the loss word or a minus before the amount. Labels may say which
    // (lossWord); when they do not, the first digit is compared at both places with the digit
    // learnt from won rounds, and the nearer place decides.
    std::map<int, Built> wonDigits;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const TableFields& l = frames[f].labels;
        if (!frames[f].labelled || !l.totalWon || *l.totalWon >= 0 || l.newShoe.value_or(false)) continue;
        if (l.screen && *l.screen != "table") continue;
        if (l.onTable && !*l.onTable) continue;
        const int amount = -*l.totalWon;
        const int y = kResultField.y, x = kResultField.drawX, minusW = At(kMinus).w;
        bool word = false;
        if (l.lossWord) {
            word = *l.lossWord;
        } else {
            const int first = kDigitBlack0 + (std::to_string(amount)[0] - '0');
            if (!wonDigits.count(first)) {
                if (pos[first].empty()) continue;
                wonDigits[first] = BuildTemplate(cutsOf(first, pos[first]), At(first).key);
            }
            const Built& d = wonDigits[first];
            const CExtBitmap& image = frames[f].image;
            word = DistanceAt(d, image, x, y, -1) <= DistanceAt(d, image, x + minusW, y, -1);
        }
        const int frame = static_cast<int>(f);
        if (word) {
            Add(pos, kLossWord, frame, LossWordX(), At(kLossWord).places[0].y);
            AddDigits(pos, kDigitBlack0, amount, frame, x, y);
        } else {
            Add(neg, kLossWord, frame, LossWordX(), At(kLossWord).places[0].y);
            Add(pos, kMinus, frame, x, y);
            AddDigits(pos, kDigitBlack0, amount, frame, x + minusW, y);
        }
    }

    for (const Entry& e : Entries()) {
        if (e.kind == Kind::Anchor) continue;  // cut from a window capture (cut-anchors), not learnt here
        const std::vector<Sample>& own = pos[e.id];
        if (own.empty()) {
            report.missing.push_back(std::string(e.name) + ": no labelled frame shows it (" + e.meaning +
                                     "); record frames where it shows");
            continue;
        }
        // A prompt box is drawn the same whatever the table shows, and a game shows some prompts
        // only now and then (the seat as a table opens, the shuffle at the shoe's end): one frame
        // of it is enough.
        const int needed = e.kind == Kind::Prompt ? 1 : options.minSamples;
        if (static_cast<int>(own.size()) < needed) {
            report.tooFew.push_back(std::string(e.name) + ": " + std::to_string(own.size()) + " sample(s), " +
                                    std::to_string(needed) + " needed (" + e.meaning +
                                    "); record more frames where it shows");
            continue;
        }
        TemplateReport t;
        t.id = e.id;
        t.name = e.name;
        t.samples = static_cast<int>(own.size());
        const std::vector<Cut> cuts = cutsOf(e.id, own);
        t.built = BuildTemplate(cuts, e.key);
        t.masked = t.built.picture.w * t.built.picture.h - t.built.compared;
        for (const Cut& c : cuts) t.own = std::max(t.own, Distance(t.built, c));
        if (t.built.compared == 0) {
            t.collision = true;
            t.rivalName = "every pixel varies between its samples; check their labels";
            report.collisions.push_back(std::move(t));
            continue;
        }
        // Rivals: the places the labels say it must not match, and the samples of every other
        // template tested at the same places.
        double best = -1;
        auto consider = [&](const Sample& s, const std::string& whose) {
            const double d = DistanceAt(t.built, frames[static_cast<std::size_t>(s.frame)].image, s.x, s.y, best);
            if (best < 0 || d < best) {
                best = d;
                t.rivalName = whose + " in " + frames[static_cast<std::size_t>(s.frame)].name;
            }
        };
        for (const Sample& s : neg[e.id]) consider(s, std::string("a place without ") + e.name);
        for (const Entry& other : Entries()) {
            if (other.id == e.id || other.kind == Kind::Anchor) continue;
            bool shared = false;
            for (const Place& a : e.places)
                for (const Place& b : other.places) shared |= a.y == b.y && a.x <= b.xTo && b.x <= a.xTo;
            if (!shared) continue;
            for (const Sample& s : pos[other.id]) consider(s, other.name);
        }
        t.rival = best;
        if (best >= 0 && best <= t.own) {
            t.collision = true;
            report.collisions.push_back(std::move(t));
            continue;
        }
        t.tolerance = SuggestTolerance(t.own, t.rival);
        report.bmps[e.id] = ToBmp(t.built);
        report.manifest.tolerances[e.id] = t.tolerance;
        report.learnt.push_back(std::move(t));
    }

    report.manifest.name = options.name;
    report.manifest.date = NowUtc();
    for (const Frame& f : frames) report.manifest.frames.push_back(f.name);

    const CheckReport check = Check(SetOf(report), frames);
    report.misreads = check.lines;
    return report;
}

std::shared_ptr<TemplateSet> SetOf(const LearnReport& report) {
    auto set = std::make_shared<TemplateSet>();
    for (const auto& [id, bytes] : report.bmps) {
        const auto tol = report.manifest.tolerances.find(id);
        set->Replace(id, bytes, tol != report.manifest.tolerances.end() ? tol->second : At(id).tolerance);
    }
    set->packName = report.manifest.name;
    return set;
}

CheckReport Check(std::shared_ptr<const TemplateSet> set, const std::vector<Frame>& frames) {
    CheckReport out;
    GameReader reader(std::move(set));
    for (const Frame& f : frames) {
        if (!f.labelled) continue;
        const TableFields read = ReadFields(reader, f.image);
        int labelled = 0;
        for (const WrongField& w : Compare(read, f.labels, labelled))
            out.lines.push_back(f.name + ": " + w.key + " read " + w.read + ", labelled " + w.labelled);
        out.total += labelled;
    }
    out.right = out.total - static_cast<int>(out.lines.size());
    return out;
}

bool CutAnchor(const CExtBitmap& window, int x, int y, std::vector<std::uint8_t>& bmp, int& found, std::string& error) {
    const Entry& e = At(kAnchorImage);
    found = 0;
    if (x < 0 || y < 0 || x + kGameW > window.m_nWidth || y + kGameH > window.m_nHeight) {
        error = "the game area at (" + std::to_string(x) + ", " + std::to_string(y) + ") does not fit in the " +
                std::to_string(window.m_nWidth) + "x" + std::to_string(window.m_nHeight) + " capture";
        return false;
    }
    const Cut cut = CutOut(window, x + e.places[0].x, y + e.places[0].y, e.w, e.h);
    // Counted as the locator searches: every pixel compared, each channel within the tolerance.
    const int tol = static_cast<int>(e.tolerance);
    for (int wy = 0; wy + e.h <= window.m_nHeight; ++wy)
        for (int wx = 0; wx + e.w <= window.m_nWidth; ++wx) {
            bool all = true;
            for (int ty = 0; ty < e.h && all; ++ty)
                for (int tx = 0; tx < e.w && all; ++tx) {
                    const COLORREF p = window.GetPixelColor(wx + tx, wy + ty);
                    const std::uint8_t* q = &cut.bgr[static_cast<std::size_t>(ty * e.w + tx) * 3];
                    all = std::abs(BlueOf(p) - q[0]) <= tol && std::abs(GreenOf(p) - q[1]) <= tol &&
                          std::abs(RedOf(p) - q[2]) <= tol;
                }
            if (all) ++found;
        }
    if (found != 1) {
        error = "the anchor cut at (" + std::to_string(x + e.places[0].x) + ", " + std::to_string(y + e.places[0].y) +
                ") is found " + std::to_string(found) + " times in the capture, not exactly once";
        return false;
    }
    Built b;
    b.picture = cut;
    b.masked.assign(static_cast<std::size_t>(e.w * e.h), false);
    b.compared = e.w * e.h;
    bmp = ToBmp(b);
    return true;
}

bool CutPanelEdge(const CExtBitmap& window, int x, int y, int id, std::vector<std::uint8_t>& bmp, std::string& error) {
    const Entry* e = Find(id);
    if (e == nullptr || (id != kEdgeImageA && id != kEdgeImageB)) {
        error = std::to_string(id) + " is not a panel edge picture";
        return false;
    }
    const int px = x + e->places[0].x, py = y + e->places[0].y;
    if (x < 0 || y < 0 || px < 0 || py < 0 || px + e->w > window.m_nWidth || py + e->h > window.m_nHeight) {
        error = "the game area at (" + std::to_string(x) + ", " + std::to_string(y) + ") does not fit in the " +
                std::to_string(window.m_nWidth) + "x" + std::to_string(window.m_nHeight) + " capture";
        return false;
    }
    const Cut cut = CutOut(window, px, py, e->w, e->h);
    // The edge is the border of the panel's button and its lit square: one flat colour there is
    // page or felt, not the panel.
    const Built one = BuildTemplate({cut}, e->key);
    bool flat = true;
    for (std::size_t i = 3; i < cut.bgr.size() && flat; ++i) flat = std::abs(cut.bgr[i] - cut.bgr[i % 3]) <= 8;
    if (flat) {
        error = "one flat colour at the anchor's place (" + std::to_string(px) + ", " + std::to_string(py) +
                "): the capture does not show the end-of-game panel";
        return false;
    }
    bmp = ToBmp(one);
    return true;
}

bool ShowsPanelEdge(const CExtBitmap& area, std::string& why) {
    // The lit picture is the wider one; both stand at the same place.
    const Entry& e = At(kEdgeImageB);
    std::vector<std::uint8_t> bmp;
    if (!CutPanelEdge(area, 0, 0, kEdgeImageB, bmp, why)) return false;
    const Cut cut = CutOut(area, e.places[0].x, e.places[0].y, e.w, e.h);
    const auto channel = [&cut](int x, int y, int c) {
        return static_cast<int>(cut.bgr[static_cast<std::size_t>(y * cut.w + x) * 3 + c]);
    };
    for (int x = 0; x < cut.w; ++x)
        for (int y = 1; y < cut.h; ++y)
            for (int c = 0; c < 3; ++c)
                if (std::abs(channel(x, y, c) - channel(x, 0, c)) > 8) {
                    why = "column " + std::to_string(x) +
                          " at the anchor's place is not one colour: not the end-of-game panel's button";
                    return false;
                }
    return true;
}

void LearnPanelEdges(const std::vector<const CExtBitmap*>& areas, LearnReport& report) {
    // The program tells the two edges apart only by which of its pictures matches, and the
    // built-in pictures are of another look (the night look's plain cap is lighter than the
    // classic lit one), so the captures are compared with each other instead: the pointer lights
    // the button's cap, so of the distinct pictures seen at the edge's place the brightest is the
    // lit one and the darkest the plain one. A recording holds the plain panel first (it is lit
    // only while the pointer stays on its button), so a lone picture is taken as plain.
    struct Seen {
        const CExtBitmap* area;
        int count;
        long brightness;
    };
    const Entry& wide = At(kEdgeImageB);
    std::map<std::vector<std::uint8_t>, Seen> distinct;
    for (const CExtBitmap* area : areas) {
        std::string why;
        if (area == nullptr || !ShowsPanelEdge(*area, why)) continue;
        Cut cut = CutOut(*area, wide.places[0].x, wide.places[0].y, wide.w, wide.h);
        long brightness = 0;
        for (const std::uint8_t v : cut.bgr) brightness += v;
        ++distinct.try_emplace(std::move(cut.bgr), Seen{area, 0, brightness}).first->second.count;
    }
    if (distinct.empty()) return;
    const Seen* darkest = nullptr;
    const Seen* brightest = nullptr;
    for (const auto& [pixels, seen] : distinct) {
        if (darkest == nullptr || seen.brightness < darkest->brightness) darkest = &seen;
        if (brightest == nullptr || seen.brightness > brightest->brightness) brightest = &seen;
    }
    const auto add = [&report](int id, const Seen& seen) {
        const Entry& e = At(id);
        std::vector<std::uint8_t> bmp;
        std::string error;
        if (!CutPanelEdge(*seen.area, 0, 0, id, bmp, error)) return;
        TemplateReport t;
        t.id = id;
        t.name = e.name;
        t.samples = seen.count;
        t.built = BuildTemplate({CutOut(*seen.area, e.places[0].x, e.places[0].y, e.w, e.h)}, e.key);
        t.tolerance = e.tolerance;
        report.bmps[id] = std::move(bmp);
        report.learnt.push_back(std::move(t));
    };
    add(kEdgeImageA, *darkest);
    if (brightest != darkest) add(kEdgeImageB, *brightest);
}

std::vector<int> TemplatesLacking(const TemplateSet& set) {
    std::vector<int> out;
    for (const Entry& e : Entries())
        if (!set.Replaced(e.id)) out.push_back(e.id);
    return out;
}

}  // namespace tavrin::studio
