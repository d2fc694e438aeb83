#include "RestoreToken.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tavrin::wayland {

std::string DefaultRestoreTokenPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && *state == '/') return std::string(state) + "/tavrin/portal-restore-token";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/state/tavrin/portal-restore-token";
    return {};
}

std::string WindowRestoreTokenPath(const std::string& path) { return path.empty() ? path : path + "-window"; }

std::string LoadRestoreToken(const std::string& path) {
    if (path.empty()) return {};
    std::ifstream in(path);
    std::string token;
    if (!in || !std::getline(in, token)) return {};
    // A token is a UUID; anything else in the file is not one.
    if (token.size() > 64 || token.find_first_not_of("0123456789abcdefABCDEF-") != std::string::npos) return {};
    return token;
}

bool SaveRestoreToken(const std::string& path, const std::string& token) {
    if (path.empty()) return false;
    std::error_code ec;
    if (token.empty()) {
        std::filesystem::remove(path, ec);
        return !ec;
    }
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // Written beside and renamed over, so a crash leaves the old token or the new, never half.
    const std::string temporary = path + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    const std::string line = token + "\n";
    const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    const bool closed = close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace tavrin::wayland
