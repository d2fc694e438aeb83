#include "vision/TemplateMatcher.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <map>
#include <tuple>
#include <utility>

namespace tavrin {
namespace {

int SquaredDistance(int r1, int g1, int b1, int r2, int g2, int b2) {
    return (r1 - r2) * (r1 - r2) + (g1 - g2) * (g1 - g2) + (b1 - b2) * (b1 - b2);
}

// How many pixels of distinct colour are moved to the front of the comparison order.
constexpr std::size_t kLeadingPixels = 4;

}  // namespace

TemplateMatcher::TemplateMatcher(const CExtBitmap& tmpl, COLORREF key, double tolerance)
    : m_width(tmpl.m_nWidth), m_height(tmpl.m_nHeight),
      m_maxSq(static_cast<int>(MaxSquaredRgbDistance(tolerance))) {
    if (tmpl.m_pBits == nullptr || m_width <= 0 || m_height <= 0) {
        m_width = m_height = 0;
        return;
    }
    for (int ty = 0; ty < m_height; ++ty)
        for (int tx = 0; tx < m_width; ++tx) {
            const COLORREF c = tmpl.GetPixelColor(tx, ty);
            if (c == key) continue;
            m_pixels.push_back({tx, ty,
                                static_cast<std::uint8_t>(BlueOf(c)), static_cast<std::uint8_t>(GreenOf(c)),
                                static_cast<std::uint8_t>(RedOf(c))});
        }

    // Most placements fail, and they fail soonest on a pixel whose colour differs from those
    // already compared: a glyph template placed on bare table fails on its background, placed on
    // a card face it fails on its ink. So the first few pixels compared are chosen far apart in
    // colour (each the farthest from those before it); the rest follow in reading order.
    for (std::size_t lead = 1; lead < kLeadingPixels && lead < m_pixels.size(); ++lead) {
        std::size_t best = lead;
        int bestDistance = 0;
        for (std::size_t i = lead; i < m_pixels.size(); ++i) {
            int nearest = 1 << 30;
            for (std::size_t j = 0; j < lead; ++j) {
                const Pixel& a = m_pixels[i];
                const Pixel& b = m_pixels[j];
                const int d = SquaredDistance(a.r, a.g, a.b, b.r, b.g, b.b);
                if (d < nearest) nearest = d;
            }
            if (nearest > bestDistance) {
                bestDistance = nearest;
                best = i;
            }
        }
        if (bestDistance == 0) break;  // every colour left is one already compared
        // Keep the others in reading order behind the leading pixels.
        const Pixel chosen = m_pixels[best];
        m_pixels.erase(m_pixels.begin() + static_cast<std::ptrdiff_t>(best));
        m_pixels.insert(m_pixels.begin() + static_cast<std::ptrdiff_t>(lead), chosen);
    }
}

bool TemplateMatcher::TestAnywhere(const CExtBitmap& image, int x, int y) const {
    // The image addressed as one flat array, as GetPixelColor does: a column past the right edge
    // reads the row above, anything before the start or past the end of the buffer reads black.
    for (const Pixel& t : m_pixels) {
        int pb = 0, pg = 0, pr = 0;
        const std::int64_t index = image.FlatOffset(std::int64_t{x} + t.dx, std::int64_t{y} + t.dy);
        if (index >= 0) {
            pb = image.m_pBits[index];
            pg = image.m_pBits[index + 1];
            pr = image.m_pBits[index + 2];
        }
        if (SquaredDistance(t.r, t.g, t.b, pr, pg, pb) > m_maxSq) return false;
    }
    return !m_pixels.empty();
}

TemplateChain::TemplateChain(std::vector<TemplateMatcher> tests) : m_tests(std::move(tests)) {
    const std::size_t probed = std::min(m_tests.size(), kProbedTests);

    // Every place where some template compares a pixel, with each colour and bound found there:
    // a candidate probe and the templates it can rule out.
    using Spot = std::tuple<int, int, COLORREF, int>;  // dy, dx, colour, bound
    std::map<Spot, std::uint64_t> candidates;
    // What the probes should cover: for each template, the colours of the pixels it compares
    // first, those chosen far apart (see TemplateMatcher). A template placed where it does not
    // belong nearly always fails on one of them, so a probe of each such colour, anywhere the
    // template has it, rules it out as well as its own first pixels would.
    std::map<COLORREF, std::uint64_t> wanted;  // colour -> templates not yet probed in it
    for (std::size_t i = 0; i < probed; ++i) {
        const std::uint64_t bit = std::uint64_t{1} << i;
        const auto pixels = m_tests[i].Pixels();
        for (const TemplateMatcher::Pixel& p : pixels)
            candidates[{p.dy, p.dx, MakeColour(p.r, p.g, p.b), m_tests[i].MaxSquared()}] |= bit;
        for (std::size_t k = 0; k < kLeadingPixels && k < pixels.size(); ++k)
            wanted[MakeColour(pixels[k].r, pixels[k].g, pixels[k].b)] |= bit;
    }

    // Greedy cover: take the candidate that answers the most wanted (template, colour) pairs
    // until none is left; on a tie the one nearest the top-left, so the result is fixed.
    for (;;) {
        const std::pair<const Spot, std::uint64_t>* best = nullptr;
        int bestCount = 0;
        for (const auto& c : candidates) {
            const auto w = wanted.find(std::get<2>(c.first));
            if (w == wanted.end()) continue;
            const int count = std::popcount(c.second & w->second);
            if (count > bestCount) {
                bestCount = count;
                best = &c;
            }
        }
        if (best == nullptr) break;
        const auto [dy, dx, colour, bound] = best->first;
        wanted[colour] &= ~best->second;
        m_probes.push_back({dx, dy,
                            static_cast<std::uint8_t>(BlueOf(colour)), static_cast<std::uint8_t>(GreenOf(colour)),
                            static_cast<std::uint8_t>(RedOf(colour)), bound, best->second});
        m_probeWidth = std::max(m_probeWidth, dx + 1);
        m_probeHeight = std::max(m_probeHeight, dy + 1);
    }
    for (std::size_t i = 0; i < probed; ++i)
        if (!m_tests[i].Pixels().empty()) m_candidates |= std::uint64_t{1} << i;
}

int TemplateChain::FirstMatch(const CExtBitmap& image, int x, int y) const {
    std::uint64_t alive = m_candidates;  // a template with no compared pixel never matches
    const int w = image.m_nWidth;
    const int h = image.m_nHeight;
    // The probes are read only where all of them lie inside the image; elsewhere every template
    // is simply tested.
    if (image.m_pBits != nullptr && x >= 0 && y >= 0 && x <= w - m_probeWidth && y <= h - m_probeHeight) {
        const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(w) * 4;
        const std::uint8_t* origin = image.m_pBits + (h - 1 - y) * stride + static_cast<std::ptrdiff_t>(x) * 4;
        for (const Probe& probe : m_probes) {
            const std::uint8_t* p = origin + probe.dx * 4 - probe.dy * stride;
            const int db = probe.b - p[0], dg = probe.g - p[1], dr = probe.r - p[2];
            if (db * db + dg * dg + dr * dr > probe.maxSq) {
                alive &= ~probe.tests;
                if (alive == 0) break;
            }
        }
    }
    for (; alive != 0; alive &= alive - 1) {
        const int i = std::countr_zero(alive);
        if (m_tests[static_cast<std::size_t>(i)].Test(image, x, y)) return i;
    }
    for (std::size_t i = kProbedTests; i < m_tests.size(); ++i)
        if (m_tests[i].Test(image, x, y)) return static_cast<int>(i);
    return -1;
}

}  // namespace tavrin
