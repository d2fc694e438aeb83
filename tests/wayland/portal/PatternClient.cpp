#include "PatternClient.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace tavrin::wayland::testing {

namespace {

std::string BinDir() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    path[n] = '\0';
    return std::filesystem::path(path).parent_path().string();
}

}  // namespace

PatternClient::~PatternClient() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (stdinFd_ >= 0) close(stdinFd_);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    if (reader_.joinable()) reader_.join();
}

bool PatternClient::Launch(std::string& error, const std::vector<std::string>& args) {
    const std::string program = BinDir() + "/tavrin-pattern-window";
    if (access(program.c_str(), X_OK) != 0) {
        error = program + " is not built";
        return false;
    }
    int out[2], in[2];
    if (pipe(out) != 0 || pipe(in) != 0) {
        error = "no pipe";
        return false;
    }
    pid_ = fork();
    if (pid_ < 0) {
        error = "no fork";
        return false;
    }
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        unsetenv("DISPLAY");
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    stdinFd_ = in[1];
    reader_ = std::thread([this, fd = out[0]] { Read(fd); });
    return true;
}

void PatternClient::Read(int fd) {
    std::string pending;
    char buf[512];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) break;
        pending.append(buf, static_cast<std::size_t>(n));
        std::size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::lock_guard lock(mutex_);
            lines_.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
            more_.notify_all();
        }
    }
    close(fd);
    std::lock_guard lock(mutex_);
    ended_ = true;
    more_.notify_all();
}

std::optional<std::string> PatternClient::Next(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (!more_.wait_for(lock, timeout, [&] { return !lines_.empty() || ended_; }) || lines_.empty())
        return std::nullopt;
    std::string line = lines_.front();
    lines_.erase(lines_.begin());
    return line;
}

std::optional<std::string> PatternClient::WaitFor(const std::string& prefix, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        const std::optional<std::string> line = Next(left);
        if (!line) return std::nullopt;
        if (line->rfind(prefix, 0) == 0) return line;
    }
}

void PatternClient::Drain() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace tavrin::wayland::testing
