#pragma once
// The desktop the X11 capture benchmarks read: a private Xvfb without a window manager, so that
// the numbers do not depend on what else runs on the user's display, and one override-redirect
// window of noise (something other than a flat colour) read through an X11Desktop.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/x11/X11Desktop.h"
#include "platform/x11/testkit/PrivateServer.h"
#include "platform/x11/testkit/TestDisplay.h"

namespace tavrin::bench {

struct NoiseDesktop {
    std::unique_ptr<x11test::PrivateServer> server;
    std::unique_ptr<x11test::TestDisplay> apps;
    std::unique_ptr<X11Desktop> desktop;  // null when no server could be started
    WindowId window = kNoWindow;
};

inline NoiseDesktop OpenNoiseDesktop(const Rect& windowRect) {
    NoiseDesktop s;
    x11test::ServerOptions options;
    options.windowManager = false;
    s.server = std::make_unique<x11test::PrivateServer>(options);
    if (!s.server->Ready()) return s;
    s.apps = x11test::TestDisplay::Open(s.server->Name());
    if (!s.apps) return s;
    x11test::TestWindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = windowRect;
    s.window = s.apps->Create(spec);
    std::vector<std::uint32_t> pixels(std::size_t(windowRect.Width()) * windowRect.Height());
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
    s.apps->ShowPixels(s.window, windowRect.Width(), windowRect.Height(), pixels);
    s.desktop = X11Desktop::Open(s.server->Name());
    return s;
}

}  // namespace tavrin::bench
