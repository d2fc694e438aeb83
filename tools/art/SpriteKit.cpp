#include "tools/art/SpriteKit.h"

#include <cmath>

#include "tools/art/GameLayout.h"

namespace tavrin::art::kit {

namespace L = layout;

double Grain(int x, int y, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFF) / 65536.0;
}

void Stars(Canvas& c, int x0, int y0, int w, int h, const StarField& stars) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (Grain(x, y, stars.salt) < stars.density)
                c.Blend(x, y, stars.colour, 0.35 + 0.6 * Grain(x, y, stars.salt + 1));
}

void Crescent(Canvas& c, double cx, double cy, double r, Rgb moon, Rgb ground) {
    c.FillDisc(cx, cy, r, moon);
    c.FillDisc(cx + r * 0.45, cy - r * 0.3, r * 0.85, ground);
}

void DrawMark(Canvas& c, const Mark& m, int dx, int dy) {
    switch (m.kind) {
        case Mark::Kind::None:
            break;
        case Mark::Kind::Glyph:
            DrawGlyph(c, dx + int(m.x), dy + int(m.y), m.glyph, m.ink);
            break;
        case Mark::Kind::Crescent:
            Crescent(c, dx + m.x, dy + m.y, m.radius, m.ink, m.ground);
            break;
    }
}

void DrawEmblem(Canvas& c, const Emblem& e) {
    const double cx = c.Width() / 2.0, cy = c.Height() / 2.0;
    for (const Emblem::Disc& d : e.discs) c.FillDisc(cx, cy, d.radius, d.colour);
    DrawMark(c, e.mark);
    for (const Emblem::Spark& s : e.sparks) c.Set(s.x, s.y, s.colour);
    for (int i = 0; i < e.dots; ++i) {
        const double a = i * 3.14159265 / (e.dots / 2.0);
        c.Set(int(cx + e.dotRing * std::cos(a)), int(cy + e.dotRing * std::sin(a)), e.dotColour);
    }
}

void DrawGlyphScaled(Canvas& c, int x, int y, const Glyph& g, Rgb ink, int s) {
    for (int r = 0; r < g.Height(); ++r)
        for (int col = 0; col < g.Width(); ++col)
            if (g.rows[r][col] == '#') c.FillRect(x + col * s, y + r * s, s, s, ink);
}

void DrawGlyphRotated(Canvas& c, int x, int y, const Glyph& g, Rgb ink) {
    for (int r = 0; r < g.Height(); ++r)
        for (int col = 0; col < g.Width(); ++col)
            if (g.rows[r][col] == '#') c.Set(x + g.Width() - 1 - col, y + g.Height() - 1 - r, ink);
}

Canvas CardBlank(Rgb face, Rgb edge) {
    Canvas c(L::kCardW, L::kCardH, kClear);
    c.FillRoundRect(0, 0, L::kCardW, L::kCardH, 4, edge);
    c.FillRoundRect(1, 1, L::kCardW - 2, L::kCardH - 2, 3, face);
    return c;
}

void FeltText(Canvas& c, int cx, int y, const std::string& text, Rgb ink, FontFn font) {
    const int w = TextWidth(text, 2);
    DrawText(c, cx - w / 2, y, text, ink, 2, false, font);
}

void ChipLabel(Canvas& c, int value, const std::array<Glyph, 10>& digits, Rgb ink) {
    const std::string label = std::to_string(value);
    const int w = static_cast<int>(label.size()) * 4 - 1;
    int x = 11 - (w + 1) / 2;
    for (char ch : label) {
        DrawGlyph(c, x, 8, digits[static_cast<std::size_t>(ch - '0')], ink);
        x += 4;
    }
}

Canvas Gloss(Canvas c, int r) {
    const int w = c.Width(), h = c.Height();
    for (int y = 1; y < h / 2; ++y)
        for (int x = 1; x < w - 1; ++x)
            if (Canvas::InRoundRect(x, y, 1, 1, w - 2, h - 2, r) && !(c.At(x, y) == kClear))
                c.Blend(x, y, kWhite, 0.22 * (1.0 - double(y) / (h / 2)));
    return c;
}

Canvas RoundButton(int w, int h, Rgb top, Rgb bottom, Rgb rim, const std::string& caption, Rgb ink,
                   Rgb corner, FontFn font) {
    Canvas c(w, h, corner);
    c.FillRoundRect(0, 0, w, h, 6, rim);
    c.GradientRoundRect(1, 1, w - 2, h - 2, 5, top, bottom);
    c = Gloss(c, 5);
    const bool bold = TextWidth(caption, 1, true) <= w - 4;
    DrawTextCentred(c, 0, 0, w, h, caption, ink, 1, bold, font);
    return c;
}

}  // namespace tavrin::art::kit
