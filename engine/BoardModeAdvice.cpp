// The board's question to the computed advice modes: the hand, the up-card, the table's rules,
// the true count and the cards seen since the shuffle.

#include <algorithm>

#include "engine/Board.h"

namespace tavrin {

ModeAdvice CTavrinBoard::GetModeAdvice() const {
    if (m_nAdvice <= 0 || m_nAdvice >= kAdviceModeCount || m_handDealer.GetCount() == 0) return {};
    ModeAdviceQuestion question;
    question.mode = static_cast<AdviceMode>(m_nAdvice);
    // Rules words that do not parse leave the defaults; the table map that holds them reports the
    // error where they are entered.
    question.rules = ParseRules(m_strRules, nullptr).value_or(Rules{});
    question.up = RankValueIndex(m_handDealer[0].m_nRank);
    if (question.up < 0) return {};
    for (const Card& card : m_handPlayer) {
        const int v = RankValueIndex(card.m_nRank);
        if (v < 0) return {};
        question.hand.push_back(v);
    }
    question.trueCount = GetTrueCount();
    // Everything seen, less this round's hand and up-card, which the engine takes out itself.
    for (int v = 0; v < kValueCount; ++v) question.seen[v] = m_arrSeen[v] + m_arrRoundSeen[v];
    for (int v : question.hand) question.seen[v] = std::max(0, question.seen[v] - 1);
    question.seen[question.up] = std::max(0, question.seen[question.up] - 1);
    return AdviseByMode(question);
}

}  // namespace tavrin
