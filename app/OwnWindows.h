#pragma once
// Keeps the game screen told of every top-level window the program shows (the main window,
// Options, About, the guide, Diagnostics, any later one), by its X id, so that none is ever
// taken for the game. Windows the watcher misses are still known by the process id they carry.

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <memory>

#include "capture/GameScreen.h"

namespace tavrin {

class OwnWindowWatcher final : public QObject {
public:
    OwnWindowWatcher(std::shared_ptr<GameScreen> screen, QObject* parent)
        : QObject(parent), m_screen(std::move(screen)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && m_screen) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow())
                m_screen->AddOwnWindow(static_cast<WindowId>(widget->winId()));
        }
        return false;
    }

private:
    std::shared_ptr<GameScreen> m_screen;
};

}  // namespace tavrin
