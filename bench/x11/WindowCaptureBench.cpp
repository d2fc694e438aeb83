// Copies of a 1150x1000 browser-sized window: its composite pixmap, its window drawable and the
// same rectangle of the screen (the way before window capture), each through MIT-SHM, in one run;
// and the 510x500 game area inside it both ways. A private Xvfb, so that the numbers do not
// depend on what else runs on the user's display.

#include <benchmark/benchmark.h>

#include "bench/x11/NoiseDesktop.h"

namespace {

using tavrin::Rect;
using tavrin::WindowCapturePath;

constexpr Rect kWindow{100, 40, 100 + 1150, 40 + 1000};
constexpr Rect kGameArea{100 + 320, 40 + 240, 100 + 320 + 510, 40 + 240 + 500};

tavrin::bench::NoiseDesktop& Shared() {
    static tavrin::bench::NoiseDesktop setup = tavrin::bench::OpenNoiseDesktop(kWindow);
    return setup;
}

void Window(benchmark::State& state, WindowCapturePath path, Rect rect) {
    tavrin::bench::NoiseDesktop& s = Shared();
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
