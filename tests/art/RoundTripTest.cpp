// A thousand seeded random scenes: each is rendered, jittered with noise inside every tolerance,
// read by the game-screen reader on a fresh board and compared with the scene field by field.

#include <random>
#include <sstream>

#include <gtest/gtest.h>

#include "tests/art/SceneFixture.h"
#include "capture/GameReader.h"

namespace tavrin {
namespace {

using scene::FormatCard;
using scene::Scene;
using scene::Screen;

Card RandomCard(std::mt19937& rng, bool allowBack) {
    std::uniform_int_distribution<int> rank(2, 14), suit(1, 4), back(0, 9);
    if (allowBack && back(rng) == 0) return Card(kRankFaceDown, kSuitNone);
    return Card(rank(rng), suit(rng));
}

std::vector<Card> RandomCards(std::mt19937& rng, int maxCards) {
    std::uniform_int_distribution<int> count(0, maxCards);
    std::vector<Card> cards(static_cast<std::size_t>(count(rng)));
    for (Card& c : cards) c = RandomCard(rng, true);
    return cards;
}

Scene RandomScene(unsigned seed) {
    std::mt19937 rng(seed);
    auto coin = [&](int oneIn) { return std::uniform_int_distribution<int>(0, oneIn - 1)(rng) == 0; };
    Scene s;
    if (coin(20)) s.screen = coin(2) ? Screen::Blank : Screen::Badge;
    s.dealer = RandomCards(rng, 7);
    s.player = RandomCards(rng, 6);
    s.left = RandomCards(rng, 6);
    s.right = RandomCards(rng, 6);
    if (coin(2)) s.sleeve = RandomCard(rng, true);
    s.betting = coin(3);
    s.hit = coin(2);
    s.stand = coin(2);
    s.doubleButton = coin(2);
    s.split = coin(2);
    s.betAmount = std::uniform_int_distribution<int>(0, 50)(rng);
    static const int kChips[] = {5, 10, 15, 20, 25, 50};
    s.chip = kChips[std::uniform_int_distribution<int>(0, 5)(rng)];
    if (!coin(4)) s.result = std::uniform_int_distribution<int>(-5000, 5000)(rng) / (coin(2) ? 100 : 1);
    s.lossWord = coin(2);
    s.newShoe = coin(8);
    s.badgeAmount = std::uniform_int_distribution<int>(0, 99999)(rng);
    return s;
}

std::string Cards(const std::vector<Card>& cards) {
    std::string out;
    for (const Card& c : cards) out += FormatCard(c) + " ";
    return out;
}

std::string Cards(const CardSet& cards, int wantY = -1, bool left = false) {
    std::vector<Card> v;
    for (const Card& c : cards)
        if (wantY < 0 || (c.m_nY == wantY && (c.m_nX < 150) == left)) v.push_back(c);
    return Cards(v);
}

TEST(RoundTrip, ThousandRandomScenesReadBackExactly) {
    GameReader reader;
    for (unsigned seed = 1; seed <= 1000; ++seed) {
        const Scene s = RandomScene(seed);
        std::mt19937 noise(seed * 7919u);
        CExtBitmap image;
        testing::RenderCapture(s, image, &noise);
        CTavrinBoard board;
        board.SetReader(&reader);
        reader.ReadCapture(board, image, 24);
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + scene::SceneToJson(s));
        const bool table = s.screen == Screen::Table;
        ASSERT_EQ(board.m_bOnTable, table);
        if (!table) continue;
        EXPECT_EQ(Cards(board.m_handDealer), Cards(s.dealer));
        EXPECT_EQ(Cards(board.m_handPlayer), Cards(s.player));
        EXPECT_EQ(Cards(board.m_cardsOnTable, 68, true), Cards(s.left));
        EXPECT_EQ(Cards(board.m_cardsOnTable, 68, false), Cards(s.right));
        EXPECT_EQ(board.m_cardSleeve.m_nRank == 0 ? std::string("none") : FormatCard(board.m_cardSleeve),
                  s.sleeve ? FormatCard(*s.sleeve) : std::string("none"));
        EXPECT_EQ(board.m_bBetting, s.betting);
        EXPECT_EQ(board.m_bHitShown, !s.betting && s.hit);
        EXPECT_EQ(board.m_bStandShown, !s.betting && s.stand);
        EXPECT_EQ(board.m_bDoubleOffered != 0, !s.betting && s.doubleButton);
        EXPECT_EQ(board.m_nBetAmount, s.betAmount);
        static const int kChips[] = {5, 10, 15, 20, 25, 50};
        EXPECT_EQ(kChips[board.m_nChipIndex - 1], s.chip);
        EXPECT_EQ(board.m_nTotalWon, s.newShoe ? 0 : s.result.value_or(0));
        if (HasFailure()) return;  // one scene's story is enough
    }
}

}  // namespace
}  // namespace tavrin
