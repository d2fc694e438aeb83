// bench_latency: how soon the program's panel follows the game, measured from outside the
// program, and what the program costs while it waits.
//
// On a private Xvfb with openbox, a browser-like window of the benchmark's own shows the game;
// the program (build/bin/tavrin, monitoring with always-hint on, auto-play off) runs beside it
// with settings, log and history in a scratch folder. The benchmark repaints the game area from
// one table scene to the next, one change per interval, and timestamps the repaint and the first
// repaint of the program's own window after it (XDamage on that window, through the desktop
// layer's change signal). It prints p50, p95 and max of that delay, and the program's CPU time
// (all its threads, from /proc) per minute with the table still and while the scenes change,
// with the captures and reads its debug log counted over the still minute.
//
// Both designs run in the same invocation: reading on change, and the 900 ms timer
// (TAVRIN_CHANGE_SIGNAL=0 turns the change signal off, so the program reads on its clock).
//
// Usage: bench_latency [--changes N] [--still-seconds S] [--interval-ms MS]
//        (defaults 200, 60, 1000; other arguments, such as a benchmark filter, are ignored)

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "practice/render/SceneRenderer.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/testkit/PrivateServer.h"
#include "platform/x11/testkit/TestDisplay.h"

namespace {

using namespace tavrin;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Settings {
    int changes = 200;
    int stillSeconds = 60;
    int intervalMs = 1000;
    bool verbose = false;  // every repaint of the program's window around each change
};

struct Design {
    const char* name;
    bool changeSignal;
};

struct Figures {
    std::vector<double> latencyMs;  // one per change that the panel followed within the interval
    int missed = 0;                 // changes the panel did not follow within the interval
    double stillCpuMsPerMin = 0;
    double changingCpuMsPerMin = 0;
    int stillCaptures = 0;
    int stillReads = 0;
    int stillRepaints = 0;  // repaints of the program's window while the table stood still
    double stillSeconds = 0;
    std::string failure;
};

Card C(const char* text) {
    Card card;
    scene::ParseCard(text, card);
    return card;
}

std::vector<std::uint32_t> ToRgb(const art::Canvas& canvas) {
    std::vector<std::uint32_t> out;
    out.reserve(canvas.Pixels().size());
    for (const art::Rgb& p : canvas.Pixels()) out.push_back(std::uint32_t(p.r) << 16 | p.g << 8 | p.b);
    return out;
}

// Four hands of the table, each with its own advice, so every change shows on the panel.
std::vector<scene::Scene> Scenes() {
    auto hand = [](std::vector<const char*> dealer, std::vector<const char*> player) {
        scene::Scene s;
        s.screen = scene::Screen::Table;
        for (const char* c : dealer) s.dealer.push_back(C(c));
        for (const char* c : player) s.player.push_back(C(c));
        s.hit = s.stand = true;
        s.betAmount = 5;
        // The browser window ends just past the game area's right edge, where the program
        // places itself: the two never overlap, so no repaint of the one touches the other.
        scene::WindowView view;
        view.width = 560;
        view.height = 600;
        view.gameX = 40;
        view.gameY = 60;
        s.window = view;
        return s;
    };
    return {hand({"10h", "X"}, {"9s", "7d"}), hand({"6c", "X"}, {"10d", "2s"}),
            hand({"Ah", "X"}, {"8h", "8c"}), hand({"9d", "X"}, {"As", "7h"})};
}

// CPU time of every thread of the process so far, in nanoseconds.
std::uint64_t CpuNs(pid_t pid) {
    std::uint64_t total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream stat(tasks + "/" + e->d_name + "/schedstat");
        std::uint64_t ns = 0;
        if (stat >> ns) total += ns;
    }
    closedir(dir);
    return total;
}

std::string ReadFrom(const fs::path& file, std::uintmax_t offset) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(std::streamoff(offset));
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int CountLines(const std::string& text, const std::string& needle) {
    int n = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) n += line.find(needle) != std::string::npos;
    return n;
}

template <class Pred>
bool WaitFor(Pred done, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

std::string ProgramPath() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return (self.parent_path() / "tavrin").string();
}

// Starts the program in a scratch folder of its own (portable settings beside it), its debug log
// in `log`. The process id, or -1.
pid_t StartProgram(const fs::path& dir, const std::string& display, bool changeSignal, const fs::path& log) {
    fs::create_directories(dir / "state");
    fs::copy_file(ProgramPath(), dir / "tavrin", fs::copy_options::overwrite_existing);
    std::ofstream(dir / "Tavrin.ini") << "[OPTIONS]\nAlwaysHint=1\nPlaySoundStartup2=0\nKeepHandHistory=0\n";
    const pid_t pid = fork();
    if (pid != 0) return pid;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    if (changeSignal)
        unsetenv("TAVRIN_CHANGE_SIGNAL");
    else
        setenv("TAVRIN_CHANGE_SIGNAL", "0", 1);
    if (freopen(log.c_str(), "w", stderr) == nullptr || freopen("/dev/null", "w", stdout) == nullptr) _exit(127);
    if (chdir(dir.c_str()) != 0) _exit(127);
    const std::string exe = (dir / "tavrin").string();
    execl(exe.c_str(), exe.c_str(), "--verbose", static_cast<char*>(nullptr));
    _exit(127);
}

