#include "board/CBoardPainter.h"

#include <QPainter>

#include "board/PaintDevice.h"
#include "board/PanelPictures.h"
#include "engine/Advice.h"

namespace tavrin {

namespace {

// The panel's button pictures and the sleeve card, where a move's marker may point.
constexpr QRect kMarkTargets[] = {
    {72, 145, 30, 26},   // hit
    {120, 145, 30, 26},  // stand, and the place-bet picture's left part
    {20, 135, 31, 27},   // double down
    {172, 135, 31, 27},  // split
    {200, 110, 16, 28},  // the Up Your Sleeve card
};
constexpr int kBesideMarker = 16;  // the marker's size when drawn beside a picture

}  // namespace

QRect MarkerRect(const Move& move, const QSize& marker) {
    const QRect at(move.markX, move.markY, marker.width(), marker.height());
    // The picture the marker covers most is the one it points at.
    const QRect* best = nullptr;
    int bestArea = 0;
    for (const QRect& target : kMarkTargets) {
        const QRect common = at.intersected(target);
        const int area = common.isEmpty() ? 0 : common.width() * common.height();
        if (area > bestArea) {
            bestArea = area;
            best = &target;
        }
    }
    if (!best) return at;
    // Left of the picture, pointing at its label, vertically centred on it.
    return QRect(best->left() - kBesideMarker, best->center().y() - kBesideMarker / 2 + 1, kBesideMarker,
                 kBesideMarker);
}

QRect AdviceTextRect() { return QRect(6, 172, kPanelWidth - 12, 17); }

void DrawAdviceText(QPainter& p, const QString& text) {
    if (text.isEmpty()) return;
    const QRect box = AdviceTextRect();
    QFont font = CreatePanelFont(QStringLiteral("Arial"), 8, true, false);
    p.setFont(font);
    const QFontMetrics fm(font);
    const QString shown = fm.elidedText(text, Qt::ElideRight, box.width() - 8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(8, 24, 14, 200));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(QColor(255, 226, 140));
    p.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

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

    if (!board.m_bAutoPlay && board.m_bShowHint) {
        // The markers sit beside the buttons' labels, never over them, and the advice is said in
        // words below the buttons.
        for (const Move& move : board.m_arrMoves)
            p.drawImage(MarkerRect(move, pics.hintMarker.size()), pics.hintMarker);
        if (!board.m_arrMoves.empty())
            DrawAdviceText(p, QString::fromStdString(ExplainAdvice(board, AdviceQuestion::kTable).text));
    }
}

}  // namespace tavrin
