#pragma once
// CBitmapBtn: a picture button with four prepared faces (normal, mouse over, pressed, disabled)
// that carry their caption in the picture. The face is chosen in the order pressed, mouse over,
// disabled, normal, so a button disabled while the mouse is over it keeps its mouse-over face
// until the mouse leaves. The button shows a hand cursor and is skipped by the Tab key.

#include <QAbstractButton>
#include <QPixmap>

namespace tavrin {

class CBitmapBtn : public QAbstractButton {
    Q_OBJECT
public:
    explicit CBitmapBtn(QWidget* parent = nullptr);

    // Loads the four faces from the embedded bitmaps with these ids. Ends the mouse-over state;
    // does not repaint (the caller updates when it needs to). A face that does not load stays
    // unpainted.
    void SetBitmaps(int normal, int hover, int pressed, int disabled);

    bool IsMouseOver() const { return m_bMouseOver; }
    // The face the next paint shows.
    enum class Face { Normal, Hover, Pressed, Disabled };
    Face CurrentFace() const;
    const QPixmap& FacePixmap(Face face) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static bool PrimaryButtonHeld();

    QPixmap m_bmpNormal;
    QPixmap m_bmpHover;
    QPixmap m_bmpPressed;
    QPixmap m_bmpDisabled;
    bool m_bMouseOver = false;
};

}  // namespace tavrin
