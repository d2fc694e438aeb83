// Agreement of the advice with a reference restated from the printed charts, over every hand of
// two to five cards against every up-card, both pair options and true counts -20 to 20.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Advice.h"
#include "engine/Board.h"
#include "tests/engine/BoardFixture.h"

namespace tavrin::test {
namespace {

// Rows keyed by the player's row label, columns dealer 2..10, A. Deviation cells are separated
// by '|'.
const std::map<int, std::string> kHard = {
    {8, "HHHHHHHHHH"},  {9, "HDDDDHHHHH"},  {10, "DDDDDDDDHH"}, {11, "DDDDDDDDDH"},
    {12, "HHSSSHHHHH"}, {13, "SSSSSHHHHH"}, {14, "SSSSSHHHHH"}, {15, "SSSSSHHHHH"},
    {16, "SSSSSHHHHH"}, {17, "SSSSSSSSSS"},
};
const std::map<int, std::string> kSoft = {  // keyed by the non-ace card's value
    {2, "HHHDDHHHHH"}, {3, "HHHDDHHHHH"}, {4, "HHDDDHHHHH"}, {5, "HHDDDHHHHH"},
    {6, "HDDDDHHHHH"}, {7, "SDDDDSSHHH"}, {8, "SSSSSSSSSS"}, {9, "SSSSSSSSSS"},
};
const std::map<int, std::string> kPair = {  // keyed by the card value
    {2, "PPPPPPHHHH"}, {3, "PPPPPPHHHH"}, {4, "HHHPPHHHHH"},  {5, "DDDDDDDDHH"},
    {6, "PPPPPHHHHH"}, {7, "PPPPPPHHHH"}, {8, "PPPPPPPPPP"},  {9, "PPPPPSPPSS"},
    {10, "SSSSSSSSSS"}, {11, "PPPPPPPPPP"},
};
const std::map<int, std::string> kHardDev = {
    {8, "14 HD|9 HD|6 HD|3 HD|3 HD|15 HD|H|H|H|H"},
    {9, "1 HD|-1 HD|-3 HD|-5 HD|-6 HD|3 HD|8 HD|H|H|14 HD"},
    {10, "-11 HD|-13 HD|-14 HD|-15 HD|-16 HD|-8 HD|-5 HD|-2 HD|2 HD|2 HD"},
    {11, "-16 HD|-17 HD|-17 HD|-17 HD|D|-11 HD|-8 HD|-6 HD|-6 HD|-2 HD"},
    {12, "5 HS|4 HS|2 HS|1 HS|1 HS|H|H|H|H|17 HS"},
    {13, "1 HS|-1 HS|-3 HS|-4 HS|-4 HS|H|H|H|H|12 HS"},
    {14, "-3 HS|-4 HS|-6 HS|-7 HS|-8 HS|15 HS|H|14 HS|8 HS|10 HS"},
    {15, "-6 HS|-7 HS|-8 HS|-10 HS|-10 HS|11 HS|10 HS|6 HS|2 HS|7 HS"},
    {16, "-8 HS|-10 HS|-11 HS|-13 HS|-10 HS|10 HS|10 HS|5 HS|-1 HS|6 HS"},
    {17, "S|S|S|S|S|S|S|S|S|-10 HS"},
};
const std::map<int, std::string> kSoftDev = {
    {2, "11 HD|6 HD|1 HD|-3 HD|-4 HD|H|H|H|H|H"},
    {3, "13 HD|7 HD|1 HD|-5 HD|-7 HD|H|H|H|H|H"},
    {4, "18 HD|6 HD|1 HD|-5 HD|-10 HD|H|H|H|H|H"},
    {5, "16 HD|5 HD|-2 HD|-6 HD|D|H|H|H|H|H"},
    {6, "1 HD|-4 HD|-9 HD|D|D|13 HD|H|H|H|H"},
    {7, "1 SD|-2 SD|-10 SD|-10 SD|-13 SD|S|-21 HS|H|H|-6 HS"},
    {8, "8 SD|3 SD|2 SD|1 SD|-1 SD|S|S|S|S|-S"},
    {9, "9 SD|8 SD|6 SD|4 SD|4 SD|17 SD|S|S|S|15 SD"},
};
const std::map<int, std::string> kPairDev = {
    {2, "-4 XP|-5 XP|-2 XP|-5 XP|-7 XP|-13 XP|12 XP|X|X|X"},
    {3, "1 XP|-3 XP|-5 XP|-7 XP|-8 XP|P|-2 XP|X|X|X"},
    {4, "X|11 XP|2 XP|-2 XP|-2 XP|X|X|X|X|X"},
    {5, "X|X|X|X|X|-17 XP|-17 XP|X|X|X"},
    {6, "-3 XP|-6 XP|-7 XP|-9 XP|-10 XP|P|X|X|X|X"},
    {7, "-10 XP|-10 XP|-10 XP|-13 XP|-13 XP|P|-7 XP|X|X|9 XP"},
    {8, "P|P|P|P|P|P|P|-12 XP|-13 PX|-12 XP"},
    {9, "-2 XP|-4 XP|-5 XP|-7 XP|-6 XP|6 XP|-9 XP|-12 XP|X|-1 XP"},
    {10, "S|S|S|S|S|S|S|S|S|S"},
    {11, "-16 XP|-17 XP|P|P|P|-15 XP|-13 XP|-13 XP|-13 XP|-11 XP"},
};

int Value(int rank) { return rank == A ? 11 : rank > 10 ? 10 : rank; }

// The cells of one deviation row, split once and kept.
const std::string& DeviationCell(const std::map<int, std::string>& table, int row, int column) {
    static std::map<const void*, std::map<int, std::vector<std::string>>> split;
    std::vector<std::string>& cells = split[&table][row];
    if (cells.empty()) {
        std::stringstream in(table.at(row));
        for (std::string cell; std::getline(in, cell, '|');) cells.push_back(cell);
    }
    return cells.at(column);
}

// "-S" and single letters hold at every count; "n AB" is A at true counts up to n, else B.
char Resolve(const std::string& cell, int tc) {
    if (cell.size() == 1) return cell[0];
    if (cell == "-S") return 'S';
    const std::size_t space = cell.find(' ');
    const int index = std::stoi(cell.substr(0, space));
    return tc <= index ? cell[space + 1] : cell[space + 2];
}

char Reference(const std::vector<int>& hand, int upRank, bool count, bool splitAAOnly, int tc) {
    const int up = Value(upRank);
    const int column = up - 2;  // ranks 2..14 only: always a chart column
    const auto look = [&](const std::map<int, std::string>& chart,
                          const std::map<int, std::string>& dev, int row) {
        return count ? Resolve(DeviationCell(dev, row, column), tc) : chart.at(row)[column];
    };

    int allAcesHigh = 0, hard = 0, soft = 0, aces = 0;
    for (int rank : hand) {
        allAcesHigh += Value(rank);
        hard += rank == A ? 1 : Value(rank);
        soft += rank == A ? (aces == 0 ? 11 : 1) : Value(rank);
        aces += rank == A;
    }
    int chartTotal = allAcesHigh;
    if (chartTotal < 8) {
        chartTotal = 8;
    } else {
        if (chartTotal > 21) chartTotal = hard;
        chartTotal = std::min(chartTotal, 17);
    }

    char hardLetter = 'S';
    if (chartTotal >= 8) hardLetter = look(kHard, kHardDev, chartTotal);
    char letter = hardLetter;
    if (hand.size() == 2) {
        const int r1 = hand[0], r2 = hand[1];
        if (r1 == r2) {
            if (!splitAAOnly || r1 == A) letter = look(kPair, kPairDev, Value(r1));
        } else if (r1 == A && r2 < 10) {
            letter = look(kSoft, kSoftDev, Value(r2));
        } else if (r2 == A && r1 < 10) {
            letter = look(kSoft, kSoftDev, Value(r1));
        }
    } else if (hard != soft && soft >= 13 && soft <= 20) {
        letter = look(kSoft, kSoftDev, soft - 11);  // soft 13 is the row of A,2
    }
    if (letter == 'X') letter = hardLetter;
    // Without a double a soft 18 stands; every other hand hits.
    if (letter == 'D' && hand.size() > 2) letter = soft == 18 && hard != soft ? 'S' : 'H';
    return letter;
}

// Two-card hands in every order and rank (order and rank codes decide pairs and soft hands);
// longer hands as multisets of values, since only their totals matter, with the ten-valued
// card drawn in turn from 10, J, Q and K.
std::vector<std::vector<int>> Hands() {
    std::vector<std::vector<int>> hands;
    for (int a = 2; a <= A; ++a)
        for (int b = 2; b <= A; ++b) hands.push_back({a, b});
    int tens = 0;
    const auto rankOf = [&](int value) { return value == 11 ? A : value == 10 ? 10 + tens++ % 4 : value; };
    std::vector<int> values;
    const auto grow = [&](auto&& self, int from, int size) -> void {
        if (static_cast<int>(values.size()) == size) {
            std::vector<int> hand;
            for (int v : values) hand.push_back(rankOf(v));
            hands.push_back(hand);
            return;
        }
        for (int v = from; v <= 11; ++v) {
            values.push_back(v);
            self(self, v, size);
            values.pop_back();
        }
    };
    for (int size = 3; size <= 5; ++size) grow(grow, 2, size);
    return hands;
}

TEST(StrategyOracleTest, AdviceAgreesWithChartsEverywhere) {
    const std::vector<std::vector<int>> hands = Hands();
    ASSERT_EQ(hands.size(), 169u + 220u + 715u + 2002u);
    CTavrinBoard board;
    int mismatches = 0;
    for (const auto& hand : hands) {
        board.m_handPlayer.RemoveAll();
        for (int rank : hand) board.m_handPlayer.Add(Card(rank, kSuitSpades));
        for (int up = 2; up <= A; ++up) {
            SetCards(board.m_handDealer, {up, Down});
            for (int splitAAOnly = 0; splitAAOnly <= 1; ++splitAAOnly) {
                board.m_bSplitAAOnly = splitAAOnly;
                board.m_bCardCount = 0;
                const auto report = [&](bool count, int tc, char got, char want) {
                    if (got == want || ++mismatches > 20) return;
                    ADD_FAILURE() << ::testing::PrintToString(hand) << " v " << up
                                  << (splitAAOnly ? " split-AA-only" : "")
                                  << (count ? " count " + std::to_string(tc) : " basic")
                                  << ": got " << got << ", want " << want;
                };
                report(false, 0, board.GetAdvice(), Reference(hand, up, false, splitAAOnly, 0));
                // The words come from the same lookup: their letter never differs.
                report(false, 0, ExplainAdvice(board, AdviceQuestion::kHand).letter, board.GetAdvice());
                board.m_bCardCount = 1;
                for (int tc = -20; tc <= 20; ++tc) {
                    SetTrueCount(board, tc);
                    const char want = Reference(hand, up, true, splitAAOnly, tc);
                    report(true, tc, board.GetAdvice(), want);
                    if (tc % 5 == 0)
                        report(true, tc, ExplainAdvice(board, AdviceQuestion::kHand).letter, want);
                }
            }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace tavrin::test
