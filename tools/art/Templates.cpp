#include "tools/art/Templates.h"

#include <string>

#include "tools/art/AppArt.h"
#include "tools/art/GameLayout.h"
#include "tools/art/GameSprites.h"
#include "tools/art/PixelFont.h"
#include "capture/ReadingMap.h"

namespace tavrin::art {

namespace L = layout;
namespace M = readmap;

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

// The map's size of a template.
int W(int id) { return M::At(id).w; }
int H(int id) { return M::At(id).h; }

// A white-key template cut at the map's (first) place and size of `id`.
Canvas CutAt(const Canvas& from, int id, std::size_t place = 0) {
    const M::Entry& e = M::At(id);
    return CutWhiteKey(from, e.places[place].x, e.places[place].y, e.w, e.h);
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
    for (int i = 0; i < 13; ++i) {
        const int black = M::kRankBlack2 + i, red = M::kRankRed2 + i;
        t[black] = CutWhiteKey(CardFace(i + 2, 3), L::kGlyphDX, L::kGlyphDY, W(black), H(black));
        t[red] = CutWhiteKey(CardFace(i + 2, 2), L::kGlyphDX, L::kGlyphDY, W(red), H(red));
    }
    // Suit pip tops.
    const int pipY = L::kGlyphDY + L::kPipDY;
    for (int suit = 1; suit <= 4; ++suit) {
        const int id = M::kSuitDiamond + suit - 1;
        t[id] = CutWhiteKey(CardFace(5, suit), L::kGlyphDX, pipY, W(id), H(id));
    }
    t[M::kCardBack] = CutWhiteKey(CardBack(), L::kGlyphDX, L::kGlyphDY, W(M::kCardBack), H(M::kCardBack));

    // Digit fonts (red key).
    for (int d = 0; d < 10; ++d) {
        const int black = M::kDigitBlack0 + d, gold = M::kDigitGold0 + d, bet = M::kDigitYellow0 + d;
        t[black] = DigitTemplate(MessageDigit(d), W(black), H(black), kMessageInk, kBarColour, kBarColour);
        t[gold] = DigitTemplate(GoldDigit(d), W(gold), H(gold), Rgb(252, 212, 80), Rgb(92, 52, 20), Rgb(92, 52, 20));
        t[bet] = d <= 5 ? DigitTemplate(BetDigit(d), W(bet), H(bet), Rgb(255, 214, 64), kPureRed, Rgb(38, 22, 12))
                        : DigitTemplate(BetDigit(d), W(bet), H(bet), Rgb(96, 120, 100), Rgb(250, 220, 90), Rgb(250, 220, 90));
    }
    t[M::kMinus] = DigitTemplate(MinusSign(), W(M::kMinus), H(M::kMinus), kMinusInk, kWhite, kWhite);

    // Message line.
    {
        Canvas c = TableWith(MessageBar(), L::kMessageBar.x, L::kMessageBar.y);
        c.Draw(MessageWord("NEW SHOE IN PLAY"), L::kNewShoeTextX, L::kMessageTextY);
        t[M::kNewShoe] = CutAt(c, M::kNewShoe);
        Canvas l = TableWith(MessageBar(), L::kMessageBar.x, L::kMessageBar.y);
        const Canvas word = MessageWord("YOU LOSE");
        l.Draw(word, L::kMessageWordRight + 1 - word.Width(), L::kMessageTextY);
        const M::Entry& loss = M::At(M::kLossWord);
        t[M::kLossWord] = CutWhiteKey(l, L::kMessageWordRight + 1 - TextWidth("LOSE"), loss.places[0].y, loss.w, loss.h);
    }
    // Bare table where the double button stands; buttons and markers.
    t[M::kDoubleAbsent] = CutAt(TableBackground(), M::kDoubleAbsent);
    t[M::kSleeveMark] = CutAt(TableWith(SleeveCuff(true), L::kSleeveCuff.x, L::kSleeveCuff.y), M::kSleeveMark);
    t[M::kHitMark] = CutAt(TableWith(GameButton("hit"), L::kHitButton.x, L::kHitButton.y), M::kHitMark);
    t[M::kStandMark] = CutAt(TableWith(GameButton("stand"), L::kStandButton.x, L::kStandButton.y), M::kStandMark);
    t[M::kBetMarkA] = CutAt(TableWith(GameButton("deal"), L::kDealButton.x, L::kDealButton.y), M::kBetMarkA);
    t[M::kBetMarkB] = CutAt(TableWith(BetsSign(), L::kBetsSign.x, L::kBetsSign.y), M::kBetMarkB);

    // Chip labels: only the chip's own pixels are compared.
    for (int id : M::kChipLabels) {
        const M::Entry& cut = M::At(id);
        const Canvas chip = Chip(cut.value);
        Canvas tmpl(cut.w, cut.h, kWhite);
        for (int y = 0; y < cut.h; ++y)
            for (int x = 0; x < cut.w; ++x) {
                const int sx = cut.places[0].x + x - L::kChip.x, sy = cut.places[0].y + y - L::kChip.y;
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
        t[M::kSeatPrompt] = CutAt(seat, M::kSeatPrompt);
        Canvas ok = TableWith(PromptBox("ok"), L::kOkBox.x, L::kOkBox.y);
        ok.Draw(PromptButton("OK", 56, 29), L::kOkButton.x, L::kOkButton.y);
        t[M::kOkPrompt] = CutAt(ok, M::kOkPrompt);
        Canvas shuffle = TableWith(PromptBox("shuffle"), L::kShuffleBox.x, L::kShuffleBox.y);
        shuffle.Draw(ShufflePicture(), L::kShufflePicture.x, L::kShufflePicture.y);
        t[M::kShufflePrompt] = CutAt(shuffle, M::kShufflePrompt);
        const Canvas insurance = TableWith(PromptBox("insurance"), L::kInsuranceBox.x, L::kInsuranceBox.y);
        t[M::kInsurancePrompt] = CutAt(insurance, M::kInsurancePrompt);
    }
    t[M::kBadge] = CutAt(BadgeScreen(), M::kBadge);
    t[M::kTableMark] = CutAt(TableBackground(), M::kTableMark);

    // Anchor images: the medallion's centre and the end-of-game panel's edge.
    // Each is cut where the map places it relative to the anchor point.
    const auto anchorCut = [](const Canvas& from, int id, int fromX, int fromY) {
        const M::Entry& e = M::At(id);
        return from.Crop(e.places[0].x - M::kAnchorX + fromX, e.places[0].y - M::kAnchorY + fromY, e.w, e.h);
    };
    t[M::kAnchorImage] = anchorCut(Medallion(), M::kAnchorImage, L::kMedallionSize / 2, L::kMedallionSize / 2);
    t[M::kEdgeImageA] = anchorCut(ResultPanel(false), M::kEdgeImageA, -L::kPanelDX, -L::kPanelDY);
    t[M::kEdgeImageB] = anchorCut(ResultPanel(true), M::kEdgeImageB, -L::kPanelDX, -L::kPanelDY);
    return t;
}

std::map<int, Canvas> AllResourceBitmaps() {
    std::map<int, Canvas> all = GameTemplates();
    for (auto& [id, pic] : ProgramPictures()) all[id] = pic;
    return all;
}

}  // namespace tavrin::art
