// The wlroots backend on a headless sway at 1920x1080 with the pattern window fullscreen:
//   capture/*      one screen copy (the 510x500 game area, the whole output), per frame
//   click_latency  from the press leaving the backend to the window reporting it
// Uses the sway of SWAY_WAYLAND_DISPLAY when set; otherwise starts one of its own through
// scripts/lib.sh (start_sway), which stops when the benchmark ends.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/wayland/wlroots/WlrootsBackend.h"
#include "tests/wayland/PatternProcess.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using tavrin::Rect;
using tavrin::ScreenImage;
using tavrin::wayland::WlrootsBackend;
using tavrin::wayland::WlrootsOptions;

// A sway of the benchmark's own: a shell that starts it, prints its socket and waits for its
// stdin to close (this process ending), then stops it through lib.sh's exit trap.
class OwnSway {
public:
    std::string Start() {
        int out[2], in[2];
        if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0) return "";
        const std::string script = "source '" TAVRIN_SOURCE_DIR "/scripts/lib.sh' && start_sway 1920x1080 1 >&2 && "
                                   "echo \"$SWAY_WAYLAND_DISPLAY\" && read -r _";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        char* argv[] = {const_cast<char*>("bash"), const_cast<char*>("-c"), const_cast<char*>(script.c_str()), nullptr};
        const int rc = posix_spawnp(&pid_, "bash", &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        if (rc != 0) {
            close(out[0]);
            return "";
        }
        std::string line;
        pollfd pfd{out[0], POLLIN, 0};
        char c;
        while (poll(&pfd, 1, 20000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        return line;
    }
    ~OwnSway() {
        if (stdin_ >= 0) close(stdin_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
};

struct Session {
    std::unique_ptr<OwnSway> sway;
    tavrin::wayland::testing::PatternProcess window;
    std::unique_ptr<WlrootsBackend> backend;
    std::string error;
};

void Open(Session& session) {
    const char* env = std::getenv("SWAY_WAYLAND_DISPLAY");
    std::string display = env != nullptr ? env : "";
    if (display.empty()) {
        session.sway = std::make_unique<OwnSway>();
        display = session.sway->Start();
        if (display.empty()) {
            session.error = "no sway could be started";
            return;
        }
    }
    if (!session.window.Start(TAVRIN_PATTERN_WINDOW, {}, display, session.error)) return;
    if (!session.window.WaitFor("ready ", 10s)) {
        session.error = "the pattern window never painted";
        return;
    }
    WlrootsOptions options;
    options.display = display;
    session.backend = std::make_unique<WlrootsBackend>(options);
    if (!session.backend->Start(5000, session.error)) session.backend.reset();
}

Session& Shared() {
    static Session session;
    static const bool opened = (Open(session), true);
    (void)opened;
    return session;
}

void Capture(benchmark::State& state, bool gameArea) {
    Session& s = Shared();
    if (!s.backend) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    const tavrin::Size size = s.backend->Output().size;
    const Rect rect = gameArea ? Rect{705, 290, 705 + 510, 290 + 500} : Rect{0, 0, size.width, size.height};
    ScreenImage image;
    double backendMicros = 0;
    for (auto _ : state) {
        if (!s.backend->Capture(rect, image)) {
            state.SkipWithError("capture failed");
            return;
        }
        backendMicros += s.backend->LastCaptureMicros();
        benchmark::DoNotOptimize(image.pixels.data());
    }
    state.counters["LastCaptureMicros"] = benchmark::Counter(backendMicros / static_cast<double>(state.iterations()));
    state.SetBytesProcessed(state.iterations() * std::int64_t(rect.Width()) * rect.Height() * 4);
}

void ClickLatency(benchmark::State& state) {
    Session& s = Shared();
    if (!s.backend) {
        state.SkipWithError(s.error.c_str());
        return;
    }
    std::string error;
    int i = 0;
    for (auto _ : state) {
        const int x = 400 + (i % 50), y = 300 + (i / 50 % 50);
        ++i;
        if (!s.backend->MovePointer(x, y, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        const Clock::time_point sent = Clock::now();
        s.backend->Button(tavrin::MouseButton::Left, true, error);
        const bool pressed = s.window.WaitFor("press ", 2s).has_value();
        const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
        s.backend->Button(tavrin::MouseButton::Left, false, error);
        s.window.WaitFor("release ", 2s);
        if (!pressed) {
            state.SkipWithError("a press never arrived");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

BENCHMARK_CAPTURE(Capture, game_area_510x500, true)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK_CAPTURE(Capture, output_1920x1080, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(ClickLatency)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

}  // namespace
