#include "tools/art/GameSprites.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "tools/art/GameLayout.h"
#include "tools/art/PixelFont.h"
#include "tools/art/SpriteKit.h"

namespace tavrin::art {

namespace L = layout;
using namespace kit;

namespace {

bool IsRed(int suit) {
    return suit == 1 || suit == 2;
}

// Fills the canvas with the ground under the vignette's light, with grain when `grain` is not 0.
void LitGround(Canvas& c, Rgb ground, const Vignette& light, double grain = 0,
               std::uint32_t salt = 0) {
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const double dx = (x - light.cx) / light.rx, dy = (y - light.cy) / light.ry;
            double v = light.centre - light.fall * (dx * dx + dy * dy);
            if (grain != 0) v += (Grain(x, y, salt) - 0.5) * grain;
            c.Set(x, y, Shade(ground, v));
        }
}

Canvas Screen(const ScreenLook& s) {
    Canvas c(L::kGameW, L::kGameH);
    LitGround(c, s.ground, s.light);
    if (s.stars) Stars(c, 0, 0, L::kGameW, L::kGameH, *s.stars);
    return c;
}

Canvas Button(int w, int h, const ButtonColours& f, const std::string& caption,
              const SkinLook& look) {
    return RoundButton(w, h, f.top, f.bottom, f.rim, caption, f.ink, kClear, look.font);
}

}  // namespace

std::string CardSpriteName(int rank, int suit) {
    static const char* kRanks[] = {"2", "3",  "4", "5", "6", "7", "8",
                                   "9", "10", "J", "Q", "K", "A"};
    static const char kSuits[] = {'d', 'h', 's', 'c'};
    return std::string("card_") + kRanks[rank - 2] + kSuits[suit - 1] + ".bmp";
}

Canvas CardFace(int rank, int suit, const SkinLook& look) {
    const CardLook& k = look.card;
    Canvas c = CardBlank(k.face, k.edge);
    const Rgb ink = IsRed(suit) ? k.redInk : k.blackInk;
    const Glyph& g = k.ranks[static_cast<std::size_t>(std::clamp(rank, 2, 14) - 2)];
    const Glyph& pip = k.pips[static_cast<std::size_t>(std::clamp(suit, 1, 4) - 1)];
    DrawGlyph(c, L::kGlyphDX, L::kGlyphDY, g, ink);
    DrawGlyph(c, L::kGlyphDX, L::kGlyphDY + L::kPipDY, pip, ink);
    // The lower-right index, upside down.
    DrawGlyphRotated(c, L::kCardW - 4 - g.Width(), L::kCardH - 5 - g.Height(), g, ink);
    DrawGlyphRotated(c, L::kCardW - 4 - pip.Width(), L::kCardH - 5 - g.Height() - 3 - pip.Height(),
                     pip, ink);
    if (rank >= 11 && rank <= 13) {
        const CardLook::Court& w = k.court;
        const Gradient& fill = IsRed(suit) ? w.red : w.black;
        c.GradientRect(w.x, w.y, w.w, w.h, fill.top, fill.bottom);
        c.FrameRect(w.x, w.y, w.w, w.h, w.frame);
        c.FrameRect(w.x + 1, w.y + 1, w.w - 2, w.h - 2, w.innerFrame);
        DrawGlyph(c, w.letterX, w.letterY, g, ink);
        DrawGlyph(c, w.pipX, w.pipY, pip, ink);
        if (w.stars) Stars(c, w.x + 2, w.y + 2, w.w - 4, w.h - 4, *w.stars);
    } else {
        DrawGlyphScaled(c, k.pipX, k.pipY, pip, ink, 2);
    }
    return c;
}

