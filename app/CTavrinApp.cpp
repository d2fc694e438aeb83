#include "app/CTavrinApp.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

#include "app/CTavrinDlg.h"
#include "platform/x11/X11Desktop.h"

namespace tavrin {

int CTavrinApp::Run(int argc, char** argv) {
    // The program watches and clicks other windows of the X server, so its own window must be an
    // X window on that server too (under Wayland: through XWayland).
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // Without an X server there is nothing to watch and no window to show.
    std::unique_ptr<X11Desktop> desktop = X11Desktop::Open();
    if (!desktop) {
        std::fprintf(stderr, "tavrin: no X11 display to connect to. Tavrin needs an X11 session "
                             "(or XWayland); see doc/guide.md.\n");
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavrin"));
    QApplication::setQuitOnLastWindowClosed(false);

    {
        CTavrinDlg dlg(*desktop);
        dlg.DoModal();
    }  // the board stops its worker here, before the desktop goes away
    return EXIT_SUCCESS;
}

}  // namespace tavrin
