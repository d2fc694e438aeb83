#include "tools/art/AppArt.h"

#include <cmath>
#include <string>

#include "tools/art/GameSprites.h"
#include "tools/art/PixelFont.h"
#include "tools/art/Templates.h"

namespace tavrin::art {

namespace {

constexpr Rgb kGold{232, 190, 88};
constexpr Rgb kGoldDeep{160, 118, 44};

// A caption with a one-pixel dark shadow below it.
void Caption(Canvas& c, int x, int y, int w, int h, const std::string& text, Rgb ink, Rgb shadow) {
    DrawTextCentred(c, x, y + 1, w, h, text, shadow, 1, true);
    DrawTextCentred(c, x, y, w, h, text, ink, 1, true);
}

// A light plate with a bevel, where the panel writes its dark text.
void Plate(Canvas& c, int x, int y, int w, int h) {
    c.FillRoundRect(x, y, w, h, 4, Rgb(18, 18, 22));
    c.GradientRoundRect(x + 1, y + 1, w - 2, h - 2, 3, Rgb(238, 234, 224), Rgb(206, 198, 182));
    c.FillRect(x + 4, y + 1, w - 8, 1, Rgb(252, 250, 244));
}

// The panel's little picture buttons: the game's look, on pure red corners.
Canvas OnRed(const Canvas& sprite, int w, int h) {
    Canvas c(w, h, kPureRed);
    c.Draw(sprite, (w - sprite.Width()) / 2, (h - sprite.Height()) / 2);
    return c;
}

}  // namespace

Canvas Skin() {
    const int w = 227, h = 328;
    Canvas c(w, h);
    // Brushed graphite with a faint vertical sheen.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double sheen = 0.06 * std::sin(x * 0.045) + 0.03 * std::sin((x + 3 * y) * 0.7);
            c.Set(x, y, Shade(Mix(Rgb(44, 48, 58), Rgb(22, 24, 30), double(y) / h), 1.0 + sheen));
        }
    c.FrameRect(0, 0, w, h, Rgb(8, 8, 12));
    c.FrameRect(1, 1, w - 2, h - 2, Rgb(78, 82, 96));
    // The board: a small felt table with a gold rim.
    c.FillRoundRect(4, 4, 219, 228, 9, Rgb(10, 10, 12));
    c.FillRoundRect(5, 5, 217, 226, 8, kGoldDeep);
    c.FillRoundRect(6, 6, 215, 224, 7, kGold);
    for (int y = 8; y < 228; ++y)
        for (int x = 8; x < 219; ++x)
            if (Canvas::InRoundRect(x, y, 8, 8, 211, 220, 6)) {
                const double dx = (x - 113.0) / 150.0, dy = (y - 118.0) / 150.0;
                c.Set(x, y, Shade(Rgb(24, 110, 62), 1.05 - 0.5 * (dx * dx + dy * dy)));
            }
    // Light plates for the count line and the statistics (the panel writes dark text on them).
    Plate(c, 8, 18, 211, 20);
    Plate(c, 7, 188, 102, 38);
    Plate(c, 116, 188, 96, 20);
    // A faint print on the felt.
    DrawTextCentred(c, 8, 72, 211, 10, "TAVRIN", Mix(Rgb(24, 110, 62), kGold, 0.35), 3, true);
    // Button wells and the status strip.
    c.FillRoundRect(4, 236, 219, 70, 6, Rgb(14, 15, 19));
    c.FillRoundRect(5, 237, 217, 68, 5, Rgb(30, 32, 40));
    c.FillRect(4, 306, 219, 19, Rgb(10, 10, 14));
    c.FillRect(4, 306, 219, 1, Rgb(70, 74, 88));
    c.FillRect(150, 309, 1, 13, Rgb(60, 64, 76));
    return c;
}

