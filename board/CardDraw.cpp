// Card::Draw and CExtBitmap::DrawTransparent: the core types' drawing, defined here with Qt.

#include <QPainter>

#include "board/PaintDevice.h"
#include "board/PanelPictures.h"
#include "engine/Card.h"
#include "platform/Geometry.h"
#include "vision/ExtBitmap.h"

namespace tavrin {

namespace {

const QColor kCardBack(110, 81, 169);

void Fill(QPainter& p, int left, int top, int right, int bottom, const QColor& colour) {
    p.fillRect(QRect(left, top, right - left, bottom - top), colour);
}

// Frame and face of a card: 2-pixel black border left, top and bottom, 1 pixel at the right,
// with the four inner corners rounded off by black pixels.
void DrawFrame(QPainter& p, int x, int y, const QColor& face) {
    Fill(p, x, y, x + 16, y + 28, Qt::black);
    Fill(p, x + 2, y + 2, x + 15, y + 26, face);
    for (const QPoint corner : {QPoint(x + 2, y + 2), QPoint(x + 14, y + 2), QPoint(x + 14, y + 25),
                                QPoint(x + 2, y + 25)})
        Fill(p, corner.x(), corner.y(), corner.x() + 1, corner.y() + 1, Qt::black);
}

}  // namespace

void Card::Draw(IPaintDevice& dc, Point pt) const {
    QPainter& p = dc.Painter();
    const int x = pt.x;
    const int y = pt.y;
    if (m_nRank == kRankNone) {
        Fill(p, x, y, x + 16, y + 3, Qt::black);
        Fill(p, x + 1, y + 1, x + 15, y + 3, Qt::white);
        return;
    }
    if (m_nRank == kRankFaceDown) {
        DrawFrame(p, x, y, kCardBack);
        return;
    }
    if (m_nRank < 2 || m_nRank > kRankAce) return;

    DrawFrame(p, x, y, Qt::white);
    const PanelPictures& pics = PanelPictures::Get();
    const int glyph = m_nRank - 2;
    switch (m_nSuit) {
        case kSuitDiamonds:
        case kSuitHearts:
            p.drawImage(x + 3, y + 3, pics.glyphsRed[glyph]);
            p.drawImage(x + 3, y + 16, pics.suits[m_nSuit]);
            break;
        case kSuitSpades:
        case kSuitClubs:
            p.drawImage(x + 3, y + 3, pics.glyphsBlack[glyph]);
            p.drawImage(x + 3, y + 16, pics.suits[m_nSuit]);
            break;
        default:
            // A rank read without its suit: the "10" glyph stands in, with no suit sign.
            p.drawImage(x + 3, y + 3, pics.glyphsBlack[9]);
            break;
    }
}

void CExtBitmap::DrawTransparent(IPaintDevice& dc, int x, int y, COLORREF clrKey,
                                 TransparentKey keyMode) const {
    if (IsEmpty()) return;
    const COLORREF key = keyMode == TransparentKey::TopLeftPixel ? GetPixelColor(0, 0) : clrKey;
    dc.Painter().drawImage(x, y, ToQImage(*this, key));
}

}  // namespace tavrin
