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

}  // namespace

QImage RenderPanel(CTavrinBoard& board, QSize size) {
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

void CBoardPanel::paintEvent(QPaintEvent*) {
    const QImage picture = RenderPanel(m_board, size());
    QPainter painter(this);
    painter.drawImage(0, 0, picture);
}

}  // namespace tavrin
