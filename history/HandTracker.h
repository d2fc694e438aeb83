#pragma once
// Turns the stream of reads into hands: a hand opens at the first table read of a round that
// shows the user's cards, collects one decision per situation the user faced (the advice then,
// the move made after), and closes when its result is read (or, for a push or a result that was
// never read, at the next betting phase). End-of-game results become game records, and the game
// number moves on.
//
// Reads that repeat the same situation (the idle monitor reads every 900 ms) add nothing. Not
// thread-safe: the recorder serialises the calls.

#include <optional>
#include <vector>

#include "history/HistoryTypes.h"
#include "history/TableView.h"

namespace tavrin::history {

class HandTracker {
public:
    struct Output {
        std::vector<HandRecord> hands;
        std::vector<GameRecord> games;
    };

    // One read, as the reader left the board. Completed records are appended to `out`.
    void OnRead(const TableView& view, Output& out);
    // The program clicked `letter` (H S D P U) for the decision in view: auto-play or Play Hint.
    void OnClicked(char letter);

    // The game number the next hand belongs to and the number of hands recorded so far.
    int Game() const { return m_game; }
    int HandsRecorded() const { return m_seq; }
    bool HandOpen() const { return m_hand.has_value(); }

private:
    void OpenHand(const TableView& view);
    void SettleDecision(const TableView& view);
    void CloseDecision(char move);
    void CloseHand(Output& out);

    bool m_haveBaseline = false;
    int m_lastTotalWon = 0;
    int m_lastGames = 0;

    int m_game = 1;
    int m_seq = 0;
    bool m_roundRecorded = false;  // the round in view has been written; wait for the betting phase
    bool m_splitInRound = false;

    // The last prompt answered since the betting phase (the insurance question comes right after
    // the deal): whether the program clicked it, and the insurance advice it followed.
    bool m_promptSeen = false;
    bool m_promptClicked = false;
    char m_promptInsurance = '\0';

    std::optional<HandRecord> m_hand;
    std::optional<TableView> m_decisionView;  // the situation of the open decision
    char m_clicked = '\0';                    // what the program clicked for it
};

}  // namespace tavrin::history
