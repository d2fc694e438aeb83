#include "tablemap/TableRead.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "practice/render/Json.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tavrin::tablemap {
namespace {

// A picture prepared for one place: its matcher with the place's tolerance and its size.
struct Prepped {
    const MapPicture* picture = nullptr;
    TemplateMatcher matcher;
    int w = 0, h = 0;
};

Prepped Prepare(const MapPicture& p, double placeTolerance) {
    Prepped out;
    out.picture = &p;
    out.matcher = TemplateMatcher(p.image, p.key, p.tolerance.value_or(placeTolerance));
    out.w = p.image.m_nWidth;
    out.h = p.image.m_nHeight;
    return out;
}

// A group of pictures searched together at every place of a region; the chain answers the first
// that matches in list order, so larger pictures come first (a 10 before the 1 inside it).
struct Group {
    std::vector<Prepped> items;
    TemplateChain chain;
    int maxW = 0, maxH = 0;
    // The first compared pixel of every picture, each distinct one once: no picture matches
    // where none of them does, so a place is tested only when one does. Empty (no filter) when
    // the pictures share too few of them for the filter to save anything.
    std::vector<TemplateMatcher::Pixel> firsts;
    std::vector<int> firstBounds;
    void Finish() {
        std::stable_sort(items.begin(), items.end(), [](const Prepped& a, const Prepped& b) {
            return a.matcher.Pixels().size() > b.matcher.Pixels().size();
        });
        std::vector<TemplateMatcher> tests;
        for (const Prepped& p : items) {
            tests.push_back(p.matcher);
            maxW = std::max(maxW, p.w);
            maxH = std::max(maxH, p.h);
        }
        chain = TemplateChain(std::move(tests));
        for (const Prepped& p : items) {
            if (p.matcher.Pixels().empty()) continue;
            const TemplateMatcher::Pixel f = p.matcher.Pixels()[0];
            bool seen = false;
            for (std::size_t i = 0; i < firsts.size() && !seen; ++i) {
                const TemplateMatcher::Pixel& o = firsts[i];
                seen = o.dx == f.dx && o.dy == f.dy && o.b == f.b && o.g == f.g && o.r == f.r;
                if (seen) firstBounds[i] = std::max(firstBounds[i], p.matcher.MaxSquared());
            }
            if (!seen) {
                firsts.push_back(f);
                firstBounds.push_back(p.matcher.MaxSquared());
            }
        }
        if (firsts.size() > 6) firsts.clear(), firstBounds.clear();
    }
};

double MeanSquared(const CExtBitmap& image, const TemplateMatcher& m, int x, int y) {
    const auto pixels = m.Pixels();
    if (pixels.empty()) return 1e9;
    double sum = 0;
    for (const TemplateMatcher::Pixel& p : pixels) {
        const COLORREF c = image.GetPixelColor(x + p.dx, y + p.dy);
        const int db = p.b - BlueOf(c), dg = p.g - GreenOf(c), dr = p.r - RedOf(c);
        sum += db * db + dg * dg + dr * dr;
    }
    return sum / static_cast<double>(pixels.size());
}

// The places a picture of w x h may take with its top-left in `r` (window coordinates), kept
// inside the image so that no read wraps. A picture larger than the region is tried at its corner.
struct Span {
    int x0, y0, x1, y1;  // inclusive; empty when x1 < x0 or y1 < y0
};
Span PlacesIn(const MapRect& r, int ox, int oy, int w, int h, const CExtBitmap& image, bool wholeInside) {
    Span s{ox + r.x, oy + r.y, ox + r.Right() - 1, oy + r.Bottom() - 1};
    if (wholeInside) {
        s.x1 = std::max(s.x0, ox + r.Right() - w);
        s.y1 = std::max(s.y0, oy + r.Bottom() - h);
    }
    s.x0 = std::max(s.x0, 0);
    s.y0 = std::max(s.y0, 0);
    s.x1 = std::min(s.x1, image.m_nWidth - w);
    s.y1 = std::min(s.y1, image.m_nHeight - h);
    return s;
}

// Every place in `span` where the matcher matches, up to `limit`. Most places fail on one pixel,
// and a whole-window anchor search spends its time deciding that, so one pixel is tested first on
// its own: four places at a time where the processor offers it, each channel against the largest
// difference the tolerance allows (a bound the full test implies).
void ScanOne(const CExtBitmap& image, const Prepped& p, const Span& s, std::vector<Found>& out, std::size_t limit) {
    const auto pixels = p.matcher.Pixels();
    if (pixels.empty() || image.m_pBits == nullptr || p.matcher.MaxSquared() < 0) return;
    // The pixel tested first is the one least like the picture's first pixel: a picture's ground
    // is often the page's own colour (a title on a dark header, on a dark page), its ink rarely is.
    TemplateMatcher::Pixel first = pixels[0];
    int farthest = -1;
    for (const TemplateMatcher::Pixel& q : pixels) {
        const int d = (q.b - pixels[0].b) * (q.b - pixels[0].b) + (q.g - pixels[0].g) * (q.g - pixels[0].g) +
                      (q.r - pixels[0].r) * (q.r - pixels[0].r);
        if (d > farthest) {
            farthest = d;
            first = q;
        }
    }
    const int maxSq = p.matcher.MaxSquared();
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(image.m_nWidth) * 4;
    auto test = [&](int x, int y) {
        if (!p.matcher.Test(image, x, y)) return false;
        out.push_back({p.picture, x, y, static_cast<int>(pixels.size()), MeanSquared(image, p.matcher, x, y)});
        return out.size() >= limit;
    };
#if defined(__SSE2__)
    const int channel = std::min(255, static_cast<int>(std::sqrt(static_cast<double>(maxSq))));
    const __m128i colour = _mm_set1_epi32(static_cast<int>(first.b | (first.g << 8) | (first.r << 16)));
    const __m128i bound = _mm_set1_epi32(static_cast<int>(static_cast<unsigned>(channel) * 0x010101u | 0xFF000000u));
#endif
    for (int y = s.y0; y <= s.y1; ++y) {
        const std::uint8_t* row = image.m_pBits + (image.m_nHeight - 1 - (y + first.dy)) * stride + first.dx * 4;
        int x = s.x0;
#if defined(__SSE2__)
        for (; x + 3 <= s.x1; x += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + static_cast<std::ptrdiff_t>(x) * 4));
            const __m128i diff = _mm_or_si128(_mm_subs_epu8(v, colour), _mm_subs_epu8(colour, v));
            const int within = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_subs_epu8(diff, bound), _mm_setzero_si128()));
            if (within == 0) continue;
            for (int k = 0; k < 4; ++k)
                if (((within >> (4 * k)) & 0xF) == 0xF && test(x + k, y)) return;
        }