void StopProgram(pid_t pid) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Timestamps of the repaints of one window, from the desktop layer's change signal.
class RepaintClock {
public:
    explicit RepaintClock(X11Desktop& desktop) : m_desktop(desktop) {
        desktop.Changes().SetWaker([this] {
            std::lock_guard<std::mutex> hold(m_mutex);
            m_times.push_back(Clock::now());
        });
    }
    ~RepaintClock() {
        m_desktop.Changes().SetWaker(nullptr);
        m_desktop.WatchArea(kNoWindow, Rect{});
    }
    bool Watch(const WindowInfo& window) {
        // The outer rectangle holds the whole client area, whatever the frame.
        return m_desktop.WatchArea(window.id, window.rect);
    }
    std::optional<Clock::time_point> FirstAfter(Clock::time_point t, Clock::time_point until) {
        std::lock_guard<std::mutex> hold(m_mutex);
        for (const auto& at : m_times)
            if (at >= t && at < until) return at;
        return std::nullopt;
    }
    std::vector<Clock::time_point> Between(Clock::time_point from, Clock::time_point to) {
        std::lock_guard<std::mutex> hold(m_mutex);
        std::vector<Clock::time_point> out;
        for (const auto& at : m_times)
            if (at >= from && at < to) out.push_back(at);
        return out;
    }
    int CountBetween(Clock::time_point from, Clock::time_point to) {
        std::lock_guard<std::mutex> hold(m_mutex);
        return int(std::count_if(m_times.begin(), m_times.end(), [&](auto at) { return at >= from && at < to; }));
    }

private:
    X11Desktop& m_desktop;
    std::mutex m_mutex;
    std::vector<Clock::time_point> m_times;
};

