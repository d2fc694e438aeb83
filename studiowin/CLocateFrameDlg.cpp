#include "studiowin/CLocateFrameDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>

#include "capture/ReadingMap.h"

namespace tavrin {
namespace {
constexpr int kCornerZoom = 6;   // the magnified view of the anchor's surroundings
constexpr int kCornerSpan = 40;  // pixels of the window shown around the anchor point
}  // namespace

CLocateFrameDlg::CLocateFrameDlg(QImage window, QWidget* parent) : QDialog(parent), m_window(std::move(window)) {
    setWindowTitle(tr("Locate the game area"));
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(tr("Drag the frame over the game area, then nudge it with the arrow keys (Shift: 10 px) "
                                 "until its edge lies exactly on the game's edge. Beside it, magnified: the anchor "
                                 "point Tavrin finds the game by.")));
    auto* row = new QHBoxLayout;
    auto* scroll = new QScrollArea;
    scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll = scroll;
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("windowView"));
    m_view->installEventFilter(this);
    scroll->setWidget(m_view);
    row->addWidget(scroll, 1);
    auto* side = new QVBoxLayout;
    m_zoom = new QLabel;
    m_zoom->setFixedSize(kCornerSpan * kCornerZoom, kCornerSpan * kCornerZoom);
    side->addWidget(m_zoom);
    m_where = new QLabel;
    m_where->setObjectName(QStringLiteral("where"));
    side->addWidget(m_where);
    side->addStretch(1);
    row->addLayout(side);
    top->addLayout(row, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Cut the anchor here"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    top->addWidget(buttons);
    // The arrow keys move the frame wherever the focus is in the dialog: on its buttons they would
    // move the focus, and in the view scroll it.
    const std::pair<Qt::Key, QPoint> arrows[] = {
        {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
    for (const auto& [key, d] : arrows)
        for (const int step : {1, 10}) {
            auto* shortcut = new QShortcut(QKeySequence(QKeyCombination(step == 10 ? Qt::ShiftModifier : Qt::NoModifier, key)), this);
            connect(shortcut, &QShortcut::activated, this, [this, d, step] { Nudge(d.x() * step, d.y() * step); });
        }
    setFocusPolicy(Qt::StrongFocus);
    resize(1200, 800);
    Redraw();
}

void CLocateFrameDlg::SetPlace(QPoint place) {
    const int maxX = std::max(0, m_window.width() - readmap::kGameW);
    const int maxY = std::max(0, m_window.height() - readmap::kGameH);
    m_place = QPoint(std::clamp(place.x(), 0, maxX), std::clamp(place.y(), 0, maxY));
    Redraw();
}

bool CLocateFrameDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_view) return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        m_dragging = true;
        m_dragFrom = static_cast<QMouseEvent*>(event)->position().toPoint() - m_place;
        setFocus();
        return true;
    }
    if (event->type() == QEvent::MouseMove && m_dragging) {
        SetPlace(static_cast<QMouseEvent*>(event)->position().toPoint() - m_dragFrom);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        m_dragging = false;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CLocateFrameDlg::Redraw() {
    QImage shown = m_window.convertToFormat(QImage::Format_RGB32);
    {
        QPainter p(&shown);
        p.setPen(QPen(QColor(255, 0, 255), 1));
        p.drawRect(m_place.x() - 1, m_place.y() - 1, readmap::kGameW + 1, readmap::kGameH + 1);
    }
    m_view->setPixmap(QPixmap::fromImage(shown));
    m_view->resize(shown.size());
    // The anchor point stays in sight as the frame moves.
    m_scroll->ensureVisible(m_place.x() + readmap::kAnchorX, m_place.y() + readmap::kAnchorY, kCornerSpan * 2, kCornerSpan * 2);
    // The anchor point and its surroundings, magnified, with the frame's edge drawn in.
    const QPoint anchor = m_place + QPoint(readmap::kAnchorX, readmap::kAnchorY);
    const QRect around(anchor - QPoint(kCornerSpan / 2, kCornerSpan / 2), QSize(kCornerSpan, kCornerSpan));
    QImage zoom = m_window.copy(around).scaled(kCornerSpan * kCornerZoom, kCornerSpan * kCornerZoom);
    {
        QPainter p(&zoom);
        p.setPen(QPen(QColor(255, 0, 255), 1));
        const int c = kCornerSpan / 2 * kCornerZoom;
        p.drawLine(c, 0, c, zoom.height());
        p.drawLine(0, c, zoom.width(), c);
    }
    m_zoom->setPixmap(QPixmap::fromImage(zoom));
    m_where->setText(tr("Game area at (%1, %2)").arg(m_place.x()).arg(m_place.y()));
}

}  // namespace tavrin
