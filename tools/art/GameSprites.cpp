#include "tools/art/GameSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "tools/art/GameLayout.h"
#include "tools/art/NightSprites.h"
#include "tools/art/PixelFont.h"
#include "tools/art/SpriteKit.h"

namespace tavrin::art {

namespace L = layout;
using namespace kit;

namespace {

constexpr Rgb kInkBlack{16, 16, 24};
constexpr Rgb kInkRed{210, 16, 32};
constexpr Rgb kCardEdge{150, 150, 162};
constexpr Rgb kGold{232, 190, 88};
constexpr Rgb kGoldDark{150, 110, 40};
constexpr Rgb kBackBlue{28, 52, 140};
constexpr Rgb kBackLine{122, 150, 232};

bool IsRed(int suit) { return suit == 1 || suit == 2; }

Canvas CardBlank(Rgb face) { return kit::CardBlank(face, kCardEdge); }

}  // namespace

std::string CardSpriteName(int rank, int suit) {
    static const char* kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    static const char kSuits[] = {'d', 'h', 's', 'c'};
    return std::string("card_") + kRanks[rank - 2] + kSuits[suit - 1] + ".bmp";
}

Canvas CardFace(int rank, int suit) {
    Canvas c = CardBlank(kCardWhite);
    const Rgb ink = IsRed(suit) ? kInkRed : kInkBlack;
    const Glyph& g = RankGlyph(rank);
    const Glyph& pip = SuitPip(suit);
    DrawGlyph(c, L::kGlyphDX, L::kGlyphDY, g, ink);
    DrawGlyph(c, L::kGlyphDX, L::kGlyphDY + L::kPipDY, pip, ink);
    // The lower-right index, upside down.
    DrawGlyphRotated(c, L::kCardW - 4 - g.Width(), L::kCardH - 5 - g.Height(), g, ink);
    DrawGlyphRotated(c, L::kCardW - 4 - pip.Width(), L::kCardH - 5 - g.Height() - 3 - pip.Height(), pip, ink);
    if (rank >= 11 && rank <= 13) {
        // Court cards: a framed panel with a large letter and pip.
        const Rgb panel = IsRed(suit) ? Rgb(252, 236, 206) : Rgb(226, 234, 250);
        c.FillRect(14, 12, 18, 40, panel);
        c.FrameRect(14, 12, 18, 40, kGoldDark);
        c.FrameRect(15, 13, 16, 38, kGold);
        DrawGlyph(c, 19, 17, g, ink);
        DrawGlyph(c, 18, 35, pip, ink);
    } else {
        DrawGlyphScaled(c, 15, 23, pip, ink, 2);
    }
    return c;
}

Canvas CardBack() {
    Canvas c = CardBlank(kCardWhite);
    c.FillRoundRect(3, 3, L::kCardW - 6, L::kCardH - 6, 2, kBackBlue);
    // Inner frame and a diagonal lattice.
    c.FrameRect(5, 5, L::kCardW - 10, L::kCardH - 10, kBackLine);
    for (int y = 7; y < L::kCardH - 7; ++y)
        for (int x = 7; x < L::kCardW - 7; ++x)
            if ((x + y) % 6 == 0 || (x - y + 60) % 6 == 0) c.Set(x, y, Mix(kBackBlue, kBackLine, 0.55));
    c.FillDisc(L::kCardW / 2.0, L::kCardH / 2.0, 7, kBackLine);
    c.FillDisc(L::kCardW / 2.0, L::kCardH / 2.0, 5, kBackBlue);
    DrawGlyph(c, L::kCardW / 2 - 4, L::kCardH / 2 - 4, SuitPip(3), kGold);
    return c;
}

Canvas Medallion() {
    const int s = L::kMedallionSize;
    Canvas c(s, s, kClear);
    const double m = s / 2.0;
    c.FillDisc(m, m, 13.4, Rgb(70, 44, 16));
    c.FillDisc(m, m, 12.2, kGold);
    c.FillDisc(m, m, 10.2, Rgb(96, 20, 30));
    c.FillDisc(m, m, 8.4, Rgb(128, 28, 40));
    DrawGlyph(c, 9, 8, SuitPip(3), kGold);
    c.Set(13, 17, Rgb(255, 236, 150));
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        c.Set(int(m + 11.2 * std::cos(a)), int(m + 11.2 * std::sin(a)), Rgb(255, 240, 170));
    }
    return c;
}

