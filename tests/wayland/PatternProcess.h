#pragma once
// The pattern window as a child process of a test: started on a given Wayland display, its
// report lines read with a timeout, ended (SIGTERM, then SIGKILL) when the object goes.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tavrin::wayland::testing {

class PatternProcess {
public:
    PatternProcess() = default;
    PatternProcess(const PatternProcess&) = delete;
    PatternProcess& operator=(const PatternProcess&) = delete;
    ~PatternProcess();

    // Starts `program` with `args` on the Wayland display `display` (QT_QPA_PLATFORM=wayland).
    bool Start(const std::string& program, const std::vector<std::string>& args, const std::string& display,
               std::string& error);
    // The next line it printed, without the newline; none when nothing came in time or it ended.
    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout);
    // Reads lines until one starts with `prefix`; returns it, or none on timeout.
    std::optional<std::string> WaitFor(const std::string& prefix, std::chrono::milliseconds timeout);
    // Every complete line that has come so far and was not read yet.
    std::vector<std::string> Drain();
    void Stop();
    pid_t Pid() const { return pid_; }

private:
    bool Fill(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int out_ = -1;
    int in_ = -1;
    std::string buffered_;
};

}  // namespace tavrin::wayland::testing
