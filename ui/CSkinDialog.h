#pragma once
// CSkinDialog: the skinned base of the main window. One picture (the skin) is the whole
// background of the client area, two status texts are written over its lower edge in thin white
// Arial, and four picture buttons sit on it. The client area is a child widget below the
// dialog's menu bar, so every coordinate here is a client coordinate, as on the skin.
//
// Collapsed (m_bExpanded false) the client area is m_nCollapseOffset pixels shorter and the skin
// is drawn from that row down, so the button row and the status strip keep their pictures.

#include <QDialog>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

#include "ui/CBitmapBtn.h"

class QPainter;

namespace tavrin {

class CSkinDialog : public QDialog {
    Q_OBJECT
public:
    // Client size of an expanded window: the skin's size.
    static constexpr int kClientWidth = 227;
    static constexpr int kClientHeight = 328;

    explicit CSkinDialog(int skinBitmapId, QWidget* parent = nullptr);
    ~CSkinDialog() override;

    // Slot 0 or 1; any other slot changes nothing and returns false. With `redraw` only the
    // slot's rectangle is repainted; without, the text shows at the next paint.
    bool SetStatusText(int slot, const QString& text, bool redraw = true);
    QString StatusText(int slot) const;
    // Where a slot is drawn, in client coordinates (empty before the first resize).
    QRect StatusRect(int slot) const;

    // The client area (the skin, the buttons, the status slots) below the menu bar.
    QWidget* Client() const { return m_client; }
    QRect ClientRect() const { return m_rcClient; }
    bool IsExpanded() const { return m_bExpanded; }
    const QPixmap& Skin() const { return m_bmpSkin; }

    CBitmapBtn* m_btnStart;
    CBitmapBtn* m_btnPlayHint;
    CBitmapBtn* m_btnShowHint;
    CBitmapBtn* m_btnCollapse;

protected:
    // Gives the four buttons their first faces (Start, Play Hint, Show Hint, expanded Collapse).
    void InitSkin();
    // Resizes the client area (the dialog follows).
    void SetClientSize(int width, int height);

    // Client-area hooks: subclasses extend them.
    virtual void PaintClient(QPainter& painter);
    virtual void ClientResized();

    bool m_bExpanded = true;
    int m_nCollapseOffset = 0;

private:
    class SkinClient;
    friend class SkinClient;

    QWidget* m_client;
    QPixmap m_bmpSkin;
    QFont m_fontStatus;
    bool m_bFontMade = false;
    QString m_strStatusText[2];
    QRect m_rcStatus[2];
    QRect m_rcClient;
};

// The status font: "Arial" (or the installed face that stands in for it), 13 pixels (10 points
// at 96 pixels per inch, whatever the display), thin.
QFont StatusFont();

}  // namespace tavrin
