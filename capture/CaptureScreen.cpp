// The copy of the game area off the screen.

#include <utility>

#include "platform/Desktop.h"
#include "vision/ExtBitmap.h"

namespace tavrin {

bool CExtBitmap::CaptureScreen(IDesktop& desktop, const Rect& rcScreen, int& nColorDepth) {
    if (rcScreen.IsEmpty()) return false;
    // Negative coordinates are clamped to the screen's edge one by one; the right and bottom are
    // left as they are (the desktop reads black beyond the screen).
    Rect rc = rcScreen;
    if (rc.left < 0) rc.left = 0;
    if (rc.top < 0) rc.top = 0;
    if (rc.right < 0) rc.right = 0;
    if (rc.bottom < 0) rc.bottom = 0;
    m_nWidth = rc.Width();
    m_nHeight = rc.Height();
    if (m_nWidth <= 0 || m_nHeight <= 0) return false;
    nColorDepth = desktop.ColourDepth();
    ScreenImage shot;
    if (!desktop.CaptureScreen(rc, shot)) return false;
    // The rows belong to the capture (m_bOwnsBits false) and go with it on Release.
    return AdoptCapture(std::move(shot));
}

}  // namespace tavrin