#endif
        for (; x <= s.x1; ++x) {
            const std::uint8_t* q = row + static_cast<std::ptrdiff_t>(x) * 4;
            const int db = first.b - q[0], dg = first.g - q[1], dr = first.r - q[2];
            if (db * db + dg * dg + dr * dr > maxSq) continue;
            if (test(x, y)) return;
        }
    }
}

void ScanGroup(const CExtBitmap& image, const Group& g, const Span& s, std::vector<Found>& out) {
    if (image.m_pBits == nullptr || g.items.empty()) return;
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(image.m_nWidth) * 4;
    // Places are kept inside the image for the largest picture (PlacesIn), so every first pixel
    // is read straight from its row.
    auto anyFirst = [&](int x, int y) {
        if (g.firsts.empty()) return true;
        for (std::size_t i = 0; i < g.firsts.size(); ++i) {
            const TemplateMatcher::Pixel& f = g.firsts[i];
            const std::uint8_t* q = image.m_pBits + (image.m_nHeight - 1 - (y + f.dy)) * stride + (x + f.dx) * 4;
            const int db = f.b - q[0], dg = f.g - q[1], dr = f.r - q[2];
            if (db * db + dg * dg + dr * dr <= g.firstBounds[i]) return true;
        }
        return false;
    };
    for (int y = s.y0; y <= s.y1; ++y)
        for (int x = s.x0; x <= s.x1; ++x) {
            if (!anyFirst(x, y)) continue;
            const int i = g.chain.FirstMatch(image, x, y);
            if (i < 0) continue;
            const Prepped& p = g.items[static_cast<std::size_t>(i)];
            out.push_back({p.picture, x, y, static_cast<int>(p.matcher.Pixels().size()),
                           MeanSquared(image, p.matcher, x, y)});
        }
}

