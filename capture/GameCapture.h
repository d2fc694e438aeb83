#pragma once
// The copy of the game area from the game window's own contents: a window lying over the game
// does not hide it where the desktop can read windows off-screen (and on an XWayland desktop,
// whose screen cannot be copied at all, this is the only way to see the game).

#include "engine/Board.h"
#include "platform/Desktop.h"
#include "vision/ExtBitmap.h"
#include "capture/GameReader.h"

namespace tavrin {

// Copies the screen rectangle from the window into the image and reports the display's colour
// depth. Unlike a screen copy the rectangle is not clamped to the screen: a game area that
// begins left of or above the screen's edge is read whole from the window. Anything but
// Captured leaves an empty image; an empty rectangle is Failed.
WindowCapture CaptureGameArea(IDesktop& desktop, WindowId wnd, const Rect& rcScreen, CExtBitmap& image,
                              int& nColorDepth);

// The reader's capture for one board: the game area from the board's current game window. Why a
// copy failed is logged once per change of reason, for each function made here. The board must
// outlive the reader the function is installed on.
GameReader::CaptureFn GameAreaCapture(const CTavrinBoard& board);

}  // namespace tavrin
