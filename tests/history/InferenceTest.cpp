// The user's move from two consecutive reads: what each change on the table means, and the
// changes that must stay unknown.

#include "history/MoveInference.h"
#include "history/HistoryTypes.h"
#include "tests/history/HistoryFixture.h"

namespace tavrin::history {
namespace {

using test::C;
using test::Turn;

TableView TurnOver(std::vector<SeenCard> player, int bet = 10) {
    TableView v = Turn(std::move(player), {C(10), C(7)}, bet);
    v.hitShown = v.standShown = false;
    return v;
}

TableView Betting() {
    TableView v;
    v.onTable = true;
    v.betting = true;
    v.hitShown = v.standShown = false;
    v.betAmount = 10;
    return v;
}

struct Case {
    const char* name;
    TableView before;
    TableView after;
    bool splitInRound;
    char expected;
};

TEST(MoveInference, TableOfReads) {
    const std::vector<SeenCard> up = {C(10), C(101)};
    TableView withSleeve = Turn({C(9), C(7)}, up);
    withSleeve.sleeve = C(4, 2);
    TableView sleeveUsed = TurnOver({C(9), C(7), C(4, 2)});
    TableView prompt;  // the insurance or another prompt: not the table
    TableView noDoubleBefore = Turn({C(5), C(4), C(2)}, up);
    noDoubleBefore.doubleOffered = false;

    const Case cases[] = {
        {"same cards, turn still on", Turn({C(9), C(7)}, up), Turn({C(9), C(7)}, up), false, kNoChange},
        {"a prompt in between", Turn({C(9), C(7)}, up), prompt, false, kNoChange},
        {"card added, turn goes on", Turn({C(5), C(4)}, up), Turn({C(5), C(4), C(2)}, up), false, 'H'},
        {"card added, bet shown doubled", Turn({C(6), C(5)}, up), TurnOver({C(6), C(5), C(10)}, 20), false, 'D'},
        {"card added, turn over below 21", Turn({C(6), C(5)}, up), TurnOver({C(6), C(5), C(3)}), false, 'D'},
        {"card added, turn over on 21: hit or double", Turn({C(6), C(5)}, up), TurnOver({C(6), C(5), C(10)}),
         false, kMoveUnknown},
        {"card added, bust: hit or double", Turn({C(10), C(6)}, up), TurnOver({C(10), C(6), C(9)}), false,
         kMoveUnknown},
        {"card added, bust, no double offered: hit", noDoubleBefore, TurnOver({C(5), C(4), C(2), C(13)}), false,
         'H'},
        {"sleeve card joins the hand", withSleeve, sleeveUsed, false, 'U'},
        {"pair becomes its first split hand", Turn({C(8, 1), C(8, 3)}, up), Turn({C(8, 1), C(3)}, up), false, 'P'},
        {"king and queen are no pair", Turn({C(13), C(12)}, up), Turn({C(13), C(3)}, up), false, kMoveUnknown},
        {"same cards, turn over", Turn({C(10), C(8)}, up), TurnOver({C(10), C(8)}), false, 'S'},
        {"same cards, the result shows", Turn({C(10), C(8)}, up), TurnOver({C(10), C(8)}), false, 'S'},
        {"next split hand comes up", Turn({C(8), C(10)}, up), Turn({C(8, 2), C(5)}, up), true, 'S'},
        {"another hand, no split seen", Turn({C(8), C(10)}, up), Turn({C(8, 2), C(5)}, up), false, kMoveUnknown},
        {"cards gone: the betting phase", Turn({C(10), C(6)}, up), Betting(), false, kMoveUnknown},
        {"two cards added at once", Turn({C(2), C(3)}, up), Turn({C(2), C(3), C(4), C(5)}, up), false,
         kMoveUnknown},
        {"card added, bet changed oddly", Turn({C(2), C(3)}, up, 10), Turn({C(2), C(3), C(4)}, up, 15), false,
         kMoveUnknown},
        {"first card changed", Turn({C(2), C(3)}, up), Turn({C(4), C(3), C(5)}, up), false, kMoveUnknown},
    };
    for (const Case& c : cases) {
        const char got = InferMove(c.before, c.after, c.splitInRound);
        EXPECT_EQ(got, c.expected) << c.name << ": got '" << (got ? got : '0') << "'";
    }
}

TEST(MoveInference, CardText) {
    EXPECT_EQ(CardsText({C(10, 2), C(14, 3), C(101, 0), C(13, 0), C(2, 1), C(11, 4)}), "10H AS ?? K 2D JC");
    EXPECT_EQ(HandTotal({C(14), C(14), C(9)}), 21);
    EXPECT_EQ(HandTotal({C(14), C(13), C(5)}), 16);
}

}  // namespace
}  // namespace tavrin::history
