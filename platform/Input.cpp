#include "platform/Input.h"

#include <algorithm>
#include <cmath>

namespace tavrin {

int PixelToNormalised(int pixel, int extent) {
    if (extent <= 1) return 0;
    return static_cast<int>(65535.0 / (extent - 1) * pixel);
}

int NormalisedToPixel(int normalised, int extent) {
    if (extent <= 1) return 0;
    const int n = std::clamp(normalised, 0, 65535);
    const long pixel = std::lround(double(n) * double(extent - 1) / 65535.0);
    return static_cast<int>(std::clamp<long>(pixel, 0, extent - 1));
}

void MovePointerTo(IDesktop& desktop, Point screen) {
    const Size s = desktop.ScreenSize();
    desktop.MovePointerNormalised(PixelToNormalised(screen.x, s.width),
                                  PixelToNormalised(screen.y, s.height));
}

MouseButton PhysicalButton(IDesktop& desktop, ButtonRole role) {
    const bool left = (role == ButtonRole::Primary) != desktop.ButtonsSwapped();
    return left ? MouseButton::Left : MouseButton::Right;
}

bool IsButtonRoleDown(IDesktop& desktop, ButtonRole role) {
    return desktop.IsButtonDown(PhysicalButton(desktop, role));
}

namespace {

// Releases the button on every way out of the scope once a press has been sent (or may have
// been: a press that throws may still have gone out).
class PressGuard {
public:
    PressGuard(IDesktop& desktop, MouseButton button) : m_desktop(desktop), m_button(button) {}
    PressGuard(const PressGuard&) = delete;
    PressGuard& operator=(const PressGuard&) = delete;
    ~PressGuard() {
        if (!m_down) return;
        try {
            m_desktop.ReleaseButton(m_button);
        } catch (...) {
        }
    }
    void Press() {
        m_down = true;  // before the call: see above
        m_desktop.PressButton(m_button);
    }
    void Release() {
        m_down = false;
        m_desktop.ReleaseButton(m_button);
    }

private:
    IDesktop& m_desktop;
    MouseButton m_button;
    bool m_down = false;
};

bool Covered(IDesktop& desktop, const ClickSpec& spec) {
    return spec.window != kNoWindow && desktop.TopLevelWindowAt(spec.at) != spec.window;
}

}  // namespace

ClickResult GuardedClick(IDesktop& desktop, const ClickSpec& spec) {
    auto stop = [&] { return spec.stopRequested && spec.stopRequested(); };
    if (stop() || desktop.PointerTakenByUser()) return ClickResult::Stopped;
    if (Covered(desktop, spec)) return ClickResult::Covered;

    const Point restore = desktop.PointerPosition();
    const MouseButton button = PhysicalButton(desktop, spec.button);
    ClickResult result = ClickResult::Clicked;
    MovePointerTo(desktop, spec.at);
    desktop.Sleep(spec.beforePressMs);
    for (int i = 0; i < std::max(1, spec.presses); ++i) {
        if (i > 0) desktop.Sleep(spec.betweenPressesMs);
        // Checked again at the last moment: time has passed since the move.
        if (stop()) {
            result = ClickResult::Stopped;
            break;
        }
        if (Covered(desktop, spec)) {
            result = ClickResult::Covered;
            break;
        }
        // The user took the pointer since the move: the press would land where they are.
        if (desktop.PointerTakenByUser()) {
            result = ClickResult::Stopped;
            break;
        }
        if (spec.repeatMove) MovePointerTo(desktop, spec.at);
        PressGuard press(desktop, button);
        press.Press();
        desktop.Sleep(spec.holdMs);
        if (spec.repeatMove) MovePointerTo(desktop, spec.at);
        press.Release();
    }
    // A pointer the user took is theirs: it is not carried back.
    if (spec.restorePointer && !desktop.PointerTakenByUser()) {
        desktop.Sleep(spec.beforeRestoreMs);
        MovePointerTo(desktop, restore);
    }
    return result;
}

}  // namespace tavrin
