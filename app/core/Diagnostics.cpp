#include "app/core/Diagnostics.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "capture/GameScreen.h"
#include "capture/ReadingMap.h"

namespace tavrin {

namespace {

constexpr const char* kBrowserFlags =
    "start the browser as an X11 program: chromium --ozone-platform=x11, "
    "google-chrome --ozone-platform=x11, or MOZ_ENABLE_WAYLAND=0 firefox";
constexpr int kTimedCaptures = 5;
constexpr int kLocateCalls = 8;  // the six search regions and the fast follow, with room

std::string RectText(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "%dx%d at (%d, %d)", r.Width(), r.Height(), r.left, r.top);
    return text;
}

const char* MethodName(CaptureMethod m) {
    switch (m) {
        case CaptureMethod::Composite: return "composite (the window's own contents)";
        case CaptureMethod::Window: return "window (its on-screen drawable)";
        case CaptureMethod::Root: return "root (a copy of the screen)";
        default: return "none";
    }
}

void Add(DiagnosticReport& r, Verdict v, std::string topic, std::string finding,
         std::string fix = {}) {
    r.lines.push_back({v, std::move(topic), std::move(finding), std::move(fix)});
}

bool IsOwn(const WindowInfo& w, std::uint32_t ownPid, const std::vector<WindowId>& own) {
    return (ownPid != 0 && w.pid == ownPid) ||
           std::find(own.begin(), own.end(), w.id) != own.end();
}

}  // namespace

const char* VerdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::Ok: return "ok";
        case Verdict::Warning: return "warning";
        default: return "problem";
    }
}

std::string FormatLine(const DiagnosticLine& line) {
    char head[16];
    std::snprintf(head, sizeof head, "%-8s ", VerdictName(line.verdict));
    std::string out = head + line.topic + ": " + line.finding;
    if (!line.fix.empty()) out += " -- fix: " + line.fix;
    return out;
}

std::string FormatReport(const DiagnosticReport& report) {
    std::string out;
    for (const DiagnosticLine& line : report.lines) out += FormatLine(line) + "\n";
    return out;
}

