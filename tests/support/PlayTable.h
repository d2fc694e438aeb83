#pragma once
// Test support: a whole assembled board on the simulated desktop — the reader, the game screen,
// the locator and the player installed as the program installs them — with a browser window that
// shows rendered scenes of the game.

#include <memory>

#include "autoplay/AutoPlayer.h"
#include "capture/GameLocator.h"
#include "capture/GameScreen.h"
#include "tests/support/SceneDesktop.h"
#include "capture/GameReader.h"

namespace tavrin::testsupport {

// Wires a board to a desktop with the given reader, locator and player; the program's own
// assembly does the same. The reader captures through CExtBitmap::CaptureScreen.
void AssembleBoard(CTavrinBoard& board, IDesktop& desktop, GameReader& reader, GameLocator& locator,
                   AutoPlayer& player);

class PlayTable : public SceneDesktop {
public:
    explicit PlayTable(Rect browserRect = kBrowserRect);
    ~PlayTable();

    // The screen point where a click at a game-area click point lands: the click frame's origin
    // is 8 pixels left of and 6 above the capture frame's.
    Point ClickToScreen(Point click) const { return GameToScreen({click.x - 8, click.y - 6}); }
    // The screen positions of the synthesised primary-button presses so far.
    std::vector<Point> Presses(MouseButton button = MouseButton::Left);

    GameReader reader;
    GameLocator locator;
    AutoPlayer player;
    CTavrinBoard board{desktop};  // last: goes first, while its reader and player still exist
};

}  // namespace tavrin::testsupport