// Text is drawn at fractions of a pixel, so a character at a place the map was never taught
// shows a picture slightly unlike each of its learnt ones and may match none within tolerance.
// Every run of ink columns in the field (pixels far from its commonest colour, split at blank
// columns) that no find covers is given the picture closest to it on average: each picture is
// tried at every height and a few columns around the run's left edge, covering the whole run.
// The closest is taken only when its mean distance is within the picture's tolerance and a
// picture of another value is clearly farther (twice, in squared distance), so a digit is never
// taken for another that is merely a little less unlike it.
void AddUnmatchedChars(const CExtBitmap& image, const Group& g, const Span& field, std::vector<Found>& finds) {
    if (g.items.empty() || image.m_pBits == nullptr || field.x1 < field.x0 || field.y1 < field.y0) return;
    // The ground: the field's commonest colour.
    std::vector<COLORREF> colours;
    colours.reserve(static_cast<std::size_t>((field.x1 - field.x0 + 1) * (field.y1 - field.y0 + 1)));
    for (int y = field.y0; y <= field.y1; ++y)
        for (int x = field.x0; x <= field.x1; ++x) colours.push_back(image.GetPixelColor(x, y));
    std::sort(colours.begin(), colours.end());
    COLORREF bg = colours[0];
    for (std::size_t i = 0, most = 0; i < colours.size();) {
        std::size_t j = i;
        while (j < colours.size() && colours[j] == colours[i]) ++j;
        if (j - i > most) most = j - i, bg = colours[i];
        i = j;
    }
    // A place's mean distance is summed only while it can still matter: a picture farther than
    // twice the loosest tolerance is never the closest taken nor a rival close enough to refuse it.
    int loosest = 0;
    for (const Prepped& p : g.items) loosest = std::max(loosest, p.matcher.MaxSquared());
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(image.m_nWidth) * 4;
    auto mean = [&](const TemplateMatcher& m, int x, int y, double limit) {
        const auto pixels = m.Pixels();
        const double bound = limit * static_cast<double>(pixels.size());
        double sum = 0;
        for (const TemplateMatcher::Pixel& p : pixels) {
            const std::uint8_t* q = image.m_pBits + (image.m_nHeight - 1 - (y + p.dy)) * stride + (x + p.dx) * 4;
            const int db = p.b - q[0], dg = p.g - q[1], dr = p.r - q[2];
            sum += db * db + dg * dg + dr * dr;
            if (sum > bound) return 1e18;
        }
        return sum / static_cast<double>(pixels.size());
    };
    auto inkColumn = [&](int x) {
        for (int y = field.y0; y <= field.y1; ++y) {
            const COLORREF c = image.GetPixelColor(x, y);
            const int db = BlueOf(c) - BlueOf(bg), dg = GreenOf(c) - GreenOf(bg), dr = RedOf(c) - RedOf(bg);
            if (db * db + dg * dg + dr * dr > 60 * 60) return true;
        }
        return false;
    };
    std::vector<Found> added;
    for (int x = field.x0; x <= field.x1; ++x) {
        if (!inkColumn(x)) continue;
        int e = x;
        while (e + 1 <= field.x1 && inkColumn(e + 1)) ++e;
        const int r0 = x, r1 = e;
        x = e;
        const bool covered = std::any_of(finds.begin(), finds.end(), [&](const Found& f) {
            return f.x + 1 <= r1 && f.x + f.picture->image.m_nWidth - 2 >= r0;
        });
        if (covered) continue;
        const Prepped* best = nullptr;
        int bx = 0, by = 0;
        double bestScore = 1e18;
        std::map<std::string, double> byValue;  // the closest of each value
        for (const Prepped& p : g.items) {
            if (p.matcher.Pixels().empty()) continue;
            double own = 1e18;
            int ox = 0, oy = 0;
            for (int px = r0 - 3; px <= r0 + 1; ++px) {
                // Wholly inside the field, and covering the whole run.
                if (px < field.x0 || px + p.w - 1 > field.x1 || px + p.w - 1 < r1) continue;
                for (int py = field.y0; py + p.h - 1 <= field.y1; ++py) {
                    const double d = mean(p.matcher, px, py, std::min(own, 2.0 * loosest));
                    if (d < own) own = d, ox = px, oy = py;
                }
            }
            const auto v = byValue.try_emplace(p.picture->value, own).first;
            v->second = std::min(v->second, own);
            if (own < bestScore) bestScore = own, best = &p, bx = ox, by = oy;
        }
        if (!best) continue;
        double rival = 1e18;
        for (const auto& [value, d] : byValue)
            if (value != best->picture->value) rival = std::min(rival, d);
        const double tol = best->matcher.MaxSquared();
        if (bestScore <= tol && rival >= 2 * bestScore)
            added.push_back({best->picture, bx, by, static_cast<int>(best->matcher.Pixels().size()), bestScore});
    }
    finds.insert(finds.end(), added.begin(), added.end());
}

// Whether two finds are one thing seen twice: their boxes share more than a third of the smaller.
bool SameThing(const Found& a, const Found& b) {
    const int aw = a.picture->image.m_nWidth, ah = a.picture->image.m_nHeight;
    const int bw = b.picture->image.m_nWidth, bh = b.picture->image.m_nHeight;
    const int iw = std::min(a.x + aw, b.x + bw) - std::max(a.x, b.x);
    const int ih = std::min(a.y + ah, b.y + bh) - std::max(a.y, b.y);
    if (iw <= 0 || ih <= 0) return false;
    return 3 * iw * ih > std::min(aw * ah, bw * bh);
}

