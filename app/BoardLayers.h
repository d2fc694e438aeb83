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
#include "studio/Pack.h"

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

    // Loads the pack the TemplatePack setting names on top of the embedded templates and hands
    // it to the reader, the play step and the locator; a refused pack leaves them all on the
    // embedded set. Call after Install and before the first read.
    studio::PackStatus UsePack(CTavrinBoard& board, const std::string& setting) {
        auto set = std::make_shared<TemplateSet>();
        studio::PackStatus status = studio::UseConfiguredPack(setting, *set);
        if (status.used) {
            reader.UseTemplates(set);
            player.LoadTemplates(*set);
            if (board.m_screen) board.m_screen->SetTemplates(*set);
        }
        return status;
    }

    IDesktop& desktop;
    GameReader reader;
    GameLocator locator;
    AutoPlayer player;
    CBoardPainter painter;
};

}  // namespace tavrin
