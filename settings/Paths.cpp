#include "settings/Paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace tavrin {
namespace {

bool HasDrive(std::string_view p) {
    return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
}

}  // namespace

std::string ModuleFolderOf(std::string_view programPath) {
    const auto last = programPath.find_last_of("/\\");
    if (last == std::string_view::npos) return {};
    return std::string(programPath.substr(0, last));
}

std::string GetModulePath() {
    // readlink truncates silently, so grow the buffer until the answer is shorter than it.
    std::vector<char> buffer(256);
    while (buffer.size() <= (1u << 20)) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

std::string GetModuleFolder() { return ModuleFolderOf(GetModulePath()); }

std::string MakeFullPath(std::string_view folder, std::string_view path) {
    if (HasDrive(path) || path.starts_with('/')) return std::string(path);
    if (folder.empty()) return std::string(path);

    const bool windows = HasDrive(folder) || folder.find('\\') != std::string_view::npos;
    const char sep = windows ? '\\' : '/';
    // Every separator becomes `sep`, one is appended, and runs of separators shrink to one.
    std::string full;
    full.reserve(folder.size() + 1 + path.size());
    for (char c : folder) {
        if (c == '/' || c == '\\') c = sep;
        if (c == sep && !full.empty() && full.back() == sep) continue;
        full += c;
    }
    if (full.empty() || full.back() != sep) full += sep;

    std::string rel(path);
    if (!windows) std::replace(rel.begin(), rel.end(), '\\', '/');
    return full + rel;
}

std::string ResolveSoundFile(std::string_view name) { return ResolveSoundFile(name, GetModuleFolder()); }

std::string ResolveSoundFile(std::string_view name, std::string_view programFolder) {
    if (name.empty()) return {};
    auto isFile = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    const std::string beside = MakeFullPath(programFolder, name);
    if (isFile(beside)) return beside;
    if (HasDrive(name) || name.starts_with('/') || programFolder.empty()) return {};
    const std::string shared = MakeFullPath(std::string(programFolder) + "/../share/tavrin", name);
    return isFile(shared) ? shared : std::string();
}

}  // namespace tavrin
