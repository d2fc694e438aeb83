// The mouse driver: game-area points to screen points, and the board's clicks, all made through
// the one guarded click of platform/Input.h; and the test that keeps the program's hands off
// while the user holds the primary button. Every operation is a no-op (CanAct: true) on a board
// without a desktop.

#include <cstdint>
#include <optional>

#include "autoplay/AutoPlayer.h"
#include "capture/GameScreen.h"
#include "log/Log.h"
#include "engine/Board.h"
#include "platform/Desktop.h"
#include "platform/Input.h"
#include "vision/WindowHelpers.h"

namespace tavrin {

namespace {

// How long a read showing an already-clicked picture keeps the next click back.
constexpr std::uint32_t kStaleClickMs = 3000;

}  // namespace

bool CTavrinBoard::CanAct() {
    return m_desktop == nullptr || !IsMouseButtonDown(*m_desktop, MouseRole::Primary);
}

void CTavrinBoard::ToScreen(Point& pt) {
    // The click frame is 8 pixels left of and 6 above the capture frame of GetGameRect.
    if (m_desktop == nullptr) return;
    Rect rc;
    if (auto info = m_desktop->GetWindow(m_hGameWnd.load())) rc = info->rect;
    int ox = 0, oy = 0;
    if (m_screen) m_screen->GetOrigin(ox, oy);
    pt.x += rc.left + ox - 145;
    pt.y += rc.top + oy - 47;
}

void CTavrinBoard::MoveMouseTo(int x, int y) {
    if (m_desktop) MovePointerTo(*m_desktop, Point{x, y});
}

ClickResult CTavrinBoard::ClickGamePoint(Point pt, const ClickSpec& how) {
    if (m_desktop == nullptr) return ClickResult::Stopped;
    // A later read that still shows the very picture an earlier click was planned from: the game
    // has not repainted since that click, so this plan is stale. No click for a while; a game that
    // ignored the click gets it again after kStaleClickMs.
    const std::uint32_t now = m_desktop->TickCount();
    if (m_nReadSeq != m_nClickedSeq && m_nReadHash == m_nClickedHash && m_nClickedSeq != 0 &&
        now - m_dwClickedTick < kStaleClickMs)
        return ClickResult::Stopped;
    ClickSpec spec = how;
    ToScreen(pt);
    spec.at = pt;
    // Only into the game window: where another window shows at the point, no press is made.
    spec.window = m_hGameWnd.load();
    // A worker that has been asked to stop makes no further click.
    spec.stopRequested = [this] { return PlayStopRequested(); };
    const ClickResult result = GuardedClick(*m_desktop, spec);
    if (result == ClickResult::Clicked) {
        m_nClickedHash = m_nReadHash;
        m_nClickedSeq = m_nReadSeq;
        m_dwClickedTick = now;
        ReportClear(*this);
    } else if (result == ClickResult::Covered) {
        ReportCovered(*this, m_desktop->TopLevelWindowAt(pt));
    }
    return result;
}

void ReportCovered(CTavrinBoard& b, WindowId cover) {
    bool own = false;
    if (b.m_screen) {
        const std::optional<WindowInfo> info = b.Desktop() ? b.Desktop()->GetWindow(cover) : std::nullopt;
        own = info ? b.m_screen->IsOwnWindow(*info) : b.m_screen->IsOwnWindow(cover);
    }
    b.m_strStatus = own ? kStatusOwnWindowCovers : kStatusCovered;
    if (b.m_bCoverPaused.exchange(true)) return;
    if (own)
        LogInfo(LogCategory::AutoPlay,
                "auto-play paused: Tavrin's own window covers the game where it would click; move it off the game");
    else
        LogInfo(LogCategory::AutoPlay, "auto-play paused: another window covers the game where it would click");
}

void ReportClear(CTavrinBoard& b) {
    if (b.m_bCoverPaused.exchange(false))
        LogInfo(LogCategory::AutoPlay, "auto-play resumed: the game window is clear");
}

void CTavrinBoard::ClickAt(Point pt) {
    if (!m_bPlayMoves || m_desktop == nullptr) return;
    ClickSpec spec;  // 4 ms before the press, press and release back to back, 4 ms after
    if (ClickGamePoint(pt, spec) != ClickResult::Clicked) return;
    // The prompt picture goes; the panel repaints it away on its next paint.
    m_bShowMessage = false;
}

}  // namespace tavrin
