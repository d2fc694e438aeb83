// Screen copies through the X11 desktop: a full 1920x1080 window snapshot and the 510x500 game
// area, each over MIT-SHM and over XGetImage, side by side. Uses a private Xvfb so that the
// numbers do not depend on what else runs on the user's display.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "platform/x11/X11Desktop.h"
#include "platform/x11/testkit/PrivateServer.h"
#include "platform/x11/testkit/TestDisplay.h"

namespace {

using tavrin::CapturePath;
using tavrin::Rect;

struct Setup {
    std::unique_ptr<tavrin::x11test::PrivateServer> server;
    std::unique_ptr<tavrin::x11test::TestDisplay> apps;
    std::unique_ptr<tavrin::X11Desktop> desktop;
};

Setup& Shared() {
    static Setup setup = [] {
        Setup s;
        tavrin::x11test::ServerOptions options;
        options.windowManager = false;
        s.server = std::make_unique<tavrin::x11test::PrivateServer>(options);
        if (!s.server->Ready()) return s;
        s.apps = tavrin::x11test::TestDisplay::Open(s.server->Name());
        // Something other than a flat colour on the screen.
        tavrin::x11test::TestWindowSpec spec;
        spec.overrideRedirect = true;
        spec.rect = {0, 0, 1920, 1080};
        std::vector<std::uint32_t> pixels(1920 * 1080);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = std::uint32_t(i * 2654435761u) & 0xFFFFFF;
        if (s.apps) s.apps->ShowPixels(s.apps->Create(spec), 1920, 1080, pixels);
        s.desktop = tavrin::X11Desktop::Open(s.server->Name());
        return s;
    }();
    return setup;
}

void Capture(benchmark::State& state, CapturePath path, Rect rect) {
    auto& desktop = Shared().desktop;
    if (!desktop) {
        state.SkipWithError("no private Xvfb could be started");
        return;
    }
    desktop->SetCapturePath(path);
    tavrin::ScreenImage image;
    for (auto _ : state) {
        if (!desktop->CaptureScreen(rect, image)) {
            state.SkipWithError("capture failed");
            return;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    if (path == CapturePath::SharedMemory && !desktop->LastCaptureUsedSharedMemory())
        state.SkipWithError("MIT-SHM not usable here");
    state.SetBytesProcessed(state.iterations() * std::int64_t(rect.Width()) * rect.Height() * 4);
}

const Rect kSnapshot{0, 0, 1920, 1080};
const Rect kGameArea{705, 290, 705 + 510, 290 + 500};

BENCHMARK_CAPTURE(Capture, snapshot_1920x1080_shm, CapturePath::SharedMemory, kSnapshot)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Capture, snapshot_1920x1080_getimage, CapturePath::GetImage, kSnapshot)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Capture, game_area_510x500_shm, CapturePath::SharedMemory, kGameArea)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Capture, game_area_510x500_getimage, CapturePath::GetImage, kGameArea)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
