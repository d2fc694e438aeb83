#pragma once
// The board's delegates in the program: the game-screen reader, the game-area locator, the
// player, the panel painter, and the game screen on the desktop. They must outlive the board
// they are installed on.

#include <memory>

#include "autoplay/AutoPlayer.h"
#include "board/CBoardPainter.h"
#include "capture/GameLocator.h"
#include "capture/GameScreen.h"
#include "engine/Board.h"
#include "capture/GameReader.h"

namespace tavrin {

struct BoardLayers {
    explicit BoardLayers(IDesktop& desktop) : desktop(desktop) {
        reader.SetCapture([](IDesktop& d, const Rect& rc, CExtBitmap& image, int& depth) {
            return image.CaptureScreen(d, rc, depth);
        });
        player.SetAmountReader([this](const CExtBitmap& image, int x, int y) {
            return reader.ReadAmount(image, x, y);
        });
    }
    BoardLayers(const BoardLayers&) = delete;
    BoardLayers& operator=(const BoardLayers&) = delete;

    void Install(CTavrinBoard& board) {
        board.SetDesktop(&desktop);
        board.m_screen = std::make_shared<GameScreen>(desktop);
        board.SetReader(&reader);
        board.SetLocator(&locator);
        board.SetPlayer(&player);
        board.SetPainter(&painter);
    }

    IDesktop& desktop;
    GameReader reader;
    GameLocator locator;
    AutoPlayer player;
    CBoardPainter painter;
};

}  // namespace tavrin