Canvas CardBack(const SkinLook& look) {
    const CardBackLook& b = look.back;
    Canvas c = CardBlank(look.card.face, look.card.edge);
    const CardBackLook::Field& f = b.field;
    for (int y = 3; y < L::kCardH - 3; ++y)
        for (int x = 3; x < L::kCardW - 3; ++x) {
            if (!Canvas::InRoundRect(x, y, 3, 3, L::kCardW - 6, L::kCardH - 6, 2)) continue;
            const double dx = (x - L::kCardW / 2.0) / f.rx, dy = (y - L::kCardH / 2.0) / f.ry;
            c.Set(x, y, Mix(f.centre, f.rim, std::min(1.0, f.gain * (dx * dx + dy * dy) + f.base)));
        }
    for (const CardBackLook::Frame& frame : b.frames)
        c.FrameRect(frame.inset, frame.inset, L::kCardW - 2 * frame.inset,
                    L::kCardH - 2 * frame.inset, frame.colour);
    if (b.lattice)
        for (int y = 7; y < L::kCardH - 7; ++y)
            for (int x = 7; x < L::kCardW - 7; ++x)
                if ((x + y) % 6 == 0 || (x - y + 60) % 6 == 0) c.Set(x, y, *b.lattice);
    if (b.stars) Stars(c, 6, 6, L::kCardW - 12, L::kCardH - 12, *b.stars);
    DrawEmblem(c, b.emblem);
    return c;
}

Canvas Medallion(const SkinLook& look) {
    Canvas c(L::kMedallionSize, L::kMedallionSize, kClear);
    DrawEmblem(c, look.medallion);
    return c;
}

Canvas ChipRack(const SkinLook& look) {
    const RackLook& r = look.rack;
    Canvas c(L::kRackW, L::kRackH, kClear);
    c.FillRoundRect(0, 0, L::kRackW, L::kRackH, 3, r.rim);
    c.GradientRoundRect(1, 1, L::kRackW - 2, L::kRackH - 2, 2, r.body.top, r.body.bottom);
    for (std::size_t i = 0; i < r.stacks.size(); ++i) {
        const int x = 30 + static_cast<int>(i) * 9;
        c.FillRect(x, 3, 7, 10, Shade(r.stacks[i], r.stackShade));
        for (int y = r.stripeTop; y < 13; y += r.stripeStep) c.FillRect(x, y, 7, 1, r.stacks[i]);
    }
    c.FillRect(4, 4, 22, 8, r.plate);
    if (r.plateFill) c.FillRect(5, 5, 20, 6, *r.plateFill);
    return c;
}

Canvas TableBackground(const SkinLook& look) {
    const TableLook& t = look.table;
    Canvas c(L::kGameW, L::kGameH, t.felt);
    LitGround(c, t.felt, t.light, t.grain, t.grainSalt);
    // The dealer's rail along the top edge.
    c.GradientRect(0, 0, L::kGameW, 4, t.rail.top, t.rail.bottom);
    if (t.railEdge) c.FillRect(0, 4, L::kGameW, 1, *t.railEdge);
    FeltText(c, 255, 140, "BLACKJACK PAYS 3 TO 2", t.print, look.font);
    FeltText(c, 255, 154, "DEALER MUST STAND ON ALL 17S", Mix(t.print, t.felt, 0.35), look.font);
    for (int x = 150; x < 360; ++x) {
        const double u = (x - 255.0) / 105.0;
        c.Set(x, int(176 + 14 * u * u), t.arc);
    }
    FeltText(c, 255, 196, "INSURANCE PAYS 2 TO 1", Mix(t.print, t.felt, 0.2), look.font);
    // Outlines of the three hands' places and the dealer's.
    c.FrameRoundRect(186, 219, 132, 74, 8, t.seats);
    c.FrameRoundRect(8, 178, 112, 74, 8, t.seats);
    c.FrameRoundRect(366, 178, 136, 74, 8, t.seats);
    c.FrameRoundRect(180, 4, 156, 74, 8, t.dealerSeat);
    c.Draw(ChipRack(look), L::kRackX, L::kRackY);
    return c;
}

Canvas BlankScreen(const SkinLook& look) {
    const WaitingLook& w = look.waiting;
    Canvas c = Screen(w.screen);
    DrawTextCentred(c, 0, 230, L::kGameW, 10, "WAITING FOR THE NEXT GAME", w.text, 2, false,
                    look.font);
    for (int i = 0; i < 3; ++i) c.FillDisc(243 + i * 12, 262, 2.5, w.dots);
    return c;
}