Figures Run(const Design& design, const Settings& settings, const std::string& display, x11test::TestDisplay& apps,
            WindowId game, const std::vector<std::uint64_t>& backgrounds) {
    Figures f;
    char pattern[] = "/tmp/tavrin-latency-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        f.failure = "no scratch folder";
        return f;
    }
    const fs::path dir = pattern;
    const fs::path log = dir / "program.log";
    auto observer = X11Desktop::Open(display);
    apps.ShowBackground(game, backgrounds[0]);
    const pid_t pid = StartProgram(dir, display, design.changeSignal, log);
    std::optional<WindowInfo> window;
    const bool started = WaitFor(
        [&] {
            for (const WindowInfo& w : observer->TopLevelWindows())
                if (w.pid == std::uint32_t(pid) && w.visible && w.title.rfind("Tavrin", 0) == 0) window = w;
            return window.has_value();
        },
        std::chrono::seconds(30));
    const bool reading = started && WaitFor([&] { return ReadFrom(log, 0).find("panel: the table is read") != std::string::npos; },
                                            std::chrono::seconds(60));
    if (!reading) {
        f.failure = started ? "the program never read the table (see " + log.string() + ")"
                            : "the program's window never showed";
        StopProgram(pid);
        return f;
    }
    // Where the program ended up (it moves beside the game as it finds it).
    std::this_thread::sleep_for(std::chrono::seconds(3));
    if (auto moved = observer->GetWindow(window->id)) window = moved;
    if (settings.verbose) {
        const auto g = observer->GetWindow(game);
        std::printf("  program window %d,%d-%d,%d; game window %d,%d-%d,%d\n", window->rect.left, window->rect.top,
                    window->rect.right, window->rect.bottom, g ? g->rect.left : 0, g ? g->rect.top : 0,
                    g ? g->rect.right : 0, g ? g->rect.bottom : 0);
    }
    RepaintClock repaints(*observer);
    if (!repaints.Watch(*window)) {
        f.failure = "the program's window cannot be watched for repaints";
        StopProgram(pid);
        return f;
    }

    // The table stands still.
    const std::uintmax_t logStart = fs::file_size(log);
    const auto stillFrom = Clock::now();
    const std::uint64_t cpuStill = CpuNs(pid);
    std::this_thread::sleep_for(std::chrono::seconds(settings.stillSeconds));
    const auto stillTo = Clock::now();
    const double stillMinutes = std::chrono::duration<double>(stillTo - stillFrom).count() / 60.0;
    f.stillSeconds = stillMinutes * 60.0;
    f.stillCpuMsPerMin = double(CpuNs(pid) - cpuStill) / 1e6 / stillMinutes;
    const std::string stillLog = ReadFrom(log, logStart);
    f.stillCaptures = CountLines(stillLog, "platform: capture ");
    f.stillReads = CountLines(stillLog, "idle read ");
    f.stillRepaints = repaints.CountBetween(stillFrom, stillTo);

    // One scene after another.
    const auto changingFrom = Clock::now();
    const std::uint64_t cpuChanging = CpuNs(pid);
    for (int i = 0; i < settings.changes; ++i) {
        const auto t0 = Clock::now();
        apps.ShowBackground(game, backgrounds[std::size_t(i + 1) % backgrounds.size()]);
        const auto until = t0 + std::chrono::milliseconds(settings.intervalMs);
        std::this_thread::sleep_until(until);
        if (settings.verbose) {
            std::printf("  change %d:", i);
            for (auto at : repaints.Between(t0 - std::chrono::milliseconds(settings.intervalMs), until))
                std::printf(" %.1f", std::chrono::duration<double, std::milli>(at - t0).count());
            std::printf("\n");
        }
        if (auto t1 = repaints.FirstAfter(t0, until))
            f.latencyMs.push_back(std::chrono::duration<double, std::milli>(*t1 - t0).count());
        else
            ++f.missed;
    }
    const double changingMinutes = std::chrono::duration<double>(Clock::now() - changingFrom).count() / 60.0;
    f.changingCpuMsPerMin = double(CpuNs(pid) - cpuChanging) / 1e6 / changingMinutes;
    StopProgram(pid);
    std::error_code ec;
    if (settings.verbose)
        std::printf("  the program's log: %s\n", log.c_str());
    else
        fs::remove_all(dir, ec);
    return f;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(v.size() - 1, std::size_t(p / 100.0 * double(v.size() - 1) + 0.5));
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    Settings settings;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--verbose") == 0) settings.verbose = true;
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--changes") settings.changes = std::max(1, std::atoi(argv[++i]));
        else if (a == "--still-seconds") settings.stillSeconds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--interval-ms") settings.intervalMs = std::max(100, std::atoi(argv[++i]));
    }
    if (!fs::exists(ProgramPath())) {
        std::fprintf(stderr, "bench_latency: %s is missing; build the program first\n", ProgramPath().c_str());
        return 1;
    }
    x11test::ServerOptions options;
    options.weston = false;
    x11test::PrivateServer server(options);
    if (!server.Ready()) {
        std::fprintf(stderr, "bench_latency: no private Xvfb with openbox\n");
        return 1;
    }
    scene::SceneRenderer renderer;
    std::string error;
    if (!renderer.Load(scene::DefaultPracticeDir(), error)) {
        std::fprintf(stderr, "bench_latency: %s\n", error.c_str());
        return 1;
    }
    auto apps = x11test::TestDisplay::Open(server.Name());
    if (!apps) return 1;
    std::vector<art::Canvas> pictures;
    for (const scene::Scene& s : Scenes()) pictures.push_back(renderer.RenderWindow(s));
    x11test::TestWindowSpec spec;
    spec.title = "Casino Island Blackjack - Chromium";
    spec.instance = "chromium";
    spec.className = "Chromium";
    spec.rect = {0, 0, pictures[0].Width(), pictures[0].Height()};
    const WindowId game = apps->Create(spec);
    std::vector<std::uint64_t> backgrounds;
    for (const art::Canvas& p : pictures)
        backgrounds.push_back(apps->PrepareBackground(game, p.Width(), p.Height(), ToRgb(p)));

    const Design designs[] = {{"read on change", true}, {"900 ms timer", false}};
    std::printf("bench_latency: %d changes %d ms apart, %d s still; game repaint -> program window repaint\n",
                settings.changes, settings.intervalMs, settings.stillSeconds);
    std::printf("%-16s %8s %8s %8s %7s %22s %22s %16s\n", "design", "p50 ms", "p95 ms", "max ms", "missed",
                "CPU still ms/min (%)", "CPU changing ms/min (%)", "still: captures/reads/repaints");
    std::fflush(stdout);
    int status = 0;
    for (const Design& d : designs) {
        const Figures f = Run(d, settings, server.Name(), *apps, game, backgrounds);
        if (!f.failure.empty()) {
            std::printf("%-16s failed: %s\n", d.name, f.failure.c_str());
            status = 1;
            continue;
        }
        const double max = f.latencyMs.empty() ? 0 : *std::max_element(f.latencyMs.begin(), f.latencyMs.end());
        char still[40], changing[40], quiet[48];
        std::snprintf(still, sizeof still, "%.1f (%.3f %%)", f.stillCpuMsPerMin, f.stillCpuMsPerMin / 600.0);
        std::snprintf(changing, sizeof changing, "%.1f (%.3f %%)", f.changingCpuMsPerMin, f.changingCpuMsPerMin / 600.0);
        std::snprintf(quiet, sizeof quiet, "%d/%d/%d in %.0f s", f.stillCaptures, f.stillReads, f.stillRepaints,
                      f.stillSeconds);
        std::printf("%-16s %8.1f %8.1f %8.1f %7d %22s %22s %16s\n", d.name, Percentile(f.latencyMs, 50),
                    Percentile(f.latencyMs, 95), max, f.missed, still, changing, quiet);
        std::fflush(stdout);
    }
    return status;
}
