#include "board/CBoardPainter.h"

#include <QPainter>

#include "board/PaintDevice.h"
#include "board/PanelPictures.h"

namespace tavrin {

void CBoardPainter::Paint(CTavrinBoard& board, IPaintDevice& dc) {
    QPainter& p = dc.Painter();
    const PanelPictures& pics = PanelPictures::Get();

    for (const Card& card : board.m_cardsOnTable) card.Draw(dc, {card.m_nX, card.m_nY});
    for (int i = 0; i < board.m_handDealer.GetCount(); ++i)
        board.m_handDealer[i].Draw(dc, {92 + 12 * i, 36});
    if (board.m_bUseWild && board.m_cardSleeve.m_nRank != kRankNone)
        board.m_cardSleeve.Draw(dc, {200, 110});

    if (board.m_bBetting) {
        p.drawImage(120, 145, pics.placeBet);
    } else {
        p.drawImage(72, 145, pics.hit);
        p.drawImage(120, 145, pics.stand);
        p.drawImage(20, 135, pics.doubleDown);
        p.drawImage(172, 135, pics.split);
    }

    const QFont font = CreatePanelFont(QStringLiteral("Arial"), 10, true, false);
    if (board.m_bCardCount) {
        p.setFont(font);
        p.setPen(kPanelTextColour);
        // The rectangle runs past the panel's right edge: only the panel clips the line.
        p.drawText(QRect(9, 20, 2100, 18), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::asprintf("True Count: %d, Decks: %d", board.GetTrueCount(),
                                     board.GetDecksLeft()));
    }

    if (!board.m_bActionShown) return;

    // The chip the plan wants: always with Card Count, otherwise only while the game has another
    // chip selected.
    if (!board.m_bAutoPlay &&
        (board.m_bCardCount || board.m_nChipIndex != board.m_nWantedChip + 1)) {
        if (board.m_bCardCount && board.m_nBetUnits > 0) {
            p.setFont(font);
            p.setPen(kPanelTextColour);
            p.drawText(QRect(76, 134, 90, 18), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       QString::asprintf("%d x ", board.m_nBetUnits));
        }
        if (board.m_nWantedChip >= 0 && board.m_nWantedChip < 6)
            p.drawImage(102, 130, pics.chips[board.m_nWantedChip]);
    }

    if (!board.m_bAutoPlay && board.m_bShowHint)
        for (const Move& move : board.m_arrMoves) p.drawImage(move.markX, move.markY, pics.hintMarker);
}

}  // namespace tavrin
