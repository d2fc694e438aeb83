#include "app/CTavrinApp.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CTavrinDlg.h"
#include "log/Log.h"
#include "platform/x11/X11Desktop.h"

namespace tavrin {
namespace {

// The log goes to $XDG_STATE_HOME/tavrin/tavrin.log always, and to stderr too with --verbose.
void StartLog(int argc, char** argv) {
    LogConfig config;
    config.filePath = DefaultLogPath();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0) {
            config.toStderr = true;
            config.minLevel = LogLevel::Debug;
        }
    }
    ConfigureLog(config);
    LogInfo(LogCategory::General, "Tavrin started" + std::string(config.toStderr ? " (verbose)" : ""));
}

}  // namespace

int CTavrinApp::Run(int argc, char** argv) {
    StartLog(argc, argv);
    // The program watches and clicks other windows of the X server, so its own window must be an
    // X window on that server too (under Wayland: through XWayland).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Without an X server there is nothing to watch and no window to show.
    std::unique_ptr<X11Desktop> desktop = X11Desktop::Open();
    if (!desktop) {
        LogError(LogCategory::Platform, "no X11 display to connect to");
        std::fprintf(stderr, "tavrin: no X11 display to connect to. Tavrin needs an X11 session "
                             "(or XWayland); see doc/guide.md.\n");
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    // The desktop entry's name (tavrin.desktop) ties the window to its menu entry and icon; the
    // icon theme's "tavrin" is used when installed, the embedded icon otherwise.
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrin"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tavrin"), ProgramIcon()));
    QApplication::setQuitOnLastWindowClosed(false);

    {
        CTavrinDlg dlg(*desktop);
        dlg.DoModal();
    }  // the board stops its worker here, before the desktop goes away
    LogInfo(LogCategory::General, "Tavrin ended");
    return EXIT_SUCCESS;
}

}  // namespace tavrin