Canvas BadgeScreen(const SkinLook& look) {
    const BadgeLook& b = look.badge;
    Canvas c = Screen(b.screen);
    DrawTextCentred(c, 0, 150, L::kGameW, 10, "GAME OVER", b.heading, 3, true, look.font);
    DrawTextCentred(c, 0, 176, L::kGameW, 10, "THANKS FOR PLAYING", b.text, 2, false, look.font);
    Canvas badge(24, 24, kClear);
    DrawEmblem(badge, b.badge);
    c.Draw(badge, L::kBadge.x, L::kBadge.y);
    DrawText(c, 124, 87, "TOURNAMENT BADGE", b.heading, 1, false, look.font);
    // The plate that shows the tokens won.
    c.FillRoundRect(L::kBadgePlate.x - 1, L::kBadgePlate.y - 1, 98, 26, 5, b.plateRim);
    c.FillRoundRect(L::kBadgePlate.x, L::kBadgePlate.y, 96, 24, 4, b.plate);
    DrawText(c, 160, 282, "TOKENS WON", b.text, 1, false, look.font);
    return c;
}

Canvas GameButton(const std::string& which, const SkinLook& look) {
    const ButtonsLook& b = look.buttons;
    if (which == "hit") return Button(30, 26, b.hit, "HIT", look);
    if (which == "stand") return Button(30, 26, b.stand, "STD", look);
    if (which == "double") return Button(31, 27, b.dbl, "DBL", look);
    if (which == "split") return Button(31, 27, b.split, "SPL", look);
    if (which == "deal") return Button(80, 24, b.deal, "DEAL", look);
    if (which == "betdown" || which == "betup") {
        Canvas c(24, 24, kClear);
        DrawEmblem(c, b.betKnob);
        const bool up = which == "betup";
        for (int i = 0; i < 5; ++i)
            c.FillRect(12 - i - 1, up ? 8 + i : 15 - i, 2 * i + 2, 1, b.arrow);
        return c;
    }
    return Canvas(1, 1, kClear);
}

Canvas BetsSign(const SkinLook& look) {
    const SignLook& s = look.betsSign;
    Canvas c(100, 18, kClear);
    c.FillRoundRect(0, 0, 100, 18, 4, s.rim);
    c.GradientRoundRect(1, 1, 98, 16, 3, s.body.top, s.body.bottom);
    DrawTextCentred(c, 0, 0, 100, 18, "PLACE BETS", s.ink, 1, true, look.font);
    return c;
}

Canvas BetPlaque(const SkinLook& look) {
    Canvas c(21, 17, kClear);
    c.FillRoundRect(0, 0, 21, 17, 3, look.bet.plaque);
    return c;
}

Canvas BetDigitSprite(int d, const SkinLook& look) {
    const BetLook& b = look.bet;
    const Glyph& g = b.digits[static_cast<std::size_t>(d)];
    Canvas c(g.Width(), g.Height(), kClear);
    for (int y = 0; y < g.Height(); ++y)
        for (int x = 0; x < g.Width(); ++x) {
            const char ch = g.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (d <= 5) {
                if (ch == '#')
                    c.Set(x, y, b.lowInk);
                else if (ch == 'o')
                    c.Set(x, y, b.plaque);
            } else {
                c.Set(x, y, ch == '#' ? b.highInk : b.highTile);
            }
        }
    return c;
}

Canvas Chip(int value, const SkinLook& look) {
    const ChipLook& k = look.chips;
    std::size_t index = 5;
    switch (value) {
        case 5:
            index = 0;
            break;
        case 10:
            index = 1;
            break;
        case 15:
            index = 2;
            break;
        case 20:
            index = 3;
            break;
        case 25:
            index = 4;
            break;
        default:
            break;
    }
    const Rgb ring = k.rings[index];
    Canvas c(21, 21, kClear);
    c.FillDisc(10.5, 10.5, 10.5, Shade(ring, k.rimShade));
    c.FillDisc(10.5, 10.5, 9.5, ring);
    switch (k.edge) {
        case ChipLook::Edge::Spots:
            for (int i = 0; i < 6; ++i) {
                const double a = i * 3.14159265 / 3 + 0.5;
                c.FillDisc(10.5 + 8 * std::cos(a), 10.5 + 8 * std::sin(a), 1.3, k.edgeColour);
            }
            break;
        case ChipLook::Edge::Notches:
            for (const auto& [x, y] :
                 {std::pair{9, 1}, std::pair{9, 17}, std::pair{1, 9}, std::pair{17, 9}})
                c.FillRect(x, y, 3, 3, k.edgeColour);
            break;
    }
    c.FillDisc(10.5, 10.5, k.hubRadius, k.hub);
    ChipLabel(c, value, k.digits, k.ink);
    return c;
}

