#include "tools/art/Templates.h"

#include <string>

#include "tools/art/AppArt.h"
#include "tools/art/GameLayout.h"
#include "tools/art/GameSprites.h"
#include "tools/art/PixelFont.h"

namespace tavrin::art {

namespace L = layout;

namespace {

constexpr Rgb kNearWhite{254, 254, 254};

// A white-key template cut from a composed picture: pure white demands near-white.
Canvas CutWhiteKey(const Canvas& from, int x, int y, int w, int h) {
    Canvas t = from.Crop(x, y, w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
            if (t.At(xx, yy) == kWhite) t.Set(xx, yy, kNearWhite);
    return t;
}

// A red-key digit template from a digit glyph: '#' ink, '.'/'o' ground, 'R' pure red.
Canvas DigitTemplate(const Glyph& g, int w, int h, Rgb ink, Rgb ground, Rgb outline) {
    Canvas t(w, h, kPureRed);
    for (int y = 0; y < h && y < g.Height(); ++y)
        for (int x = 0; x < w && x < g.Width(); ++x) {
            const char ch = g.rows[y][x];
            t.Set(x, y, ch == '#' ? ink : ch == 'o' ? outline : ch == 'R' ? kPureRed : ground);
        }
    return t;
}

Canvas TableWith(const Canvas& sprite, int x, int y) {
    Canvas c = TableBackground();
    c.Draw(sprite, x, y);
    return c;
}

}  // namespace

std::map<int, Canvas> GameTemplates() {
    std::map<int, Canvas> t;

    // Card-corner rank glyphs, black (on a spade) and red (on a heart).
    static const int kBlackSize[13][2] = {{9, 15}, {8, 15}, {9, 14}, {9, 15}, {9, 15}, {10, 12}, {9, 15},
                                          {9, 15}, {11, 10}, {9, 17}, {9, 15}, {11, 15}, {10, 15}};
    static const int kRedSize[13][2] = {{9, 15}, {9, 14}, {9, 14}, {8, 15}, {9, 13}, {10, 11}, {8, 15},
                                        {9, 15}, {11, 15}, {10, 17}, {10, 16}, {10, 14}, {9, 16}};
    for (int i = 0; i < 13; ++i) {
        t[202 + i] = CutWhiteKey(CardFace(i + 2, 3), L::kGlyphDX, L::kGlyphDY, kBlackSize[i][0], kBlackSize[i][1]);
        t[215 + i] = CutWhiteKey(CardFace(i + 2, 2), L::kGlyphDX, L::kGlyphDY, kRedSize[i][0], kRedSize[i][1]);
    }
    // Suit pip tops.
    const int pipY = L::kGlyphDY + L::kPipDY;
    t[5500] = CutWhiteKey(CardFace(5, 1), L::kGlyphDX, pipY, 9, 4);
    t[5501] = CutWhiteKey(CardFace(5, 2), L::kGlyphDX, pipY, 10, 4);
    t[5502] = CutWhiteKey(CardFace(5, 3), L::kGlyphDX, pipY, 10, 4);
    t[5503] = CutWhiteKey(CardFace(5, 4), L::kGlyphDX, pipY, 9, 4);
    t[5509] = CutWhiteKey(CardBack(), L::kGlyphDX, L::kGlyphDY, 8, 13);

    // Digit fonts (red key).
    static const int kBlackDigit[10][2] = {{7, 10}, {5, 10}, {7, 10}, {7, 10}, {7, 9},
                                           {7, 10}, {7, 10}, {7, 10}, {7, 10}, {6, 10}};
    for (int d = 0; d < 10; ++d) {
        t[2000 + d] = DigitTemplate(MessageDigit(d), kBlackDigit[d][0], kBlackDigit[d][1], kMessageInk, kBarColour, kBarColour);
        const Glyph& gold = GoldDigit(d);
        t[5208 + d] = DigitTemplate(gold, gold.Width(), gold.Height(), Rgb(252, 212, 80), Rgb(92, 52, 20), Rgb(92, 52, 20));
        const Glyph& bet = BetDigit(d);
        t[700 + d] = d <= 5 ? DigitTemplate(bet, bet.Width(), bet.Height(), Rgb(255, 214, 64), kPureRed, Rgb(38, 22, 12))
                            : DigitTemplate(bet, bet.Width(), bet.Height(), Rgb(96, 120, 100), Rgb(250, 220, 90), Rgb(250, 220, 90));
    }
    t[5109] = DigitTemplate(MinusSign(), 6, 7, kMinusInk, kWhite, kWhite);

    // Message line.
    {
        Canvas c = TableWith(MessageBar(), L::kMessageBar.x, L::kMessageBar.y);
        c.Draw(MessageWord("NEW SHOE IN PLAY"), L::kNewShoeTextX, L::kMessageTextY);
        t[5552] = CutWhiteKey(c, 199, 485, 43, 3);
        Canvas l = TableWith(MessageBar(), L::kMessageBar.x, L::kMessageBar.y);
        const Canvas word = MessageWord("YOU LOSE");
        l.Draw(word, L::kMessageWordRight + 1 - word.Width(), L::kMessageTextY);
        t[5561] = CutWhiteKey(l, L::kMessageWordRight + 1 - TextWidth("LOSE"), 484, 22, 4);
    }
    // Bare table where the double button stands; buttons and markers.
    t[5560] = CutWhiteKey(TableBackground(), 147, 436, 16, 6);
    t[5554] = CutWhiteKey(TableWith(SleeveCuff(true), L::kSleeveCuff.x, L::kSleeveCuff.y), 428, 468, 14, 6);
    t[5537] = CutWhiteKey(TableWith(GameButton("hit"), L::kHitButton.x, L::kHitButton.y), 200, 437, 13, 5);
    t[5538] = CutWhiteKey(TableWith(GameButton("stand"), L::kStandButton.x, L::kStandButton.y), 260, 437, 7, 6);
    t[5539] = CutWhiteKey(TableWith(GameButton("deal"), L::kDealButton.x, L::kDealButton.y), 213, 451, 12, 4);
    t[5548] = CutWhiteKey(TableWith(BetsSign(), L::kBetsSign.x, L::kBetsSign.y), 309, 345, 9, 2);

    // Chip labels: only the chip's own pixels are compared.
    struct LabelCut {
        int id, value, x, y, w, h;
    };
    static const LabelCut kLabels[] = {{5534, 10, 237, 417, 21, 12}, {5559, 15, 236, 417, 20, 11},
                                       {5540, 20, 236, 417, 24, 13}, {5541, 25, 239, 418, 19, 13},
                                       {5542, 50, 239, 418, 17, 11}};
    for (const LabelCut& cut : kLabels) {
        const Canvas chip = Chip(cut.value);
        Canvas tmpl(cut.w, cut.h, kWhite);
        for (int y = 0; y < cut.h; ++y)
            for (int x = 0; x < cut.w; ++x) {
                const int sx = cut.x + x - L::kChip.x, sy = cut.y + y - L::kChip.y;
                if (!chip.Inside(sx, sy) || chip.At(sx, sy) == kClear) continue;
                const Rgb p = chip.At(sx, sy);
                tmpl.Set(x, y, p == kWhite ? kNearWhite : p);
            }
        t[cut.id] = tmpl;
    }

    // Prompts.
    {
        Canvas seat = TableWith(PromptBox("seat"), L::kSeatBox.x, L::kSeatBox.y);
        seat.Draw(PromptButton("SIT", 57, 18), L::kSeatButton.x, L::kSeatButton.y);
        t[5122] = CutWhiteKey(seat, 235, 338, 14, 2);
        Canvas ok = TableWith(PromptBox("ok"), L::kOkBox.x, L::kOkBox.y);
        ok.Draw(PromptButton("OK", 56, 29), L::kOkButton.x, L::kOkButton.y);
        t[5549] = CutWhiteKey(ok, 232, 241, 7, 6);
        Canvas shuffle = TableWith(PromptBox("shuffle"), L::kShuffleBox.x, L::kShuffleBox.y);
        shuffle.Draw(ShufflePicture(), L::kShufflePicture.x, L::kShufflePicture.y);
        t[5555] = CutWhiteKey(shuffle, 202, 112, 21, 5);
        const Canvas insurance = TableWith(PromptBox("insurance"), L::kInsuranceBox.x, L::kInsuranceBox.y);
        t[5551] = CutWhiteKey(insurance, 197, 241, 35, 4);
    }
    t[5146] = CutWhiteKey(BadgeScreen(), 101, 86, 10, 10);
    t[5222] = CutWhiteKey(TableBackground(), 125, 97, 5, 4);

    // Anchor images: the medallion's centre and the end-of-game panel's edge.
    t[152] = Medallion().Crop(7, 7, 13, 13);
    t[153] = ResultPanel(false).Crop(-L::kPanelDX - 3, -L::kPanelDY - 11, 7, 23);
    t[154] = ResultPanel(true).Crop(-L::kPanelDX - 3, -L::kPanelDY - 11, 8, 23);
    return t;
}

std::map<int, Canvas> AllResourceBitmaps() {
    std::map<int, Canvas> all = GameTemplates();
    for (auto& [id, pic] : ProgramPictures()) all[id] = pic;
    return all;
}

}  // namespace tavrin::art
