#include "app/CDiagnosticsDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <unistd.h>

#include "log/Log.h"

namespace tavrin {

ToolkitFacts CollectToolkitFacts(const std::string& templatePack) {
    ToolkitFacts facts;
    facts.templatePack = templatePack;
    QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) {
        screens.removeAll(primary);
        screens.prepend(primary);
        facts.scaleFactor = primary->devicePixelRatio();
    }
    for (QScreen* s : screens) {
        // Device pixels: what the X server and the reader count in.
        const QRect g = s->geometry();
        const double r = s->devicePixelRatio();
        facts.screens.push_back(Rect{int(g.x() * r), int(g.y() * r), int((g.x() + g.width()) * r),
                                     int((g.y() + g.height()) * r)});
    }
    return facts;
}

DiagnosticReport RunProgramDiagnostics(IDesktop* desktop, bool xwayland,
                                       const std::string& templatePack,
                                       const std::vector<WindowId>& ownWindows,
                                       const DesktopBackendReport* backend) {
    return RunDiagnostics(desktop, DetectSession(), xwayland, CollectToolkitFacts(templatePack),
                          static_cast<std::uint32_t>(getpid()), ownWindows, backend);
}

CDiagnosticsDlg::CDiagnosticsDlg(const DiagnosticReport& report, QWidget* parent)
    : QDialog(parent), m_report(QString::fromStdString(FormatReport(report))) {
    setWindowTitle(tr("Tavrin - Diagnostics"));
    auto* layout = new QVBoxLayout(this);
    auto* summary = new QLabel(report.gameReadable
                                   ? tr("Tavrin can read the game.")
                                   : tr("Tavrin cannot read the game yet: see the lines marked "
                                        "problem."),
                               this);
    layout->addWidget(summary);
    auto* text = new QPlainTextEdit(this);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(m_report);
    text->setMinimumSize(720, 320);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* copy = buttons->addButton(tr("&Copy with the log"), QDialogButtonBox::ActionRole);
    connect(copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(ClipboardText()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

QString CDiagnosticsDlg::ClipboardText() const {
    QString text = m_report + QStringLiteral("\nRecent log:\n");
    for (const std::string& line : RecentLogLines(200)) text += QString::fromStdString(line) + '\n';
    return text;
}

}  // namespace tavrin
