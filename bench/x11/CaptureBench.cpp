// Screen copies through the X11 desktop: a full 1920x1080 window snapshot and the 510x500 game
// area, each over MIT-SHM and over XGetImage, side by side. Uses a private Xvfb so that the
// numbers do not depend on what else runs on the user's display.

#include <benchmark/benchmark.h>

#include "bench/x11/NoiseDesktop.h"

namespace {

using tavrin::CapturePath;
using tavrin::Rect;

tavrin::bench::NoiseDesktop& Shared() {
    static tavrin::bench::NoiseDesktop setup = tavrin::bench::OpenNoiseDesktop({0, 0, 1920, 1080});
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
