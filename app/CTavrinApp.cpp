#include "app/CTavrinApp.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/CDiagnosticsDlg.h"
#include "app/CTavrinDlg.h"
#include "settings/Config.h"
#include "settings/ProgramOptions.h"

#include <unistd.h>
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

// `tavrin --check`: every diagnostic line on stdout; 0 when the game can be read, 1 when not.
int RunCheck(int argc, char** argv, X11Desktop* desktop) {
    std::string pack;
    {
        CConfig config;
        ProgramOptions options;
        options.Load(config);
        pack = options.TemplatePack;
    }
    DiagnosticReport report;
    if (desktop == nullptr) {
        ToolkitFacts facts;
        facts.templatePack = pack;
        report = RunDiagnostics(nullptr, DetectSession(), false, facts,
                                static_cast<std::uint32_t>(getpid()), {});
    } else {
        QGuiApplication app(argc, argv);  // the screens and the scale factor
        report = RunProgramDiagnostics(desktop, desktop->IsXWayland(), pack, {});
    }
    std::fputs(FormatReport(report).c_str(), stdout);
    std::fflush(stdout);
    LogInfo(LogCategory::General, std::string("--check: the game ") +
                                      (report.gameReadable ? "can" : "cannot") + " be read");
    return report.gameReadable ? EXIT_SUCCESS : EXIT_FAILURE;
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
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--check") == 0) return RunCheck(argc, argv, desktop.get());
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
