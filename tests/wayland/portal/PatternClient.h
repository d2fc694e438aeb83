#pragma once
// The pattern window as a child process of a test: started on the session's Wayland display,
// its stdout read line by line on a thread of its own, ended (SIGTERM, then its pipe closed)
// when the object goes.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace tavrin::wayland::testing {

class PatternClient {
public:
    PatternClient() = default;
    ~PatternClient();
    PatternClient(const PatternClient&) = delete;
    PatternClient& operator=(const PatternClient&) = delete;

    // Starts bin/tavrin-pattern-window (beside the test) with `args` (none: fullscreen); false
    // when it cannot run.
    bool Launch(std::string& error, const std::vector<std::string>& args = {});
    // Waits for the window's next line that starts with `prefix`, skipping (and consuming) the
    // lines before it; none when `timeout` passes first.
    std::optional<std::string> WaitFor(const std::string& prefix, std::chrono::milliseconds timeout);
    // The next line, whatever it is; none when `timeout` passes first.
    std::optional<std::string> Next(std::chrono::milliseconds timeout);
    // Forgets every line read so far.
    void Drain();

private:
    void Read(int fd);

    pid_t pid_ = -1;
    int stdinFd_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable more_;
    std::vector<std::string> lines_;
    bool ended_ = false;
};

}  // namespace tavrin::wayland::testing