// Keeps one find per thing: the larger picture, then the closer match, then the top-left one.
std::vector<Found> Suppress(std::vector<Found> finds) {
    std::sort(finds.begin(), finds.end(), [](const Found& a, const Found& b) {
        if (a.pixels != b.pixels) return a.pixels > b.pixels;
        if (a.score != b.score) return a.score < b.score;
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    std::vector<Found> kept;
    for (const Found& f : finds)
        if (std::none_of(kept.begin(), kept.end(), [&](const Found& k) { return SameThing(f, k); })) kept.push_back(f);
    return kept;
}


// A pixel of a card's face: light and nearly grey (white or cream cards).
bool Light(const CExtBitmap& image, int x, int y) {
    const COLORREF c = image.GetPixelColor(x, y);
    const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    return std::min({r, g, b}) >= 180 && std::max({r, g, b}) - std::min({r, g, b}) <= 50;
}

// Whether, going left from (x, y), the light face of a card ends within `reach` pixels at an
// edge: something not light that runs on above and below (the card's border, the felt, the card
// beneath), not a pip or a glyph beside it.
bool EdgeToTheLeft(const CExtBitmap& image, int x, int y, int reach) {
    for (int k = 1; k <= reach; ++k) {
        if (Light(image, x - k, y)) continue;
        int dark = 0;
        for (int dy = -8; dy <= 8; ++dy)
            if (!Light(image, x - k, y + dy) || !Light(image, x - k - 1, y + dy)) ++dark;
        return dark >= 14;
    }
    return false;
}

// How far from its card's left edge an index corner's rank or suit may lie: twice its width,
// and never less than 12 pixels.
int CornerReach(const Found& f) { return std::max(12, 2 * f.picture->image.m_nWidth); }

int RankCode(const std::string& v) {
    if (v == "J") return kRankJack;
    if (v == "Q") return kRankQueen;
    if (v == "K") return kRankKing;
    if (v == "A") return kRankAce;
    return std::atoi(v.c_str());
}
int SuitCode(char s) {
    switch (s) {
        case 'd': return kSuitDiamonds;
        case 'h': return kSuitHearts;
        case 's': return kSuitSpades;
        case 'c': return kSuitClubs;
        default: return kSuitNone;
    }
}

std::string Money(long long cents) {
    const bool negative = cents < 0;
    const unsigned long long v = static_cast<unsigned long long>(negative ? -cents : cents);
    std::string s = (negative ? "-" : "") + std::to_string(v / 100);
    const unsigned long long frac = v % 100;
    if (frac != 0) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02llu", frac);
        s += ".";
        s += buf;
        if (s.back() == '0') s.pop_back();
    }
    return s;
}

std::string Quote(const std::string& s) { return "\"" + scene::JsonEscape(s) + "\""; }

std::string CardsJson(const std::vector<SeenCard>& cards) {
    std::string s = "[";
    for (std::size_t i = 0; i < cards.size(); ++i) s += (i ? ", " : "") + Quote(CardName(cards[i].card));
    return s + "]";
}

template <typename T>
std::string OrNull(const std::optional<T>& v, std::string (*f)(T)) {
    return v ? f(*v) : "null";
}
std::string IntText(int v) { return std::to_string(v); }
std::string MoneyText(long long v) { return Money(v); }

// Numbers of a field, left to right: characters grouped where they lie closer than the gap, each
// group's digits read with '.' as the decimal point ('$' and ',' only show). Cents; a group
// without a digit gives nothing.
std::vector<long long> NumbersOf(std::vector<Found> chars, int gap) {
    std::sort(chars.begin(), chars.end(), [](const Found& a, const Found& b) { return a.x < b.x; });
    std::vector<long long> out;
    std::size_t i = 0;
    while (i < chars.size()) {
        std::size_t j = i + 1;
        while (j < chars.size() && chars[j].x - (chars[j - 1].x + chars[j - 1].picture->image.m_nWidth) <= gap) ++j;
        long long whole = 0, frac = 0;
        int fracDigits = 0;
        bool any = false, point = false;
        for (std::size_t k = i; k < j; ++k) {
            const char c = chars[k].picture->value[0];
            if (c == '.') point = true;
            if (c < '0' || c > '9') continue;
            any = true;
            if (!point) whole = std::min(whole * 10 + (c - '0'), 100000000000LL);
            else if (fracDigits < 2) frac = frac * 10 + (c - '0'), ++fracDigits;
        }
        if (fracDigits == 1) frac *= 10;
        if (any) out.push_back(whole * 100 + frac);
        i = j;
    }
    return out;
}

}  // namespace

struct TableReader::Prepared {
    std::vector<Prepped> anchors;                // map.anchors order
    // Ranks, suits, whole cards and backs as each card region tests them; regions with the same
    // tolerances share one group.
    std::vector<std::shared_ptr<const Group>> cards;  // map.cards order
    std::vector<Group> numbers;                  // map.numbers order
    std::vector<std::pair<Prepped, Prepped>> buttons;  // enabled, disabled; map.buttons order
    std::vector<Prepped> flags;
};

const char* ButtonStateName(ButtonState s) {
    switch (s) {
        case ButtonState::Enabled: return "enabled";
        case ButtonState::Disabled: return "disabled";
        case ButtonState::Absent: break;
    }
    return "absent";
}

std::string CardName(const Card& c) {
    if (c.m_nRank == kRankFaceDown) return "X";
    std::string r;
    switch (c.m_nRank) {
        case kRankJack: r = "J"; break;
        case kRankQueen: r = "Q"; break;
        case kRankKing: r = "K"; break;
        case kRankAce: r = "A"; break;
        default: r = std::to_string(c.m_nRank);
    }
    static const char suits[] = "?dhsc";
    return r + (c.m_nSuit >= 0 && c.m_nSuit <= 4 ? suits[c.m_nSuit] : '?');
}

