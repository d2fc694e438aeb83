#pragma once
// The program's IGameAccess: forwards to the board's own operations. Those are defined in the
// capture and auto-play layers, so whoever includes this links tavrin_capture and tavrin_autoplay.

#include "app/core/ControlLoop.h"
#include "capture/GameScreen.h"

namespace tavrin {

class BoardGameAccess final : public IGameAccess {
public:
    explicit BoardGameAccess(CTavrinBoard& board) : m_board(board) {}
    bool FindGame() override { return m_board.FindGame(); }
    bool ReadGameLocked() override { return m_board.ReadGameLocked(); }
    bool CanAct() override { return m_board.CanAct(); }
    std::optional<Rect> GameArea() override {
        if (!m_board.m_screen || !m_board.m_screen->HasOrigin()) return std::nullopt;
        Rect rc;
        m_board.GetGameRect(rc);
        if (rc.IsEmpty()) return std::nullopt;
        return rc;
    }
    bool ZoomResetSent() override {
        if (!m_board.m_screen || m_board.m_screen->ZoomResetPending() || !m_board.Desktop()) return false;
        const auto info = m_board.Desktop()->GetWindow(m_board.m_hGameWnd.load());
        return info && IsBrowserWindow(*m_board.Desktop(), *info);
    }
    bool IsOwnWindow(WindowId id) override { return m_board.m_screen && m_board.m_screen->IsOwnWindow(id); }

private:
    CTavrinBoard& m_board;
};

}  // namespace tavrin
