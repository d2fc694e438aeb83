#pragma once
// The board's delegates in the program: the game-screen reader, the game-area locator, the
// player, the panel painter, and the game screen on the desktop. They must outlive the board
// they are installed on.

#include <functional>
#include <memory>
#include <thread>

#include "app/core/HistoryHook.h"
#include "autoplay/AutoPlayer.h"
#include "board/CBoardPainter.h"
#include "capture/GameCapture.h"
#include "capture/GameLocator.h"
#include "capture/GameScreen.h"
#include "engine/Board.h"
#include "capture/GameReader.h"
#include "studio/Pack.h"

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
        guiThread = std::this_thread::get_id();
        reader.SetCapture([this, capture = GameAreaCapture(board)](IDesktop& d, const Rect& rc, CExtBitmap& image,
                                                                    int& depth) {
            const bool ok = capture(d, rc, image, depth);
            if (ok && std::this_thread::get_id() == guiThread && captureTap) captureTap(image);
            return ok;
        });
        board.SetReader(&hook);
        board.SetLocator(&locator);
        board.SetPlayer(&hook);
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

    // While set, every game-area capture taken on the GUI thread (the reads with auto-play off) is
    // handed to it too (the Template Studio records them); captures on the play worker's thread
    // never are. Set, cleared and called on the GUI thread only.
    std::function<void(const CExtBitmap&)> captureTap;
    std::thread::id guiThread;

    IDesktop& desktop;
    GameReader reader;
    GameLocator locator;
    AutoPlayer player;
    CBoardPainter painter;
    HistoryHook hook{reader, player};
};

}  // namespace tavrin
