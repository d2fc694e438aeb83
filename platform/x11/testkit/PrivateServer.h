#pragma once
// A throwaway X server (Xvfb) for tests and benchmarks, optionally with openbox as its EWMH
// window manager. The server picks a free display number itself (-displayfd), listens on no TCP
// port, and is killed with the window manager when the object goes; both also die with this
// process if it dies first.

#include <sys/types.h>

#include <string>
#include <vector>

namespace tavrin::x11test {

struct ServerOptions {
    int width = 1920;
    int height = 1080;
    int depth = 24;
    bool windowManager = true;
    std::vector<std::string> extraArguments;  // e.g. {"-dpi", "144"}
};

class PrivateServer {
  public:
    explicit PrivateServer(const ServerOptions& options = {});
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // False when Xvfb (or the window manager, when asked for) could not be started.
    bool Ready() const { return m_ready; }
    // ":N", for XOpenDisplay.
    const std::string& Name() const { return m_name; }

    // Ends the window manager (the server keeps running) or the server itself.
    void StopWindowManager();
    void StopServer();

  private:
    bool WaitForManager();
    static void Stop(pid_t& pid);
    std::string m_name;
    pid_t m_server = -1;
    pid_t m_manager = -1;
    bool m_ready = false;
};

}  // namespace tavrin::x11test
