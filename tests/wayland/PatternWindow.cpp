// The pattern window: a Qt Widgets program for the Wayland desktop tests (run it with
// QT_QPA_PLATFORM=wayland). It shows the picture of tests/wayland/Pattern.h and reports on
// stdout, one flushed line each:
//   ready W H          once it has painted at its final size (W x H buffer pixels)
//   marker X Y S       where the marker square lies in its pixels (printed with "ready")
//   press X Y          a left button press at its pixel (X, Y); "press X Y right" for the right
//   release X Y        button, "... middle" for the middle one; the same for releases
// Fullscreen (the default) its pixels are the output's at scale 1. Options:
//   --windowed WxH     a normal window of that size instead (a compositor may tile or float it)
//   --app-id ID        the Wayland app_id (default "tavrin-pattern"), for compositor rules
//   --title TEXT       the window title
// It ends on SIGTERM, or when its stdin is a pipe and that pipe closes, with exit status 0.

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSocketNotifier>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "tests/wayland/Pattern.h"

namespace {

using tavrin::wayland::testing::kMarkerSize;
using tavrin::wayland::testing::kMarkerX;
using tavrin::wayland::testing::kMarkerY;
using tavrin::wayland::testing::PatternRgb;

void Say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

const char* ButtonSuffix(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton: return "";
        case Qt::RightButton: return " right";
        case Qt::MiddleButton: return " middle";
        default: return " other";
    }
}

class PatternWidget : public QWidget {
public:
    explicit PatternWidget(QSize wanted) : wanted_(wanted) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        // A drawn pointer would hide pattern pixels in a capture, and a compositor that draws it
        // into the output (a software cursor) puts it in every screen copy. A transparent image,
        // not Qt::BlankCursor: that one needs a cursor theme, which a bare test box lacks.
        QPixmap clear(1, 1);
        clear.fill(Qt::transparent);
        setCursor(QCursor(clear, 0, 0));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const qreal dpr = devicePixelRatioF();
        const QSize device(static_cast<int>(std::lround(width() * dpr)),
                           static_cast<int>(std::lround(height() * dpr)));
        if (image_.size() != device) {
            image_ = QImage(device, QImage::Format_RGB32);
            for (int y = 0; y < device.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
                for (int x = 0; x < device.width(); ++x) row[x] = 0xff000000u | PatternRgb(x, y);
            }
            image_.setDevicePixelRatio(dpr);
        }
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
        if (!ready_ && AtFinalSize()) {
            ready_ = true;
            Say("ready " + std::to_string(device.width()) + " " + std::to_string(device.height()));
            Say("marker " + std::to_string(kMarkerX) + " " + std::to_string(kMarkerY) + " " +
                std::to_string(kMarkerSize));
        }
    }
    void mousePressEvent(QMouseEvent* event) override { Report("press", event); }
    void mouseReleaseEvent(QMouseEvent* event) override { Report("release", event); }

private:
    bool AtFinalSize() const {
        if (wanted_.isValid()) return size() == wanted_;
        return isFullScreen() && screen() != nullptr && size() == screen()->size();
    }
    void Report(const char* what, QMouseEvent* event) {
        const qreal dpr = devicePixelRatioF();
        const int x = static_cast<int>(std::floor(event->position().x() * dpr));
        const int y = static_cast<int>(std::floor(event->position().y() * dpr));
        Say(std::string(what) + " " + std::to_string(x) + " " + std::to_string(y) +
            ButtonSuffix(event->button()));
    }

    QSize wanted_;
    QImage image_;
    bool ready_ = false;
};

int g_quitPipe[2] = {-1, -1};

void OnTerm(int) {
    const char c = 'q';
    [[maybe_unused]] const ssize_t n = write(g_quitPipe[1], &c, 1);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QSize wanted;
    QString appId = QStringLiteral("tavrin-pattern");
    QString title = QStringLiteral("Pattern");
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--windowed") && hasValue) {
            const QStringList parts = args[++i].split(QLatin1Char('x'));
            if (parts.size() == 2) wanted = QSize(parts[0].toInt(), parts[1].toInt());
            if (!wanted.isValid() || wanted.isEmpty()) {
                std::fprintf(stderr, "pattern window: --windowed wants WIDTHxHEIGHT\n");
                return 2;
            }
        } else if (arg == QLatin1String("--app-id") && hasValue) {
            appId = args[++i];
        } else if (arg == QLatin1String("--title") && hasValue) {
            title = args[++i];
        } else {
            std::fprintf(stderr, "pattern window: unknown argument %s\n", qPrintable(arg));
            return 2;
        }
    }
    QGuiApplication::setDesktopFileName(appId);

    if (pipe(g_quitPipe) != 0) return 1;
    std::signal(SIGTERM, OnTerm);
    QSocketNotifier quitNotifier(g_quitPipe[0], QSocketNotifier::Read);
    QObject::connect(&quitNotifier, &QSocketNotifier::activated, &app, &QApplication::quit);
    // A harness that dies without a SIGTERM closes the pipe on our stdin: end then too. Only a
    // pipe: /dev/null or a terminal would read as closed at once, or never.
    struct stat in {};
    std::unique_ptr<QSocketNotifier> stdinNotifier;
    if (fstat(STDIN_FILENO, &in) == 0 && S_ISFIFO(in.st_mode)) {
        stdinNotifier = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(stdinNotifier.get(), &QSocketNotifier::activated, &app, [&app] {
            char buf[256];
            if (read(STDIN_FILENO, buf, sizeof buf) <= 0) app.quit();
        });
    }

    PatternWidget widget(wanted);
    widget.setWindowTitle(title);
    if (wanted.isValid()) {
        widget.resize(wanted);
        widget.show();
    } else {
        widget.showFullScreen();
    }
    return app.exec();
}
