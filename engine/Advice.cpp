// The advice in words: the same lookup as GetAdvice, told as a move and its reason.

#include "engine/Advice.h"

#include <charconv>
#include <cstring>
#include <string>
#include <vector>

#include "engine/BetPlan.h"
#include "engine/StrategyLookup.h"

namespace tavrin {
namespace {

using strategy::Lookup;
using strategy::RowKind;

constexpr const char* kDash = " \u2014 ";

std::string Signed(int value) { return (value >= 0 ? "+" : "") + std::to_string(value); }

std::string ValueName(int value) { return value == 11 ? "ace" : std::to_string(value); }

std::string PairName(int value) { return value == 11 ? "aces" : std::to_string(value) + "s"; }

bool HoldsAce(const CardSet& hand) {
    for (const Card& card : hand)
        if (card.m_nRank == kRankAce) return true;
    return false;
}

// The hand as its hard-chart row sees it: every ace 11 unless that busts. A total that keeps an
// ace at 11 is called soft, as a player would.
std::string HardLabel(const CTavrinBoard& board) {
    int total = 0;
    for (const Card& card : board.m_handPlayer) total += card.GetValue();
    if (total > 21) total = board.GetHardTotal();
    const bool soft = HoldsAce(board.m_handPlayer) && total != board.GetHardTotal();
    return (soft ? "soft " : "hard ") + std::to_string(total);
}

std::string HandLabel(const CTavrinBoard& board, const Lookup& look) {
    if (look.notSplit) return HardLabel(board);
    switch (look.kind) {
        case RowKind::kPair: return "pair of " + PairName(look.row + 2);
        case RowKind::kSoft: return "soft " + std::to_string(look.row + 13);
        default: break;
    }
    return HardLabel(board);
}

// ", true count +4 > index 3" for an entry with an index; "" for a single-letter entry.
std::string CountReason(const CTavrinBoard& board, const char* entry) {
    if (entry == nullptr) return "";
    const char* space = std::strchr(entry, ' ');
    if (space == nullptr) return "";
    int index = 0;
    std::from_chars(entry, space, index);
    const int tc = board.GetTrueCount();
    return ", true count " + Signed(tc) + (tc <= index ? " \u2264 index " : " > index ") +
           std::to_string(index);
}

// A D that cannot be played as a double: the hand's no-double move.
char WithoutDouble(const CTavrinBoard& board, char letter) {
    return letter == 'D' ? board.GetNoDoubleLetter() : letter;
}

// The computed modes of the Advice setting: the move, where it comes from, and every play's value.
bool ModeMoveAdvice(const CTavrinBoard& board, bool doubleOffered, Advice& advice) {
    if (board.m_nAdvice == 0) return false;
    const ModeAdvice mode = board.GetModeAdvice();
    if (!mode.valid) return false;
    const CardSet& hand = board.m_handPlayer;
    char letter = mode.letter;
    std::string note;
    if (letter == 'D' && !doubleOffered) {
        letter = WithoutDouble(board, letter);
        note = "; no double offered";
    }
    if (mode.surrenderBest) note += "; surrender where the table offers it";
    const bool pair = hand.GetCount() == 2 && hand[0].GetValue() == hand[1].GetValue();
    const std::string label = pair ? "pair of " + PairName(hand[0].GetValue()) : HardLabel(board);
    advice.letter = letter;
    advice.text = std::string(AdviceMoveName(letter)) + kDash + label + " against " +
                  ValueName(board.m_handDealer[0].GetValue()) + " (" + mode.source + note + ")";
    if (!mode.values.empty()) advice.text += ": " + mode.values;
    return true;
}

Advice MoveAdvice(const CTavrinBoard& board, bool doubleOffered) {
    Advice advice;
    if (ModeMoveAdvice(board, doubleOffered, advice)) return advice;
    const bool count = board.m_bCardCount != 0;
    const Lookup look = strategy::LookUp(board, count);
    if (!look.looked) {
        advice.letter = 'S';
        advice.text = std::string("Stand") + kDash +
                      (board.m_handDealer.GetCount() == 0 ? "no dealer card" : "dealer's up-card not read");
        return advice;
    }

    std::vector<std::string> notes;
    if (look.notSplit) notes.push_back(PairName(board.m_handPlayer[0].GetValue()) + " not split");
    char letter = look.letter;
    if (letter == 'D' && board.m_handPlayer.GetCount() > 2) {
        letter = WithoutDouble(board, letter);
        notes.push_back("no double after two cards");
    } else if (letter == 'D' && !doubleOffered) {
        letter = WithoutDouble(board, letter);
        notes.push_back("no double offered");
    }

    std::string reason;
    if (count) {
        reason = CountReason(board, look.notSplit ? look.hardEntry : look.entry);
        // The source: the count table agrees with the basic chart here, or deviates from it.
        char basic = strategy::LookUp(board, false).letter;
        if (basic == 'D' && (board.m_handPlayer.GetCount() > 2 || !doubleOffered))
            basic = WithoutDouble(board, basic);
        if (letter != basic)
            notes.insert(notes.begin(), "deviation");
        else if (!reason.empty())
            notes.insert(notes.begin(), "basic");
    }

    advice.letter = letter;
    advice.text = std::string(AdviceMoveName(letter)) + kDash + HandLabel(board, look) +
                  " against " + ValueName(look.column + 2) + reason;
    if (!notes.empty()) {
        advice.text += " (";
        for (std::size_t i = 0; i < notes.size(); ++i) advice.text += (i ? "; " : "") + notes[i];
        advice.text += ")";
    }
    return advice;
}

Advice BetAdvice(const CTavrinBoard& board) {
    Advice advice{kAdviceBet, {}};
    if (board.m_bCardCount) {
        const int tc = board.GetTrueCount();
        const int units = BetUnitsForCount(tc);
        const int base = board.GetBaseBet();
        advice.text = "Bet " + std::to_string(base * units) + kDash + "true count " + Signed(tc) +
                      ": " + std::to_string(units) + (units == 1 ? " unit of " : " units of ") +
                      std::to_string(base);
        return advice;
    }
    const int index = board.m_nBetValue;
    if (index == kBetValueCurrent) {
        advice.text = std::string("Keep the bet") + kDash + "Bet Value Current";
    } else if (index >= 1 && index <= 6) {
        const int amount = kBetValues[index - 1].amount;
        advice.text = "Bet " + std::to_string(amount) + kDash + "Bet Value " + std::to_string(amount);
    } else if (index == kBetValueRandom) {
        // The play step draws the random bet when it plans; until then its amount is unknown.
        const int drawn = board.m_nRandomBet;
        advice.text = !board.m_bNewRandomBet && drawn >= 1 && drawn <= 6
                          ? "Bet " + std::to_string(kBetValues[drawn - 1].amount)
                          : std::string("Bet a random amount");
        advice.text += std::string(kDash) + "Bet Value Random";
    } else {
        advice.text = std::string("Bet 5") + kDash + "no Bet Value chosen";
    }
    return advice;
}

Advice InsuranceAdvice(const CTavrinBoard& board) {
    const int tc = board.GetTrueCount();
    if (board.m_bBuyInsurance)
        return {kAdviceBuyInsurance, std::string("Buy insurance") + kDash + "Buy Insurance is on"};
    if (tc >= 3)
        return {kAdviceBuyInsurance, "Buy insurance" + std::string(kDash) + "true count " + Signed(tc) + " \u2265 3"};
    return {kAdviceDeclineInsurance,
            "Decline insurance" + std::string(kDash) + "true count " + Signed(tc) + " < 3"};
}

Advice TableAdvice(const CTavrinBoard& board) {
    if (!board.m_bActionShown) return {};
    if (board.m_bBetting) return BetAdvice(board);
    if (board.m_handPlayer.GetCount() < 2) return {};
    if (board.m_bUseWild && board.SleeveMakesHand())
        return {kAdviceUseSleeve, std::string(AdviceMoveName(kAdviceUseSleeve)) + kDash + "makes " +
                                      std::to_string(board.GetSleeveTotal())};
    return MoveAdvice(board, board.m_bDoubleOffered != 0);
}

}  // namespace

const char* AdviceMoveName(char letter) {
    switch (letter) {
        case 'H': return "Hit";
        case 'S': return "Stand";
        case 'D': return "Double";
        case 'P': return "Split";
        case kAdviceUseSleeve: return "Use the sleeve card";
        case kAdviceBuyInsurance: return "Buy insurance";
        case kAdviceDeclineInsurance: return "Decline insurance";
        case kAdviceBet: return "Bet";
        default: return "";
    }
}

Advice ExplainAdvice(const CTavrinBoard& board, AdviceQuestion question) {
    switch (question) {
        case AdviceQuestion::kHand: return MoveAdvice(board, true);
        case AdviceQuestion::kTable: return TableAdvice(board);
        case AdviceQuestion::kInsurance: return InsuranceAdvice(board);
    }
    return {};
}

}  // namespace tavrin
