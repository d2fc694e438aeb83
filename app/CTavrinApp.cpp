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
#include "app/DesktopOpen.h"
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

bool HasArg(int argc, char** argv, const char* arg) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], arg) == 0) return true;
    return false;
}

// `tavrin --version` and `tavrin --help` answer on stdout before anything starts (no log, no
// desktop, no settings read), so they work anywhere, a terminal without a display included.
constexpr const char* kHelp =
    "Usage: tavrin [--autoplay] [--verbose]\n"
    "       tavrin --check [--verbose]\n"
    "       tavrin --help | --version\n"
    "\n"
    "Reads a web blackjack table from the screen beside your browser, shows the advised move and\n"
    "plays by itself when asked.\n"
    "  --autoplay  start playing as soon as the game is found\n"
    "  --check     print what Tavrin can see of the desktop and the game; exit status 0 when the\n"
    "              game can be read, 1 when not\n"
    "  --verbose   write the log to standard error as well, with the debug lines\n"
    "  --version   print the version\n"
    "The user guide: Help > Instructions, or share/doc/tavrin/guide.md where Tavrin is installed.\n";

bool AnswerHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("tavrin %s\n", TAVRIN_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kHelp, stdout);
            return true;
        }
    }
    return false;
}

// How long the desktop's own dialog (screen sharing, remote control) may take the user.
constexpr std::uint32_t kPermissionTimeoutMs = 120000;

// `tavrin --check`: every diagnostic line on stdout; 0 when the game can be read, 1 when not.
int RunCheck(int argc, char** argv, OpenedDesktop& opened, const std::string& pack) {
    DiagnosticReport report;
    if (opened.desktop == nullptr) {
        ToolkitFacts facts;
        facts.templatePack = pack;
        const DesktopBackendReport backend = BackendReport(opened);
        report = RunDiagnostics(nullptr, DetectSession(), false, facts,
                                static_cast<std::uint32_t>(getpid()), {}, &backend);
    } else {
        QGuiApplication app(argc, argv);  // the screens and the scale factor
        StartDesktop(opened, kPermissionTimeoutMs);
        const DesktopBackendReport backend = BackendReport(opened);
        report = RunProgramDiagnostics(opened.desktop.get(), opened.x11 != nullptr && opened.x11->IsXWayland(),
                                       pack, {}, &backend);
    }
    std::fputs(FormatReport(report).c_str(), stdout);
    std::fflush(stdout);
    LogInfo(LogCategory::General, std::string("--check: the game ") +
                                      (report.gameReadable ? "can" : "cannot") + " be read");
    return report.gameReadable ? EXIT_SUCCESS : EXIT_FAILURE;
}

}  // namespace

int CTavrinApp::Run(int argc, char** argv) {
    if (AnswerHelpOrVersion(argc, argv)) return std::fflush(stdout) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
    StartLog(argc, argv);
    ProgramOptions startOptions;
    startOptions.Load();
    OpenedDesktop opened = OpenDesktop(startOptions.DesktopBackend);
    // The program's own window is an X window while an X server answers, so that it can tell
    // its windows from the ones it reads; with none (a Wayland desktop without XWayland) it is a
    // Wayland window, which the Wayland backends see only as pixels of the screen.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", opened.x11Reachable ? "xcb" : "wayland");
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    if (HasArg(argc, argv, "--check")) return RunCheck(argc, argv, opened, startOptions.TemplatePack);
    if (!opened.desktop) {
        LogError(LogCategory::Platform, "no desktop to read: " + opened.decision.why);
        std::fprintf(stderr, "tavrin: no desktop to read (%s). Tavrin needs an X11 session, XWayland, "
                             "or a Wayland desktop with screen sharing; see doc/guide.md.\n",
                     opened.decision.why.c_str());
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
        // The desktop's dialog comes before the window: the window reads from the first moment.
        // A refusal is the window's status ("Screen sharing was not allowed").
        StartDesktop(opened, kPermissionTimeoutMs);
        CTavrinDlg dlg(*opened.desktop);
        dlg.SetAutoStart(HasArg(argc, argv, "--autoplay"));
        if (opened.wayland != nullptr) dlg.SetBackendReport([&opened] { return BackendReport(opened); });
        dlg.DoModal();
    }  // the board stops its worker here, before the desktop goes away
    LogInfo(LogCategory::General, "Tavrin ended");
    return EXIT_SUCCESS;
}

}  // namespace tavrin
