#include "studio/CoveredColumns.h"

#include <algorithm>

#include "studio/Pictures.h"

namespace tavrin::studio {

namespace {

bool Covered(const std::vector<bool>& covered, int x) {
    return static_cast<std::size_t>(x) < covered.size() && covered[static_cast<std::size_t>(x)];
}

int Sq(int v) { return v * v; }

}  // namespace

std::vector<bool> CoveredColumns(const std::string& field, int x, int w, const std::vector<Columns>& amount) {
    std::vector<bool> covered;
    if (field != "newShoe") return covered;
    for (const Columns& d : amount)
        for (int c = std::max(d.x, x); c < std::min(d.x + d.w, x + w); ++c) {
            if (covered.empty()) covered.assign(static_cast<std::size_t>(w), false);
            covered[static_cast<std::size_t>(c - x)] = true;
        }
    return covered;
}

std::map<std::string, std::vector<Columns>> AmountColumns(const PictureSet& set) {
    std::map<std::string, std::vector<Columns>> out;
    for (const Picture& p : set.pictures)
        for (const Seen& s : p.seen)
            if (s.field == "totalWon" && s.part == Part::Digit) out[s.frame].push_back({s.x, p.cut.w});
    return out;
}

std::vector<bool> CoveredAt(const std::map<std::string, std::vector<Columns>>& amounts, const Seen& seen, int w) {
    static const std::vector<Columns> none;
    const auto it = amounts.find(seen.frame);
    return CoveredColumns(seen.field, seen.x, w, it == amounts.end() ? none : it->second);
}

void PaintCovered(Cut& c, const std::vector<bool>& covered) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (Covered(covered, x)) std::fill_n(c.bgr.begin() + static_cast<std::ptrdiff_t>(y * c.w + x) * 3, 3, kCoveredValue);
}

bool SameUncovered(const Cut& a, const std::vector<bool>& coveredA, const Cut& b, const std::vector<bool>& coveredB) {
    if (a.w != b.w || a.h != b.h) return false;
    const long limit = static_cast<long>(kGroupDistance * kGroupDistance);
    bool compared = false;
    for (int x = 0; x < a.w; ++x) {
        if (Covered(coveredA, x) || Covered(coveredB, x)) continue;
        compared = true;
        for (int y = 0; y < a.h; ++y) {
            const std::uint8_t* p = &a.bgr[static_cast<std::size_t>(y * a.w + x) * 3];
            const std::uint8_t* q = &b.bgr[static_cast<std::size_t>(y * b.w + x) * 3];
            if (Sq(p[0] - q[0]) + Sq(p[1] - q[1]) + Sq(p[2] - q[2]) > limit) return false;
        }
    }
    return compared;
}

}  // namespace tavrin::studio
