#include "history/MoveInference.h"

#include <algorithm>

#include "history/HistoryTypes.h"

namespace tavrin::history {

std::string CardText(const SeenCard& card) {
    if (card.rank == 101) return "??";
    std::string text;
    switch (card.rank) {
        case 11: text = "J"; break;
        case 12: text = "Q"; break;
        case 13: text = "K"; break;
        case 14: text = "A"; break;
        default: text = (card.rank >= 2 && card.rank <= 10) ? std::to_string(card.rank) : "-"; break;
    }
    static constexpr char kSuits[] = {'\0', 'D', 'H', 'S', 'C'};
    if (card.suit >= 1 && card.suit <= 4) text += kSuits[card.suit];
    return text;
}

std::string CardsText(const std::vector<SeenCard>& cards) {
    std::string text;
    for (const SeenCard& c : cards) {
        if (!text.empty()) text += ' ';
        text += CardText(c);
    }
    return text;
}

int HandTotal(const std::vector<SeenCard>& cards) {
    int total = 0;
    int aces = 0;
    for (const SeenCard& c : cards) {
        if (c.rank == 14) {
            total += 11;
            ++aces;
        } else if (c.rank >= 11 && c.rank <= 13) {
            total += 10;
        } else if (c.rank >= 2 && c.rank <= 10) {
            total += c.rank;
        }
    }
    while (total > 21 && aces-- > 0) total -= 10;
    return total;
}

char InferMove(const TableView& before, const TableView& after, bool splitInRound) {
    const auto& p = before.player;
    const auto& q = after.player;
    const bool turnGoesOn = after.PlayersTurn();
    if (!after.onTable) return kNoChange;  // a prompt or an animation: wait for the table

    if (q == p) {
        if (turnGoesOn) return kNoChange;
        return 'S';
    }
    if (q.size() == p.size() + 1 && std::equal(p.begin(), p.end(), q.begin())) {
        const SeenCard& added = q.back();
        if (before.sleeve.rank != 0 && after.sleeve.rank == 0 && added == before.sleeve) return 'U';
        if (before.betAmount > 0 && after.betAmount == 2 * before.betAmount) return 'D';
        if (after.betAmount != before.betAmount) return kMoveUnknown;
        if (turnGoesOn) return 'H';
        if (before.doubleOffered && HandTotal(q) < 21) return 'D';
        if (!before.doubleOffered) return 'H';
        return kMoveUnknown;
    }
    const bool pair = p.size() == 2 && p[0].rank == p[1].rank;
    if (pair && q.size() == 2 && q[0].rank == p[0].rank) return 'P';
    // A split hand finished and the next one came to the user's place.
    if (splitInRound && turnGoesOn && q.size() == 2) return 'S';
    return kMoveUnknown;
}

}  // namespace tavrin::history
