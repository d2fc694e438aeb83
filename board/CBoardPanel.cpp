#include "board/CBoardPanel.h"

#include <QPainter>

#include "board/PaintDevice.h"
#include "board/PanelPictures.h"
#include "vision/ExtBitmap.h"

namespace tavrin {

namespace {

void DrawLine(QPainter& p, const QRect& rect, const QString& text) {
    p.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void DrawNote(QPainter& p, const QString& note) {
    // A dark card in the middle of the felt: a heading and the reason, wrapped.
    const QRect box(14, 52, kPanelWidth - 28, 78);
    p.setPen(QColor(212, 175, 55));
    p.setBrush(QColor(8, 24, 14, 215));
    p.drawRoundedRect(box, 6, 6);
    p.setPen(QColor(255, 226, 140));
    p.setFont(CreatePanelFont(QStringLiteral("Arial"), 10, true, false));
    p.drawText(box.adjusted(8, 6, -8, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
               QStringLiteral("No table read"));
    p.setPen(QColor(240, 240, 232));
    p.setFont(CreatePanelFont(QStringLiteral("Arial"), 9, false, false));
    p.drawText(box.adjusted(8, 26, -8, -6), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, note);
}

}  // namespace

QImage RenderPanel(CTavrinBoard& board, QSize size, const QString& note) {
    QImage buffer(size, QImage::Format_RGB32);
    buffer.fill(Qt::black);
    QPainter p(&buffer);
    QtPaintDevice dc(p);
    const PanelPictures& pics = PanelPictures::Get();

    std::lock_guard<std::recursive_mutex> hold(board.m_lock);
    p.drawImage(QPoint(0, 0), pics.background, QRect(QPoint(0, 0), size));

    if (board.m_bShowMessage) {
        Size shown{};
        if (board.m_imgMessage) {
            board.m_imgMessage->DrawTransparent(dc, 84, 110, 0, TransparentKey::TopLeftPixel);
            shown = board.m_imgMessage->GetSize();
        }
        if (board.m_bShowHint)
            p.drawImage(80 + shown.width / 2, 115 + shown.height / 2, pics.hintMarker);
        board.PaintMessage(dc);
    } else if (board.m_bShowTable) {
        board.Paint(dc);
    } else if (!note.isEmpty()) {
        DrawNote(p, note);
    }

    p.setFont(CreatePanelFont(QStringLiteral("Arial"), 10, true, false));
    p.setPen(kPanelTextColour);
    DrawLine(p, QRect(9, 190, 90, 18), QString::asprintf("Games: %d", board.m_nGames));
    DrawLine(p, QRect(9, 207, 90, 18), QString::asprintf("Tokens: %d", board.m_nTotalWon));
    DrawLine(p, QRect(118, 190, 90, 18), QString::asprintf("Best: %d", board.m_nBestWin));
    return buffer;
}

CBoardPanel::CBoardPanel(CTavrinBoard& board, QWidget* parent) : QWidget(parent), m_board(board) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // the background covers everything: no erase
    setFixedSize(kPanelWidth, kPanelHeight);
}

void CBoardPanel::SetNote(const QString& note) {
    if (note == m_strNote) return;
    m_strNote = note;
    update();
}

void CBoardPanel::paintEvent(QPaintEvent*) {
    const QImage picture = RenderPanel(m_board, size(), m_strNote);
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

}  // namespace tavrin
