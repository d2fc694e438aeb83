// The night skin against the embedded templates, which are cut from classic: none of them matches
// a night scene at any place the reader or the play step tests it, so the stock reader sees no
// table, no card, no button, no number and no prompt there. And the night art is still readable
// by a learner: templates cut from night at the same places and sizes tell every card apart.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/art/SceneFixture.h"
#include "vision/Colour.h"
#include "capture/GameReader.h"
#include "capture/ReadingMap.h"

namespace tavrin {
namespace {

using scene::Scene;
using scene::Screen;

std::vector<Card> AllCards() {
    std::vector<Card> all;
    for (int suit = 1; suit <= 4; ++suit)
        for (int rank = 2; rank <= 14; ++rank) all.emplace_back(rank, suit);
    all.emplace_back(kRankFaceDown, kSuitNone);
    return all;
}

// Night scenes covering every screen, every card in every row and the sleeve, both phases,
// every chip, bet amounts 0-50, worded and signed results, the new-shoe message and badge sums.
std::vector<Scene> NightScenes() {
    static const Screen kScreens[] = {Screen::Table, Screen::Seat,      Screen::Ok,    Screen::OkLower,
                                      Screen::Shuffle, Screen::Insurance, Screen::Badge, Screen::Blank};
    static const int kChips[] = {5, 10, 15, 20, 25, 50};
    const std::vector<Card> all = AllCards();
    const auto card = [&](std::size_t i) { return all[i % all.size()]; };
    std::vector<Scene> scenes;
    for (std::size_t i = 0; i < 64; ++i) {
        Scene s;
        s.screen = i < 16 ? Screen::Table : kScreens[i % 8];
        s.dealer = {card(i), card(i + 7), card(i + 19)};
        s.player = {card(i + 3), card(i + 11), card(i + 29)};
        s.left = {card(i + 5), card(i + 13)};
        s.right = {card(i + 17), card(i + 23), card(i + 31)};
        if (i % 3 != 2) s.sleeve = card(i + 37);
        s.betting = i % 2 == 1;
        s.hit = s.stand = true;
        s.doubleButton = i % 4 == 0;
        s.split = i % 4 == 2;
        s.chip = kChips[i % 6];
        s.betAmount = static_cast<int>(i * 7 % 51);
        if (i % 5 != 4) s.result = (i % 2 ? -1 : 1) * static_cast<int>(i * 37 % 1000);
        s.lossWord = i % 4 < 2;
        s.newShoe = i % 9 == 4;
        s.badgeAmount = static_cast<int>(i * 1237 % 100000);
        scenes.push_back(s);
    }
    return scenes;
}

struct Probe {
    std::string name;
    std::shared_ptr<CExtBitmap> tmpl;
    COLORREF key;
    double tolerance;
    std::vector<Point> places;
};

// Every template test of the reader and the play step, at every place the reading map gives it
// (the anchors are searched in the whole window, not tested at places).
std::vector<Probe> ReaderTests() {
    std::vector<Probe> tests;
    for (const readmap::Entry& e : readmap::Entries()) {
        if (e.kind == readmap::Kind::Anchor) continue;
        Probe probe{e.name, std::make_shared<CExtBitmap>(), e.key, e.tolerance, {}};
        TemplateSet::Embedded()->Load(e.id, *probe.tmpl);
        for (const readmap::Place& p : e.places)
            for (int x = p.x; x <= p.xTo; ++x) probe.places.push_back({x, p.y});
        tests.push_back(std::move(probe));
    }
    return tests;
}

void RenderNight(const Scene& s, CExtBitmap& out) { testing::ToCapture(testing::NightRenderer().RenderGame(s), out); }

TEST(Night, NoEmbeddedTemplateMatchesWhereTheReaderLooks) {
    const std::vector<Probe> tests = ReaderTests();
    // The same tests find their elements on classic, so a template that never matches anything
    // cannot pass unnoticed.
    std::map<std::string, int> classicHits;
    for (const Scene& s : NightScenes()) {
        CExtBitmap night, classic;
        RenderNight(s, night);
        testing::RenderCapture(s, classic);
        for (const Probe& t : tests)
            for (const Point& p : t.places) {
                EXPECT_FALSE(t.tmpl->MatchAt(night, p.x, p.y, t.key, t.tolerance))
                    << t.name << " at (" << p.x << ", " << p.y << ") on night " << scene::SceneToJson(s);
                classicHits[t.name] += t.tmpl->MatchAt(classic, p.x, p.y, t.key, t.tolerance);
            }
        if (HasFailure()) return;
    }
    for (const Probe& t : tests) EXPECT_GT(classicHits[t.name], 0) << t.name << " never matched classic either";
}

TEST(Night, StockReaderReadsNoTableNoCardsNoNumbers) {
    GameReader reader;
    for (const Scene& s : NightScenes()) {
        CExtBitmap image;
        RenderNight(s, image);
        CTavrinBoard board;
        board.SetReader(&reader);
        reader.ReadCapture(board, image, 24);
        SCOPED_TRACE(scene::SceneToJson(s));
        EXPECT_FALSE(board.m_bOnTable);
        EXPECT_TRUE(board.m_handDealer.GetCount() == 0 && board.m_handPlayer.GetCount() == 0);
        EXPECT_FALSE(board.m_bHitShown || board.m_bStandShown || board.m_bBetting);
        // The parts on their own, past the table test that already fails.
        Card c;
        EXPECT_FALSE(reader.ReadCard(190, 11, image, c));
        EXPECT_FALSE(reader.ReadCard(195, 228, image, c));
        EXPECT_FALSE(reader.ReadCard(422, 426, image, c));
        EXPECT_EQ(reader.ReadNumber(image, 218, 418), 0);
        EXPECT_EQ(reader.ReadAmount(image, 200, 481), 0);
        EXPECT_EQ(reader.ReadAmount(image, 245, 281), 0);
        if (HasFailure()) return;
    }
}

// A template cut from a night scene the way the embedded ones are cut from classic: at the
// reader's place, with the embedded template's size; pure white would be a don't-care pixel,
// so it is kept as near-white.
CExtBitmap CutNight(const Scene& s, int x, int y, const CExtBitmap& sizeOf) {
    art::Canvas c = testing::NightRenderer().RenderGame(s).Crop(x, y, sizeOf.GetSize().width, sizeOf.GetSize().height);
    for (int yy = 0; yy < c.Height(); ++yy)
        for (int xx = 0; xx < c.Width(); ++xx)
            if (c.At(xx, yy) == art::kWhite) c.Set(xx, yy, art::Rgb(254, 254, 254));
    CExtBitmap t;
    testing::ToCapture(c, t);
    return t;
}

std::string Meaning(const Card& c) {
    return c.m_nRank == kRankFaceDown ? "back" : std::to_string(c.m_nRank) + (c.m_nSuit <= 2 ? " red" : " black");
}

TEST(Night, CardsCutFromNightTellEveryCardApart) {
    GameReader reader;
    const BoardTemplates& stock = reader.Templates();
    struct Cut {
        std::string meaning;
        CExtBitmap tmpl;
        double tolerance;
    };
    std::vector<Cut> cuts;
    for (int i = 0; i < 13; ++i)
        for (int suit : {3, 2}) {
            Scene s;
            s.dealer = {Card(i + 2, suit)};
            const CExtBitmap& size = suit == 3 ? stock.m_tmplRankBlack[i] : stock.m_tmplRankRed[i];
            cuts.push_back({Meaning(Card(i + 2, suit)), CutNight(s, 190, 11, size), 135});
        }
    Scene back;
    back.dealer = {Card(kRankFaceDown, kSuitNone)};
    cuts.push_back({"back", CutNight(back, 190, 11, stock.m_tmplCardBack), 45});
    std::vector<CExtBitmap> suits;
    const CExtBitmap* suitSizes[] = {&stock.m_tmplSuitDiamond, &stock.m_tmplSuitHeart, &stock.m_tmplSuitSpade,
                                     &stock.m_tmplSuitClub};
    for (int suit = 1; suit <= 4; ++suit) {
        Scene s;
        s.dealer = {Card(5, suit)};
        suits.push_back(CutNight(s, 190, 32, *suitSizes[suit - 1]));
    }

    // Every card first in a fanned row with a neighbour on it, and again fully shown at its end.
    const std::vector<Card> all = AllCards();
    for (std::size_t i = 0; i < all.size(); ++i) {
        Scene s;
        s.dealer = {all[i], all[(i * 7 + 3) % all.size()], all[i]};
        CExtBitmap image;
        RenderNight(s, image);
        for (int x = 188; x < 300; ++x) {
            const int k = (x - 190) / 18;
            const bool place = (x - 190) % 18 == 0 && k >= 0 && k < 3;
            for (const Cut& c : cuts)
                EXPECT_EQ(c.tmpl.MatchAt(image, x, 11, g_clrTemplateKey, c.tolerance),
                          place && c.meaning == Meaning(s.dealer[static_cast<std::size_t>(k)]))
                    << c.meaning << " at x " << x << " over " << scene::SceneToJson(s);
            if (!place) continue;
            const Card& shown = s.dealer[static_cast<std::size_t>(k)];
            if (shown.m_nRank == kRankFaceDown) continue;
            for (int suit = 1; suit <= 4; ++suit)
                EXPECT_EQ(suits[static_cast<std::size_t>(suit - 1)].MatchAt(image, x, 32, g_clrTemplateKey, 160.0),
                          suit == shown.m_nSuit)
                    << "suit " << suit << " on " << scene::FormatCard(shown);
        }
        if (HasFailure()) return;
    }
}

}  // namespace
}  // namespace tavrin
