#include "settings/dialog/SoundPlayer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSoundEffect>
#include <QUrl>

namespace tavrin {

void PlaySoundAsync(const std::string& path) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    // One player for the program, owned by the application so it outlives any dialog.
    static QPointer<QSoundEffect> s_player;
    if (!s_player) s_player = new QSoundEffect(app);
    s_player->stop();
    const QString file = QString::fromStdString(path);
    if (file.isEmpty() || !QFileInfo(file).isFile()) return;
    s_player->setSource(QUrl::fromLocalFile(file));
    s_player->play();
}

}  // namespace tavrin
