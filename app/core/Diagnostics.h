#pragma once
// What the program can see of the user's desktop, said line by line with a verdict and, where
// something is wrong, what to do about it. `tavrin --check` prints the lines and Help >
// Diagnostics shows them; both build them here, from the desktop interface and the session's
// environment, so that the same checks run (and are tested) without a window.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/Desktop.h"
#include "platform/Geometry.h"
#include "platform/Session.h"

namespace tavrin {

enum class Verdict { Ok, Warning, Problem };
const char* VerdictName(Verdict verdict);

struct DiagnosticLine {
    Verdict verdict = Verdict::Ok;
    std::string topic;    // "session", "browsers", ...
    std::string finding;  // what was seen
    std::string fix;      // what to do; empty when nothing is to be done
};

// One line of text: "ok       session: X11 on :0", with " -- fix: ..." when there is a fix.
std::string FormatLine(const DiagnosticLine& line);

// What the window toolkit knows and the desktop interface does not.
struct ToolkitFacts {
    std::vector<Rect> screens;     // every screen's geometry, the primary first
    double scaleFactor = 1.0;      // the program window's device pixel ratio
    std::string templatePack;      // the TemplatePack option; empty for the embedded templates
};

// The desktop backend in use, as Diagnostics names it: "x11", "wlroots" or "portal", why it was
// chosen, and what the backend itself reports (versions, interfaces, persistence, scale).
struct DesktopBackendReport {
    std::string name = "x11";
    std::string why;
    std::vector<std::pair<std::string, std::string>> facts;  // topic, finding
    std::vector<bool> factProblems;                          // per fact: a problem
    bool Wayland() const { return name == "wlroots" || name == "portal"; }
};

struct DiagnosticReport {
    std::vector<DiagnosticLine> lines;
    // The game window was found, the game located in it and its area copied.
    bool gameReadable = false;
};

// Runs every check. `desktop` is null when no X server could be reached. `xwayland` says
// whether the X server is XWayland (as the X11 desktop tells). `ownPid` and `ownWindows` keep
// the program's own windows out of the browsers and the game window. Takes a few hundred
// milliseconds: it looks for the game as a locate would and times a few captures.
DiagnosticReport RunDiagnostics(IDesktop* desktop, const SessionInfo& session, bool xwayland,
                                const ToolkitFacts& toolkit, std::uint32_t ownPid,
                                const std::vector<WindowId>& ownWindows,
                                const DesktopBackendReport* backend = nullptr);

// The whole report as text, one line each.
std::string FormatReport(const DiagnosticReport& report);

}  // namespace tavrin
