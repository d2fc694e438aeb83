#pragma once
// A throwaway X server (Xvfb) for tests and benchmarks, optionally with openbox as its EWMH
// window manager. The server picks a free display number itself (-displayfd), listens on no TCP
// port, and is killed with the window manager when the object goes; both also die with this
// process if it dies first.
//
// Under weston (ServerOptions::weston, on by default when TAVRIN_TEST_WESTON=1) the Xvfb only
// hosts a nested weston with XWayland, and the display is XWayland's: the X server of a Wayland
// session, with weston's own window manager.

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
    bool weston = WestonRequested();
    // Whether TAVRIN_TEST_WESTON=1 asks for every default server to be XWayland under weston.
    static bool WestonRequested();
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
    // Under weston: the Wayland socket's name and the runtime directory that holds it, for
    // starting native Wayland clients; empty otherwise.
    const std::string& WaylandSocket() const { return m_waylandSocket; }
    const std::string& RuntimeDir() const { return m_runtimeDir; }

    // Ends the window manager (the server keeps running) or the server itself.
    void StopWindowManager();
    void StopServer();

  private:
    bool WaitForManager();
    bool StartWeston(const ServerOptions& options);
    static void Stop(pid_t& pid);
    std::string m_name;
    std::string m_waylandSocket;
    std::string m_runtimeDir;
    pid_t m_weston = -1;
    pid_t m_server = -1;
    pid_t m_manager = -1;
    bool m_ready = false;
};

}  // namespace tavrin::x11test
