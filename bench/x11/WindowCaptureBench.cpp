// Copies of a 1150x1000 browser-sized window: its composite pixmap, its window drawable and the
// same rectangle of the screen (the way before window capture), each through MIT-SHM, in one run;
// and the 510x500 game area inside it both ways. A private Xvfb, so that the numbers do not
// depend on what else runs on the user's display.

#include <benchmark/benchmark.h>

#include <memory>

#include "platform/x11/X11Desktop.h"
#include "platform/x11/testkit/PrivateServer.h"
#include "platform/x11/testkit/TestDisplay.h"

namespace {

using tavrin::Rect;
using tavrin::WindowCapturePath;

constexpr Rect kWindow{100, 40, 100 + 1150, 40 + 1000};
constexpr Rect kGameArea{100 + 320, 40 + 240, 100 + 320 + 510, 40 + 240 + 500};

struct Setup {
    std::unique_ptr<tavrin::x11test::PrivateServer> server;
    std::unique_ptr<tavrin::x11test::TestDisplay> apps;
    std::unique_ptr<tavrin::X11Desktop> desktop;
    tavrin::WindowId window = tavrin::kNoWindow;
};

Setup& Shared() {
    static Setup setup = [] {
        Setup s;
        tavrin::x11test::ServerOptions options;
        options.windowManager = false;
        s.server = std::make_unique<tavrin::x11test::PrivateServer>(options);
        if (!s.server->Ready()) return s;
        s.apps = tavrin::x11test::TestDisplay::Open(s.server->Name());
        if (!s.apps) return s;
        tavrin::x11test::TestWindowSpec spec;
        spec.overrideRedirect = true;
        spec.rect = kWindow;
        s.window = s.apps->Create(spec);
        std::vector<std::uint32_t> pixels(std::size_t(kWindow.Width()) * kWindow.Height());
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
        s.apps->ShowPixels(s.window, kWindow.Width(), kWindow.Height(), pixels);
        s.desktop = tavrin::X11Desktop::Open(s.server->Name());
        return s;
    }();
    return setup;
}

void Window(benchmark::State& state, WindowCapturePath path, Rect rect) {
    Setup& s = Shared();
    if (!s.desktop) {
        state.SkipWithError("no private Xvfb could be started");
        return;
    }
    s.desktop->SetCapturePath(tavrin::CapturePath::SharedMemory);
    s.desktop->SetWindowCapturePath(path);
    tavrin::ScreenImage image;
    for (auto _ : state) {
        if (s.desktop->CaptureWindow(s.window, rect, image) != tavrin::WindowCapture::Captured) {
            state.SkipWithError("capture failed");
            return;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(rect.Width()) * rect.Height() * 4);
}

BENCHMARK_CAPTURE(Window, window_1150x1000_composite, WindowCapturePath::Composite, kWindow)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Window, window_1150x1000_drawable, WindowCapturePath::Window, kWindow)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Window, window_1150x1000_root, WindowCapturePath::Root, kWindow)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Window, game_area_510x500_composite, WindowCapturePath::Composite, kGameArea)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Window, game_area_510x500_root, WindowCapturePath::Root, kGameArea)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