DiagnosticReport RunDiagnostics(IDesktop* desktop, const SessionInfo& session, bool xwayland,
                                const ToolkitFacts& toolkit, std::uint32_t ownPid,
                                const std::vector<WindowId>& ownWindows,
                                const DesktopBackendReport* backend) {
    DiagnosticReport r;
    // A Wayland backend reads the output itself: the X11 advice about browsers does not apply.
    const bool waylandBackend = backend != nullptr && backend->Wayland();
    const bool wayland = session.type == SessionType::Wayland && !waylandBackend;

    // --- the session and its X server ---
    std::string sessionText = std::string(SessionTypeName(session.type)) + " session";
    if (!session.desktop.empty()) sessionText += " (" + session.desktop + ")";
    if (!session.waylandDisplay.empty()) sessionText += ", Wayland display " + session.waylandDisplay;
    sessionText += session.x11Display.empty() ? ", no X display" : ", X display " + session.x11Display;
    Add(r, session.type == SessionType::Unknown ? Verdict::Warning : Verdict::Ok, "session",
        sessionText);
    if (backend != nullptr)
        Add(r, Verdict::Ok, "backend", backend->name + (backend->why.empty() ? "" : ": " + backend->why));
    if (waylandBackend) {
        for (std::size_t i = 0; i < backend->facts.size(); ++i) {
            const bool problem = i < backend->factProblems.size() && backend->factProblems[i];
            Add(r, problem ? Verdict::Problem : Verdict::Ok, backend->facts[i].first, backend->facts[i].second);
        }
        const std::string problem = desktop != nullptr ? desktop->Problem() : std::string("no desktop");
        if (!problem.empty()) {
            Add(r, Verdict::Problem, "screen", problem,
                problem.find("scaled") != std::string::npos
                    ? "set the display's scale to 100 % in the desktop's settings"
                    : "start Tavrin again and allow screen sharing and remote control in the desktop's dialog");
            return r;
        }
    }
    if (desktop == nullptr) {
        Add(r, Verdict::Problem, "x server", "no X server could be reached",
            wayland ? "enable XWayland in the compositor's settings and log in again"
                    : "run Tavrin inside a graphical X11 or Wayland session");
        return r;
    }
    // With a Wayland backend no X server is in use: the backend's lines above say what is.
    if (!waylandBackend) {
        if (xwayland || session.ViaXWayland())
            Add(r, Verdict::Ok, "xwayland",
                "the X server is XWayland: Tavrin sees, reads and clicks X11 programs only");
        else
            Add(r, Verdict::Ok, "xwayland", "not in use: a plain X11 server");
    }

    // --- browsers ---
    int browsers = 0, readable = 0;
    std::string seen;
    for (const WindowInfo& w : waylandBackend ? std::vector<WindowInfo>{} : desktop->TopLevelWindows()) {
        if (!w.visible || w.minimised || IsOwn(w, ownPid, ownWindows)) continue;
        if (!IsBrowserWindow(*desktop, w)) continue;
        ++browsers;
        ScreenImage shot;
        const bool ok = desktop->CaptureWindow(w.id, w.rect, shot) == WindowCapture::Captured;
        readable += ok;
        if (!seen.empty()) seen += "; ";
        seen += w.className + " \"" + w.title.substr(0, 40) + "\"" + (ok ? " readable" : " NOT readable");
    }
    if (waylandBackend)
        Add(r, Verdict::Ok, "browsers",
            "Wayland names no windows: the game is looked for in the picture of the whole screen");
    else if (browsers == 0)
        Add(r, wayland ? Verdict::Problem : Verdict::Warning, "browsers",
            wayland ? "no X11 browser window: a browser running natively on Wayland cannot be seen"
                    : "no browser window seen",
            wayland ? kBrowserFlags : "open the game in Chromium, Chrome or Firefox");
    else
        Add(r, readable > 0 ? Verdict::Ok : Verdict::Problem, "browsers", seen,
            readable > 0 ? "" : "restore the browser window from the taskbar");
    if (wayland && browsers > 0)
        Add(r, Verdict::Ok, "wayland browsers",
            "a browser started natively on Wayland would not be listed here; if the game's window "
            "is missing above, " + std::string(kBrowserFlags));

    // --- the display ---
    const int depth = desktop->ColourDepth();
    Add(r, depth >= 24 ? Verdict::Ok : depth >= 15 ? Verdict::Warning : Verdict::Problem,
        "colour depth", std::to_string(depth) + " bits per pixel",
        depth >= 24 ? "" : depth >= 15 ? "use 24-bit colour: the templates may not match"
                                       : "256-colour displays are not supported: use 24-bit colour");
    std::string screens;
    for (std::size_t i = 0; i < toolkit.screens.size(); ++i)
        screens += (i ? "; " : "") + std::string(i == 0 ? "primary " : "") + RectText(toolkit.screens[i]);
    if (screens.empty()) {
        const Size s = desktop->ScreenSize();
        screens = RectText(Rect{0, 0, s.width, s.height});
    }
    Add(r, Verdict::Ok, "screens", std::to_string(std::max<std::size_t>(1, toolkit.screens.size())) +
                                       ": " + screens);
    char scale[96];
    std::snprintf(scale, sizeof scale, "Qt scale factor %.2f, Xft.dpi %d", toolkit.scaleFactor,
                  desktop->LogicalDpi());
    Add(r, Verdict::Ok, "scaling", std::string(scale) + " (the program's own window only; the game is read in screen pixels)");

    // --- the game ---
    GameScreen screen(*desktop);
    screen.SetOwnWindows(ownWindows);
    screen.SetOwnProcess(ownPid);
    bool located = false;
    for (int i = 0; i < kLocateCalls && !located; ++i) located = screen.LocateGameArea();
    const WindowId game = screen.m_hWnd.load();
    const std::optional<WindowInfo> gameInfo = desktop->GetWindow(game);
    if (game == kNoWindow || !gameInfo) {
        Add(r, Verdict::Problem, "game window", "none: no large ordinary window to read",
            wayland ? kBrowserFlags : "open the game in a browser window at least 451 x 401 pixels");
    } else if (!located && waylandBackend) {
        Add(r, Verdict::Ok, "game window", "the screen, " + RectText(gameInfo->rect));
        Add(r, Verdict::Problem, "game position", "the game was not found on the screen",
            "show the game's table at 100 % zoom, uncovered by other windows");
    } else {
        Add(r, Verdict::Ok, "game window",
            "\"" + gameInfo->title.substr(0, 60) + "\" (" + gameInfo->className + "), " +
                RectText(gameInfo->rect));
        int ox = 0, oy = 0;
        screen.GetOrigin(ox, oy);
        if (located) {
            const int left = gameInfo->rect.left + ox - readmap::kAnchorX;
            const int top = gameInfo->rect.top + oy - readmap::kAnchorY;
            const Rect area{left, top, left + readmap::kGameW, top + readmap::kGameH};
            Add(r, Verdict::Ok, "game position",
                "the game area is " + RectText(area) + " on the screen");
            Add(r, Verdict::Ok, "zoom", "100 % (the game's anchor matches at its own size)");
        } else {
            Add(r, Verdict::Problem, "game position", "the game was not found in the window",
                "show the game's table in the window, uncovered by menus");
            Add(r, Verdict::Warning, "zoom", "unknown: the game is read only at 100 %",
                "press Ctrl+0 in the browser to reset its zoom");
        }
    }

    // --- capture ---
    if (gameInfo) {
        using Clock = std::chrono::steady_clock;
        int captured = 0;
        const auto start = Clock::now();
        for (int i = 0; i < kTimedCaptures; ++i) {
            ScreenImage shot;
            captured += desktop->CaptureWindow(game, gameInfo->rect, shot) == WindowCapture::Captured;
        }
        const double ms =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kTimedCaptures;
        char text[160];
        std::snprintf(text, sizeof text, "%s, %.1f ms for the %dx%d %s",
                      waylandBackend ? "the screen's picture (what shows, covers included)"
                                     : MethodName(desktop->LastCaptureMethod()),
                      ms, gameInfo->rect.Width(), gameInfo->rect.Height(), waylandBackend ? "screen" : "window");
        const CaptureMethod method = desktop->LastCaptureMethod();
        if (captured == 0)
            Add(r, Verdict::Problem, "capture", "the game window could not be copied",
                wayland ? kBrowserFlags : "restore or un-minimise the browser window");
        else
            Add(r, method == CaptureMethod::Composite || waylandBackend ? Verdict::Ok : Verdict::Warning, "capture", text,
                method == CaptureMethod::Composite || waylandBackend
                    ? ""
                    : "keep other windows off the game: without Composite a covered game is not seen");
        r.gameReadable = located && captured > 0;
    } else {
        Add(r, Verdict::Warning, "capture", "nothing to measure without a game window");
    }

    Add(r, Verdict::Ok, "templates",
        toolkit.templatePack.empty() ? "the embedded templates" : "pack \"" + toolkit.templatePack + "\"");
    return r;
}

}  // namespace tavrin
