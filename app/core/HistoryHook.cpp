#include "app/core/HistoryHook.h"

#include <mutex>

#include "engine/Advice.h"

namespace tavrin {

namespace {

std::vector<history::SeenCard> Cards(const CardSet& set) {
    std::vector<history::SeenCard> cards;
    cards.reserve(static_cast<std::size_t>(set.GetCount()));
    for (int i = 0; i < set.GetCount(); ++i) cards.push_back({set[i].m_nRank, set[i].m_nSuit});
    return cards;
}

bool IsPlayLetter(char letter) {
    return letter == 'H' || letter == 'S' || letter == 'D' || letter == 'P' || letter == kAdviceUseSleeve;
}

}  // namespace

history::TableView HistoryHook::Snapshot(const CTavrinBoard& b, bool promptAnswered) {
    history::TableView v;
    v.timeMs = history::NowMs();
    v.onTable = b.m_bOnTable;
    v.totalWon = b.m_nTotalWon;
    v.games = b.m_nGames;
    v.trueCount = b.GetTrueCount();
    if (!v.onTable) {
        if (promptAnswered) {
            v.promptClicked = b.m_bPlayMoves.load();
            v.insuranceAdvice = ExplainAdvice(b, AdviceQuestion::kInsurance).letter == kAdviceBuyInsurance ? 'Y' : 'N';
        }
        return v;
    }
    v.betting = b.m_bBetting;
    v.hitShown = b.m_bHitShown;
    v.standShown = b.m_bStandShown;
    v.doubleOffered = b.m_bDoubleOffered != 0;
    v.betAmount = b.m_nBetAmount;
    v.player = Cards(b.m_handPlayer);
    v.dealer = Cards(b.m_handDealer);
    v.sleeve = {b.m_cardSleeve.m_nRank, b.m_cardSleeve.m_nSuit};
    if (v.PlayersTurn()) {
        const Advice advice = ExplainAdvice(b, AdviceQuestion::kTable);
        if (IsPlayLetter(advice.letter)) {
            v.advice = advice.letter;
            v.adviceText = advice.text;
        }
    }
    return v;
}

bool HistoryHook::ReadGame(CTavrinBoard& board, const Rect& rcGame) {
    m_promptAnswered = false;
    const bool result = m_reader.ReadGame(board, rcGame);
    if (history::HistoryRecorder* recorder = m_recorder.load()) {
        if (recorder->Enabled()) recorder->OnRead(Snapshot(board, m_promptAnswered));
    }
    m_promptAnswered = false;
    return result;
}

bool HistoryHook::PlayAction(CTavrinBoard& board, const CExtBitmap& capture) {
    const auto picture = board.m_imgMessage;
    const bool handled = m_player.PlayAction(board, capture);
    // A prompt was answered rather than an end-of-game screen tallied: every answer puts up a new
    // picture of its button (the picture's flag may already be down again once it was clicked).
    if (handled && board.m_imgMessage != picture) m_promptAnswered = true;
    return handled;
}

bool HistoryHook::PlayStep(CTavrinBoard& board, bool bRead) {
    const bool stepped = m_player.PlayStep(board, bRead);
    history::HistoryRecorder* recorder = m_recorder.load();
    if (!stepped || recorder == nullptr || !board.m_bPlayMoves.load()) return stepped;
    char letter = kAdviceNone;
    {
        std::lock_guard<std::recursive_mutex> hold(board.m_lock);
        // The plan of this step was clicked: name its move the way the plan chose it.
        if (board.m_bOnTable && !board.m_bBetting && !board.m_arrMoves.empty())
            letter = ExplainAdvice(board, AdviceQuestion::kTable).letter;
    }
    if (IsPlayLetter(letter)) recorder->OnClicked(letter);
    return stepped;
}

}  // namespace tavrin
