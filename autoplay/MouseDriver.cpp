// The mouse driver: game-area points to screen points, synthesised moves and presses of the
// user's primary button, and the test that keeps the program's hands off while the user holds it.
// Every operation is a no-op (CanAct: true) on a board without a desktop.

#include <cstdint>

#include "capture/GameScreen.h"
#include "engine/Board.h"
#include "platform/Desktop.h"
#include "vision/WindowHelpers.h"

namespace tavrin {
namespace {

// The button that presses as the user's primary one: the right one when the buttons are swapped.
MouseButton PrimaryButton(IDesktop& desktop) {
    return desktop.ButtonsSwapped() ? MouseButton::Right : MouseButton::Left;
}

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
    if (m_desktop == nullptr) return;
    const Size s = m_desktop->ScreenSize();
    // Normalised to the primary screen: 0 is its first pixel, 65535 its last.
    const int nx = static_cast<int>(65535.0 / (s.width - 1) * x);
    const int ny = static_cast<int>(65535.0 / (s.height - 1) * y);
    m_desktop->MovePointerNormalised(nx, ny);
}

void CTavrinBoard::MouseDown() {
    if (m_desktop) m_desktop->PressButton(PrimaryButton(*m_desktop));
}

void CTavrinBoard::MouseUp() {
    if (m_desktop) m_desktop->ReleaseButton(PrimaryButton(*m_desktop));
}

void CTavrinBoard::MouseClick() {
    // A press that throws may still have gone out: release before passing the error on.
    try {
        MouseDown();
    } catch (...) {
        MouseUp();
        throw;
    }
    MouseUp();
}

void CTavrinBoard::ClickAt(Point pt) {
    if (!m_bPlayMoves || m_desktop == nullptr) return;
    // A worker that has been asked to stop makes no further click.
    if (PlayStopRequested()) return;
    const Point restore = m_desktop->PointerPosition();
    ToScreen(pt);
    MoveMouseTo(pt.x, pt.y);
    Clock().Sleep(4);
    MouseClick();
    Clock().Sleep(4);
    MoveMouseTo(restore.x, restore.y);
    // The prompt picture goes; the panel repaints it away on its next paint.
    m_bShowMessage = false;
}

}  // namespace tavrin
