#include "tools/art/NightSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "tools/art/GameLayout.h"
#include "tools/art/GameSprites.h"
#include "tools/art/PixelFont.h"
#include "tools/art/SpriteKit.h"

// The night skin: a midnight-blue table under violet light, dark cards with bright squared
// indices, teal, magenta and silver buttons, captions in the square-cornered font. Every sprite
// has the classic sprite's name, size and place; its pixels differ wherever the reader looks, so
// no template cut from classic matches here (the art tests hold that).

namespace tavrin::art::night {

namespace L = layout;
using namespace kit;

namespace {

constexpr Rgb kFelt{30, 28, 86};
constexpr Rgb kPrint{178, 170, 240};
constexpr Rgb kCardFace{26, 28, 56};
constexpr Rgb kCardEdge{132, 144, 214};
constexpr Rgb kInkIce{226, 236, 255};
constexpr Rgb kInkRose{255, 86, 150};
constexpr Rgb kSilver{200, 208, 236};
constexpr Rgb kSilverDark{96, 102, 150};
constexpr Rgb kCyan{96, 224, 255};
constexpr Rgb kViolet{148, 96, 232};
constexpr Rgb kDeep{14, 12, 36};
constexpr Rgb kBar{20, 18, 46};
constexpr Rgb kBarInk{150, 232, 255};
constexpr Rgb kPlaque{16, 18, 46};
constexpr Rgb kPanelBand{24, 26, 62};

const FontFn kFont = SquareFont5x7;

bool IsRed(int suit) { return suit == 1 || suit == 2; }

// Squared rank indices, 7 x 11 (the ten 10 x 11), two-pixel stems.
const Glyph& RankGlyph(int rank) {
    static const std::array<Glyph, 13> s_ranks = {{
        {{"#######", "#######", ".....##", ".....##", "#######", "#######", "##.....", "##.....", "##.....",
          "#######", "#######"}},  // 2
        {{"#######", "#######", ".....##", ".....##", "..#####", "..#####", ".....##", ".....##", ".....##",
          "#######", "#######"}},  // 3
        {{"##...##", "##...##", "##...##", "##...##", "#######", "#######", ".....##", ".....##", ".....##",
          ".....##", ".....##"}},  // 4
        {{"#######", "#######", "##.....", "##.....", "#######", "#######", ".....##", ".....##", ".....##",
          "#######", "#######"}},  // 5
        {{"#######", "#######", "##.....", "##.....", "#######", "#######", "##...##", "##...##", "##...##",
          "#######", "#######"}},  // 6
        {{"#######", "#######", ".....##", ".....##", "....##.", "....##.", "...##..", "...##..", "..##...",
          "..##...", "..##..."}},  // 7
        {{"#######", "#######", "##...##", "##...##", "#######", "#######", "##...##", "##...##", "##...##",
          "#######", "#######"}},  // 8
        {{"#######", "#######", "##...##", "##...##", "#######", "#######", ".....##", ".....##", ".....##",
          ".....##", ".....##"}},  // 9
        {{"##.#######", "##.#######", "##.##...##", "##.##...##", "##.##...##", "##.##...##", "##.##...##",
          "##.##...##", "##.##...##", "##.#######", "##.#######"}},  // 10
        {{"..#####", "..#####", ".....##", ".....##", ".....##", ".....##", ".....##", "##...##", "##...##",
          "#######", ".#####."}},  // J
        {{"#######", "#######", "##...##", "##...##", "##...##", "##...##", "##...##", "##.#.##", "##..###",
          "#######", "#####.#"}},  // Q
        {{"##...##", "##..##.", "##.##..", "####...", "###....", "###....", "####...", "##.##..", "##..##.",
          "##...##", "##...##"}},  // K
        {{"..###..", ".##.##.", "##...##", "##...##", "##...##", "#######", "#######", "##...##", "##...##",
          "##...##", "##...##"}},  // A
    }};
    return s_ranks[static_cast<std::size_t>(std::clamp(rank, 2, 14) - 2)];
}

// Suit pips, 7 wide: a slim diamond, a broad heart, a tall spade, a three-leaf club.
const Glyph& SuitPip(int suit) {
    static const std::array<Glyph, 4> s_pips = {{
        {{"...#...", "..###..", "..###..", ".#####.", "#######", ".#####.", "..###..", "..###..",
          "...#..."}},  // diamond
        {{".##.##.", "#######", "#######", "#######", ".#####.", "..###..", "...#..."}},  // heart
        {{"...#...", "..###..", ".#####.", "#######", "#######", ".##.##.", "...#...", "..###.."}},  // spade
        {{"..###..", "..###..", "##.#.##", "#######", "##.#.##", "...#...", "..###.."}},  // club
    }};
    return s_pips[static_cast<std::size_t>(std::clamp(suit, 1, 4) - 1)];
}

// A digit of the segment style: the 3 x 5 pattern stretched over a w x h box with strokes t
// pixels thick. Bars (pattern rows 0, 2, 4) join the columns they cover; stems fill between.
Glyph SegmentDigit(int d, int w, int h, int t) {
    static const char* kPattern[10][5] = {
        {"###", "#.#", "#.#", "#.#", "###"}, {"##.", ".#.", ".#.", ".#.", "###"}, {"###", "..#", "###", "#..", "###"},
        {"###", "..#", ".##", "..#", "###"}, {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
        {"###", "#..", "###", "#.#", "###"}, {"###", "..#", "..#", "..#", "..#"}, {"###", "#.#", "###", "#.#", "###"},
        {"###", "#.#", "###", "..#", "###"}};
    const int colStart[3] = {0, (w - t) / 2, w - t};
    const int rowStart[5] = {0, t, (h - t) / 2, (h - t) / 2 + t, h - t};
    const int rowEnd[5] = {t, (h - t) / 2, (h - t) / 2 + t, h - t, h};
    Glyph g{std::vector<std::string>(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'))};
    const auto fill = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) g.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '#';
    };
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 3; ++c) {
            if (kPattern[d][r][c] != '#') continue;
            fill(colStart[c], colStart[c] + t, rowStart[r], rowEnd[r]);
            if (r % 2 == 0 && c < 2 && kPattern[d][r][c + 1] == '#') fill(colStart[c] + t, colStart[c + 1], rowStart[r], rowEnd[r]);
        }
    return g;
}

// A segment digit set into a box with a margin of `pad` on every side.
Glyph PaddedDigit(int d, int w, int h, int pad, int t) {
    const Glyph inner = SegmentDigit(d, w - 2 * pad, h - 2 * pad, t);
    Glyph g{std::vector<std::string>(static_cast<std::size_t>(h), std::string(static_cast<std::size_t>(w), '.'))};
    for (int y = 0; y < inner.Height(); ++y)
        for (int x = 0; x < inner.Width(); ++x)
            g.rows[static_cast<std::size_t>(y + pad)][static_cast<std::size_t>(x + pad)] = inner.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    return g;
}

Canvas NightButton(int w, int h, Rgb top, Rgb bottom, Rgb rim, const std::string& caption, Rgb ink) {
    return RoundButton(w, h, top, bottom, rim, caption, ink, kClear, kFont);
}

// A crescent moon of radius r at (cx, cy), cut by a disc of the ground colour.
void Crescent(Canvas& c, double cx, double cy, double r, Rgb moon, Rgb ground) {
    c.FillDisc(cx, cy, r, moon);
    c.FillDisc(cx + r * 0.45, cy - r * 0.3, r * 0.85, ground);
}

// Sparse stars over a rectangle: the same places on every run.
void Stars(Canvas& c, int x0, int y0, int w, int h, double density, std::uint32_t salt, Rgb star) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (Grain(x, y, salt) < density) c.Blend(x, y, star, 0.35 + 0.6 * Grain(x, y, salt + 1));
}

}  // namespace

