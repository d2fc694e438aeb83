// Every template against every sprite it could meet, at every offset the reader's scans visit:
// only the right template matches, and only at its own place.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/art/SceneFixture.h"
#include "vision/Colour.h"
#include "capture/GameReader.h"

namespace tavrin {
namespace {

using scene::Scene;
using scene::Screen;

struct Named {
    const CExtBitmap* tmpl;
    std::string name;
};

// The 27 templates a card-row scan tests, with the name of what each one means.
std::vector<Named> CardTemplates(const BoardTemplates& t) {
    static const char* kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    std::vector<Named> v;
    for (int i = 0; i < 13; ++i) {
        v.push_back({&t.m_tmplRankBlack[static_cast<std::size_t>(i)], std::string("black ") + kRanks[i]});
        v.push_back({&t.m_tmplRankRed[static_cast<std::size_t>(i)], std::string("red ") + kRanks[i]});
    }
    v.push_back({&t.m_tmplCardBack, "back"});
    return v;
}

std::string Meaning(const Card& c) {
    static const char* kRanks[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    if (c.m_nRank == kRankFaceDown) return "back";
    return std::string(c.m_nSuit <= 2 ? "red " : "black ") + kRanks[c.m_nRank - 2];
}

double CardTolerance(const std::string& name) { return name == "back" ? 45.0 : 135.0; }

TEST(Confusion, CardTemplatesMatchOnlyTheirOwnCardAtItsOwnPlace) {
    GameReader reader;
    const auto templates = CardTemplates(reader.Templates());
    std::vector<Card> all;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 2; rank <= 14; ++rank) all.emplace_back(rank, suit);
    all.emplace_back(kRankFaceDown, kSuitNone);
    // Each card first in a fanned row, followed by another, so both its exposed strip and the
    // overlap with its neighbour are scanned; and each card last, fully shown.
    for (std::size_t i = 0; i < all.size(); ++i) {
        Scene s;
        s.dealer = {all[i], all[(i * 7 + 3) % all.size()], all[i]};
        CExtBitmap image;
        testing::RenderCapture(s, image);
        for (int x = 188; x < 300; ++x)
            for (const Named& t : templates) {
                const bool hit = t.tmpl->MatchAt(image, x, 11, g_clrTemplateKey, CardTolerance(t.name));
                const int k = (x - 190) / 18;
                const bool own = (x - 190) % 18 == 0 && k >= 0 && k < 3 && t.name == Meaning(s.dealer[static_cast<std::size_t>(k)]);
                EXPECT_EQ(hit, own) << t.name << " at x " << x << " over " << scene::SceneToJson(s);
            }
    }
}

TEST(Confusion, SuitTopsTellTheFourSuitsApart) {
    GameReader reader;
    const BoardTemplates& t = reader.Templates();
    const CExtBitmap* suits[] = {&t.m_tmplSuitDiamond, &t.m_tmplSuitHeart, &t.m_tmplSuitSpade, &t.m_tmplSuitClub};
    for (int rank = 2; rank <= 14; ++rank)
        for (int suit = 1; suit <= 4; ++suit) {
            Scene s;
            s.player = {Card(rank, suit), Card(rank, suit)};
            CExtBitmap image;
            testing::RenderCapture(s, image);
            for (int which = 1; which <= 4; ++which)
                EXPECT_EQ(suits[which - 1]->MatchAt(image, 195, 228 + 21, g_clrTemplateKey, 160.0), which == suit)
                    << "suit template " << which << " on " << scene::FormatCard(Card(rank, suit));
        }
}

// Digits of a font against every digit of the font, at its place and shifted by 1 to 4 pixels
// either way; the minus sign against every digit.
void CheckDigitFont(const std::vector<const CExtBitmap*>& font, const std::function<Scene(int)>& sceneWith, int x0,
                    int y, const CExtBitmap* minus, const char* fontName) {
    for (int d = 0; d < 10; ++d) {
        CExtBitmap image;
        testing::RenderCapture(sceneWith(d), image);
        for (int dx = -4; dx <= 4; ++dx) {
            for (int e = 0; e < 10; ++e)
                EXPECT_EQ(font[static_cast<std::size_t>(e)]->MatchAt(image, x0 + dx, y, g_clrDigitKey, 75.0),
                          e == d && dx == 0)
                    << fontName << " template " << e << " on digit " << d << " shifted " << dx;
            if (minus) {
                EXPECT_FALSE(minus->MatchAt(image, x0 + dx, y, g_clrDigitKey, 75.0)) << "minus on " << d;
            }
        }
    }
}

TEST(Confusion, DigitFontsTellDigitsAndShiftsApart) {
    GameReader reader;
    const BoardTemplates& t = reader.Templates();
    std::vector<const CExtBitmap*> black, gold, yellow;
    for (std::size_t i = 0; i < 10; ++i) {
        black.push_back(&t.m_tmplDigitsBlack[i]);
        gold.push_back(&t.m_tmplDigitsGold[i]);
        yellow.push_back(&t.m_tmplDigitsYellow[i]);
    }
    CheckDigitFont(black, [](int d) { Scene s; s.result = d == 0 ? 0 : d; return s; }, 203, 481, &t.m_tmplMinus, "black");
    CheckDigitFont(gold, [](int d) { Scene s; s.screen = Screen::Badge; s.badgeAmount = d; return s; }, 245, 281,
                   &t.m_tmplMinus, "gold");
    CheckDigitFont(yellow, [](int d) { Scene s; s.betAmount = d; return s; }, 219, 418, nullptr, "yellow");
}

TEST(Confusion, EveryNumberReadsBack) {
    GameReader reader;
    for (int v = 0; v <= 50; ++v) {
        Scene s;
        s.betAmount = v;
        s.chip = 50;
        CExtBitmap image;
        testing::RenderCapture(s, image);
        EXPECT_EQ(reader.ReadNumber(image, 218, 418), v);
    }
    for (int v : {0, 1, 9, 10, 11, 19, 47, 88, 100, 105, 250, 999, 1234, 60789, 1111111}) {
        for (int sign : {1, -1}) {
            Scene s;
            s.result = v * sign;
            s.lossWord = false;
            CExtBitmap image;
            testing::RenderCapture(s, image);
            EXPECT_EQ(reader.ReadAmount(image, 200, 481), v * sign);
        }
        Scene b;
        b.screen = Screen::Badge;
        b.badgeAmount = v;
        CExtBitmap image;
        testing::RenderCapture(b, image);
        EXPECT_EQ(reader.ReadAmount(image, 245, 281), v);
    }
}

// Fixed-point templates: each against every screen; it matches only where its element is drawn.
TEST(Confusion, MarkersMatchOnlyWhereTheirElementShows) {
    GameReader reader;
    const BoardTemplates& t = reader.Templates();
    struct Marker {
        const char* name;
        const CExtBitmap* tmpl;
        int x, y;
        double tol;
        std::function<bool(const Scene&)> present;
    };
    const auto table = [](const Scene& s) { return s.screen != Screen::Blank && s.screen != Screen::Badge; };
    const std::vector<Marker> markers = {
        {"table", &t.m_tmplTableMark, 125, 97, 28.0, table},
        {"new shoe", &t.m_tmplNewShoe, 199, 485, 45.0, [&](const Scene& s) { return table(s) && s.newShoe; }},
        {"double absent", &t.m_tmplDoubleAbsent, 147, 436, 45.0,
         [&](const Scene& s) { return table(s) && (s.betting || !s.doubleButton); }},
        {"sleeve", &t.m_tmplSleeveMark, 428, 468, 45.0, [&](const Scene& s) { return table(s) && s.sleeve.has_value(); }},
        {"hit", &t.m_tmplHitMark, 200, 437, 45.0, [&](const Scene& s) { return table(s) && !s.betting && s.hit; }},
        {"stand", &t.m_tmplStandMark, 260, 437, 45.0, [&](const Scene& s) { return table(s) && !s.betting && s.stand; }},
        {"bet A", &t.m_tmplBetMarkA, 213, 451, 45.0, [&](const Scene& s) { return table(s) && s.betting; }},
        {"bet B", &t.m_tmplBetMarkB, 309, 345, 45.0,
         [&](const Scene& s) { return table(s) && s.betting && s.screen != Screen::Seat && s.screen != Screen::Shuffle && s.screen != Screen::OkLower; }},
        {"chip 10", &t.m_tmplChipLabel10, 237, 417, 45.0, [&](const Scene& s) { return table(s) && s.chip == 10 && s.screen != Screen::Shuffle; }},
        {"chip 15", &t.m_tmplChipLabel15, 236, 417, 45.0, [&](const Scene& s) { return table(s) && s.chip == 15 && s.screen != Screen::Shuffle; }},
        {"chip 20", &t.m_tmplChipLabel20, 236, 417, 45.0, [&](const Scene& s) { return table(s) && s.chip == 20 && s.screen != Screen::Shuffle; }},
        {"chip 25", &t.m_tmplChipLabel25, 239, 418, 45.0, [&](const Scene& s) { return table(s) && s.chip == 25 && s.screen != Screen::Shuffle; }},
        {"chip 50", &t.m_tmplChipLabel50, 239, 418, 45.0, [&](const Scene& s) { return table(s) && s.chip == 50 && s.screen != Screen::Shuffle; }},
    };
    CExtBitmap seat, ok, shuffle, insurance, badge;
    seat.LoadFromResource(5122);
    ok.LoadFromResource(5549);
    shuffle.LoadFromResource(5555);
    insurance.LoadFromResource(5551);
    badge.LoadFromResource(5146);
    const std::vector<Marker> prompts = {
        {"seat", &seat, 235, 338, 28.0, [](const Scene& s) { return s.screen == Screen::Seat; }},
        {"ok", &ok, 232, 241, 28.0, [](const Scene& s) { return s.screen == Screen::Ok; }},
        {"ok lower", &ok, 232, 326, 28.0, [](const Scene& s) { return s.screen == Screen::OkLower; }},
        {"shuffle", &shuffle, 202, 112, 28.0, [](const Scene& s) { return s.screen == Screen::Shuffle; }},
        {"insurance", &insurance, 197, 241, 28.0, [](const Scene& s) { return s.screen == Screen::Insurance; }},
        {"badge", &badge, 101, 86, 75.0, [](const Scene& s) { return s.screen == Screen::Badge; }},
    };
    int n = 0;
    for (Screen screen : {Screen::Table, Screen::Seat, Screen::Ok, Screen::OkLower, Screen::Shuffle, Screen::Insurance,
                          Screen::Badge, Screen::Blank})
        for (int variant = 0; variant < 24; ++variant, ++n) {
            Scene s;
            s.screen = screen;
            s.betting = variant % 2;
            s.hit = variant % 3 != 0;
            s.stand = variant % 4 != 1;
            s.doubleButton = variant % 5 < 2;
            s.split = variant % 2 == 0;
            static const int kChips[] = {5, 10, 15, 20, 25, 50};
            s.chip = kChips[variant % 6];
            if (variant % 3 == 0) s.sleeve = Card(2 + variant % 13, 1 + variant % 4);
            s.newShoe = variant % 7 == 3;
            s.result = variant % 5 == 0 ? std::optional<int>() : std::optional<int>(variant * 13 - 150);
            s.lossWord = variant % 2;
            s.dealer = {Card(10, 3), Card(kRankFaceDown, 0)};
            s.player = {Card(14, 2), Card(9, 4), Card(3, 1)};
            s.betAmount = variant * 2;
            CExtBitmap image;
            testing::RenderCapture(s, image);
            for (const auto* list : {&markers, &prompts})
                for (const Marker& m : *list)
                    EXPECT_EQ(m.tmpl->MatchAt(image, m.x, m.y, g_clrTemplateKey, m.tol), m.present(s))
                        << m.name << " on " << scene::SceneToJson(s);
            // The loss word shows once, exactly when a loss is worded.
            int losses = 0;
            for (int x = 170; x <= 319; ++x) losses += t.m_tmplLossWord.MatchAt(image, x, 484, g_clrTemplateKey, 135.0);
            const bool worded = table(s) && !s.newShoe && s.result && *s.result < 0 && s.lossWord;
            EXPECT_EQ(losses, worded ? 1 : 0) << scene::SceneToJson(s);
        }
}

}  // namespace
}  // namespace tavrin