Canvas ChipRack() {
    Canvas c(L::kRackW, L::kRackH, kClear);
    c.FillRoundRect(0, 0, L::kRackW, L::kRackH, 3, Rgb(52, 64, 84));
    c.GradientRoundRect(1, 1, L::kRackW - 2, L::kRackH - 2, 2, Rgb(120, 140, 170), Rgb(70, 86, 112));
    static const Rgb kStacks[] = {{196, 40, 40}, {40, 80, 190}, {30, 150, 70}, {20, 20, 24}, {220, 140, 20}};
    for (int i = 0; i < 5; ++i) {
        const int x = 30 + i * 9;
        c.FillRect(x, 3, 7, 10, Shade(kStacks[i], 0.8));
        for (int y = 4; y < 13; y += 2) c.FillRect(x, y, 7, 1, kStacks[i]);
    }
    c.FillRect(4, 4, 22, 8, Rgb(96, 120, 156));
    DrawText(c, 5, 5, "", kWhite);
    return c;
}

Canvas TableBackground() {
    Canvas c(L::kGameW, L::kGameH, kFelt);
    for (int y = 0; y < L::kGameH; ++y)
        for (int x = 0; x < L::kGameW; ++x) {
            const double dx = (x - 255.0) / 330.0, dy = (y - 280.0) / 360.0;
            const double v = 1.08 - 0.42 * (dx * dx + dy * dy);
            const double grain = (Grain(x, y, 7) - 0.5) * 0.05;
            c.Set(x, y, Shade(kFelt, v + grain));
        }
    // The dealer's rail along the top edge.
    c.GradientRect(0, 0, L::kGameW, 4, Rgb(70, 40, 20), Rgb(120, 74, 36));
    // Table print, in pale gold.
    const Rgb print = Rgb(210, 190, 120);
    FeltText(c, 255, 140, "BLACKJACK PAYS 3 TO 2", print);
    FeltText(c, 255, 154, "DEALER MUST STAND ON ALL 17S", Mix(print, kFelt, 0.35));
    for (int x = 150; x < 360; ++x) {
        const double t = (x - 255.0) / 105.0;
        const int y = int(176 + 14 * t * t);
        c.Set(x, y, Mix(print, kFelt, 0.3));
    }
    FeltText(c, 255, 196, "INSURANCE PAYS 2 TO 1", Mix(print, kFelt, 0.2));
    // Seat outlines under the three hands.
    c.FrameRoundRect(186, 219, 132, 74, 8, Mix(print, kFelt, 0.55));
    c.FrameRoundRect(8, 178, 112, 74, 8, Mix(print, kFelt, 0.55));
    c.FrameRoundRect(366, 178, 136, 74, 8, Mix(print, kFelt, 0.55));
    c.FrameRoundRect(180, 4, 156, 74, 8, Mix(print, kFelt, 0.6));
    c.Draw(ChipRack(), L::kRackX, L::kRackY);
    return c;
}

Canvas BlankScreen() {
    Canvas c(L::kGameW, L::kGameH);
    for (int y = 0; y < L::kGameH; ++y)
        for (int x = 0; x < L::kGameW; ++x) {
            const double dx = (x - 255.0) / 300.0, dy = (y - 250.0) / 300.0;
            c.Set(x, y, Shade(Rgb(24, 36, 64), 1.1 - 0.5 * (dx * dx + dy * dy)));
        }
    DrawTextCentred(c, 0, 230, L::kGameW, 10, "WAITING FOR THE NEXT GAME", Rgb(200, 210, 230), 2);
    for (int i = 0; i < 3; ++i) c.FillDisc(243 + i * 12, 262, 2.5, Rgb(232, 190, 88));
    return c;
}