Canvas CardFace(int rank, int suit) {
    Canvas c = CardBlank(kCardFace, kCardEdge);
    const Rgb ink = IsRed(suit) ? kInkRose : kInkIce;
    const Glyph& g = RankGlyph(rank);
    const Glyph& pip = SuitPip(suit);
    DrawGlyph(c, L::kGlyphDX, L::kGlyphDY, g, ink);
    DrawGlyph(c, L::kGlyphDX, L::kGlyphDY + L::kPipDY, pip, ink);
    DrawGlyphRotated(c, L::kCardW - 4 - g.Width(), L::kCardH - 5 - g.Height(), g, ink);
    DrawGlyphRotated(c, L::kCardW - 4 - pip.Width(), L::kCardH - 5 - g.Height() - 3 - pip.Height(), pip, ink);
    if (rank >= 11 && rank <= 13) {
        // Court cards: a violet window with the letter large and the pip under it.
        c.GradientRect(17, 9, 17, 42, Rgb(70, 44, 130), Rgb(30, 22, 70));
        c.FrameRect(17, 9, 17, 42, kSilverDark);
        c.FrameRect(18, 10, 15, 40, Mix(kViolet, kCardFace, 0.3));
        const Glyph& big = RankGlyph(rank);
        DrawGlyph(c, 22, 14, big, ink);
        DrawGlyph(c, 22, 36, pip, ink);
        Stars(c, 19, 11, 13, 38, 0.04, 91, kSilver);
    } else {
        DrawGlyphScaled(c, 19, 25, pip, ink, 2);
    }
    return c;
}