Canvas SleeveCuff(bool filled, const SkinLook& look) {
    const SleeveLook& s = look.sleeve;
    const SleeveLook::State& state = filled ? s.filled : s.empty;
    Canvas c(58, 32, kClear);
    c.FillRoundRect(0, 0, 58, 32, 6, s.rim);
    c.GradientRoundRect(1, 1, 56, 30, 5, s.body.top, s.body.bottom);
    for (int x = s.stripeLeft; x < 54; x += s.stripeStep)
        c.FillRect(x, 3, s.stripeWidth, 26, s.stripe);
    // The cufflink: it shows whether the slot holds a card.
    c.FillRoundRect(20, 10, 14, 6, s.linkRimRadius, state.linkRim);
    c.FillRoundRect(21, 11, 12, 4, s.linkRadius, state.link);
    c.FillRect(s.shineX, s.shineY, s.shineW, 1, state.shine);
    DrawTextCentred(c, 0, 18, 58, 12, "SLEEVE", state.text, 1, false, look.font);
    return c;
}

Canvas MessageBar(const SkinLook& look) {
    Canvas c(210, 20, kClear);
    c.FillRoundRect(0, 0, 210, 20, 4, look.message.rim);
    c.FillRoundRect(1, 1, 208, 18, 3, look.message.bar);
    return c;
}

Canvas MessageWord(const std::string& word, const SkinLook& look) {
    Canvas c(TextWidth(word), 7, look.message.bar);
    DrawText(c, 0, 0, word, look.message.ink, 1, false, look.font);
    return c;
}

Canvas MessageDigitSprite(int d, const SkinLook& look) {
    const Glyph& g = look.message.digits[static_cast<std::size_t>(d)];
    Canvas c(g.Width(), 10, look.message.bar);
    DrawGlyph(c, 0, 0, g, look.message.ink);
    return c;
}

Canvas MinusSprite(const SkinLook& look) {
    const Glyph& g = look.message.minus;
    Canvas c(g.Width(), g.Height(), look.message.bar);
    DrawGlyph(c, 0, 0, g, look.message.minusInk);
    return c;
}

Canvas GoldDigitSprite(int d, const SkinLook& look) {
    // At least 5 wide: the amount reader looks for the next digit 5 columns on.
    const Glyph& g = look.badge.digits[static_cast<std::size_t>(d)];
    Canvas c(std::max(g.Width(), 5), g.Height(), look.badge.plate);
    DrawGlyph(c, 0, 0, g, look.badge.digitInk);
    return c;
}

Canvas PromptButton(const std::string& caption, int w, int h, const SkinLook& look) {
    const ButtonsLook& b = look.buttons;
    if (caption == "SIT" || caption == "START GAME" || caption == "YES")
        return Button(w, h, b.go, caption, look);
    if (caption == "OK") return Button(w, h, b.ok, caption, look);
    if (caption == "PLACE BET") return Button(w, h, b.deal, caption, look);
    return Button(w, h, b.no, caption, look);
}

Canvas ShufflePicture(const SkinLook& look) {
    const ShuffleArtLook& a = look.shuffleArt;
    Canvas c(130, 68, kClear);
    for (int y = 0; y < 68; ++y)
        for (int x = 0; x < 130; ++x)
            c.Set(x, y,
                  Mix(a.left, a.right, (x / 129.0) * (a.fadeTop + (1.0 - a.fadeTop) * y / 67.0)));
    if (a.stars) Stars(c, 1, 1, 128, 66, *a.stars);
    c.FrameRect(0, 0, 130, 68, a.frame);
    // A fan of card backs.
    for (int i = 0; i < 5; ++i) {
        const int x = 28 + i * 14, y = a.fanY + (i % 2) * a.fanDrop;
        c.FillRoundRect(x, y, 22, 32, 2, a.cardEdge);
        c.FillRect(x + a.backInset, y + a.backInset, 22 - 2 * a.backInset, 32 - 2 * a.backInset,
                   a.back);
        c.FrameRect(x + 3, y + 3, 16, 26, a.backLine);
        DrawMark(c, a.backMark, x, y);
    }
    return c;
}

