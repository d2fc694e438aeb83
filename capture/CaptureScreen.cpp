// The copy of the game area: off the screen, and from the game window's own contents.

#include <mutex>
#include <utility>

#include "capture/GameCapture.h"
#include "log/Log.h"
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

namespace {

const char* CaptureFailure(WindowCapture result) {
    switch (result) {
        case WindowCapture::NotAWindow: return "game area: the game window is gone";
        case WindowCapture::Failed: return "game area: the game window could not be read";
        default: return "";
    }
}

}  // namespace

bool CaptureGameArea(IDesktop& desktop, WindowId wnd, const Rect& rcScreen, CExtBitmap& image,
                     int& nColorDepth) {
    static std::mutex s_logMutex;
    static LogOnChange s_failure(LogLevel::Warning, LogCategory::Capture);
    image.Release();
    if (rcScreen.IsEmpty()) return false;
    nColorDepth = desktop.ColourDepth();
    ScreenImage shot;
    const WindowCapture result = desktop.CaptureWindow(wnd, rcScreen, shot);
    {
        std::lock_guard<std::mutex> hold(s_logMutex);
        if (result == WindowCapture::Captured)
            s_failure.Clear();
        else
            s_failure.Report(CaptureFailure(result));
    }
    if (result != WindowCapture::Captured) return false;
    if (shot.depth > 0) nColorDepth = shot.depth;
    return image.AdoptCapture(std::move(shot));
}

GameReader::CaptureFn GameAreaCapture(const CTavrinBoard& board) {
    return [&board](IDesktop& desktop, const Rect& rc, CExtBitmap& image, int& depth) {
        return CaptureGameArea(desktop, board.m_hGameWnd.load(), rc, image, depth);
    };
}

}  // namespace tavrin
