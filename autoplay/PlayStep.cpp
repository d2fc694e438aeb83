// One read-advise-click step: read the table, plan the bet or the move as clicks, and click them
// when the step may.

#include <cstdint>
#include <cstdlib>
#include <mutex>

#include "autoplay/AutoPlayer.h"
#include "autoplay/Moves.h"
#include "log/Log.h"
#include "platform/Desktop.h"
#include "platform/Input.h"

namespace tavrin {

namespace {

// How long the pointer stays on a clicked point after the release before it goes back to where
// the user left it. A browser on X11 that sees the pointer leave its window a few milliseconds
// after a release sometimes drops that click (measured with Chromium on a loaded machine: 3 ms
// lost a click in about one series of eleven in five, 60 ms none in fourteen), and a lost bet
// click leaves a wrong bet on the table.
constexpr std::uint32_t kStayAfterReleaseMs = 60;

}  // namespace

void AutoPlayer::PlanBet(CTavrinBoard& b) {
    auto& moves = b.m_arrMoves;
    if (b.m_nBetValue != 0 || b.m_bCardCount)
        for (int i = 0; i < 9; ++i) moves.push_back(moves::BetDown());

    int amount = 0;
    if (b.m_bCardCount) {
        const int units = BetUnitsForCount(b.GetTrueCount());
        b.m_nWantedChip = b.m_nBaseBet;
        b.m_nBetUnits = units;
        for (int i = 0; i < units; ++i) b.AddBaseBetClicks();
        amount = b.GetBaseBet() * units;
    } else if (b.m_nBetValue != 0) {
        int index = b.m_nBetValue;
        if (index == kBetValueRandom) {
            if (b.m_bNewRandomBet) {
                // A 15-bit draw in [0, 1]: 1..4 with equal chance, 5 only at the very top.
                const double r = (std::rand() & 0x7FFF) / 32767.0;
                b.m_nRandomBet = static_cast<int>(r * 4 + 1);
                b.m_bNewRandomBet = false;
            }
            index = b.m_nRandomBet;
        }
        if (index >= 1 && index <= 6) {
            const BetValue& v = kBetValues[index - 1];
            amount = v.amount;
            b.m_nWantedChip = v.wantedChip;
            for (int i = 0; i < v.upClicks; ++i) moves.push_back(moves::BetUp());
        }
        // Any other index: amount 0, no chip wanted; the bet-down clicks bring the bet to 5.
        if (b.m_nChipIndex == b.m_nWantedChip + 1) moves.clear();
    }
    if (amount == b.m_nBetAmount) moves.clear();
    moves.push_back(moves::Deal());
}

void AutoPlayer::PlanPlay(CTavrinBoard& b) {
    if (b.m_handPlayer.GetCount() < 2) return;
    if (b.m_bUseWild && b.SleeveMakesHand()) {
        b.m_arrMoves.push_back(moves::Sleeve());
        return;
    }
    char letter = b.GetAdvice();
    // No double button: play the D as the hand's no-double move (a soft 18 stands, others hit).
    if (letter == 'D' && !b.m_bDoubleOffered) letter = b.GetNoDoubleLetter();
    switch (letter) {
        case 'D': b.m_arrMoves.push_back(moves::Double()); break;
        case 'H':
            if (b.m_bHitShown) b.m_arrMoves.push_back(moves::Hit());
            break;
        case 'S': b.m_arrMoves.push_back(moves::Stand()); break;
        case 'P': b.m_arrMoves.push_back(moves::Split()); break;
        default: break;
    }
}

void AutoPlayer::PlanMoves(CTavrinBoard& b) {
    b.m_arrMoves.clear();
    b.m_nWantedChip = -1;
    if (!b.m_bActionShown) return;
    if (b.m_bBetting)
        PlanBet(b);
    else
        PlanPlay(b);
}

WindowId PlannedClicksCover(CTavrinBoard& b) {
    IDesktop* desktop = b.Desktop();
    const WindowId game = b.m_hGameWnd.load();
    if (desktop == nullptr || game == kNoWindow) return kNoWindow;
    for (const Move& move : b.m_arrMoves) {
        Point pt{move.clickX, move.clickY};
        b.ToScreen(pt);
        const WindowId at = desktop->TopLevelWindowAt(pt);
        if (at != game) return at == kNoWindow ? desktop->DesktopWindow() : at;
    }
    return kNoWindow;
}

void AutoPlayer::ClickMoves(CTavrinBoard& b) {
    IDesktop* desktop = b.Desktop();
    if (desktop == nullptr) return;
    MoveList plan;
    {
        std::lock_guard<std::recursive_mutex> hold(b.m_lock);
        plan = b.m_arrMoves;
    }
    IClock& clock = b.Clock();
    // Moved to twice before the press and once more before the release, 10 ms to settle, 6 ms
    // held, then kStayAfterReleaseMs before the pointer goes back.
    ClickSpec spec;
    spec.beforePressMs = 10;
    spec.holdMs = 6;
    spec.beforeRestoreMs = kStayAfterReleaseMs;
    spec.repeatMove = true;
    for (const Move& move : plan) {
        {
            std::lock_guard<std::recursive_mutex> hold(b.m_lock);
            // A covered point sets the status and the log there (ClickGamePoint).
            if (b.ClickGamePoint({move.clickX, move.clickY}, spec) != ClickResult::Clicked) return;
            b.m_nPauseMs = 10;
            if (plan.size() == 1) b.m_bNewRandomBet = true;
        }
        b.m_dwLastActionTick = clock.TickCount();
    }
}

bool AutoPlayer::PlayStep(CTavrinBoard& b, bool bRead) {
    b.m_nPauseMs = 0;
    if (bRead && !(b.FindGame() && b.ReadGameLocked())) return false;
    {
        std::lock_guard<std::recursive_mutex> hold(b.m_lock);
        PlanMoves(b);
    }
    if (!b.m_bPlayMoves) return true;  // a hint only
    if (!b.CanAct()) return false;     // the user holds the button: hands off, plan kept
    IDesktop* desktop = b.Desktop();
    const WindowId wnd = b.m_hLastGameWnd.load();
    if (desktop && wnd != kNoWindow && desktop->IsWindow(wnd)) desktop->BringToFront(wnd);
    {
        // A window kept above the game (raising the game does not lower it) would take the
        // clicks: pause, plan kept, until the points are clear. Each click checks once more.
        std::lock_guard<std::recursive_mutex> hold(b.m_lock);
        if (const WindowId cover = PlannedClicksCover(b); cover != kNoWindow) {
            ReportCovered(b, cover);
            return false;
        }
    }
    ClickMoves(b);
    b.m_dwLastActionTick = b.Clock().TickCount();
    return true;
}

}  // namespace tavrin
