#include "app/GuideViewer.h"

#include <QDialog>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tavrin {

void ShowGuide(const QString& path, QWidget* parent) {
    const QFileInfo file(path);
    if (!file.isReadable()) return;
    auto* dlg = new QDialog(parent);
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->setWindowTitle(QObject::tr("Tavrin - Instructions"));
    auto* layout = new QVBoxLayout(dlg);
    auto* view = new QTextBrowser(dlg);
    view->setOpenExternalLinks(true);  // web links go to the browser; nothing else is followed
    view->setSearchPaths({file.absolutePath()});
    view->setSource(QUrl::fromLocalFile(file.absoluteFilePath()), QTextDocument::MarkdownResource);
    layout->addWidget(view);
    dlg->resize(880, 700);
    dlg->show();
}

}  // namespace tavrin
