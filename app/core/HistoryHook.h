#pragma once
// Feeds the hand history from the board: installed in place of the board's reader and player, it
// forwards every call to them and, after each read, gives the recorder a copy of what the read
// saw; after a step that clicked a play move, it tells the recorder which move. Reads run on the
// user-interface thread or the auto-play worker, always under the board lock; the recorder never
// touches the file on those threads.

#include <atomic>

#include "engine/Board.h"
#include "history/HistoryRecorder.h"
#include "history/TableView.h"

namespace tavrin {

class HistoryHook final : public IBoardReader, public IBoardPlayer {
public:
    // `reader` and `player` are the board's real delegates; they must outlive the hook.
    HistoryHook(IBoardReader& reader, IBoardPlayer& player) : m_reader(reader), m_player(player) {}

    // Where reads go; null records nothing. The recorder must outlive every read that may still
    // run (stop the worker first).
    void SetRecorder(history::HistoryRecorder* recorder) { m_recorder.store(recorder); }
    history::HistoryRecorder* Recorder() const { return m_recorder.load(); }

    bool ReadGame(CTavrinBoard& board, const Rect& rcGame) override;
    bool PlayAction(CTavrinBoard& board, const CExtBitmap& capture) override;
    bool PlayStep(CTavrinBoard& board, bool bRead) override;
    void StartPlayThread(CTavrinBoard& board) override { m_player.StartPlayThread(board); }
    void StopPlayThread(CTavrinBoard& board, bool bResetCounters) override {
        m_player.StopPlayThread(board, bResetCounters);
    }
    bool StopRequested() override { return m_player.StopRequested(); }

    // What the last read left on the board, as the recorder takes it. Caller holds board.m_lock.
    static history::TableView Snapshot(const CTavrinBoard& board, bool promptAnswered);

private:
    IBoardReader& m_reader;
    IBoardPlayer& m_player;
    std::atomic<history::HistoryRecorder*> m_recorder{nullptr};
    bool m_promptAnswered = false;  // set by PlayAction within the read in progress; under the lock
};

}  // namespace tavrin