Canvas ButtonFace(const char* caption, int state) {
    const int w = 105, h = 31;
    Canvas c(w, h, Rgb(30, 32, 40));
    Rgb top{74, 80, 100}, bottom{26, 28, 38}, ink = kGold, rim{8, 8, 12};
    if (state == 1) { top = Rgb(104, 112, 140); bottom = Rgb(44, 48, 66); ink = Rgb(255, 228, 150); }
    if (state == 2) { top = Rgb(26, 28, 38); bottom = Rgb(64, 70, 90); ink = Rgb(220, 176, 80); }
    if (state == 3) { top = Rgb(70, 70, 74); bottom = Rgb(48, 48, 52); ink = Rgb(120, 120, 124); }
    const int off = state == 2 ? 1 : 0;
    c.FillRoundRect(1, 1, w - 2, h - 2, 8, rim);
    c.GradientRoundRect(2 + off, 2 + off, w - 4 - off, h - 4 - off, 7, top, bottom);
    // Glass highlight on the upper half and a gold hairline at the bottom.
    if (state != 2 && state != 3)
        for (int y = 3; y < h / 2; ++y)
            for (int x = 4; x < w - 4; ++x)
                if (Canvas::InRoundRect(x, y, 3, 3, w - 6, h - 6, 6))
                    c.Blend(x, y, kWhite, 0.16 * (1.0 - double(y - 3) / (h / 2 - 3)));
    if (state != 3) c.FillRect(10 + off, h - 4 + off, w - 20, 1, Shade(kGoldDeep, state == 1 ? 1.3 : 0.9));
    Caption(c, off, off, w, h - 1, caption, ink, Rgb(0, 0, 0));
    return c;
}

Canvas HintMarker() {
    Canvas c(23, 23, Rgb(128, 128, 128));
    // A blue triangle pointing right, with a white rim and a darker core.
    for (int y = 1; y < 22; ++y) {
        const int half = 10 - std::abs(y - 11);
        for (int x = 2; x < 2 + 2 * half; ++x) c.Set(x, y, kWhite);
    }
    for (int y = 3; y < 20; ++y) {
        const int half = 8 - std::abs(y - 11);
        for (int x = 4; x < 4 + 2 * half; ++x) c.Set(x, y, Mix(Rgb(60, 140, 255), Rgb(20, 60, 200), (y - 3) / 16.0));
    }
    return c;
}

Canvas GlyphStrip(bool red) {
    Canvas c(143, 14, kWhite);
    const Rgb ink = red ? Rgb(210, 16, 32) : Rgb(16, 16, 24);
    for (int i = 0; i < 13; ++i) {
        const Glyph& g = RankGlyph(i + 2);
        DrawGlyph(c, i * 11 + (11 - g.Width()) / 2, 0, g, ink);
    }
    return c;
}

Canvas SuitSign(int suit) {
    Canvas c(11, 9, kWhite);
    const Rgb ink = suit <= 2 ? Rgb(210, 16, 32) : Rgb(16, 16, 24);
    DrawGlyph(c, 1, 0, SuitPip(suit), ink);
    return c;
}

Canvas ProgramIcon() {
    Canvas c(48, 48, kClear);
    c.FillRoundRect(0, 0, 48, 48, 10, Rgb(10, 10, 14));
    c.GradientRoundRect(1, 1, 46, 46, 9, Rgb(36, 130, 76), Rgb(12, 62, 34));
    c.FrameRoundRect(2, 2, 44, 44, 8, kGoldDeep);
    // Two fanned cards: a black ace and a red king.
    auto card = [&](int x, int y, int rank, int suit) {
        c.FillRoundRect(x, y, 20, 28, 3, Rgb(40, 40, 50));
        c.FillRoundRect(x + 1, y + 1, 18, 26, 2, kWhite);
        const Rgb ink = suit <= 2 ? Rgb(210, 16, 32) : Rgb(16, 16, 24);
        DrawGlyph(c, x + 3, y + 3, RankGlyph(rank), ink);
        DrawGlyph(c, x + 8, y + 17, SuitPip(suit), ink);
    };
    card(7, 8, 13, 2);
    card(19, 12, 14, 3);
    // A gold chip in the corner.
    c.FillDisc(36, 37, 8.5, Rgb(90, 60, 10));
    c.FillDisc(36, 37, 7.5, kGold);
    c.FillDisc(36, 37, 4.5, Rgb(196, 150, 50));
    c.FillDisc(36, 37, 2, Rgb(255, 236, 160));
    return c;
}

