#include "ui/CSkinDialog.h"

#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "ui/ResourceImage.h"

namespace tavrin {

// The client area: paints through the dialog and reports its resizes to it.
class CSkinDialog::SkinClient final : public QWidget {
public:
    explicit SkinClient(CSkinDialog* owner) : QWidget(owner), m_owner(owner) {
        setAttribute(Qt::WA_OpaquePaintEvent);  // the skin covers everything: no erase
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_owner->PaintClient(painter);
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (event->size().height() > 0) m_owner->ClientResized();
    }

private:
    CSkinDialog* m_owner;
};

QFont StatusFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10 * 96 / 72);
    font.setWeight(QFont::Thin);
    font.setItalic(false);
    font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    return font;
}

CSkinDialog::CSkinDialog(int skinBitmapId, QWidget* parent)
    : QDialog(parent), m_client(new SkinClient(this)), m_bmpSkin(LoadResourcePixmap(skinBitmapId)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_client);
    m_client->setFixedSize(kClientWidth, kClientHeight);

    m_btnStart = new CBitmapBtn(m_client);
    m_btnPlayHint = new CBitmapBtn(m_client);
    m_btnShowHint = new CBitmapBtn(m_client);
    m_btnCollapse = new CBitmapBtn(m_client);
    m_btnStart->setText(tr("Start"));
    m_btnPlayHint->setText(tr("Play Hint"));
    m_btnShowHint->setText(tr("Show Hint"));
    m_btnCollapse->setText(tr("Collapse"));
    ClientResized();
}

CSkinDialog::~CSkinDialog() = default;

void CSkinDialog::InitSkin() {
    m_rcClient = m_client->rect();
    m_btnStart->SetBitmaps(56, 54, 55, 57);
    m_btnPlayHint->SetBitmaps(66, 67, 68, 69);
    m_btnShowHint->SetBitmaps(52, 50, 51, 53);
    m_btnCollapse->SetBitmaps(60, 58, 59, 61);
}

void CSkinDialog::SetClientSize(int width, int height) { m_client->setFixedSize(width, height); }

bool CSkinDialog::SetStatusText(int slot, const QString& text, bool redraw) {
    if (slot != 0 && slot != 1) return false;
    m_strStatusText[slot] = text;
    // Slot 0 may run across slot 1's place while that is empty.
    if (redraw) m_client->update(m_rcStatus[slot].united(m_rcStatus[1]));
    return true;
}

QString CSkinDialog::StatusText(int slot) const {
    return slot == 0 || slot == 1 ? m_strStatusText[slot] : QString();
}

QRect CSkinDialog::StatusRect(int slot) const {
    return slot == 0 || slot == 1 ? m_rcStatus[slot] : QRect();
}

void CSkinDialog::ClientResized() {
    m_rcClient = m_client->rect();
    const int w = m_rcClient.width();
    const int h = m_rcClient.height();
    // Half-open (9, H - 20, W - 60, H - 2) and (158, H - 20, W, H - 2); they overlap on purpose.
    m_rcStatus[0] = QRect(QPoint(9, h - 20), QPoint(w - 60 - 1, h - 2 - 1));
    m_rcStatus[1] = QRect(QPoint(158, h - 20), QPoint(w - 1, h - 2 - 1));
}

void CSkinDialog::PaintClient(QPainter& painter) {
    m_rcClient = m_client->rect();
    const int skinTop = m_bExpanded ? 0 : m_nCollapseOffset;
    painter.fillRect(m_rcClient, Qt::black);  // beyond a missing or short skin
    if (!m_bmpSkin.isNull())
        painter.drawPixmap(0, 0, m_bmpSkin, 0, skinTop, m_rcClient.width(), m_rcClient.height());

    if (!m_bFontMade) {
        m_fontStatus = StatusFont();
        m_bFontMade = true;
    }
    painter.setFont(m_fontStatus);
    painter.setPen(QColor(255, 255, 255));
    // While slot 1 is empty (no play time shown) slot 0 may use the whole strip, so that the
    // longer instructions ("Scroll the game fully into view") are not cut off.
    QRect slot0 = m_rcStatus[0];
    if (m_strStatusText[1].isEmpty()) slot0.setRight(m_rcStatus[1].right());
    painter.drawText(slot0, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_strStatusText[0]);
    painter.drawText(m_rcStatus[1], Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_strStatusText[1]);
}

}  // namespace tavrin
