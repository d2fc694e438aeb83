#include "app/DesktopOpen.h"

#include <cstdio>

#include "capture/GameScreen.h"
#include "log/Log.h"
#include "platform/Clock.h"
#include "platform/Session.h"
#include "platform/wayland/WaylandDesktop.h"
#include "platform/x11/X11Desktop.h"
#if TAVRIN_HAVE_WLROOTS
#include "platform/wayland/wlroots/WlrootsBackend.h"
#endif
#if TAVRIN_HAVE_PORTAL
#include "platform/wayland/portal/PortalBackend.h"
#endif

namespace tavrin {

namespace {

bool ShowsBrowser(IDesktop& desktop) {
    for (const WindowInfo& w : CollectCandidateWindows(desktop, nullptr))
        if (IsBrowserWindow(desktop, w)) return true;
    return false;
}

bool WlrootsOffered() {
#if TAVRIN_HAVE_WLROOTS
    std::string why;
    return wayland::WlrootsProtocolsOffered(&why);
#else
    return false;
#endif
}

bool PortalOffered() {
#if TAVRIN_HAVE_PORTAL
    std::string why;
    return wayland::PortalAvailable(&why);
#else
    return false;
#endif
}

std::unique_ptr<wayland::IScreenBackend> MakeBackend(BackendKind kind) {
#if TAVRIN_HAVE_WLROOTS
    if (kind == BackendKind::Wlroots) return wayland::MakeWlrootsBackend();
#endif
#if TAVRIN_HAVE_PORTAL
    if (kind == BackendKind::Portal) return wayland::MakePortalBackend();
#endif
    (void)kind;
    return nullptr;
}

}  // namespace

OpenedDesktop OpenDesktop(const std::string& setting) {
    OpenedDesktop opened;
    const SessionInfo session = DetectSession();
    std::unique_ptr<X11Desktop> x11 = session.x11Display.empty() && session.type == SessionType::Wayland
                                          ? nullptr
                                          : X11Desktop::Open();
    BackendFacts facts;
    facts.setting = setting;
    facts.session = session.type;
    facts.x11Reachable = x11 != nullptr;
    opened.x11Reachable = facts.x11Reachable;
    // The probes are asked only where the answer can matter.
    const bool waylandPossible = session.type == SessionType::Wayland || setting == "wlroots" || setting == "portal";
    if (x11 && session.type == SessionType::Wayland) facts.x11ShowsBrowser = ShowsBrowser(*x11);
    if (waylandPossible && !facts.x11ShowsBrowser) {
        facts.wlrootsOffered = WlrootsOffered();
        if (!facts.wlrootsOffered || setting == "portal") facts.portalOffered = PortalOffered();
    }
    opened.decision = ChooseBackend(facts);
    LogInfo(LogCategory::Platform, std::string("desktop backend: ") + BackendKindName(opened.decision.kind) +
                                       " (" + opened.decision.why + ")");
    switch (opened.decision.kind) {
        case BackendKind::X11:
            opened.x11 = x11.get();
            opened.desktop = std::move(x11);
            break;
        case BackendKind::Wlroots:
        case BackendKind::Portal: {
            std::unique_ptr<wayland::IScreenBackend> backend = MakeBackend(opened.decision.kind);
            if (!backend) break;
            auto desktop = std::make_unique<wayland::WaylandDesktop>(std::move(backend), SystemClock());
            opened.wayland = desktop.get();
            opened.desktop = std::move(desktop);
            break;
        }
        case BackendKind::None: break;
    }
    return opened;
}

bool StartDesktop(OpenedDesktop& opened, std::uint32_t timeoutMs) {
    if (opened.wayland == nullptr) return opened.desktop != nullptr;
    std::string error;
    return opened.wayland->Start(timeoutMs, error);
}

DesktopBackendReport BackendReport(const OpenedDesktop& opened) {
    DesktopBackendReport report;
    report.name = BackendKindName(opened.decision.kind);
    report.why = opened.decision.why;
    if (opened.wayland != nullptr) {
        for (const wayland::BackendFact& f : opened.wayland->Backend().Facts()) {
            report.facts.emplace_back(f.topic, f.finding);
            report.factProblems.push_back(f.problem);
        }
        const wayland::OutputInfo out = opened.wayland->Backend().Output();
        char scale[64];
        std::snprintf(scale, sizeof scale, "%.2f%s", out.scale, out.scaleKnown ? "" : " (not reported)");
        report.facts.emplace_back("output scale", scale);
        report.factProblems.push_back(!opened.wayland->ScaleReadable());
        const std::uint32_t us = opened.wayland->Backend().LastCaptureMicros();
        if (us > 0) {
            report.facts.emplace_back("capture cost", std::to_string(us / 1000.0).substr(0, 5) + " ms per frame");
            report.factProblems.push_back(false);
        }
    }
    return report;
}

}  // namespace tavrin