Canvas BadgeScreen() {
    Canvas c(L::kGameW, L::kGameH);
    for (int y = 0; y < L::kGameH; ++y)
        for (int x = 0; x < L::kGameW; ++x) {
            const double dx = (x - 255.0) / 320.0, dy = (y - 220.0) / 300.0;
            c.Set(x, y, Shade(Rgb(60, 22, 30), 1.15 - 0.6 * (dx * dx + dy * dy)));
        }
    DrawTextCentred(c, 0, 150, L::kGameW, 10, "GAME OVER", kGold, 3, true);
    DrawTextCentred(c, 0, 176, L::kGameW, 10, "THANKS FOR PLAYING", Rgb(230, 210, 200), 2);
    // The badge.
    Canvas badge(24, 24, kClear);
    badge.FillDisc(12, 12, 11.6, Rgb(90, 52, 18));
    badge.FillDisc(12, 12, 10.0, Rgb(214, 168, 60));
    badge.FillDisc(12, 12, 7.6, Rgb(122, 72, 24));
    badge.FillDisc(12, 12, 5.6, Rgb(246, 210, 96));
    DrawGlyph(badge, 8, 8, Glyph{{"..#..", ".###.", "#####", ".###.", "#.#.#"}}, Rgb(122, 72, 24));
    c.Draw(badge, L::kBadge.x, L::kBadge.y);
    DrawText(c, 124, 87, "TOURNAMENT BADGE", kGold, 1);
    // The plate that shows the tokens won.
    c.FillRoundRect(L::kBadgePlate.x - 1, L::kBadgePlate.y - 1, 98, 26, 5, Rgb(40, 20, 8));
    c.FillRoundRect(L::kBadgePlate.x, L::kBadgePlate.y, 96, 24, 4, Rgb(92, 52, 20));
    DrawText(c, 160, 282, "TOKENS WON", Rgb(230, 210, 200), 1);
    return c;
}

Canvas GameButton(const std::string& which) {
    const Rgb corner = kClear;
    if (which == "hit") return RoundButton(30, 26, Rgb(70, 200, 90), Rgb(20, 120, 44), Rgb(10, 60, 20), "HIT", kWhite, corner);
    if (which == "stand") return RoundButton(30, 26, Rgb(250, 150, 190), Rgb(200, 70, 120), Rgb(110, 30, 60), "STD", kWhite, corner);
    if (which == "double") return RoundButton(31, 27, Rgb(110, 160, 250), Rgb(40, 80, 190), Rgb(20, 36, 90), "DBL", kWhite, corner);
    if (which == "split") return RoundButton(31, 27, Rgb(250, 210, 90), Rgb(200, 140, 20), Rgb(100, 60, 10), "SPL", Rgb(60, 30, 0), corner);
    if (which == "deal") return RoundButton(80, 24, Rgb(255, 200, 80), Rgb(210, 120, 20), Rgb(110, 50, 0), "DEAL", Rgb(60, 24, 0), corner);
    if (which == "betdown" || which == "betup") {
        Canvas c(24, 24, kClear);
        c.FillDisc(12, 12, 11.8, Rgb(40, 24, 10));
        c.FillDisc(12, 12, 10.6, Rgb(220, 180, 90));
        c.FillDisc(12, 12, 8.6, Rgb(150, 100, 30));
        const bool up = which == "betup";
        for (int i = 0; i < 5; ++i) c.FillRect(12 - i - 1, up ? 8 + i : 15 - i, 2 * i + 2, 1, kWhite);
        return c;
    }
    return Canvas(1, 1, kClear);
}

Canvas BetsSign() {
    Canvas c(100, 18, kClear);
    c.FillRoundRect(0, 0, 100, 18, 4, Rgb(40, 20, 8));
    c.GradientRoundRect(1, 1, 98, 16, 3, Rgb(150, 30, 40), Rgb(96, 16, 24));
    DrawTextCentred(c, 0, 0, 100, 18, "PLACE BETS", Rgb(255, 230, 150), 1, true);
    return c;
}

Canvas BetPlaque() {
    Canvas c(21, 17, kClear);
    c.FillRoundRect(0, 0, 21, 17, 3, Rgb(38, 22, 12));
    return c;
}

Canvas BetDigitSprite(int d) {
    const Glyph& g = BetDigit(d);
    Canvas c(g.Width(), g.Height(), kClear);
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) {
            const char ch = g.rows[y][x];
            if (d <= 5) {
                if (ch == '#') c.Set(x, y, Rgb(255, 214, 64));
                else if (ch == 'o') c.Set(x, y, Rgb(38, 22, 12));
            } else {
                c.Set(x, y, ch == '#' ? Rgb(96, 120, 100) : Rgb(250, 220, 90));
            }
        }
    return c;
}

