#include "tests/wayland/PatternProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace tavrin::wayland::testing {

namespace {

using Clock = std::chrono::steady_clock;

// A runtime folder of our own for clients when the test has none (Qt wants one it owns).
std::string RuntimeDir() {
    const char* env = std::getenv("XDG_RUNTIME_DIR");
    if (env != nullptr && *env != '\0') return env;
    static std::string made = [] {
        char path[] = "/tmp/tavrin-wl-client-XXXXXX";
        return mkdtemp(path) != nullptr ? std::string(path) : std::string("/tmp");
    }();
    return made;
}

}  // namespace

PatternProcess::~PatternProcess() { Stop(); }

bool PatternProcess::Start(const std::string& program, const std::vector<std::string>& args,
                           const std::string& display, std::string& error) {
    Stop();
    int outPipe[2];
    int inPipe[2];
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (pipe2(inPipe, O_CLOEXEC) != 0) {
        error = std::strerror(errno);
        close(outPipe[0]);
        close(outPipe[1]);
        return false;
    }
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("WAYLAND_DISPLAY=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("XDG_RUNTIME_DIR=", 0) == 0) {
            continue;
        }
        env.push_back(entry);
    }
    env.push_back("WAYLAND_DISPLAY=" + display);
    env.push_back("QT_QPA_PLATFORM=wayland");
    env.push_back("XDG_RUNTIME_DIR=" + RuntimeDir());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inPipe[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(inPipe[0]);
    close(outPipe[1]);
    if (rc != 0) {
        error = "cannot start " + program + ": " + std::strerror(rc);
        close(inPipe[1]);
        close(outPipe[0]);
        pid_ = -1;
        return false;
    }
    out_ = outPipe[0];
    in_ = inPipe[1];
    return true;
}

bool PatternProcess::Fill(std::chrono::milliseconds timeout) {
    if (out_ < 0) return false;
    pollfd pfd{out_, POLLIN, 0};
    const int ready = poll(&pfd, 1, static_cast<int>(timeout.count()));
    if (ready <= 0) return false;
    char buf[4096];
    const ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) {
        close(out_);
        out_ = -1;
        return false;
    }
    buffered_.append(buf, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> PatternProcess::ReadLine(std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        const std::size_t nl = buffered_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffered_.substr(0, nl);
            buffered_.erase(0, nl + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || !Fill(left)) {
            if (Clock::now() >= deadline || out_ < 0) return std::nullopt;
        }
    }
}

std::optional<std::string> PatternProcess::WaitFor(const std::string& prefix, std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        std::optional<std::string> line = ReadLine(left);
        if (!line) return std::nullopt;
        if (line->rfind(prefix, 0) == 0) return line;
    }
}

std::vector<std::string> PatternProcess::Drain() {
    while (Fill(std::chrono::milliseconds(0))) {
    }
    std::vector<std::string> lines;
    while (std::optional<std::string> line = ReadLine(std::chrono::milliseconds(0))) lines.push_back(*line);
    return lines;
}

void PatternProcess::Stop() {
    if (in_ >= 0) close(in_);
    in_ = -1;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                break;
            }
            usleep(20 * 1000);
        }
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    pid_ = -1;
    if (out_ >= 0) close(out_);
    out_ = -1;
    buffered_.clear();
}

}  // namespace tavrin::wayland::testing
