#include "platform/x11/testkit/PrivateServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/x11/testkit/TestDisplay.h"

namespace tavrin::x11test {

namespace {

// fork + exec with the child bound to our lifetime (SIGTERM when this process dies).
pid_t Spawn(const std::vector<std::string>& argv, const std::string& display, int keepFd,
            const std::vector<std::pair<std::string, std::string>>& env = {}) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = fork();
    if (pid != 0) return pid;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    int devnull = open("/dev/null", O_RDWR);
    if (devnull >= 0) {
        dup2(devnull, STDIN_FILENO);
        dup2(devnull, STDOUT_FILENO);
        // TAVRIN_X11_VERBOSE=1 keeps the server's and the manager's complaints on stderr, for
        // debugging a test set-up.
        if (!getenv("TAVRIN_X11_VERBOSE")) dup2(devnull, STDERR_FILENO);
    }
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keepFd) close(fd);
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    execvp(args[0], args.data());
    _exit(127);
}

}  // namespace

// openbox announces itself (_NET_SUPPORTING_WM_CHECK) before it is ready and drops map requests
// that arrive in between; ready means that a window mapped now gets managed and shown.
bool PrivateServer::WaitForManager() {
    auto probe = TestDisplay::Open(m_name);
    if (!probe) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (!probe->WindowManagerRunning()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        TestWindowSpec spec;
        spec.title = "probe";
        spec.rect = {0, 0, 10, 10};
        WindowId id = probe->Create(spec);
        bool shown = WaitUntil([&] { return probe->Viewable(id); }, std::chrono::milliseconds(500));
        probe->Destroy(id);
        if (shown) return true;
    }
    return false;
}

bool ServerOptions::WestonRequested() {
    const char* v = getenv("TAVRIN_TEST_WESTON");
    return v != nullptr && std::string(v) == "1";
}

// weston nested in the Xvfb, with XWayland; its log names XWayland's display once it listens.
bool PrivateServer::StartWeston(const ServerOptions& options) {
    static int s_count = 0;
    const std::string tag = std::to_string(getpid()) + "-" + std::to_string(++s_count);
    m_runtimeDir = (std::filesystem::temp_directory_path() / ("tavrin-weston-" + tag)).string();
    std::error_code ec;
    std::filesystem::create_directories(m_runtimeDir, ec);
    std::filesystem::permissions(m_runtimeDir, std::filesystem::perms::owner_all, ec);
    m_waylandSocket = "tavrin-wl-" + tag;
    const std::string log = m_runtimeDir + "/weston.log";
    m_weston = Spawn({"weston", "--backend=x11-backend.so", "--xwayland", "--idle-time=0",
                      "--socket=" + m_waylandSocket, "--width=" + std::to_string(options.width),
                      "--height=" + std::to_string(options.height), "--log=" + log},
                     m_name, -1, {{"XDG_RUNTIME_DIR", m_runtimeDir}});
    const std::regex listening(R"(xserver listening on display (:[0-9]+))");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        const std::string all = text.str();
        std::smatch m;
        if (std::regex_search(all, m, listening)) {
            m_name = m[1];
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

PrivateServer::PrivateServer(const ServerOptions& options) {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::vector<std::string> argv = {"Xvfb",
                                     "-displayfd",
                                     std::to_string(fds[1]),
                                     "-screen",
                                     "0",
                                     std::to_string(options.width) + "x" +
                                         std::to_string(options.height) + "x" +
                                         std::to_string(options.depth),
                                     "-nolisten",
                                     "tcp"};
    argv.insert(argv.end(), options.extraArguments.begin(), options.extraArguments.end());
    m_server = Spawn(argv, {}, fds[1]);
    close(fds[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    pollfd pfd{fds[0], POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (poll(&pfd, 1, 100) <= 0) continue;
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, std::size_t(n));
        if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        Stop(m_server);
        return;
    }
    m_name = ":" + number;
    if (options.weston) {
        if (!StartWeston(options) || !WaitForManager()) {
            Stop(m_weston);
            Stop(m_server);
            return;
        }
        m_ready = true;
        return;
    }
    if (options.windowManager) {
        m_manager = Spawn({"openbox"}, m_name, -1);
        if (!WaitForManager()) {
            Stop(m_manager);
            Stop(m_server);
            return;
        }
    }
    m_ready = true;
}

PrivateServer::~PrivateServer() {
    Stop(m_manager);
    Stop(m_weston);
    Stop(m_server);
    if (!m_runtimeDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_runtimeDir, ec);
    }
}

void PrivateServer::StopWindowManager() {
    Stop(m_manager);
}
void PrivateServer::StopServer() {
    Stop(m_weston);  // XWayland ends with it
    Stop(m_server);
}

void PrivateServer::Stop(pid_t& pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
}

}  // namespace tavrin::x11test