Canvas Chip(int value) {
    Rgb ring;
    switch (value) {
        case 5: ring = Rgb(200, 40, 40); break;
        case 10: ring = Rgb(40, 90, 200); break;
        case 15: ring = Rgb(130, 50, 170); break;
        case 20: ring = Rgb(30, 150, 70); break;
        case 25: ring = Rgb(30, 30, 36); break;
        default: ring = Rgb(230, 130, 20); break;
    }
    Canvas c(21, 21, kClear);
    c.FillDisc(10.5, 10.5, 10.5, Shade(ring, 0.6));
    c.FillDisc(10.5, 10.5, 9.5, ring);
    // Edge spots.
    for (int i = 0; i < 6; ++i) {
        const double a = i * 3.14159265 / 3 + 0.5;
        c.FillDisc(10.5 + 8 * std::cos(a), 10.5 + 8 * std::sin(a), 1.3, Rgb(245, 245, 235));
    }
    c.FillDisc(10.5, 10.5, 6.6, Rgb(110, 64, 26));
    static const Glyph kTiny[10] = {
        {{"###", "#.#", "#.#", "#.#", "###"}}, {{".#.", "##.", ".#.", ".#.", "###"}},
        {{"###", "..#", "###", "#..", "###"}}, {{"###", "..#", ".##", "..#", "###"}},
        {{"#.#", "#.#", "###", "..#", "..#"}}, {{"###", "#..", "###", "..#", "###"}},
        {{"###", "#..", "###", "#.#", "###"}}, {{"###", "..#", ".#.", ".#.", ".#."}},
        {{"###", "#.#", "###", "#.#", "###"}}, {{"###", "#.#", "###", "..#", "###"}}};
    kit::ChipLabel(c, value, kTiny, Rgb(255, 222, 60));
    return c;
}

Canvas SleeveCuff(bool filled) {
    Canvas c(58, 32, kClear);
    c.FillRoundRect(0, 0, 58, 32, 6, Rgb(20, 20, 40));
    c.GradientRoundRect(1, 1, 56, 30, 5, Rgb(70, 60, 120), Rgb(36, 30, 70));
    for (int x = 4; x < 54; x += 5) c.FillRect(x, 3, 1, 26, Rgb(56, 48, 100));
    // The cufflink: gold when the slot holds a card, dull when it is empty.
    const Rgb link = filled ? Rgb(244, 200, 70) : Rgb(90, 84, 110);
    const Rgb edge = filled ? Rgb(150, 96, 20) : Rgb(60, 56, 80);
    c.FillRoundRect(20, 10, 14, 6, 2, edge);
    c.FillRect(21, 11, 12, 4, link);
    c.FillRect(23, 12, 8, 1, filled ? Rgb(255, 244, 190) : Rgb(110, 104, 130));
    DrawTextCentred(c, 0, 18, 58, 12, "SLEEVE", filled ? Rgb(240, 220, 170) : Rgb(120, 110, 140));
    return c;
}

Canvas MessageBar() {
    Canvas c(210, 20, kClear);
    c.FillRoundRect(0, 0, 210, 20, 4, Rgb(120, 100, 60));
    c.FillRoundRect(1, 1, 208, 18, 3, kBarColour);
    return c;
}

Canvas MessageWord(const std::string& word) {
    Canvas c(TextWidth(word), 7, kBarColour);
    DrawText(c, 0, 0, word, kMessageInk);
    return c;
}

Canvas MessageDigitSprite(int d) {
    const Glyph& g = MessageDigit(d);
    Canvas c(g.Width(), 10, kBarColour);
    DrawGlyph(c, 0, 0, g, kMessageInk);
    return c;
}

Canvas MinusSprite() {
    const Glyph& g = MinusSign();
    Canvas c(g.Width(), g.Height(), kBarColour);
    DrawGlyph(c, 0, 0, g, kMinusInk);
    return c;
}

Canvas GoldDigitSprite(int d) {
    // At least 5 wide: the amount reader looks for the next digit 5 columns on.
    const Glyph& g = GoldDigit(d);
    Canvas c(std::max(g.Width(), 5), g.Height(), Rgb(92, 52, 20));
    DrawGlyph(c, 0, 0, g, Rgb(252, 212, 80));
    return c;
}

