#pragma once
// The game-screen reader: turns one capture of the 510 x 500 game area into the table fields of
// the board (cards, buttons, chip, bet, round result, new-shoe message) by template tests at the
// game's fixed places, and updates the card count.
//
// Install it with CTavrinBoard::SetReader; it must outlive the board. The screen copy itself
// belongs to the capture layer, which hands it in with SetCapture (vision cannot link it); with
// none set every capture fails and the read ends as "not on the table". Tools and tests that
// already hold a capture call ReadCapture.

#include <functional>

#include "engine/Board.h"
#include "vision/BoardTemplates.h"
#include "vision/ExtBitmap.h"

namespace tavrin {

class GameReader : public IBoardReader {
public:
    // Copies a screen rectangle into the image and reports the display's colour depth.
    using CaptureFn = std::function<bool(IDesktop& desktop, const Rect& rcScreen, CExtBitmap& image,
                                         int& nColorDepth)>;

    GameReader() = default;
    void SetCapture(CaptureFn capture) { m_capture = std::move(capture); }

    // The whole read: the mouse-button guard, the capture, then ReadCapture. Always true; what
    // was seen is in the board's fields (m_bOnTable says whether the table was read).
    bool ReadGame(CTavrinBoard& board, const Rect& rcGame) override;

    // The read of a capture already taken (from the colour-depth check on): prompts first, then
    // the table test, the message line, buttons, bet, cards, sleeve, chip and the count.
    void ReadCapture(CTavrinBoard& board, const CExtBitmap& image, int nColorDepth);

    // One card whose rank glyph's top-left is at (x, y): rank 0 and false when nothing matches.
    bool ReadCard(int x, int y, const CExtBitmap& image, Card& card) const;
    // The suit pip at (x, y); the card's suit is left alone when none matches.
    void ReadSuit(int x, int y, const CExtBitmap& image, Card& card) const;
    // A signed amount in the black or gold digits, read from x0 over 80 columns at row y.
    int ReadAmount(const CExtBitmap& image, int x0, int y) const;
    // An unsigned number in the yellow digits, read from x0 over 80 columns at row y.
    int ReadNumber(const CExtBitmap& image, int x0, int y) const;

    const BoardTemplates& Templates() const { return m_t; }

private:
    BoardTemplates m_t;
    CaptureFn m_capture;
};

}  // namespace tavrin