Canvas PromptBox(const std::string& which, const SkinLook& look) {
    const PromptLook& p = look.prompt;
    int w = 170, h = 70;
    std::string title, line;
    if (which == "seat") {
        w = 180;
        h = 62;
        title = "TAKE A SEAT?";
    } else if (which == "ok" || which == "ok-lower") {
        w = 170;
        h = 70;
        title = which == "ok" ? "ROUND OVER" : "TABLE FULL";
    } else if (which == "shuffle") {
        w = 210;
        h = 325;
        title = "SHUFFLING THE SHOE";
        line = "A NEW SHOE IS DEALT";
    } else if (which == "insurance") {
        w = 190;
        h = 74;
    }
    Canvas c(w, h, kClear);
    c.FillRoundRect(0, 0, w, h, 7, p.rim);
    c.GradientRoundRect(2, 2, w - 4, h - 4, 6, p.body.top, p.body.bottom);
    if (which == "shuffle") {
        DrawTextCentred(c, 0, 90, w, 10, title, p.title, 1, true, look.font);
        DrawTextCentred(c, 0, 110, w, 10, line, p.text, 1, false, look.font);
        DrawTextCentred(c, 0, 140, w, 10, "THE COUNT STARTS AGAIN", p.text, 1, false, look.font);
    } else if (which == "insurance") {
        DrawText(c, L::kInsuranceText.x - L::kInsuranceBox.x,
                 L::kInsuranceText.y - L::kInsuranceBox.y, "INSURANCE?", p.insuranceTitle, 1, true,
                 look.font);
        DrawText(c, p.insuranceRatioX, 16, "2 TO 1", p.insuranceRatio, 1, false, look.font);
    } else {
        DrawTextCentred(c, 0, 8, w, 10, title, p.title, 1, true, look.font);
    }
    return c;
}