Totals TotalOf(const std::vector<SeenCard>& cards) {
    Totals t;
    bool ace = false;
    for (const SeenCard& c : cards) {
        if (c.card.m_nRank == kRankFaceDown || c.card.m_nRank == kRankNone) continue;
        const int v = c.card.m_nRank == kRankAce ? 1 : std::min(c.card.GetValue(), 10);
        t.hard += v;
        ace = ace || c.card.m_nRank == kRankAce;
    }
    if (ace && t.hard + 10 <= 21) t.soft = t.hard + 10;
    return t;
}

TableReader::TableReader(std::shared_ptr<const TableMap> map) : m_map(std::move(map)) {
    auto prep = std::make_shared<Prepared>();
    const TableMap& m = *m_map;
    for (const Anchor& a : m.anchors) prep->anchors.push_back(Prepare(*m.Picture(a.picture), a.tolerance));
    for (const CardRegion& region : m.cards) {
        bool shared = false;
        for (std::size_t r = 0; r < prep->cards.size() && !shared; ++r)
            if (m.cards[r].tolerance == region.tolerance && m.cards[r].suitTolerance == region.suitTolerance) {
                prep->cards.push_back(prep->cards[r]);
                shared = true;
            }
        if (shared) continue;
        Group cards;
        for (const auto& [name, p] : m.pictures) {
            if (p.image.IsEmpty()) continue;
            if (p.kind == PictureKind::Rank || p.kind == PictureKind::Card || p.kind == PictureKind::Back)
                cards.items.push_back(Prepare(p, region.tolerance));
            else if (p.kind == PictureKind::Suit)
                cards.items.push_back(Prepare(p, region.suitTolerance));
        }
        cards.Finish();
        prep->cards.push_back(std::make_shared<const Group>(std::move(cards)));
    }
    for (const NumberField& f : m.numbers) {
        Group chars;
        for (const auto& [name, p] : m.pictures)
            if (p.kind == PictureKind::Char && p.font == f.font && !p.image.IsEmpty())
                chars.items.push_back(Prepare(p, f.tolerance));
        chars.Finish();
        prep->numbers.push_back(std::move(chars));
    }
    for (const Button& b : m.buttons) {
        Prepped on, off;
        if (const MapPicture* p = m.Picture(b.enabled)) on = Prepare(*p, b.tolerance);
        if (const MapPicture* p = m.Picture(b.disabled)) off = Prepare(*p, b.tolerance);
        prep->buttons.emplace_back(std::move(on), std::move(off));
    }
    for (const Flag& f : m.flags) prep->flags.push_back(Prepare(*m.Picture(f.picture), f.tolerance));
    m_prep = std::move(prep);
}

bool TableReader::Locate(const CExtBitmap& window, int& ox, int& oy, std::string& why) const {
    std::string reasons;
    for (std::size_t i = 0; i < m_map->anchors.size(); ++i) {
        const Anchor& a = m_map->anchors[i];
        const Prepped& p = m_prep->anchors[i];
        if (p.matcher.Pixels().empty()) {
            reasons += (reasons.empty() ? "" : "; ") + ("anchor '" + a.picture + "' has no picture yet");
            continue;
        }
        const Span whole{0, 0, window.m_nWidth - p.w, window.m_nHeight - p.h};
        // Neighbouring places of one match are one match; a few dozen finds are plenty to tell
        // "once" from "more than once".
        std::vector<Found> finds;
        ScanOne(window, p, whole, finds, 64);
        finds = Suppress(std::move(finds));
        if (finds.size() == 1) {
            ox = finds[0].x - a.at.x;
            oy = finds[0].y - a.at.y;
            return true;
        }
        reasons += (reasons.empty() ? "" : "; ") +
                   (finds.empty() ? "anchor '" + a.picture + "' not found"
                                  : "anchor '" + a.picture + "' matches " + std::to_string(finds.size()) +
                                        " times, so it cannot say where the table is");
    }
    why = reasons.empty() ? "the map has no anchor" : reasons;
    return false;
}

std::vector<Found> TableReader::FindCards(const CExtBitmap& window, int ox, int oy, const CardRegion& region) const {
    const std::size_t i = static_cast<std::size_t>(&region - m_map->cards.data());
    const Group& g = *m_prep->cards.at(i);
    if (g.items.empty()) return {};
    // One pass finds ranks, suits, whole cards and backs alike; suits are kept apart from the
    // rest when one find hides another, so a corner keeps both its rank and its suit.
    std::vector<Found> finds, suits;
    ScanGroup(window, g, PlacesIn(region.rect, ox, oy, g.maxW, g.maxH, window, false), finds);
    const auto split = std::partition(finds.begin(), finds.end(), [](const Found& f) { return f.picture->kind != PictureKind::Suit; });
    suits.assign(split, finds.end());
    finds.erase(split, finds.end());
    finds = Suppress(std::move(finds));
    for (Found& f : Suppress(std::move(suits))) finds.push_back(f);
    return finds;
}