Canvas CardBack() {
    Canvas c = CardBlank(kCardFace, kCardEdge);
    for (int y = 3; y < L::kCardH - 3; ++y)
        for (int x = 3; x < L::kCardW - 3; ++x) {
            const double dx = (x - 23.0) / 30.0, dy = (y - 32.0) / 40.0;
            c.Set(x, y, Mix(Rgb(74, 40, 140), Rgb(16, 12, 44), std::min(1.0, 1.4 * (dx * dx + dy * dy) + 0.2)));
        }
    c.FrameRect(3, 3, L::kCardW - 6, L::kCardH - 6, kCyan);
    c.FrameRect(5, 5, L::kCardW - 10, L::kCardH - 10, Mix(kCyan, kDeep, 0.55));
    Stars(c, 6, 6, L::kCardW - 12, L::kCardH - 12, 0.06, 17, kSilver);
    Crescent(c, 22, 32, 8, kSilver, Rgb(46, 28, 100));
    return c;
}

Canvas Medallion() {
    const int s = L::kMedallionSize;
    Canvas c(s, s, kClear);
    const double m = s / 2.0;
    c.FillDisc(m, m, 13.4, Rgb(20, 22, 50));
    c.FillDisc(m, m, 12.2, kSilver);
    c.FillDisc(m, m, 10.6, Rgb(36, 30, 92));
    c.FillDisc(m, m, 8.8, Rgb(22, 18, 60));
    Crescent(c, m - 0.5, m + 0.5, 6.2, kCyan, Rgb(22, 18, 60));
    c.Set(17, 9, kWhite);
    c.Set(18, 12, kSilver);
    for (int i = 0; i < 12; ++i) {
        const double a = i * 3.14159265 / 6;
        c.Set(int(m + 11.4 * std::cos(a)), int(m + 11.4 * std::sin(a)), kViolet);
    }
    return c;
}

Canvas ChipRack() {
    Canvas c(L::kRackW, L::kRackH, kClear);
    c.FillRoundRect(0, 0, L::kRackW, L::kRackH, 3, Rgb(10, 10, 28));
    c.GradientRoundRect(1, 1, L::kRackW - 2, L::kRackH - 2, 2, Rgb(64, 58, 120), Rgb(30, 26, 70));
    static const Rgb kStacks[] = {{96, 224, 255}, {232, 90, 200}, {200, 208, 236}, {60, 200, 170}, {150, 96, 232}};
    for (int i = 0; i < 5; ++i) {
        const int x = 30 + i * 9;
        c.FillRect(x, 3, 7, 10, Shade(kStacks[i], 0.55));
        for (int y = 3; y < 13; y += 3) c.FillRect(x, y, 7, 1, kStacks[i]);
    }
    c.FillRect(4, 4, 22, 8, Rgb(150, 110, 230));
    c.FillRect(5, 5, 20, 6, Rgb(44, 34, 96));
    return c;
}

