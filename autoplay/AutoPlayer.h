#pragma once
// The board's player: answers the game's prompts, plans each step's clicks, clicks them, and runs
// the auto-play worker. Install it with CTavrinBoard::SetPlayer; it must outlive the board.

#include <functional>
#include <memory>

#include "autoplay/PlayWorker.h"
#include "capture/TemplateSet.h"
#include "engine/Board.h"
#include "platform/Desktop.h"
#include "vision/ExtBitmap.h"

namespace tavrin {

// Reads a signed amount in the game's digit fonts at (x, y) of a capture (the reader's
// ReadAmount); 0 when nothing is readable.
using AmountReader = std::function<int(const CExtBitmap& image, int x, int y)>;

// The status while another window lies over a point the step would click: auto-play makes no
// click until the point is clear again, and then goes on by itself.
inline constexpr const char* kStatusCovered = "Game window is covered";

// The window that shows at the screen point of a planned move (the point the click would press,
// through ToScreen) in place of the game window; kNoWindow when every point is clear. Caller
// holds m_lock.
WindowId PlannedClicksCover(CTavrinBoard& board);

// Auto-play waits because `cover` lies over a point it would click: sets kStatusCovered, or
// kStatusOwnWindowCovers when the cover is one of the program's own windows (which a desktop may place
// over the game and refuse to let the program move), and logs the pause once. kNoWindow (nothing
// shows there) counts as another window. Caller holds m_lock.
void ReportCovered(CTavrinBoard& board, WindowId cover);
// A click went through: once after a pause, logs that play goes on.
void ReportClear(CTavrinBoard& board);

class AutoPlayer : public IBoardPlayer {
public:
    AutoPlayer();
    ~AutoPlayer() override;

    bool PlayAction(CTavrinBoard& board, const CExtBitmap& capture) override;
    bool PlayStep(CTavrinBoard& board, bool bRead) override;
    void StartPlayThread(CTavrinBoard& board) override;
    void StopPlayThread(CTavrinBoard& board, bool bResetCounters) override;
    bool StopRequested() override { return m_worker.StopRequested(); }

    // This player's auto-play worker.
    PlayWorker& Worker() { return m_worker; }

    // Plans the clicks for the table as last read into m_arrMoves. Caller holds m_lock.
    static void PlanMoves(CTavrinBoard& board);
    // Clicks every move of the plan, one board-lock hold per click; stops early when the worker
    // is asked to stop.
    static void ClickMoves(CTavrinBoard& board);

    // Loads the prompt templates and their tolerances from a template set: the embedded one by
    // the constructor, a pack's when the program loads one. Not while the worker runs.
    void LoadTemplates(const TemplateSet& set = *TemplateSet::Embedded());
    // The reader's amount function for the end-of-game badge; without one the badge reads 0.
    void SetAmountReader(AmountReader reader) { m_readAmount = std::move(reader); }

    // The prompt templates; empty ones never match.
    CExtBitmap m_tmplSeatPrompt;       // 5122
    CExtBitmap m_tmplOkPrompt;         // 5549
    CExtBitmap m_tmplShufflePrompt;    // 5555
    CExtBitmap m_tmplInsurancePrompt;  // 5551
    CExtBitmap m_tmplBadge;            // 5146
    double m_tolSeat = 0, m_tolOk = 0, m_tolShuffle = 0, m_tolInsurance = 0, m_tolBadge = 0;

private:
    static void PlanBet(CTavrinBoard& board);
    static void PlanPlay(CTavrinBoard& board);
    void ShowPrompt(CTavrinBoard& board, int pictureId);
    void Tally(CTavrinBoard& board, int won);
    bool EndOfGame(CTavrinBoard& board, const CExtBitmap& capture, bool bPanel);

    AmountReader m_readAmount;
    PlayWorker m_worker;
};

}  // namespace tavrin
