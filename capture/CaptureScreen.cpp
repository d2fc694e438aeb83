// The copy of the game area: off the screen, and from the game window's own contents.

#include <memory>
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

WindowCapture CaptureGameArea(IDesktop& desktop, WindowId wnd, const Rect& rcScreen, CExtBitmap& image,
                              int& nColorDepth) {
    image.Release();
    if (rcScreen.IsEmpty()) return WindowCapture::Failed;
    nColorDepth = desktop.ColourDepth();
    ScreenImage shot;
    const WindowCapture result = desktop.CaptureWindow(wnd, rcScreen, shot);
    if (result != WindowCapture::Captured) return result;
    if (shot.depth > 0) nColorDepth = shot.depth;
    return image.AdoptCapture(std::move(shot)) ? WindowCapture::Captured : WindowCapture::Failed;
}

GameReader::CaptureFn GameAreaCapture(const CTavrinBoard& board) {
    // The reader may be asked from more than one thread; its copies share one record of the
    // last failure.
    struct Failures {
        std::mutex lock;
        LogOnChange log{LogLevel::Warning, LogCategory::Capture};
    };
    auto failures = std::make_shared<Failures>();
    return [&board, failures](IDesktop& desktop, const Rect& rc, CExtBitmap& image, int& depth) {
        if (rc.IsEmpty()) {  // no game area yet: nothing failed
            image.Release();
            return false;
        }
        const WindowCapture result = CaptureGameArea(desktop, board.m_hGameWnd.load(), rc, image, depth);
        const std::lock_guard<std::mutex> hold(failures->lock);
        if (result == WindowCapture::Captured)
            failures->log.Clear();
        else
            failures->log.Report(CaptureFailure(result));
        return result == WindowCapture::Captured;
    };
}

}  // namespace tavrin