Canvas TableBackground() {
    Canvas c(L::kGameW, L::kGameH, kFelt);
    for (int y = 0; y < L::kGameH; ++y)
        for (int x = 0; x < L::kGameW; ++x) {
            const double dx = (x - 255.0) / 320.0, dy = (y - 250.0) / 340.0;
            const double v = 1.12 - 0.5 * (dx * dx + dy * dy);
            const double grain = (Grain(x, y, 11) - 0.5) * 0.06;
            c.Set(x, y, Shade(kFelt, v + grain));
        }
    // The rail: dark violet with a silver edge.
    c.GradientRect(0, 0, L::kGameW, 4, Rgb(16, 10, 40), Rgb(60, 40, 120));
    c.FillRect(0, 4, L::kGameW, 1, Rgb(120, 110, 190));
    FeltText(c, 255, 140, "BLACKJACK PAYS 3 TO 2", kPrint, kFont);
    FeltText(c, 255, 154, "DEALER MUST STAND ON ALL 17S", Mix(kPrint, kFelt, 0.35), kFont);
    for (int x = 150; x < 360; ++x) {
        const double t = (x - 255.0) / 105.0;
        c.Set(x, int(176 + 14 * t * t), Mix(kCyan, kFelt, 0.45));
    }
    FeltText(c, 255, 196, "INSURANCE PAYS 2 TO 1", Mix(kPrint, kFelt, 0.2), kFont);
    const Rgb seat = Mix(kViolet, kFelt, 0.35);
    c.FrameRoundRect(186, 219, 132, 74, 8, seat);
    c.FrameRoundRect(8, 178, 112, 74, 8, seat);
    c.FrameRoundRect(366, 178, 136, 74, 8, seat);
    c.FrameRoundRect(180, 4, 156, 74, 8, Mix(kCyan, kFelt, 0.6));
    c.Draw(ChipRack(), L::kRackX, L::kRackY);
    return c;
}

Canvas BlankScreen() {
    Canvas c(L::kGameW, L::kGameH);
    for (int y = 0; y < L::kGameH; ++y)
        for (int x = 0; x < L::kGameW; ++x) {
            const double dx = (x - 255.0) / 300.0, dy = (y - 250.0) / 300.0;
            c.Set(x, y, Shade(Rgb(30, 20, 70), 1.1 - 0.5 * (dx * dx + dy * dy)));
        }
    Stars(c, 0, 0, L::kGameW, L::kGameH, 0.004, 5, kSilver);
    DrawTextCentred(c, 0, 230, L::kGameW, 10, "WAITING FOR THE NEXT GAME", Rgb(200, 200, 250), 2, false, kFont);
    for (int i = 0; i < 3; ++i) c.FillDisc(243 + i * 12, 262, 2.5, kCyan);
    return c;
}

Canvas BadgeScreen() {
    Canvas c(L::kGameW, L::kGameH);
    for (int y = 0; y < L::kGameH; ++y)
        for (int x = 0; x < L::kGameW; ++x) {
            const double dx = (x - 255.0) / 320.0, dy = (y - 220.0) / 300.0;
            c.Set(x, y, Shade(Rgb(40, 24, 84), 1.15 - 0.6 * (dx * dx + dy * dy)));
        }
    Stars(c, 0, 0, L::kGameW, L::kGameH, 0.004, 23, kSilver);
    DrawTextCentred(c, 0, 150, L::kGameW, 10, "GAME OVER", kSilver, 3, true, kFont);
    DrawTextCentred(c, 0, 176, L::kGameW, 10, "THANKS FOR PLAYING", Rgb(190, 190, 240), 2, false, kFont);
    // The badge: a silver ring around a night sky with the crescent.
    Canvas badge(24, 24, kClear);
    badge.FillDisc(12, 12, 11.6, Rgb(20, 20, 50));
    badge.FillDisc(12, 12, 10.0, kSilver);
    badge.FillDisc(12, 12, 8.0, Rgb(40, 26, 100));
    Crescent(badge, 11.5, 12.5, 5.6, kCyan, Rgb(40, 26, 100));
    badge.Set(16, 8, kWhite);
    c.Draw(badge, L::kBadge.x, L::kBadge.y);
    DrawText(c, 124, 87, "TOURNAMENT BADGE", kSilver, 1, false, kFont);
    c.FillRoundRect(L::kBadgePlate.x - 1, L::kBadgePlate.y - 1, 98, 26, 5, kCyan);
    c.FillRoundRect(L::kBadgePlate.x, L::kBadgePlate.y, 96, 24, 4, kPlaque);
    DrawText(c, 160, 282, "TOKENS WON", Rgb(190, 190, 240), 1, false, kFont);
    return c;
}