Canvas PromptButton(const std::string& caption, int w, int h) {
    if (caption == "SIT" || caption == "START GAME")
        return RoundButton(w, h, Rgb(120, 220, 120), Rgb(40, 150, 60), Rgb(16, 70, 24), caption, Rgb(10, 40, 16), kClear);
    if (caption == "OK")
        return RoundButton(w, h, Rgb(255, 190, 90), Rgb(236, 120, 20), Rgb(110, 50, 0), caption, kBlack, kClear);
    if (caption == "YES")
        return RoundButton(w, h, Rgb(120, 220, 120), Rgb(40, 150, 60), Rgb(16, 70, 24), caption, Rgb(10, 40, 16), kClear);
    if (caption == "PLACE BET")
        return RoundButton(w, h, Rgb(255, 200, 80), Rgb(210, 120, 20), Rgb(110, 50, 0), caption, Rgb(60, 24, 0), kClear);
    return RoundButton(w, h, Rgb(250, 120, 110), Rgb(190, 40, 40), Rgb(90, 10, 10), caption, kWhite, kClear);
}

Canvas ShufflePicture() {
    Canvas c(130, 68, kClear);
    for (int y = 0; y < 68; ++y)
        for (int x = 0; x < 130; ++x) c.Set(x, y, Mix(Rgb(40, 70, 200), Rgb(210, 40, 50), x / 129.0));
    c.FrameRect(0, 0, 130, 68, Rgb(30, 20, 40));
    // A fan of card backs.
    for (int i = 0; i < 5; ++i) {
        const int x = 28 + i * 14, y = 14 + (i % 2) * 4;
        c.FillRoundRect(x, y, 22, 32, 2, Rgb(250, 250, 250));
        c.FillRect(x + 2, y + 2, 18, 28, kBackBlue);
        c.FrameRect(x + 3, y + 3, 16, 26, kBackLine);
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
    c.FillRoundRect(0, 0, w, h, 7, Rgb(70, 50, 26));
    c.GradientRoundRect(2, 2, w - 4, h - 4, 6, Rgb(255, 248, 226), Rgb(236, 222, 188));
    const Rgb ink{40, 30, 20};
    if (which == "shuffle") {
        DrawTextCentred(c, 0, 90, w, 10, title, ink, 1, true);
        DrawTextCentred(c, 0, 110, w, 10, line, Rgb(90, 70, 50));
        DrawTextCentred(c, 0, 140, w, 10, "THE COUNT STARTS AGAIN", Rgb(90, 70, 50));
    } else if (which == "insurance") {
        DrawText(c, L::kInsuranceText.x - L::kInsuranceBox.x, L::kInsuranceText.y - L::kInsuranceBox.y, "INSURANCE?", ink, 1, true);
        DrawText(c, 104, 16, "2 TO 1", Rgb(120, 90, 50));
    } else {
        DrawTextCentred(c, 0, 8, w, 10, title, ink, 1, true);
    }
    return c;
}

Canvas ResultPanel(bool hover) {
    // Relative to the anchor a = (-kPanelDX, -kPanelDY) inside the sprite.
    Canvas c(L::kPanelW, L::kPanelH, kClear);
    const int ax = -L::kPanelDX, ay = -L::kPanelDY;
    c.FillRoundRect(0, 0, L::kPanelW, L::kPanelH, 10, Rgb(8, 8, 10));
    c.GradientRoundRect(2, 2, L::kPanelW - 4, L::kPanelH - 4, 9, Rgb(44, 40, 52), Rgb(18, 16, 22));
    DrawText(c, ax - 80, 10, "GAME RESULTS", kGold, 2, true);
    DrawText(c, 20, ay - 158, "TOKENS WON", Rgb(200, 190, 170), 1);
    // The amount box: black, the digits are drawn on it by the renderer.
    c.FillRect(ax - 182, ay - 150, 84, 30, kBlack);
    c.FrameRect(ax - 183, ay - 151, 86, 32, Rgb(110, 90, 40));
    DrawText(c, ax - 80, ay - 140, "WELL PLAYED!", Rgb(200, 190, 170), 1);
    // The play-again button: orange edge, yellow cap, dark caption band, orange underline.
    const Rgb yellow = hover ? Rgb(255, 240, 150) : Rgb(255, 214, 40);
    c.FillRect(ax - 3, ay - 11, 2, 23, kPanelOrange);
    c.FillRect(ax - 1, ay - 11, 34, 23, yellow);
    c.FillRect(ax + 33, ay - 11, 114, 23, kPanelOrange);
    c.FillRect(ax + 35, ay - 9, 110, 19, kPanelBand);
    DrawTextCentred(c, ax + 35, ay - 9, 110, 19, "PLAY AGAIN", kWhite, 1, true);
    c.FillRect(ax - 3, ay + 12, 150, 3, kPanelOrange);
    DrawGlyph(c, ax + 11, ay - 4, Glyph{{"#....", "##...", "###..", "####.", "#####", "####.", "###..", "##...", "#...."}}, Rgb(120, 60, 0));
    return c;
}

Canvas ResultDigitSprite(int d) {
    const auto& rows = ResultDigitRuns(d);
    int w = 0;
    for (int r : rows[0]) w += r;
    Canvas c(w, static_cast<int>(rows.size()), kBlack);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        int x = 0;
        bool ink = false;
        for (int run : rows[static_cast<std::size_t>(y)]) {
            if (ink) c.FillRect(x, y, run, 1, kWhite);
            x += run;
            ink = !ink;
        }
    }
    return c;
}