std::vector<Found> TableReader::FindChars(const CExtBitmap& window, int ox, int oy, const NumberField& field) const {
    const std::size_t i = static_cast<std::size_t>(&field - m_map->numbers.data());
    const Group& g = m_prep->numbers.at(i);
    if (g.items.empty()) return {};
    std::vector<Found> finds;
    ScanGroup(window, g, PlacesIn(field.rect, ox, oy, g.maxW, g.maxH, window, true), finds);
    finds = Suppress(std::move(finds));
    // '$', ',' and '.' are mostly ground: placed across the edges of two digits they can match
    // there. A digit is the surer find, so a sign that shares columns with one is dropped.
    auto isDigit = [](const Found& f) { return std::isdigit(static_cast<unsigned char>(f.picture->value[0])) != 0; };
    std::vector<Found> kept;
    for (const Found& f : finds) {
        const bool clash = !isDigit(f) && std::any_of(finds.begin(), finds.end(), [&](const Found& d) {
            return isDigit(d) && f.x < d.x + d.picture->image.m_nWidth && d.x < f.x + f.picture->image.m_nWidth &&
                   f.y < d.y + d.picture->image.m_nHeight && d.y < f.y + f.picture->image.m_nHeight;
        });
        if (!clash) kept.push_back(f);
    }
    AddUnmatchedChars(window, g, PlacesIn(field.rect, ox, oy, 1, 1, window, true), kept);
    return kept;
}

