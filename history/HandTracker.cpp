#include "history/HandTracker.h"

#include "history/MoveInference.h"

namespace tavrin::history {

void HandTracker::OnRead(const TableView& v, Output& out) {
    if (!m_haveBaseline) {
        m_haveBaseline = true;
        m_lastTotalWon = v.totalWon;
        m_lastGames = v.games;
    }
    const int delta = v.totalWon - m_lastTotalWon;
    m_lastTotalWon = v.totalWon;

    if (v.games != m_lastGames) {
        // An end-of-game result was tallied by this read: tokens, not chips of a round.
        m_lastGames = v.games;
        if (m_hand) CloseHand(out);
        GameRecord game;
        game.game = m_game;
        game.endedAt = v.timeMs;
        game.tokens = delta;
        out.games.push_back(game);
        ++m_game;
        m_roundRecorded = false;
        return;
    }

    if (!v.onTable) {
        if (v.insuranceAdvice != '\0' || v.promptClicked) {
            m_promptSeen = true;
            m_promptClicked = v.promptClicked;
            m_promptInsurance = v.insuranceAdvice;
        }
        return;
    }

    if (v.betting) {
        if (m_hand) {
            if (m_hand->result == 0) m_hand->result = delta;
            SettleDecision(v);
            CloseHand(out);
        }
        m_roundRecorded = false;
        m_splitInRound = false;
        m_promptSeen = false;
        return;
    }

    if (!m_hand) {
        if (m_roundRecorded || v.player.size() < 2) return;
        OpenHand(v);
    }
    SettleDecision(v);
    if (!m_decisionView && v.PlayersTurn()) {
        m_decisionView = v;
        m_clicked = '\0';
    }
    if (!v.player.empty()) m_hand->playerFinal = CardsText(v.player);
    if (!v.dealer.empty()) m_hand->dealerCards = CardsText(v.dealer);
    if (delta != 0) {
        m_hand->result += delta;
        if (m_decisionView) CloseDecision(m_clicked ? m_clicked : kMoveUnknown);
        CloseHand(out);
        m_roundRecorded = true;
    }
}

void HandTracker::OnClicked(char letter) {
    if (m_decisionView) m_clicked = letter;
}

void HandTracker::OpenHand(const TableView& v) {
    HandRecord hand;
    hand.game = m_game;
    hand.seq = m_seq + 1;
    hand.playedAt = v.timeMs;
    hand.bet = v.betAmount;
    const std::vector<SeenCard> dealt(v.player.begin(), v.player.begin() + 2);
    hand.playerCards = CardsText(dealt);
    hand.playerFinal = CardsText(v.player);
    hand.dealerCards = CardsText(v.dealer);
    hand.upCard = v.dealer.empty() ? std::string() : CardText(v.dealer.front());
    hand.sleeveCard = v.sleeve.rank != 0 ? CardText(v.sleeve) : std::string();
    hand.trueCount = v.trueCount;
    hand.insuranceOffered = !v.dealer.empty() && v.dealer.front().rank == 14;
    if (hand.insuranceOffered && m_promptSeen && m_promptClicked)
        hand.insuranceTaken = m_promptInsurance == 'Y';
    m_hand = std::move(hand);
    m_decisionView.reset();
    m_clicked = '\0';
}

void HandTracker::SettleDecision(const TableView& v) {
    if (!m_decisionView) return;
    const char inferred = InferMove(*m_decisionView, v, m_splitInRound);
    if (inferred == kNoChange) return;
    // What the program clicked is what was done; the reads only tell the user's own moves.
    CloseDecision(m_clicked ? m_clicked : inferred);
}

void HandTracker::CloseDecision(char move) {
    const TableView& d = *m_decisionView;
    DecisionRecord decision;
    decision.order = static_cast<int>(m_hand->decisions.size()) + 1;
    decision.cardsInView = CardsText(d.player) + " vs " + CardsText(d.dealer);
    decision.advice = d.advice ? d.advice : kMoveUnknown;
    decision.reason = d.adviceText;
    decision.trueCount = d.trueCount;
    decision.move = move;
    decision.byAutoPlay = m_clicked != '\0';
    if (move == 'P') m_splitInRound = true;
    m_hand->decisions.push_back(std::move(decision));
    m_decisionView.reset();
    m_clicked = '\0';
}

void HandTracker::CloseHand(Output& out) {
    if (m_decisionView) CloseDecision(m_clicked ? m_clicked : kMoveUnknown);
    ++m_seq;
    out.hands.push_back(std::move(*m_hand));
    m_hand.reset();
}

}  // namespace tavrin::history
