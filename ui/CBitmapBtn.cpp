#include "ui/CBitmapBtn.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/ResourceImage.h"

namespace tavrin {

CBitmapBtn::CBitmapBtn(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

void CBitmapBtn::SetBitmaps(int normal, int hover, int pressed, int disabled) {
    m_bmpNormal = LoadResourcePixmap(normal);
    m_bmpHover = LoadResourcePixmap(hover);
    m_bmpPressed = LoadResourcePixmap(pressed);
    m_bmpDisabled = LoadResourcePixmap(disabled);
    m_bMouseOver = false;
}

CBitmapBtn::Face CBitmapBtn::CurrentFace() const {
    if (isDown()) return Face::Pressed;
    if (m_bMouseOver) return Face::Hover;
    if (!isEnabled()) return Face::Disabled;
    return Face::Normal;
}

const QPixmap& CBitmapBtn::FacePixmap(Face face) const {
    switch (face) {
        case Face::Pressed: return m_bmpPressed;
        case Face::Hover: return m_bmpHover;
        case Face::Disabled: return m_bmpDisabled;
        case Face::Normal: break;
    }
    return m_bmpNormal;
}

QSize CBitmapBtn::sizeHint() const {
    return m_bmpNormal.isNull() ? QSize(105, 31) : m_bmpNormal.size();
}

void CBitmapBtn::paintEvent(QPaintEvent*) {
    const QPixmap& face = FacePixmap(CurrentFace());
    if (face.isNull()) return;  // the skin shows through
    QPainter painter(this);
    painter.drawPixmap(0, 0, face);
}

bool CBitmapBtn::PrimaryButtonHeld() {
    return (QApplication::mouseButtons() & Qt::LeftButton) != 0;
}

void CBitmapBtn::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    // A drag that started elsewhere does not light the button; nor does a window in the
    // background.
    if (PrimaryButtonHeld() && !m_bMouseOver) return;
    if (!m_bMouseOver && QApplication::activeWindow() != nullptr) {
        m_bMouseOver = true;
        update();
    }
}

void CBitmapBtn::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (m_bMouseOver) {
        m_bMouseOver = false;
        update();
    }
}

void CBitmapBtn::mouseMoveEvent(QMouseEvent* event) {
    QAbstractButton::mouseMoveEvent(event);
    const bool inside = rect().contains(event->position().toPoint());
    if (!inside && m_bMouseOver) {
        // Dragged off while pressed: the mouse-over state ends at once, not at the release.
        m_bMouseOver = false;
        update();
    } else if (inside && !m_bMouseOver && !PrimaryButtonHeld() &&
               QApplication::activeWindow() != nullptr) {
        m_bMouseOver = true;
        update();
    }
}

void CBitmapBtn::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    m_bMouseOver = false;
    update();
}

}  // namespace tavrin
