#pragma once
// "Locate once": the user places the 510 x 500 game-area frame over a capture of the whole game
// window, by dragging it or with the arrow keys (1 px, 10 px with Shift), watching a magnified
// view of the frame's corner; the studio then cuts the anchor at that place.

#include <QDialog>
#include <QImage>
#include <QPoint>

class QLabel;
class QScrollArea;

namespace tavrin {

class CLocateFrameDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLocateFrameDlg(QImage window, QWidget* parent = nullptr);

    // The frame's top-left in the window capture; always keeps the frame inside the capture
    // when it fits.
    QPoint Place() const { return m_place; }
    void SetPlace(QPoint place);
    void Nudge(int dx, int dy) { SetPlace(m_place + QPoint(dx, dy)); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Redraw();

    QImage m_window;
    QPoint m_place;
    QPoint m_dragFrom;  // the press point minus the place while dragging
    bool m_dragging = false;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
    QLabel* m_zoom = nullptr;
    QLabel* m_where = nullptr;
};

}  // namespace tavrin