Canvas GameButton(const std::string& which) {
    if (which == "hit") return NightButton(30, 26, Rgb(90, 240, 220), Rgb(10, 130, 130), Rgb(4, 50, 60), "HIT", kDeep);
    if (which == "stand") return NightButton(30, 26, Rgb(250, 130, 230), Rgb(160, 30, 150), Rgb(60, 10, 60), "STD", kWhite);
    if (which == "double") return NightButton(31, 27, Rgb(170, 140, 255), Rgb(80, 50, 190), Rgb(30, 16, 80), "DBL", kWhite);
    if (which == "split") return NightButton(31, 27, Rgb(230, 234, 250), Rgb(140, 146, 190), Rgb(50, 54, 90), "SPL", kDeep);
    if (which == "deal") return NightButton(80, 24, Rgb(120, 230, 255), Rgb(90, 80, 220), Rgb(20, 20, 70), "DEAL", kWhite);
    if (which == "betdown" || which == "betup") {
        Canvas c(24, 24, kClear);
        c.FillDisc(12, 12, 11.8, Rgb(12, 12, 34));
        c.FillDisc(12, 12, 10.6, kSilver);
        c.FillDisc(12, 12, 8.6, Rgb(70, 44, 150));
        const bool up = which == "betup";
        for (int i = 0; i < 5; ++i) c.FillRect(12 - i - 1, up ? 8 + i : 15 - i, 2 * i + 2, 1, kCyan);
        return c;
    }
    return Canvas(1, 1, kClear);
}

Canvas BetsSign() {
    Canvas c(100, 18, kClear);
    c.FillRoundRect(0, 0, 100, 18, 4, kCyan);
    c.GradientRoundRect(1, 1, 98, 16, 3, Rgb(60, 36, 130), Rgb(24, 16, 64));
    DrawTextCentred(c, 0, 0, 100, 18, "PLACE BETS", kCyan, 1, true, kFont);
    return c;
}

Canvas BetPlaque() {
    Canvas c(21, 17, kClear);
    c.FillRoundRect(0, 0, 21, 17, 3, kPlaque);
    return c;
}

Canvas BetDigitSprite(int d) {
    // The classic sprite's size; 0-5 bright strokes outlined on the plaque, 6-9 on a small tile.
    const Glyph& size = art::BetDigit(d);
    const int w = size.Width(), h = size.Height();
    Canvas c(w, h, kClear);
    if (d <= 5) {
        const Glyph g = PaddedDigit(d, std::min(w, 8), h, 1, 2);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < g.Width(); ++x) {
                if (g.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#') {
                    c.Set(x, y, kCyan);
                    continue;
                }
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        edge = edge || (nx >= 0 && ny >= 0 && nx < g.Width() && ny < h &&
                                        g.rows[static_cast<std::size_t>(ny)][static_cast<std::size_t>(nx)] == '#');
                    }
                if (edge) c.Set(x, y, kPlaque);
            }
    } else {
        const Glyph g = PaddedDigit(d, w, h, 1, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                c.Set(x, y, g.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? Rgb(60, 30, 120) : Rgb(200, 190, 250));
    }
    return c;
}

Canvas Chip(int value) {
    Rgb ring;
    switch (value) {
        case 5: ring = Rgb(170, 170, 210); break;
        case 10: ring = Rgb(60, 190, 240); break;
        case 15: ring = Rgb(220, 80, 200); break;
        case 20: ring = Rgb(40, 180, 150); break;
        case 25: ring = Rgb(70, 50, 130); break;
        default: ring = Rgb(240, 180, 90); break;
    }
    Canvas c(21, 21, kClear);
    c.FillDisc(10.5, 10.5, 10.5, Shade(ring, 0.5));
    c.FillDisc(10.5, 10.5, 9.5, ring);
    // Edge bars instead of spots.
    for (int i = 0; i < 4; ++i) {
        const int at[4][2] = {{9, 1}, {9, 17}, {1, 9}, {17, 9}};
        c.FillRect(at[i][0], at[i][1], i < 2 ? 3 : 3, 3, kDeep);
    }
    c.FillDisc(10.5, 10.5, 6.8, Rgb(18, 18, 50));
    static const Glyph kTiny[10] = {
        {{".#.", "#.#", "#.#", "#.#", ".#."}}, {{".#.", "##.", ".#.", ".#.", ".#."}},
        {{"##.", "..#", ".#.", "#..", "###"}}, {{"##.", "..#", ".#.", "..#", "##."}},
        {{"..#", ".##", "#.#", "###", "..#"}}, {{"###", "#..", "##.", "..#", "##."}},
        {{".##", "#..", "##.", "#.#", ".#."}}, {{"###", "..#", ".#.", ".#.", "#.."}},
        {{".#.", "#.#", ".#.", "#.#", ".#."}}, {{".#.", "#.#", ".##", "..#", "##."}}};
    kit::ChipLabel(c, value, kTiny, Rgb(210, 244, 255));
    return c;
}

