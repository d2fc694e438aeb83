// The exact engine against published figures (values off the top, single-hand values, chart cells
// that change with the rules), and against what must hold for rule sets no table gives.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "engine/ChartCompare.h"
#include "engine/DealerOdds.h"
#include "engine/DerivedChart.h"
#include "engine/ExactStrategy.h"

namespace tavrin {
namespace {

constexpr double kPublishedTolerance = 0.0001;  // 0.01 % of the bet

Rules R(const char* words) {
    std::string error;
    const auto rules = ParseRules(words, &error);
    EXPECT_TRUE(rules.has_value()) << error;
    return rules.value_or(Rules{});
}

double Edge(const char* words) {
    const Rules rules = R(words);
    ExactStrategy engine(rules, Shoe::Decks(rules.decks));
    return engine.OverallEv();
}

// Published values off the top: double on any two, split to four hands, no resplit of aces, no
// surrender, the dealer peeks, 3:2.
TEST(ExactStrategy, ValueOffTheTopMatchesPublishedTables) {
    const struct {
        const char* rules;
        double ev;
    } rows[] = {
        {"1D S17 DAS", 0.001839},
        {"1D H17 NDAS", -0.001513},
        {"2D H17 DAS", -0.003797},
        {"5D S17 DAS", -0.003804},
    };
    for (const auto& row : rows) EXPECT_NEAR(Edge(row.rules), row.ev, kPublishedTolerance) << row.rules;
}

// 6D S17 DAS LS, given that the dealer has no blackjack.
TEST(ExactStrategy, HandValuesMatchPublishedTables) {
    ExactStrategy engine(R("6D S17 DAS LS"), Shoe::Decks(6));
    const struct {
        std::vector<int> hand;
        int up;
        Play play;
        double ev;
    } rows[] = {
        {{9, 5}, kTenIndex, Play::kStand, -0.540954},  {{9, 5}, kTenIndex, Play::kHit, -0.534676},
        {{0, 6}, kAceIndex, Play::kStand, -0.100278},  {{0, 6}, kAceIndex, Play::kHit, -0.095345},
        {{5, 4}, kAceIndex, Play::kHit, 0.147596},     {{5, 4}, kAceIndex, Play::kDouble, 0.129710},
    };
    for (const auto& row : rows) {
        const auto values = engine.Values(row.hand, row.up);
        ASSERT_TRUE(values.has_value());
        ASSERT_TRUE(values->Allows(row.play));
        EXPECT_NEAR(values->Value(row.play), row.ev, 0.000001)
            << ValueIndexName(row.hand[0]) << "," << ValueIndexName(row.hand[1]) << " v "
            << ValueIndexName(row.up) << " " << PlayName(row.play);
    }
    EXPECT_DOUBLE_EQ(engine.Values({9, 5}, kTenIndex)->Value(Play::kSurrender), -0.5);
}

using Cell = std::tuple<ChartRow, int, int>;  // kind, row, column

// The cells whose code differs between two rule sets.
std::set<Cell> Changes(const DerivedChart& a, const DerivedChart& b) {
    std::set<Cell> out;
    for (ChartRow kind : {ChartRow::kHard, ChartRow::kSoft, ChartRow::kPair})
        for (int row = 2; row <= 21; ++row)
            for (int column = 0; column < kChartUpCards; ++column) {
                const ChartCell* x = a.Cell(kind, row, column);
                const ChartCell* y = b.Cell(kind, row, column);
                if (x && y && x->code != y->code) out.insert({kind, row, column});
            }
    return out;
}

DerivedChart ChartFor(const char* words) {
    const Rules rules = R(words);
    ExactStrategy engine(rules, Shoe::Decks(rules.decks));
    return DeriveChart(engine);
}

constexpr int kCol2 = 0, kCol3 = 1, kCol5 = 3, kCol6 = 4, kColT = 8, kColA = 9;

TEST(DerivedChart, SixDeckChangesFromS17ToH17AreExactlyThePublishedOnes) {
    const DerivedChart s17 = ChartFor("6D S17 DAS");
    const DerivedChart h17 = ChartFor("6D H17 DAS");
    const std::set<Cell> expected = {{ChartRow::kHard, 11, kColA}, {ChartRow::kSoft, 18, kCol2},
                                     {ChartRow::kSoft, 19, kCol6}};
    EXPECT_EQ(Changes(s17, h17), expected);
    EXPECT_EQ(s17.Cell(ChartRow::kHard, 11, kColA)->code, "H");
    EXPECT_EQ(h17.Cell(ChartRow::kHard, 11, kColA)->code, "D");
    EXPECT_EQ(s17.Cell(ChartRow::kSoft, 18, kCol2)->code, "S");
    EXPECT_EQ(h17.Cell(ChartRow::kSoft, 18, kCol2)->code, "Ds");
    EXPECT_EQ(h17.Cell(ChartRow::kSoft, 19, kCol6)->code, "Ds");
}

TEST(DerivedChart, LateSurrenderCellsOfH17) {
    const DerivedChart h17 = ChartFor("6D H17 DAS LS");
    const DerivedChart s17 = ChartFor("6D S17 DAS LS");
    EXPECT_EQ(h17.Cell(ChartRow::kHard, 15, kColA)->code, "Rh");
    EXPECT_EQ(h17.Cell(ChartRow::kHard, 17, kColA)->code, "Rs");
    EXPECT_EQ(h17.Cell(ChartRow::kPair, 8, kColA)->code, "R");
    EXPECT_EQ(s17.Cell(ChartRow::kHard, 15, kColA)->code, "H");
    EXPECT_EQ(s17.Cell(ChartRow::kHard, 17, kColA)->code, "S");
    EXPECT_EQ(s17.Cell(ChartRow::kPair, 8, kColA)->code, "Ph");
    // Both surrender 15 and 16 against a ten.
    EXPECT_EQ(s17.Cell(ChartRow::kHard, 16, kColT)->code, "Rh");
    EXPECT_EQ(s17.Cell(ChartRow::kHard, 15, kColT)->code, "Rh");
}

TEST(DerivedChart, WithoutDoubleAfterSplitThePublishedPairsHit) {
    const DerivedChart das = ChartFor("6D S17 DAS");
    const DerivedChart ndas = ChartFor("6D S17 NDAS");
    const std::set<Cell> expected = {
        {ChartRow::kPair, 2, kCol2}, {ChartRow::kPair, 2, kCol3}, {ChartRow::kPair, 3, kCol2},
        {ChartRow::kPair, 3, kCol3}, {ChartRow::kPair, 4, kCol5}, {ChartRow::kPair, 4, kCol6},
        {ChartRow::kPair, 6, kCol2}};
    EXPECT_EQ(Changes(das, ndas), expected);
    for (const Cell& cell : expected) {
        EXPECT_EQ(das.Cell(std::get<0>(cell), std::get<1>(cell), std::get<2>(cell))->best, Play::kSplit);
        EXPECT_EQ(ndas.Cell(std::get<0>(cell), std::get<1>(cell), std::get<2>(cell))->code, "H");
    }
}

// The built-in game's chart is the six-deck S17 DAS chart: no cell differs there, and with H17
// and late surrender every difference is a cell the published lists name, each with a cost.
TEST(ChartCompare, BuiltinChartAgainstTheExactPlay) {
    EXPECT_TRUE(CompareBuiltinChart(ChartFor("6D S17 DAS")).empty());
    const auto differences = CompareBuiltinChart(ChartFor("6D H17 DAS LS"));
    std::set<std::string> lines;
    for (const auto& d : differences) {
        EXPECT_GT(d.cost, 0.0) << FormatDifference(d);
        lines.insert(ChartRowLabel(d.kind, d.row) + " v " + ChartColumnLabel(d.column) + " " + d.code);
    }
    const std::set<std::string> expected = {
        "hard 11 v A D",  "hard 15 v T Rh", "hard 15 v A Rh", "hard 16 v 9 Rh", "hard 16 v T Rh",
        "hard 16 v A Rh", "hard 17 v A Rs", "soft 18 v 2 Ds", "soft 19 v 6 Ds", "8,8 v A R"};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(FormatDifference(differences.front()).rfind("hard 11 v A: chart H, exact D, costs ", 0), 0u);
}

// What must hold for any rules: each rule's direction, and the dealer's odds summing to one.
TEST(ExactStrategy, RulesMoveTheValueTheWayTheyMust) {
    const double base = Edge("6D S17 DAS");
    EXPECT_LT(Edge("6D H17 DAS"), base);
    EXPECT_LT(Edge("6D S17 NDAS"), base);
    EXPECT_LT(Edge("6D S17 DAS D10"), Edge("6D S17 DAS D9"));
    EXPECT_LT(Edge("6D S17 DAS D9"), base);
    EXPECT_LT(Edge("6D S17 DAS SP2"), Edge("6D S17 DAS SP3"));
    EXPECT_LE(Edge("6D S17 DAS SP3"), base);
    EXPECT_GT(Edge("6D S17 DAS RSA"), base);
    EXPECT_GT(Edge("6D S17 DAS HSA"), base);
    EXPECT_GT(Edge("6D S17 DAS LS"), base);
    EXPECT_GT(Edge("6D S17 DAS ES"), Edge("6D S17 DAS LS"));
    EXPECT_LT(Edge("6D S17 DAS ENHC"), Edge("6D S17 DAS ENHC-OBO"));
    EXPECT_LT(Edge("6D S17 DAS ENHC-OBO"), base);
    EXPECT_GT(Edge("2D S17 DAS"), base);
    // 6:5 takes 0.3 of a bet from every natural (about 4.7 % of rounds, less the pushes).
    EXPECT_NEAR(base - Edge("6D S17 DAS 6:5"), 0.3 * 0.0475 * (1 - 0.0475), 0.0004);
}

TEST(DealerOdds, SixDeckOutcomesSumToOneWithPublishedBust) {
    Shoe shoe = Shoe::Decks(6);
    shoe.Remove(5);  // a 6 up
    const DealerDist odds = DealerGraphFor(5, false).Evaluate(shoe);
    double sum = 0;
    for (double p : odds) sum += p;
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(odds[kDealerBust], 0.4228, 0.0001);
    EXPECT_EQ(odds[kDealerBlackjack], 0.0);
}

TEST(ExactStrategy, ShoeOfSeenCardsChangesThePlay) {
    const Rules rules = R("6D S17 DAS");
    // Full shoe: hit 16 against a ten.
    ExactStrategy full(rules, Shoe::Decks(6));
    EXPECT_EQ(full.Values({9, 5}, kTenIndex)->Best(), Play::kHit);
    // With most small cards gone a hit busts too often: stand.
    Shoe rich = Shoe::Decks(6);
    for (int v = 1; v <= 5; ++v)
        for (int i = 0; i < 16; ++i) rich.Remove(v);
    ExactStrategy shoe(rules, rich);
    EXPECT_EQ(shoe.Values({9, 5}, kTenIndex)->Best(), Play::kStand);
}

TEST(ExactStrategy, HandsItCannotValue) {
    ExactStrategy engine(R("1D"), Shoe::Decks(1));
    EXPECT_FALSE(engine.Values({9}, kTenIndex).has_value());              // one card
    EXPECT_FALSE(engine.Values({9, 9, 1}, 3).has_value());                // bust
    EXPECT_FALSE(engine.Values({0, 0, 0, 0}, kAceIndex).has_value());     // a fifth ace
    EXPECT_FALSE(engine.Values({4, 4}, -1).has_value());                  // no up-card
    EXPECT_TRUE(engine.Values({0, 0, 0, 0, 1}, 4).has_value());           // soft 16, five cards
    EXPECT_FALSE(engine.Values({0, 0, 0, 0, 1}, 4)->Allows(Play::kDouble));
}

TEST(ExactStrategy, InsuranceValueFollowsTheTens) {
    ExactStrategy engine(R("6D"), Shoe::Decks(6));
    // Ace up, ten and six in the hand: 95 tens among 309 cards.
    EXPECT_NEAR(*engine.Insurance({9, 5}), 3.0 * 95 / 309 - 1, 1e-12);
    Shoe tens;
    tens.count[kTenIndex] = 10;
    tens.count[kAceIndex] = 1;
    tens.total = 11;
    ExactStrategy rich(R("1D"), tens);
    EXPECT_NEAR(*rich.Insurance({}), 2.0, 1e-12);  // only tens left: a sure win at 2:1
    EXPECT_FALSE(ExactStrategy(R("1D"), Shoe{}).Insurance({}).has_value());
}

}  // namespace
}  // namespace tavrin
