#include "settings/Config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>

#include "settings/IniDocument.h"
#include "settings/Paths.h"

namespace tavrin {
namespace {

std::mutex g_pathMutex;
std::string g_defaultPath;  // guarded by g_pathMutex

// Creates `folder` and its missing parents; the folders made here are private (0700), since
// the settings may hold addresses and paths the user would not share.
bool MakePrivateFolders(const std::string& folder) {
    if (folder.empty()) return false;
    struct stat st {};
    if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const auto slash = folder.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !MakePrivateFolders(folder.substr(0, slash))) return false;
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string EnvValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::optional<std::string> ReadFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(bytes).str();
}

IniDocument LoadDocument(const std::string& path) {
    const auto bytes = ReadFile(path);
    return bytes ? IniDocument::Parse(*bytes) : IniDocument();
}

int ParseProfileInt(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string ChooseSettingsPath(const std::string& programFolder, const std::string& xdgConfigHome,
                               const std::string& home) {
    if (!programFolder.empty()) {
        const std::string portable = programFolder + "/" + CConfig::kFileName;
        struct stat st {};
        // The atomic write renames a new file into the folder, so both must be writable.
        if (::stat(portable.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(portable.c_str(), W_OK) == 0 &&
            ::access(programFolder.c_str(), W_OK) == 0)
            return portable;
    }
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules ask.
    std::string base = xdgConfigHome.starts_with('/') ? xdgConfigHome : std::string();
    if (base.empty() && home.starts_with('/')) base = home + "/.config";
    if (base.empty()) return {};
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/tavrin/" + CConfig::kFileName;
}

std::string SettingsPathForThisProgram() {
    return ChooseSettingsPath(GetModuleFolder(), EnvValue("XDG_CONFIG_HOME"), EnvValue("HOME"));
}

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
    if (path.empty()) return false;
    std::string target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char* resolved = ::realpath(path.c_str(), nullptr);
        if (!resolved) return false;
        target = resolved;
        std::free(resolved);
    }
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return false;
    // Renaming would replace a file the user made read-only; refuse like a direct write would.
    if (exists && ::access(target.c_str(), W_OK) != 0) return false;

    static std::atomic<unsigned> s_counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    int fd = -1;
    std::string temp;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temp = target + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(s_counter++) + "." +
               std::to_string(stamp & 0xFFFFFF);
        // A new file gets the usual 0666 less the umask; an existing one keeps its own mode.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, exists ? (st.st_mode & 0777) : 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = WriteAll(fd, bytes);
    if (ok && exists) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

CConfig::CConfig() {
    {
        std::lock_guard<std::mutex> lock(g_pathMutex);
        m_strPath = g_defaultPath;
    }
    if (m_strPath.empty()) {
        m_strPath = SettingsPathForThisProgram();
        // Only the portable file lies beside the program; any other choice is the user's folder.
        if (m_strPath != GetModuleFolder() + "/" + kFileName) m_folder = FolderPolicy::CreatePrivate;
    }
}

CConfig::CConfig(std::string path, FolderPolicy folder) : m_strPath(std::move(path)), m_folder(folder) {}

void CConfig::SetDefaultPath(std::string path) {
    std::lock_guard<std::mutex> lock(g_pathMutex);
    g_defaultPath = std::move(path);
}

int CConfig::GetInt(std::string_view section, std::string_view key, int def) const {
    const auto value = LoadDocument(m_strPath).Find(section, key);
    if (!value || value->empty()) return def;
    return ParseProfileInt(*value);
}

std::string CConfig::GetString(std::string_view section, std::string_view key, std::string_view def) const {
    auto value = LoadDocument(m_strPath).Find(section, key);
    std::string result = value ? std::move(*value) : std::string(def);
    if (result.size() > kMaxString) result.resize(kMaxString);
    return result;
}

bool CConfig::WriteInt(std::string_view section, std::string_view key, int value) {
    return WriteString(section, key, std::to_string(value));
}

bool CConfig::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    return WriteStrings(section, {{std::string(key), std::string(value)}});
}

bool CConfig::WriteStrings(std::string_view section, const std::vector<std::pair<std::string, std::string>>& pairs) {
    if (m_strPath.empty()) return false;
    const auto bytes = ReadFile(m_strPath);
    if (!bytes && m_folder == FolderPolicy::CreatePrivate) {
        const auto slash = m_strPath.find_last_of('/');
        if (slash != std::string::npos && slash > 0) MakePrivateFolders(m_strPath.substr(0, slash));
    }
    if (!bytes) {
        // Only a missing file may be created from nothing; an unreadable one must not be replaced.
        struct stat st {};
        if (::stat(m_strPath.c_str(), &st) == 0 || errno != ENOENT) return false;
    }
    IniDocument doc = bytes ? IniDocument::Parse(*bytes) : IniDocument();
    bool all = true;
    bool any = false;
    for (const auto& [key, value] : pairs) {
        const bool set = doc.Set(section, key, value);
        all = all && set;
        any = any || set;
    }
    if (!any) return false;
    return ReplaceFileContents(m_strPath, doc.Serialize()) && all;
}

int CConfig::GetSection(std::string_view section, std::vector<std::string>& keys,
                        std::vector<std::string>& values) const {
    keys.clear();
    values.clear();
    std::size_t used = 1;  // the zero that ends the list
    for (auto& [key, value] : LoadDocument(m_strPath).SectionEntries(section)) {
        // An entry occupies "key=value" and its zero; one without a value just "key" and its zero.
        const std::size_t size = key.size() + (value.empty() ? 0 : 1 + value.size()) + 1;
        if (used + size > kSectionBuffer) break;
        used += size;
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
    }
    keys.shrink_to_fit();
    values.shrink_to_fit();
    return static_cast<int>(keys.size());
}

}  // namespace tavrin
