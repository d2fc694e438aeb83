// The board's window operations: make sure a game window is known, and locate the game in it and
// read it under the board lock.

#include <mutex>

#include "capture/GameLocator.h"
#include "capture/GameScreen.h"
#include "capture/ReadingMap.h"
#include "platform/Desktop.h"
#include "vision/WindowSnapshot.h"

namespace tavrin {
namespace {

void SetStatus(CTavrinBoard& board, const char* text) {
    std::lock_guard<std::recursive_mutex> hold(board.m_lock);
    board.m_strStatus = text;
}

}  // namespace

void GameLocator::GetGameRect(const CTavrinBoard& board, Rect& rc) {
    rc = Rect{};
    IDesktop* desktop = board.Desktop();
    if (desktop == nullptr) return;
    const std::optional<WindowInfo> info = desktop->GetWindow(board.m_hGameWnd.load());
    if (!info) return;
    rc = info->rect;
    int ox = 0, oy = 0;
    if (board.m_screen) board.m_screen->GetOrigin(ox, oy);
    if (ox == 0 && oy == 0) return;
    rc.left = info->rect.left + ox - readmap::kAnchorX;
    rc.top = info->rect.top + oy - readmap::kAnchorY;
    rc.right = rc.left + readmap::kGameW;
    rc.bottom = rc.top + readmap::kGameH;
}

bool CTavrinBoard::FindGame() {
    if (m_desktop == nullptr || !m_screen) {
        SetStatus(*this, kStatusGameNotFound);
        return false;
    }
    const WindowId current = m_hGameWnd.load();
    if (current != kNoWindow && m_desktop->IsWindow(current)) return true;

    m_hGameWnd = kNoWindow;
    if (m_screen->FindGameWindow()) {
        m_hGameWnd = m_screen->m_hWnd.load();
        m_hLastGameWnd = m_screen->m_hWnd.load();
    }
    if (m_hGameWnd.load() == kNoWindow) {
        const WindowId last = m_hLastGameWnd.load();
        SetStatus(*this, last != kNoWindow && m_desktop->IsWindow(last) ? kStatusWaiting
                                                                         : kStatusGameNotFound);
        return false;
    }
    if (!m_screen->HasOrigin()) SetStatus(*this, m_screen->WaitingStatus());
    return true;
}

bool CTavrinBoard::ReadGameLocked() {
    if (!m_screen) return false;
    // One locate-read cycle at a time, and the read sees the snapshot its own locate took. The
    // cycle is taken before the board lock, always in that order.
    LocateReadCycle cycle(m_screen->Snapshot());
    if (!m_screen->LocateGameArea()) {
        SetStatus(*this, m_screen->WaitingStatus());
        return false;
    }
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    bool read = false;
    if (m_hGameWnd.load() != kNoWindow) {
        Rect rc;
        GetGameRect(rc);
        read = ReadGame(rc);
    }
    return read && m_bOnTable;
}

}  // namespace tavrin