Canvas ResultPanel(bool hover, const SkinLook& look) {
    const PanelLook& p = look.panel;
    // Relative to the anchor a = (-kPanelDX, -kPanelDY) inside the sprite.
    Canvas c(L::kPanelW, L::kPanelH, kClear);
    const int ax = -L::kPanelDX, ay = -L::kPanelDY;
    c.FillRoundRect(0, 0, L::kPanelW, L::kPanelH, 10, p.rim);
    c.GradientRoundRect(2, 2, L::kPanelW - 4, L::kPanelH - 4, 9, p.body.top, p.body.bottom);
    if (p.stars) Stars(c, 12, 4, L::kPanelW - 24, 36, *p.stars);
    DrawText(c, ax - 80, 10, "GAME RESULTS", p.title, 2, true, look.font);
    DrawText(c, 20, ay - 158, "TOKENS WON", p.text, 1, false, look.font);
    // The amount box is black in every skin: the renderer draws the digits on it, white, and the
    // amount is read there as text.
    c.FillRect(ax - 182, ay - 150, 84, 30, kBlack);
    c.FrameRect(ax - 183, ay - 151, 86, 32, p.amountFrame);
    DrawText(c, ax - 80, ay - 140, "WELL PLAYED!", p.text, 1, false, look.font);
    // The play-again button: edge, cap, caption band, underline.
    const Rgb cap = hover ? p.capHover : p.cap;
    c.FillRect(ax - 3, ay - 11, 2, 23, p.accent);
    c.FillRect(ax - 1, ay - 11, 34, 23, cap);
    c.FillRect(ax + 33, ay - 11, 114, 23, p.accent);
    c.FillRect(ax + 35, ay - 9, 110, 19, p.band);
    DrawTextCentred(c, ax + 35, ay - 9, 110, 19, "PLAY AGAIN", p.caption, 1, true, look.font);
    c.FillRect(ax - 3, ay + 12, 150, 3, p.accent);
    Mark mark = p.playMark;
    mark.ground = cap;
    DrawMark(c, mark, ax, ay);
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

Canvas PageTile(const SkinLook& look) {
    const PageLook& p = look.page;
    Canvas c(64, 64, p.ground);
    if (p.diamonds)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (std::abs((x % 32) - 16) + std::abs((y % 32) - 16) == 14)
                    c.Set(x, y, *p.diamonds);
    if (p.stars) Stars(c, 0, 0, 64, 64, *p.stars);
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

Canvas GameFrame(const SkinLook& look) {
    const auto& [outer, moulding, inner] = look.gameFrame;
    Canvas c(L::kGameW + 12, L::kGameH + 12, kClear);
    c.FillRoundRect(0, 0, c.Width(), c.Height(), 6, outer);
    c.FillRoundRect(2, 2, c.Width() - 4, c.Height() - 4, 5, moulding);
    c.FillRoundRect(4, 4, c.Width() - 8, c.Height() - 8, 3, inner);
    for (int y = 6; y < 6 + L::kGameH; ++y)
        for (int x = 6; x < 6 + L::kGameW; ++x) c.Set(x, y, kClear);
    return c;
}

std::map<std::string, Canvas> AllGameSprites(const SkinLook& look) {
    std::map<std::string, Canvas> s;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 2; rank <= 14; ++rank)
            s[CardSpriteName(rank, suit)] = CardFace(rank, suit, look);
    s["card_back.bmp"] = CardBack(look);
    s["table.bmp"] = TableBackground(look);
    s["blank.bmp"] = BlankScreen(look);
    s["badge_screen.bmp"] = BadgeScreen(look);
    s["medallion.bmp"] = Medallion(look);
    for (const char* b : {"hit", "stand", "double", "split", "betdown", "deal", "betup"})
        s[std::string("button_") + b + ".bmp"] = GameButton(b, look);
    s["bets_sign.bmp"] = BetsSign(look);
    s["bet_plaque.bmp"] = BetPlaque(look);
    for (int d = 0; d < 10; ++d) {
        s["bet_digit_" + std::to_string(d) + ".bmp"] = BetDigitSprite(d, look);
        s["message_digit_" + std::to_string(d) + ".bmp"] = MessageDigitSprite(d, look);
        s["gold_digit_" + std::to_string(d) + ".bmp"] = GoldDigitSprite(d, look);
        s["result_digit_" + std::to_string(d) + ".bmp"] = ResultDigitSprite(d);
    }
    for (int v : {5, 10, 15, 20, 25, 50}) s["chip_" + std::to_string(v) + ".bmp"] = Chip(v, look);
    s["sleeve_cuff.bmp"] = SleeveCuff(true, look);
    s["sleeve_cuff_empty.bmp"] = SleeveCuff(false, look);
    s["message_bar.bmp"] = MessageBar(look);
    // The files are named after classic's phrases whatever the look writes there.
    for (const std::string phrase : {"YOU WIN", "YOU LOSE", "PUSH", "RESULT", "NEW SHOE IN PLAY"}) {
        std::string name = phrase;
        for (char& ch : name) ch = ch == ' ' ? '_' : static_cast<char>(ch - 'A' + 'a');
        const auto reworded = look.message.wording.find(phrase);
        s["message_" + name + ".bmp"] =
            MessageWord(reworded == look.message.wording.end() ? phrase : reworded->second, look);
    }
    s["message_minus.bmp"] = MinusSprite(look);
    for (const char* p : {"seat", "ok", "ok-lower", "shuffle", "insurance"})
        s[std::string("prompt_") + p + ".bmp"] = PromptBox(p, look);
    s["prompt_button_sit.bmp"] = PromptButton("SIT", 57, 18, look);
    s["prompt_button_ok.bmp"] = PromptButton("OK", 56, 29, look);
    s["prompt_button_yes.bmp"] = PromptButton("YES", 45, 26, look);
    s["prompt_button_no.bmp"] = PromptButton("NO", 45, 26, look);
    s["prompt_button_start.bmp"] = PromptButton("START GAME", 74, 28, look);
    s["shuffle_picture.bmp"] = ShufflePicture(look);
    s["result_panel.bmp"] = ResultPanel(false, look);
    s["result_panel_hover.bmp"] = ResultPanel(true, look);
    s["page_tile.bmp"] = PageTile(look);
    s["browser_bar.bmp"] = BrowserBar(2048);
    s["game_frame.bmp"] = GameFrame(look);
    return s;
}

std::map<std::string, Canvas> AllGameSprites(TableSkin skin) {
    return AllGameSprites(LookOf(skin));
}

}  // namespace tavrin::art
