#pragma once
// A template prepared once for many tests with one key colour and one tolerance.
//
// CExtBitmap::MatchAt walks the whole template on every call: it re-reads key pixels, turns the
// tolerance into an integer bound and checks every image read against the buffer. A reader that
// places the same templates thousands of times per capture pays that on every call, so the
// matcher does it once: it lists the compared (non-key) pixels with their colours and holds the
// squared-distance bound. Test answers exactly what MatchAt answers for the same template, key
// and tolerance, on every image and at every placement, the out-of-buffer ones included.
//
// The matcher copies what it needs from the template: later changes to the template's pixels are
// not seen. It is immutable once built, so any number of threads may test with it at once.

#include <cstdint>
#include <span>
#include <vector>

#include "vision/Colour.h"
#include "vision/ExtBitmap.h"

namespace tavrin {

class TemplateMatcher {
public:
    // A compared pixel: its place in the template and its colour.
    struct Pixel {
        int dx, dy;  // place in the template, top-down
        std::uint8_t b, g, r;
    };

    // Never matches, like an empty template.
    TemplateMatcher() = default;
    TemplateMatcher(const CExtBitmap& tmpl, COLORREF key, double tolerance);

    // tmpl.MatchAt(image, x, y, key, tolerance) for the template, key and tolerance given above.
    bool Test(const CExtBitmap& image, int x, int y) const {
        const int w = image.m_nWidth;
        const int h = image.m_nHeight;
        // Wholly inside the image: every pixel is read straight from its row, no wrapping and no
        // bound to check. Everything else (edges, outside, an image without pixels) takes the
        // general path with the flat-buffer rules.
        if (image.m_pBits == nullptr || x < 0 || y < 0 || x > w - m_width || y > h - m_height)
            return TestAnywhere(image, x, y);
        const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(w) * 4;
        // Rows are stored bottom-up: (x, y) is row h - 1 - y in memory, and a pixel dy further
        // down the picture is dy rows earlier in memory.
        const std::uint8_t* origin = image.m_pBits + (h - 1 - y) * stride + static_cast<std::ptrdiff_t>(x) * 4;
        for (const Pixel& t : m_pixels) {
            const std::uint8_t* p = origin + t.dx * 4 - t.dy * stride;
            const int db = t.b - p[0], dg = t.g - p[1], dr = t.r - p[2];
            if (db * db + dg * dg + dr * dr > m_maxSq) return false;
        }
        return !m_pixels.empty();
    }

    // The compared pixels, in the order Test compares them (empty: the matcher never matches).
    std::span<const Pixel> Pixels() const { return m_pixels; }
    // The largest squared RGB distance that passes.
    int MaxSquared() const { return m_maxSq; }

private:
    bool TestAnywhere(const CExtBitmap& image, int x, int y) const;

    // The compared pixels. Whether a placement matches does not depend on the order in which
    // they are compared, only how soon a mismatch is found does; see the constructor.
    std::vector<Pixel> m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_maxSq = -1;
};

// An ordered list of templates of which a reader wants the first that matches at a place, such as
// the rank glyphs and the card back at one position of a card row.
//
// Trying each template in turn costs a test per template at every place, and most places match
// none. The chain first reads a few probe pixels shared by many templates: where a template's
// compared pixel at a probe is out of tolerance, that template cannot match and is dropped without
// its own test. The templates that remain are tested in order. The answer is therefore always the
// one the tests in turn would give; the probes only save work.
class TemplateChain {
public:
    TemplateChain() = default;
    // The order of `tests` is the order of preference. Probes serve the first kProbedTests of
    // them; any further ones are simply tested in turn after those.
    explicit TemplateChain(std::vector<TemplateMatcher> tests);
    static constexpr std::size_t kProbedTests = 64;

    // The index of the first test that matches at (x, y), or -1: exactly what trying
    // tests[0].Test, tests[1].Test, ... in turn answers.
    int FirstMatch(const CExtBitmap& image, int x, int y) const;

    // How many probe pixels FirstMatch reads before any test.
    std::size_t ProbeCount() const { return m_probes.size(); }

private:
    // One probe: the pixel at (dx, dy) from the place, and the templates (bits of `tests`) whose
    // compared pixel there has this colour and this bound.
    struct Probe {
        int dx, dy;
        std::uint8_t b, g, r;
        int maxSq;
        std::uint64_t tests;
    };

    std::vector<TemplateMatcher> m_tests;
    std::vector<Probe> m_probes;
    std::uint64_t m_candidates = 0;  // the tests that compare any pixel at all
    int m_probeWidth = 0;   // every probe lies within this many columns
    int m_probeHeight = 0;  // and rows from the place
};

}  // namespace tavrin