Canvas SleeveCuff(bool filled) {
    Canvas c(58, 32, kClear);
    c.FillRoundRect(0, 0, 58, 32, 6, Rgb(8, 8, 24));
    c.GradientRoundRect(1, 1, 56, 30, 5, Rgb(40, 44, 100), Rgb(18, 18, 50));
    for (int x = 6; x < 54; x += 8) c.FillRect(x, 3, 2, 26, Rgb(54, 52, 118));
    // The cufflink: a moonstone while the slot holds a card, slate when it is empty.
    const Rgb link = filled ? Rgb(170, 240, 255) : Rgb(70, 74, 110);
    const Rgb edge = filled ? Rgb(60, 120, 200) : Rgb(44, 46, 80);
    c.FillRoundRect(20, 10, 14, 6, 3, edge);
    c.FillRoundRect(21, 11, 12, 4, 2, link);
    c.FillRect(24, 11, 3, 1, filled ? kWhite : Rgb(96, 100, 140));
    DrawTextCentred(c, 0, 18, 58, 12, "SLEEVE", filled ? kCyan : Rgb(90, 90, 140), 1, false, kFont);
    return c;
}

Canvas MessageBar() {
    Canvas c(210, 20, kClear);
    c.FillRoundRect(0, 0, 210, 20, 4, kViolet);
    c.FillRoundRect(1, 1, 208, 18, 3, kBar);
    return c;
}

Canvas MessageWord(const std::string& word) {
    Canvas c(TextWidth(word), 7, kBar);
    DrawText(c, 0, 0, word, kBarInk, 1, false, kFont);
    return c;
}

Canvas MessageDigitSprite(int d) {
    const int w = art::MessageDigit(d).Width();
    const Glyph g = PaddedDigit(d, w, 10, 1, 1);
    Canvas c(w, 10, kBar);
    DrawGlyph(c, 0, 0, g, kBarInk);
    return c;
}

Canvas MinusSprite() {
    Canvas c(6, 7, kBar);
    c.FillRect(1, 3, 4, 2, kBarInk);
    return c;
}

Canvas GoldDigitSprite(int d) {
    // Silver segments on the badge plate, 4 x 8 inside the classic sprite's 5 x 10.
    Canvas c(5, 10, kPlaque);
    DrawGlyph(c, 0, 1, SegmentDigit(d, 4, 8, 1), kSilver);
    return c;
}

Canvas PromptButton(const std::string& caption, int w, int h) {
    if (caption == "SIT" || caption == "START GAME" || caption == "YES")
        return NightButton(w, h, Rgb(90, 240, 220), Rgb(10, 130, 130), Rgb(4, 50, 60), caption, kDeep);
    if (caption == "OK") return NightButton(w, h, Rgb(130, 220, 255), Rgb(70, 90, 230), Rgb(16, 20, 80), caption, kWhite);
    if (caption == "PLACE BET")
        return NightButton(w, h, Rgb(120, 230, 255), Rgb(90, 80, 220), Rgb(20, 20, 70), caption, kWhite);
    return NightButton(w, h, Rgb(250, 130, 230), Rgb(160, 30, 150), Rgb(60, 10, 60), caption, kWhite);
}

