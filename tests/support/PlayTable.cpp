#include "tests/support/PlayTable.h"

#include "capture/GameCapture.h"

namespace tavrin::testsupport {

void AssembleBoard(CTavrinBoard& board, IDesktop& desktop, GameReader& reader, GameLocator& locator,
                   AutoPlayer& player) {
    reader.SetCapture(GameAreaCapture(board));
    player.SetAmountReader([&reader](const CExtBitmap& image, int x, int y) {
        return reader.ReadAmount(image, x, y);
    });
    board.SetDesktop(&desktop);
    board.SetReader(&reader);
    board.SetLocator(&locator);
    board.SetPlayer(&player);
    board.m_screen = std::make_shared<GameScreen>(desktop);
}

PlayTable::PlayTable(Rect browserRect) : SceneDesktop(browserRect) {
    AssembleBoard(board, desktop, reader, locator, player);
}

PlayTable::~PlayTable() { board.StopPlayThread(false); }

std::vector<Point> PlayTable::Presses(MouseButton button) {
    std::vector<Point> out;
    for (const SimEvent& e : desktop.Events())
        if (e.kind == SimEventKind::ButtonDown && e.button == button) out.push_back(e.pos);
    return out;
}

}  // namespace tavrin::testsupport