TableRead TableReader::Read(const CExtBitmap& window) const {
    const TableMap& m = *m_map;
    TableRead read;
    read.table = m.name;
    for (const Button& b : m.buttons) read.buttons[b.name] = ButtonState::Absent;
    std::string why;
    int ox = 0, oy = 0;
    if (!Locate(window, ox, oy, why)) {
        read.doubtful = "table not found: " + why;
        return read;
    }
    read.found = true;
    read.originX = ox;
    read.originY = oy;
    std::vector<std::string> doubts;

    for (std::size_t r = 0; r < m.cards.size(); ++r) {
        const CardRegion& region = m.cards[r];
        const std::vector<Found> all = FindCards(window, ox, oy, region);
        std::vector<Found> finds, suits;
        // An index corner lies near its card's left edge. A rank picture found elsewhere is part of
        // a card's face: the turned index in a whole card's far corner (a 9 upside down reads as a
        // 6), or a face's ornament.
        for (const Found& f : all) {
            if (f.picture->kind == PictureKind::Suit) suits.push_back(f);
            else if (f.picture->kind != PictureKind::Rank || EdgeToTheLeft(window, f.x, f.y + f.picture->image.m_nHeight / 2, CornerReach(f)))
                finds.push_back(f);
        }
        const bool mapHasSuits = std::any_of(m.pictures.begin(), m.pictures.end(), [](const auto& p) {
            return p.second.kind == PictureKind::Suit && !p.second.image.IsEmpty();
        });
        std::vector<bool> used(suits.size(), false);
        std::vector<SeenCard> cards;
        for (const Found& f : finds) {
            SeenCard c;
            c.x = f.x;
            c.y = f.y;
            if (f.picture->kind == PictureKind::Back) {
                c.card = Card(kRankFaceDown, kSuitNone);
            } else if (f.picture->kind == PictureKind::Card) {
                const std::string& v = f.picture->value;
                c.card = Card(RankCode(v.substr(0, v.size() - 1)), SuitCode(v.back()));
            } else {
                c.card = Card(RankCode(f.picture->value), kSuitNone);
                // The suit beside the rank: the closest suit found around the map's offset.
                int best = -1;
                for (std::size_t k = 0; k < suits.size(); ++k) {
                    const int dx = suits[k].x - (f.x + m.suitOffset.x), dy = suits[k].y - (f.y + m.suitOffset.y);
                    if (std::abs(dx) > m.suitSlack || std::abs(dy) > m.suitSlack) continue;
                    if (best < 0 || suits[k].score < suits[static_cast<std::size_t>(best)].score) best = static_cast<int>(k);
                }
                if (best >= 0) {
                    c.card.m_nSuit = SuitCode(suits[static_cast<std::size_t>(best)].picture->value[0]);
                    used[static_cast<std::size_t>(best)] = true;
                } else if (mapHasSuits) {
                    doubts.push_back(region.name + ": a " + f.picture->value + " at (" + std::to_string(f.x - ox) + ", " +
                                     std::to_string(f.y - oy) + ") has no suit beside it");
                }
            }
            cards.push_back(c);
        }
        // A suit with no rank beside it belongs to a card none of the map's pictures names. Suits
        // inside a whole card or a back are that card's own.
        for (std::size_t k = 0; k < suits.size(); ++k) {
            const Found& s = suits[k];
            const bool inCard = std::any_of(finds.begin(), finds.end(), [&](const Found& f) {
                return f.picture->kind != PictureKind::Rank && s.x >= f.x && s.y >= f.y &&
                       s.x < f.x + f.picture->image.m_nWidth && s.y < f.y + f.picture->image.m_nHeight;
            });
            // A corner's suit lies near the card's left edge; a body pip of the same size does not.
            if (!used[k] && !inCard && EdgeToTheLeft(window, s.x, s.y + s.picture->image.m_nHeight / 2, CornerReach(s))) {
                doubts.push_back(region.name + ": a card at (" + std::to_string(s.x - ox - m.suitOffset.x) + ", " +
                                 std::to_string(s.y - oy - m.suitOffset.y) + ") matches no rank picture");
                break;
            }
        }
        auto byX = [](const SeenCard& a, const SeenCard& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
        if (region.name == "player") {
            std::vector<std::vector<SeenCard>> hands;
            if (!region.hands.empty()) {
                hands.resize(region.hands.size());
                for (const SeenCard& c : cards)
                    for (std::size_t h = 0; h < region.hands.size(); ++h) {
                        const MapRect& hr = region.hands[h];
                        if (c.x - ox >= hr.x && c.x - ox < hr.Right() && c.y - oy >= hr.y && c.y - oy < hr.Bottom()) {
                            hands[h].push_back(c);
                            break;
                        }
                    }
                for (auto& h : hands) std::sort(h.begin(), h.end(), byX);
                while (!hands.empty() && hands.back().empty()) hands.pop_back();
            } else if (region.split == SplitLayout::None) {
                std::sort(cards.begin(), cards.end(), byX);
                if (!cards.empty()) hands.push_back(cards);
            } else {
                const bool side = region.split == SplitLayout::SideBySide;
                std::sort(cards.begin(), cards.end(), [&](const SeenCard& a, const SeenCard& b) {
                    return side ? byX(a, b) : (a.y != b.y ? a.y < b.y : a.x < b.x);
                });
                for (std::size_t k = 0; k < cards.size(); ++k) {
                    const int step = side ? cards[k].x - cards[k - (k ? 1 : 0)].x : cards[k].y - cards[k - (k ? 1 : 0)].y;
                    if (k == 0 || step > region.handGap) hands.emplace_back();
                    hands.back().push_back(cards[k]);
                }
                for (auto& h : hands) std::sort(h.begin(), h.end(), byX);
            }
            for (auto& h : hands) read.hands.push_back(HandRead{std::move(h), std::nullopt, std::nullopt});
        } else {
            std::sort(cards.begin(), cards.end(), byX);
            if (region.name == "dealer") read.dealer = std::move(cards);
            else read.others[region.name] = std::move(cards);
        }
    }

    for (std::size_t n = 0; n < m.numbers.size(); ++n) {
        const NumberField& field = m.numbers[n];
        const Group& g = m_prep->numbers[n];
        const int gap = field.gap > 0 ? field.gap : std::max(g.maxW, 1);
        const std::vector<long long> values = NumbersOf(FindChars(window, ox, oy, field), gap);
        if (values.empty()) continue;
        if (field.name == "balance") read.balance = values.front();
        else if (field.name == "bet") read.bet = values.front();
        else if (field.name == "win") read.win = values.front();
        else if (field.name == "dealer-total") read.dealerTotal = static_cast<int>(values.front() / 100);
        else
            for (std::size_t h = 0; h < values.size() && h < read.hands.size(); ++h) {
                if (field.name == "player-total") read.hands[h].total = static_cast<int>(values[h] / 100);
                else read.hands[h].bet = values[h];
            }
    }
    if (!m.Number("hand-bet") && read.hands.size() == 1) read.hands[0].bet = read.bet;

    for (std::size_t b = 0; b < m.buttons.size(); ++b) {
        const auto& [on, off] = m_prep->buttons[b];
        double best = 1e18;
        ButtonState state = ButtonState::Absent;
        for (const Prepped* p : {&on, &off}) {
            if (p->matcher.Pixels().empty()) continue;
            std::vector<Found> f;
            ScanOne(window, *p, PlacesIn(m.buttons[b].rect, ox, oy, p->w, p->h, window, true), f, 16);
            for (const Found& x : f)
                if (x.score < best) {
                    best = x.score;
                    state = p == &on ? ButtonState::Enabled : ButtonState::Disabled;
                }
        }
        read.buttons[m.buttons[b].name] = state;
    }
    for (std::size_t f = 0; f < m.flags.size(); ++f) {
        const Prepped& p = m_prep->flags[f];
        std::vector<Found> found;
        ScanOne(window, p, PlacesIn(m.flags[f].rect, ox, oy, p.w, p.h, window, true), found, 1);
        if (!found.empty()) read.flags.push_back(m.flags[f].name);
    }

    // Shown totals against the cards (a face-down card leaves the dealer's total unchecked).
    auto agrees = [](int shown, const std::vector<SeenCard>& cards) {
        const Totals t = TotalOf(cards);
        return shown == t.hard || (t.soft && shown == *t.soft);
    };
    const bool dealerHidden = std::any_of(read.dealer.begin(), read.dealer.end(),
                                          [](const SeenCard& c) { return c.card.m_nRank == kRankFaceDown; });
    if (read.dealerTotal && !read.dealer.empty() && !dealerHidden && !agrees(*read.dealerTotal, read.dealer))
        doubts.push_back("the dealer's total shows " + std::to_string(*read.dealerTotal) + " but the cards read make " +
                         std::to_string(TotalOf(read.dealer).hard));
    for (std::size_t h = 0; h < read.hands.size(); ++h)
        if (read.hands[h].total && !agrees(*read.hands[h].total, read.hands[h].cards))
            doubts.push_back("hand " + std::to_string(h + 1) + "'s total shows " + std::to_string(*read.hands[h].total) +
                             " but the cards read make " + std::to_string(TotalOf(read.hands[h].cards).hard));
    if (!doubts.empty()) read.doubtful = doubts.front();
    return read;
}

TableRead ReadTable(const CExtBitmap& window, std::shared_ptr<const TableMap> map) {
    return TableReader(std::move(map)).Read(window);
}

TableRead ReadTable(const CExtBitmap& window, const TableMap& map) {
    // The reader lives only for this call, so it may borrow the map.
    return TableReader(std::shared_ptr<const TableMap>(&map, [](const TableMap*) {})).Read(window);
}

std::string TableReadToJson(const TableRead& r) {
    std::ostringstream j;
    j << "{\"table\": " << Quote(r.table) << ", \"dealer\": " << CardsJson(r.dealer) << ", \"hands\": [";
    for (std::size_t i = 0; i < r.hands.size(); ++i)
        j << (i ? ", " : "") << "{\"cards\": " << CardsJson(r.hands[i].cards) << ", \"total\": " << OrNull(r.hands[i].total, IntText)
          << ", \"bet\": " << OrNull(r.hands[i].bet, MoneyText) << "}";
    j << "], \"balance\": " << OrNull(r.balance, MoneyText) << ", \"bet\": " << OrNull(r.bet, MoneyText) << ", \"buttons\": {";
    std::size_t i = 0;
    for (const auto& [name, state] : r.buttons) j << (i++ ? ", " : "") << Quote(name) << ": \"" << ButtonStateName(state) << "\"";
    j << "}, \"flags\": [";
    for (std::size_t k = 0; k < r.flags.size(); ++k) j << (k ? ", " : "") << Quote(r.flags[k]);
    j << "], \"doubtful\": " << (r.doubtful ? Quote(*r.doubtful) : "null");
    if (r.found) j << ", \"origin\": [" << r.originX << ", " << r.originY << "]";
    if (r.win) j << ", \"win\": " << Money(*r.win);
    if (r.dealerTotal) j << ", \"dealerTotal\": " << *r.dealerTotal;
    if (!r.others.empty()) {
        j << ", \"others\": {";
        std::size_t k = 0;
        for (const auto& [name, cards] : r.others) j << (k++ ? ", " : "") << Quote(name) << ": " << CardsJson(cards);
        j << "}";
    }
    j << "}";
    return j.str();
}

std::optional<std::string> BalanceChecker::Check(const TableRead& read) {
    if (!read.found || !read.balance) return std::nullopt;
    Last now;
    now.balance = *read.balance;
    for (const HandRead& h : read.hands) now.bets.push_back(h.bet.value_or(0));
    now.stake = read.bet.value_or(0);
    for (long long b : now.bets) now.stake = std::max(now.stake, b);
    if (now.bets.size() > 1) {
        now.stake = 0;
        for (long long b : now.bets) now.stake += b;
    }
    if (!m_previous) {
        m_previous = now;
        return std::nullopt;
    }
    const Last before = *m_previous;
    m_previous = now;
    const long long d = now.balance - before.balance;
    if (d == 0) return std::nullopt;
    const long long placed = now.stake - before.stake;
    if (d == -placed) return std::nullopt;
    if (read.win && (d == *read.win || d == *read.win - placed)) return std::nullopt;
    // Each hand's result, in tenths of its bet, with the stake given back or not.
    static const int kResults[] = {-10, -5, 0, 10, 12, 15, 20, 5, 22, 25, 30};
    std::vector<long long> bets = before.bets;
    if (bets.empty() || (bets.size() == 1 && bets[0] == 0)) bets = {before.stake};
    if (bets.size() > 4) return std::nullopt;  // too many hands to tell
    std::vector<std::size_t> pick(bets.size(), 0);
    const std::size_t n = std::size(kResults);
    for (;;) {
        long long sum10 = 0;
        for (std::size_t h = 0; h < bets.size(); ++h) sum10 += kResults[pick[h]] * bets[h];
        // Results land with or without the table taking the next stake at the same time.
        if (sum10 == d * 10 || sum10 == (d + placed) * 10) return std::nullopt;
        std::size_t h = 0;
        while (h < pick.size() && ++pick[h] == n) pick[h++] = 0;
        if (h == pick.size()) break;
    }
    return "the balance moved by " + Money(d) + ", which no bet or result of the last hand explains";
}

}  // namespace tavrin::tablemap