Canvas ShufflePicture() {
    Canvas c(130, 68, kClear);
    for (int y = 0; y < 68; ++y)
        for (int x = 0; x < 130; ++x) c.Set(x, y, Mix(Rgb(20, 16, 60), Rgb(40, 150, 200), (x / 129.0) * (0.6 + 0.4 * y / 67.0)));
    Stars(c, 1, 1, 128, 66, 0.03, 41, kWhite);
    c.FrameRect(0, 0, 130, 68, kSilver);
    for (int i = 0; i < 5; ++i) {
        const int x = 28 + i * 14, y = 12 + (i % 2) * 6;
        c.FillRoundRect(x, y, 22, 32, 2, kCardEdge);
        c.FillRect(x + 1, y + 1, 20, 30, Rgb(58, 32, 120));
        c.FrameRect(x + 3, y + 3, 16, 26, kCyan);
        Crescent(c, x + 11, y + 16, 4, kSilver, Rgb(58, 32, 120));
    }
    return c;
}

Canvas PromptBox(const std::string& which) {
    int w = 170, h = 70;
    std::string title, line;
    if (which == "seat") { w = 180; h = 62; title = "TAKE A SEAT?"; }
    else if (which == "ok" || which == "ok-lower") { w = 170; h = 70; title = which == "ok" ? "ROUND OVER" : "TABLE FULL"; }
    else if (which == "shuffle") { w = 210; h = 325; title = "SHUFFLING THE SHOE"; line = "A NEW SHOE IS DEALT"; }
    else if (which == "insurance") { w = 190; h = 74; }
    Canvas c(w, h, kClear);
    c.FillRoundRect(0, 0, w, h, 7, kViolet);
    c.GradientRoundRect(2, 2, w - 4, h - 4, 6, Rgb(40, 36, 92), Rgb(16, 14, 44));
    const Rgb ink{226, 226, 255}, soft{160, 160, 214};
    if (which == "shuffle") {
        DrawTextCentred(c, 0, 90, w, 10, title, ink, 1, true, kFont);
        DrawTextCentred(c, 0, 110, w, 10, line, soft, 1, false, kFont);
        DrawTextCentred(c, 0, 140, w, 10, "THE COUNT STARTS AGAIN", soft, 1, false, kFont);
    } else if (which == "insurance") {
        DrawText(c, L::kInsuranceText.x - L::kInsuranceBox.x, L::kInsuranceText.y - L::kInsuranceBox.y, "INSURANCE?", kCyan, 1,
                 true, kFont);
        DrawText(c, 114, 16, "2 TO 1", soft, 1, false, kFont);
    } else {
        DrawTextCentred(c, 0, 8, w, 10, title, ink, 1, true, kFont);
    }
    return c;
}

Canvas ResultPanel(bool hover) {
    Canvas c(L::kPanelW, L::kPanelH, kClear);
    const int ax = -L::kPanelDX, ay = -L::kPanelDY;
    c.FillRoundRect(0, 0, L::kPanelW, L::kPanelH, 10, Rgb(8, 6, 24));
    c.GradientRoundRect(2, 2, L::kPanelW - 4, L::kPanelH - 4, 9, Rgb(44, 34, 96), Rgb(14, 12, 36));
    Stars(c, 12, 4, L::kPanelW - 24, 36, 0.01, 61, kSilver);
    DrawText(c, ax - 80, 10, "GAME RESULTS", kSilver, 2, true, kFont);
    DrawText(c, 20, ay - 158, "TOKENS WON", Rgb(180, 180, 230), 1, false, kFont);
    // The amount box stays black with white digits: the amount is read there as text.
    c.FillRect(ax - 182, ay - 150, 84, 30, kBlack);
    c.FrameRect(ax - 183, ay - 151, 86, 32, kViolet);
    DrawText(c, ax - 80, ay - 140, "WELL PLAYED!", Rgb(180, 180, 230), 1, false, kFont);
    // The play-again button: cyan edge, lavender cap, navy caption band, cyan underline.
    const Rgb cap = hover ? Rgb(236, 226, 255) : Rgb(190, 170, 250);
    c.FillRect(ax - 3, ay - 11, 2, 23, kCyan);
    c.FillRect(ax - 1, ay - 11, 34, 23, cap);
    c.FillRect(ax + 33, ay - 11, 114, 23, kCyan);
    c.FillRect(ax + 35, ay - 9, 110, 19, kPanelBand);
    DrawTextCentred(c, ax + 35, ay - 9, 110, 19, "PLAY AGAIN", kCyan, 1, true, kFont);
    c.FillRect(ax - 3, ay + 12, 150, 3, kCyan);
    Crescent(c, ax + 15, ay + 0.5, 6, Rgb(60, 30, 130), cap);
    return c;
}

