#pragma once
// The blackjack board's Paint: the cards in the seats, the dealer's hand, the Up Your Sleeve card,
// the game's buttons, the count line, the bet chip and the hint markers, in this order. Installed
// on the board with SetPainter; called with the board lock held.

#include <QRect>
#include <QString>

#include "engine/Board.h"

class QPainter;

namespace tavrin {

// Where a move's hint marker is drawn: beside (left of) the button picture or sleeve card the
// move's marker point falls on, at 16 x 16, so the picture's label stays readable; elsewhere at
// the move's own point and the marker's size.
QRect MarkerRect(const Move& move, const QSize& marker);
// The strip below the buttons where the advice is written, and the drawing of one line there
// (elided to fit; nothing for an empty text).
QRect AdviceTextRect();
void DrawAdviceText(QPainter& p, const QString& text);

class CBoardPainter final : public IBoardPainter {
public:
    void Paint(CTavrinBoard& board, IPaintDevice& dc) override;
};

}  // namespace tavrin