Canvas FolderIcon() {
    Canvas c(16, 16, kClear);
    c.FillRoundRect(1, 3, 6, 3, 1, Rgb(176, 120, 20));
    c.FillRect(1, 5, 14, 9, Rgb(176, 120, 20));
    c.GradientRect(2, 6, 12, 7, Rgb(255, 214, 96), Rgb(232, 168, 40));
    // The open flap.
    for (int y = 8; y < 14; ++y) c.FillRect(3 + (13 - y) / 3, y, 12, 1, Rgb(255, 226, 130));
    c.FillRect(3, 13, 12, 1, Rgb(150, 100, 16));
    return c;
}

Canvas PlayIcon() {
    Canvas c(16, 16, kClear);
    for (int y = 2; y < 14; ++y) {
        const int len = 11 - std::abs(y - 8) * 2 + (y >= 8 ? 1 : 0);
        c.FillRect(4, y, std::max(len, 1), 1, Mix(Rgb(255, 90, 80), Rgb(180, 10, 20), (y - 2) / 11.0));
    }
    c.Set(4, 2, Rgb(120, 0, 10));
    return c;
}

std::map<int, Canvas> ProgramPictures() {
    std::map<int, Canvas> p;
    p[577] = Skin();
    struct Faces {
        const char* caption;
        int normal, hover, pressed, disabled;
    };
    static const Faces kFaces[] = {{"SHOW HINT", 52, 50, 51, 53}, {"AUTOPLAY", 56, 54, 55, 57},
                                   {"STOP", 70, 71, 72, 73},      {"PLAY HINT", 66, 67, 68, 69},
                                   {"COLLAPSE", 60, 58, 59, 61},  {"EXPAND", 64, 62, 63, 65}};
    for (const Faces& f : kFaces) {
        p[f.normal] = ButtonFace(f.caption, 0);
        p[f.hover] = ButtonFace(f.caption, 1);
        p[f.pressed] = ButtonFace(f.caption, 2);
        p[f.disabled] = ButtonFace(f.caption, 3);
    }
    p[574] = HintMarker();
    p[575] = GlyphStrip(false);
    p[576] = GlyphStrip(true);
    p[565] = SuitSign(4);
    p[566] = SuitSign(1);
    p[567] = SuitSign(2);
    p[568] = SuitSign(3);
    // The game's buttons and chips as the panel shows them, on pure red.
    p[5121] = OnRed(GameButton("hit"), 30, 26);
    p[130] = OnRed(GameButton("stand"), 30, 26);
    p[5150] = OnRed(GameButton("double"), 31, 27);
    p[3567] = OnRed(GameButton("split"), 31, 27);
    p[5203] = OnRed(PromptButton("PLACE BET", 57, 23), 57, 23);
    const int chipIds[] = {5543, 5544, 5556, 5545, 5546, 5547};
    const int chipValues[] = {5, 10, 15, 20, 25, 50};
    for (int i = 0; i < 6; ++i) p[chipIds[i]] = OnRed(Chip(chipValues[i]), 24, 26);
    p[5093] = OnRed(PromptButton("START GAME", 74, 28), 74, 28);
    p[5207] = OnRed(PromptButton("SIT", 57, 18), 57, 18);
    p[5176] = OnRed(PromptButton("OK", 56, 29), 56, 29);
    p[5557] = OnRed(PromptButton("YES", 45, 26), 45, 26);
    p[5558] = OnRed(PromptButton("NO", 45, 26), 45, 26);
    p[128] = ProgramIcon();
    p[137] = FolderIcon();
    p[138] = PlayIcon();
    return p;
}

}  // namespace tavrin::art