Canvas PageTile() {
    Canvas c(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool diamond = (std::abs((x % 32) - 16) + std::abs((y % 32) - 16)) == 14;
            c.Set(x, y, diamond ? Rgb(34, 46, 84) : Rgb(22, 30, 58));
        }
    return c;
}

Canvas BrowserBar(int width) {
    Canvas c(width, 74, Rgb(222, 225, 230));
    c.GradientRect(0, 0, width, 36, Rgb(206, 210, 218), Rgb(196, 200, 208));
    c.FillRoundRect(10, 6, 220, 30, 8, Rgb(246, 247, 249));
    c.FillRect(10, 26, 220, 10, Rgb(246, 247, 249));
    DrawText(c, 24, 16, "BLACKJACK TABLE", Rgb(60, 64, 72));
    c.FillRect(0, 36, width, 38, Rgb(246, 247, 249));
    c.FillRoundRect(90, 42, std::max(width - 180, 40), 26, 13, Rgb(228, 231, 236));
    DrawText(c, 110, 52, "PLAY.EXAMPLE/BLACKJACK", Rgb(90, 96, 104));
    for (int i = 0; i < 3; ++i) c.FillDisc(width - 60 + i * 18, 20, 5, Rgb(120, 126, 136));
    c.FillRect(0, 73, width, 1, Rgb(200, 204, 210));
    return c;
}

Canvas GameFrame() {
    Canvas c(L::kGameW + 12, L::kGameH + 12, kClear);
    c.FillRoundRect(0, 0, c.Width(), c.Height(), 6, Rgb(60, 40, 16));
    c.FillRoundRect(2, 2, c.Width() - 4, c.Height() - 4, 5, kGold);
    c.FillRoundRect(4, 4, c.Width() - 8, c.Height() - 8, 3, Rgb(90, 60, 20));
    for (int y = 6; y < 6 + L::kGameH; ++y)
        for (int x = 6; x < 6 + L::kGameW; ++x) c.Set(x, y, kClear);
    return c;
}

std::map<std::string, Canvas> AllGameSprites(TableSkin skin) {
    if (skin == TableSkin::Night) return night::AllSprites();
    std::map<std::string, Canvas> s;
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
        s["result_digit_" + std::to_string(d) + ".bmp"] = ResultDigitSprite(d);
    }
    for (int v : {5, 10, 15, 20, 25, 50}) s["chip_" + std::to_string(v) + ".bmp"] = Chip(v);
    s["sleeve_cuff.bmp"] = SleeveCuff(true);
    s["sleeve_cuff_empty.bmp"] = SleeveCuff(false);
    s["message_bar.bmp"] = MessageBar();
    for (const char* w : {"YOU WIN", "YOU LOSE", "PUSH", "RESULT", "NEW SHOE IN PLAY"}) {
        std::string name = w;
        for (char& ch : name) ch = ch == ' ' ? '_' : static_cast<char>(ch - 'A' + 'a');
        s["message_" + name + ".bmp"] = MessageWord(w);
    }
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
    s["browser_bar.bmp"] = BrowserBar(2048);
    s["game_frame.bmp"] = GameFrame();
    return s;
}

}  // namespace tavrin::art
