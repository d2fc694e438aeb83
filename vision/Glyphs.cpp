#include "vision/ExtBitmap.h"
#include "vision/GlyphTable.h"

namespace tavrin {

char GlyphCharacter(int code) {
    if (code == -9999) return '0';
    if (code >= -9 && code <= -1) return static_cast<char>('0' - code);
    return static_cast<char>(-code);
}

int GlyphRecord::Width() const {
    int width = 0;
    for (const auto& row : rows) {
        int sum = 0;
        for (int run : row) sum += run;
        if (sum > width) width = sum;
    }
    return width;
}

std::vector<GlyphRecord> GlyphRecords(int font) {
    std::vector<GlyphRecord> records;
    const auto& t = g_glyphTable;
    std::size_t i = 0;
    while (i < t.size() && t[i] != font) ++i;
    if (i + 2 >= t.size()) return records;
    i += 3;
    GlyphRecord current;
    std::vector<int> row;
    for (; i < t.size() && t[i] != kGlyphEndMarker; ++i) {
        const int v = t[i];
        if (v > 0) {
            row.push_back(v);
        } else if (v == 0) {
            current.rows.push_back(std::move(row));
            row.clear();
        } else {
            current.character = GlyphCharacter(v);
            records.push_back(std::move(current));
            current = GlyphRecord{};
        }
    }
    return records;
}

const GlyphRecord* FindDigitGlyph(char digit) {
    static const std::vector<GlyphRecord> s_records = GlyphRecords();
    for (const GlyphRecord& r : s_records)
        if (r.character == digit) return &r;
    return nullptr;
}

void ForEachGlyphPixel(const GlyphRecord& glyph, int x, int y,
                       const std::function<void(int px, int py, bool text)>& visit) {
    for (int ry = 0; ry < glyph.Height(); ++ry) {
        int px = x;
        bool text = false;
        for (int run : glyph.rows[ry]) {
            for (int k = 0; k < run; ++k) visit(px++, y + ry, text);
            text = !text;
        }
    }
}

void DrawGlyph(const GlyphRecord& glyph, CExtBitmap& image, int x, int y, COLORREF text,
               COLORREF background) {
    ForEachGlyphPixel(glyph, x, y, [&](int px, int py, bool isText) {
        // Stay inside the picture: the flat addressing would wrap into neighbouring rows.
        if (px < 0 || py < 0 || px >= image.m_nWidth || py >= image.m_nHeight) return;
        image.SetPixelColor(px, py, isText ? text : background);
    });
}

}  // namespace tavrin
