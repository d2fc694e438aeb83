#pragma once
// The board's delegates in the program: the game-screen reader, the game-area locator, the
// player, the panel painter, and the game screen on the desktop. They must outlive the board
// they are installed on.

#include <memory>

#include "app/core/HistoryHook.h"
#include "autoplay/AutoPlayer.h"
#include "board/CBoardPainter.h"
#include "capture/GameCapture.h"
#include "capture/GameLocator.h"
#include "capture/GameScreen.h"
#include "engine/Board.h"
#include "vision/GameReader.h"

namespace tavrin {

struct BoardLayers {
    explicit BoardLayers(IDesktop& desktop) : desktop(desktop) {
        player.SetAmountReader([this](const CExtBitmap& image, int x, int y) {
            return reader.ReadAmount(image, x, y);
        });
    }
    BoardLayers(const BoardLayers&) = delete;
    BoardLayers& operator=(const BoardLayers&) = delete;

    void Install(CTavrinBoard& board) {
        board.SetDesktop(&desktop);
        board.m_screen = std::make_shared<GameScreen>(desktop);
        // The game area comes from the game window's own contents; reads and steps pass through
        // the history hook on their way to the reader and player.
        reader.SetCapture(GameAreaCapture(board));
        board.SetReader(&hook);
        board.SetLocator(&locator);
        board.SetPlayer(&hook);
        board.SetPainter(&painter);
    }

    IDesktop& desktop;
    GameReader reader;
    GameLocator locator;
    AutoPlayer player;
    CBoardPainter painter;
    HistoryHook hook{reader, player};
};

}  // namespace tavrin
