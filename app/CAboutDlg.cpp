#include "app/CAboutDlg.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

#include "app/CTavrinDlg.h"
#include "app/core/WindowRules.h"
#include "settings/Config.h"
#include "ui/ResourceImage.h"

namespace tavrin {

namespace {

// The box is laid out in dialog units of its 8-point font: 4 units across are 6 pixels, 8 units
// down are 13 pixels.
QRect Du(int x, int y, int w, int h) {
    auto px = [](int du) { return du * 3 / 2; };
    auto py = [](int du) { return du * 13 / 8; };
    return QRect(px(x), py(y), px(w), py(h));
}

QLabel* AddLabel(QWidget* parent, const QString& text, const QRect& rect, Qt::Alignment align) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(rect);
    label->setAlignment(align | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* AddNotice(QWidget* parent, const QString& text, const QRect& rect) {
    QLabel* label = AddLabel(parent, text, rect, Qt::AlignHCenter);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setWordWrap(true);
    QFont small = label->font();
    small.setPixelSize(11);
    small.setWeight(QFont::ExtraLight);
    label->setFont(small);
    return label;
}

}  // namespace

std::string LinkTextFor(const std::string& address) {
    if (!IsWebAddress(address)) return {};
    const QUrl url(QString::fromStdString(address));
    return url.host().toStdString();
}

CAboutDlg::CAboutDlg(QWidget* parent)
    : CAboutDlg(CConfig().GetString(kSupportSection, kKeyWebsite, ""),
                CConfig().GetString(kSupportSection, kKeyContact, ""), parent) {}

CAboutDlg::CAboutDlg(std::string webAddress, std::string contactAddress, QWidget* parent)
    : QDialog(parent), m_strWeb(LinkTextFor(webAddress).empty() ? std::string() : std::move(webAddress)),
      m_strContact(LinkTextFor(contactAddress).empty() ? std::string() : std::move(contactAddress)),
      m_rcWeb(Du(144, 63, 89, 11)), m_rcContact(Du(10, 63, 110, 11)) {
    setWindowTitle(tr("About Tavrin"));
    setFixedSize(Du(0, 0, 245, 140).size());
    setMouseTracking(true);

    auto* icon = new QLabel(this);
    icon->setGeometry(Du(14, 19, 21, 20));
    icon->setPixmap(LoadResourcePixmap(128));
    icon->setScaledContents(false);

    AddLabel(this, QStringLiteral("Tavrin 2.4 - Pogo version"), Du(42, 11, 119, 8), Qt::AlignLeft);
    AddLabel(this,
             QStringLiteral("Tavrin, a blackjack strategy assistant.\n"
                            "Copyright \u00A9 2026 The Tavrin Project."),
             Du(42, 27, 181, 25), Qt::AlignLeft);
    auto* ok = new QPushButton(tr("OK"), this);
    ok->setGeometry(Du(182, 8, 50, 14));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    AddLabel(this, tr("Contact"), Du(12, 53, 88, 8), Qt::AlignHCenter)->setVisible(!m_strContact.empty());
    AddLabel(this, tr("Website"), Du(140, 53, 88, 8), Qt::AlignHCenter)->setVisible(!m_strWeb.empty());
    if (m_strWeb.empty()) m_rcWeb = QRect();
    if (m_strContact.empty()) m_rcContact = QRect();
    AddNotice(this,
              QStringLiteral("This program is distributed in the hope that it will be useful, "
                             "but without any warranty."),
              Du(7, 74, 223, 24));
    AddNotice(this,
              QStringLiteral("Casino Island Blackjack and Pogo are trademarks of their owners.  "
                             "Tavrin is an independent project, not made or endorsed by them."),
              Du(7, 99, 223, 37));
}

void CAboutDlg::ShowTemplatePack(const QString& text) {
    setFixedSize(Du(0, 0, 245, 154).size());
    QLabel* label = AddLabel(this, text, Du(7, 139, 231, 12), Qt::AlignLeft);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("templatePack"));
    QFont small = label->font();
    small.setPixelSize(11);
    label->setFont(small);
}

void CAboutDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(0, 0, 255));
    painter.drawText(m_rcWeb, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(LinkTextFor(m_strWeb)));
    painter.drawText(m_rcContact, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(LinkTextFor(m_strContact)));
}

void CAboutDlg::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (m_rcWeb.contains(pos) || m_rcContact.contains(pos))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QDialog::mouseMoveEvent(event);
}

void CAboutDlg::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (m_rcWeb.contains(pos)) Open(m_strWeb);
        else if (m_rcContact.contains(pos)) Open(m_strContact);
    }
    QDialog::mousePressEvent(event);
}

void CAboutDlg::Open(const std::string& address) {
    if (m_openUrl)
        m_openUrl(address);
    else
        CTavrinDlg::OpenUrl(address);
}

}  // namespace tavrin
