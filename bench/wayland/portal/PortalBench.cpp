// The portal backend on headless mutter behind the real desktop portal: what a frame costs the
// PipeWire thread, what a picture costs (the copy out of the newest frame, whole output and
// game-sized) and how long a click takes to arrive (button press sent through the portal until the pattern window reports it).
// Run outside the session, it starts one with scripts/lib-mutter.sh and runs itself inside it.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/wayland/portal/FrameCut.h"
#include "platform/wayland/portal/PortalBackend.h"
#include "tests/wayland/portal/PatternClient.h"

namespace {

using namespace std::chrono_literals;
using tavrin::MouseButton;
using tavrin::Rect;
using tavrin::ScreenImage;
using tavrin::wayland::IScreenBackend;
using tavrin::wayland::testing::PatternClient;

struct Session {
    PatternClient window;
    std::unique_ptr<IScreenBackend> backend;
    std::string error;
};

Session& Shared() {
    static Session* session = [] {
        auto* s = new Session;  // lives to the end: the window and the backend stop at exit
        if (!s->window.Launch(s->error) || !s->window.WaitFor("marker", 20s)) {
            if (s->error.empty()) s->error = "the pattern window did not show";
            return s;
        }
        s->backend = tavrin::wayland::MakePortalBackend();
        if (!s->backend->Start(20000, s->error)) s->backend.reset();
        return s;
    }();
    return *session;
}

void Capture(benchmark::State& state, Rect rect) {
    Session& s = Shared();
    if (!s.backend) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    ScreenImage image;
    for (auto _ : state) {
        if (!s.backend->Capture(rect, image)) {
            state.SkipWithError("no picture");
            return;
        }
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(rect.Width()) * rect.Height() * 4);
    // The backend's own account: the loop thread's copy of the newest frame out of its PipeWire
    // buffer (the first frame pays for mapping the buffer), and the last picture read.
    for (const auto& fact : s.backend->Facts())
        if (fact.topic == "capture cost") state.SetLabel(fact.finding);
}

void ClickLatency(benchmark::State& state) {
    Session& s = Shared();
    if (!s.backend) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    int i = 0;
    for (auto _ : state) {
        const int x = 100 + (i * 37) % 1000, y = 100 + (i * 23) % 500;
        ++i;
        std::string error;
        if (!s.backend->MovePointer(x, y, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        s.window.Drain();
        const auto sent = std::chrono::steady_clock::now();
        if (!s.backend->Button(MouseButton::Left, true, error) || !s.window.WaitFor("press", 5s)) {
            state.SkipWithError(error.empty() ? "the press did not arrive" : error.c_str());
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count());
        s.backend->Button(MouseButton::Left, false, error);
        s.window.WaitFor("release", 5s);
    }
}

// What each arriving frame costs the PipeWire thread once its buffer is mapped: the copy out of
// the buffer (the first frame also pays for mapping it, which Diagnostics then show).
void TakeFrame(benchmark::State& state) {
    const int width = 1280, height = 720, stride = width * 4;
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(stride) * height, 0x5a);
    const tavrin::wayland::BufferView view{buffer.data(), buffer.size(), 0, buffer.size(), stride,
                                           tavrin::Size{width, height}};
    std::vector<std::uint8_t> pixels;
    tavrin::Size cut;
    for (auto _ : state) {
        tavrin::wayland::CutFrame(view, std::nullopt, pixels, cut);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(buffer.size()));
}

BENCHMARK(TakeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Capture, output_1280x720, Rect{0, 0, 1280, 720})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Capture, game_area_510x500, Rect{385, 110, 385 + 510, 110 + 500})->Unit(benchmark::kMicrosecond);
BENCHMARK(ClickLatency)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const char* inSession = std::getenv("TAVRIN_PORTAL_DESKTOP");
    if (!inSession || std::string(inSession) != "1") {
        // Outside the session: start one, run this program inside it, and stop it after.
        // lib.sh changes to the source folder, so the program is named by its full path.
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return 1;
        self[n] = '\0';
        std::vector<char*> args{const_cast<char*>("bash"), const_cast<char*>("-c"),
                                const_cast<char*>("source \"" TAVRIN_SOURCE_DIR "/scripts/lib.sh\"; start_mutter_portal; "
                                                  "\"$0\" \"$@\""),
                                self};
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execv("/bin/bash", args.data());
        return 127;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
