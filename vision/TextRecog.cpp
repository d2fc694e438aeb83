#include "vision/TextRecog.h"

#include <cstdlib>

#include "vision/GlyphTable.h"
#include "vision/ImageSearch.h"
#include "vision/WindowSnapshot.h"

namespace tavrin {
namespace {

// Whether top-down column x of the area holds a pixel of exactly `text`.
bool ColumnHasText(const CxImage& area, int x, int height, RgbQuad text) {
    for (int y = 0; y < height; ++y) {
        const RgbQuad p = area.GetPixelColor(x, area.GetHeight() - 1 - y);
        if (p.red == text.red && p.green == text.green && p.blue == text.blue) return true;
    }
    return false;
}

}  // namespace

void TextRecog::Init(WindowId wnd, Point /*origin*/, int font) {
    m_hWnd = wnd;
    m_nFont = font;
}

std::string TextRecog::ReadText(const WindowSnapshot& snapshot, int left, int top, int right, int bottom,
                                COLORREF text, COLORREF background, int tolerance, int step,
                                GlyphTrim trim) const {
    std::string result;
    CxImage area;
    if (!GrabRegion(snapshot, m_hWnd, left, top, right, bottom, area)) return result;
    CxImage bin;
    Binarise(area, text, background, tolerance, bin);
    area.Destroy();
    if (!bin.IsValid()) return result;
    const int width = right - left + 1;
    const int height = bottom - top + 1;
    // A step below 1 would let the scan fall back onto the glyph just read and never end.
    if (step < 1) step = 1;

    int x = 0;
    for (;;) {
        const int s = FindGlyphStart(bin, width, height, x, text);
        if (s == -1) break;
        const int e = FindGlyphEnd(bin, width, height, s + 1, text);
        if (e == -1) break;
        int boxTop = top, boxBottom = bottom;
        if (trim == GlyphTrim::On) {
            // The area's last row is left out of the search, as the reader always has.
            const Rect rows{s, 0, e, bottom - top};
            Point first, last;
            if (FindColourPoint(bin, text, rows, ColourSearch::FirstHit, SearchDirection::Forward,
                                RectBounds::Exclusive, 0, first) &&
                FindColourPoint(bin, text, rows, ColourSearch::FirstHit, SearchDirection::Backward,
                                RectBounds::Exclusive, 0, last)) {
                boxTop = top + first.y;
                boxBottom = top + last.y;
            }
        }
        CxImage glyph;
        GrabRegion(snapshot, m_hWnd, left + s, boxTop, left + e, boxBottom, glyph);
        result.push_back(RecogniseGlyph(glyph, text, background, tolerance));
        x = e + step - 1;
    }
    return result;
}

int TextRecog::FindGlyphStart(const CxImage& area, int width, int height, int fromX, COLORREF text) {
    const RgbQuad t = ToRgbQuad(text);
    bool blankSeen = false;
    for (int x = fromX < 0 ? 0 : fromX; x < width; ++x) {
        const bool hasText = ColumnHasText(area, x, height, t);
        if (!blankSeen) {
            blankSeen = !hasText;
        } else if (hasText) {
            return x - 1;
        }
    }
    return -1;
}

int TextRecog::FindGlyphEnd(const CxImage& area, int width, int height, int fromX, COLORREF text) {
    const RgbQuad t = ToRgbQuad(text);
    for (int x = fromX < 0 ? 0 : fromX; x < width; ++x)
        if (!ColumnHasText(area, x, height, t)) return x;
    return -1;
}

std::vector<int> TextRecog::GlyphSignature(const CxImage& binarised, COLORREF background) {
    std::vector<int> sig;
    if (!binarised.IsValid() || binarised.IsPalette()) return sig;
    const RgbQuad b = ToRgbQuad(background);
    const int w = binarised.GetWidth(), h = binarised.GetHeight();
    for (int y = h - 1; y >= 0; --y) {  // top row first
        const std::uint8_t* p = binarised.GetBits(y);
        int run = 0;
        bool runIsBg = false;
        for (int x = 0; x < w; ++x, p += 3) {
            const bool isBg = p[0] == b.blue && p[1] == b.green && p[2] == b.red;
            if (run > 0 && isBg != runIsBg) {
                sig.push_back(run);
                run = 0;
            }
            runIsBg = isBg;
            ++run;
        }
        if (run > 0) sig.push_back(run);
        sig.push_back(0);
    }
    sig.push_back(-1);
    return sig;
}

bool TextRecog::MatchRecord(std::span<const int> sig, std::span<const int> rec, int runTolerance,
                            int rowTolerance) {
    int badRuns = 0, badRows = 0;
    std::size_t i = 0, j = 0;
    for (;;) {
        if (i >= sig.size() || j >= rec.size()) return false;  // malformed input
        const int s = sig[i], r = rec[j];
        const bool sigEnd = s == -1, recEnd = r < 0;
        if (sigEnd || recEnd) {
            if (!(sigEnd && recEnd)) return false;
            return badRuns <= runTolerance && badRows <= rowTolerance;
        }
        if (s == 0 && r == 0) {
            ++i;
            ++j;
        } else if (s == 0) {  // the signature's row ended first
            ++badRows;
            while (j < rec.size() && rec[j] > 0) ++j;
        } else if (r == 0) {  // the record's row ended first
            ++badRows;
            while (i < sig.size() && sig[i] > 0) ++i;
        } else {
            if (std::abs(s - r) > runTolerance) ++badRuns;
            ++i;
            ++j;
        }
    }
}

char TextRecog::RecogniseGlyph(const CxImage& glyph, COLORREF text, COLORREF background,
                               int tolerance) const {
    CxImage bin;
    if (!Binarise(glyph, text, background, tolerance, bin)) return '.';
    const std::vector<int> sig = GlyphSignature(bin, background);
    if (sig.empty()) return '.';

    // Find the font: its header is followed by the tolerances; the records run to the first end
    // marker after it (or to the end of the table).
    const auto& t = g_glyphTable;
    std::size_t begin = t.size(), end = t.size();
    int runTol = 0, rowTol = 0;
    for (std::size_t k = 0; k < t.size(); ++k) {
        if (t[k] == m_nFont && k + 2 < t.size()) {
            runTol = t[k + 1];
            rowTol = t[k + 2];
            begin = k + 3;
            k += 2;
        } else if (t[k] == kGlyphEndMarker && begin != t.size()) {
            end = k;
            break;
        }
    }
    std::size_t k = begin;
    while (k < end) {
        std::size_t codeAt = k;
        while (codeAt < end && t[codeAt] >= 0) ++codeAt;
        if (codeAt >= end) break;
        const std::span<const int> record(t.data() + k, codeAt - k + 1);
        if (MatchRecord(sig, record, runTol, rowTol)) return GlyphCharacter(t[codeAt]);
        k = codeAt + 1;
    }
    return '.';
}

int TextRecog::ParseNumber(std::string_view text) {
    long long value = 0;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            value = value * 10 + (c - '0');
            // A string of digits longer than an int can hold: keep the largest value.
            if (value > INT32_MAX) value = INT32_MAX;
        }
    }
    if (!text.empty() && text.front() == '-') value = -value;
    return static_cast<int>(value);
}

}  // namespace tavrin