Canvas PageTile() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) c.Set(x, y, Rgb(20, 15, 50));
    Stars(c, 0, 0, 64, 64, 0.012, 77, kSilver);
    return c;
}

Canvas GameFrame() {
    Canvas c(L::kGameW + 12, L::kGameH + 12, kClear);
    c.FillRoundRect(0, 0, c.Width(), c.Height(), 6, Rgb(10, 8, 28));
    c.FillRoundRect(2, 2, c.Width() - 4, c.Height() - 4, 5, kSilver);
    c.FillRoundRect(4, 4, c.Width() - 8, c.Height() - 8, 3, Rgb(60, 40, 120));
    for (int y = 6; y < 6 + L::kGameH; ++y)
        for (int x = 6; x < 6 + L::kGameW; ++x) c.Set(x, y, kClear);
    return c;
}

std::map<std::string, Canvas> AllSprites() {
    // Start from classic's list so that the two skins can never name different files; the few
    // pictures that are not the game's own (the browser's bars, the text-read result digits)
    // stay classic's.
    std::map<std::string, Canvas> s = AllGameSprites(TableSkin::Classic);
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 2; rank <= 14; ++rank) s[CardSpriteName(rank, suit)] = CardFace(rank, suit);
    s["card_back.bmp"] = CardBack();
    s["table.bmp"] = TableBackground();
    s["blank.bmp"] = BlankScreen();
    s["badge_screen.bmp"] = BadgeScreen();
    s["medallion.bmp"] = Medallion();
    for (const char* b : {"hit", "stand", "double", "split", "betdown", "deal", "betup"})
        s[std::string("button_") + b + ".bmp"] = GameButton(b);
    s["bets_sign.bmp"] = BetsSign();
    s["bet_plaque.bmp"] = BetPlaque();
    for (int d = 0; d < 10; ++d) {
        s["bet_digit_" + std::to_string(d) + ".bmp"] = BetDigitSprite(d);
        s["message_digit_" + std::to_string(d) + ".bmp"] = MessageDigitSprite(d);
        s["gold_digit_" + std::to_string(d) + ".bmp"] = GoldDigitSprite(d);
    }
    for (int v : {5, 10, 15, 20, 25, 50}) s["chip_" + std::to_string(v) + ".bmp"] = Chip(v);
    s["sleeve_cuff.bmp"] = SleeveCuff(true);
    s["sleeve_cuff_empty.bmp"] = SleeveCuff(false);
    s["message_bar.bmp"] = MessageBar();
    s["message_you_win.bmp"] = MessageWord("YOU WIN");
    s["message_you_lose.bmp"] = MessageWord("YOU LOSE");
    s["message_push.bmp"] = MessageWord("PUSH");
    s["message_result.bmp"] = MessageWord("RESULT");
    // Another text in the same width, so it sits where the classic one does.
    s["message_new_shoe_in_play.bmp"] = MessageWord("FRESH SHOE DEALT");
    s["message_minus.bmp"] = MinusSprite();
    for (const char* p : {"seat", "ok", "ok-lower", "shuffle", "insurance"})
        s[std::string("prompt_") + p + ".bmp"] = PromptBox(p);
    s["prompt_button_sit.bmp"] = PromptButton("SIT", 57, 18);
    s["prompt_button_ok.bmp"] = PromptButton("OK", 56, 29);
    s["prompt_button_yes.bmp"] = PromptButton("YES", 45, 26);
    s["prompt_button_no.bmp"] = PromptButton("NO", 45, 26);
    s["prompt_button_start.bmp"] = PromptButton("START GAME", 74, 28);
    s["shuffle_picture.bmp"] = ShufflePicture();
    s["result_panel.bmp"] = ResultPanel(false);
    s["result_panel_hover.bmp"] = ResultPanel(true);
    s["page_tile.bmp"] = PageTile();
    s["game_frame.bmp"] = GameFrame();
    return s;
}

}  // namespace tavrin::art::night
