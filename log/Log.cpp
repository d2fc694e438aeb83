#include "log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <deque>
#include <mutex>

namespace tavrin {
namespace {

constexpr std::size_t kRingLines = 200;

struct LogState {
    std::mutex lock;
    LogConfig config;
    std::FILE* file = nullptr;
    std::size_t fileBytes = 0;
    std::deque<std::string> ring;
};

LogState& State() {
    static LogState* state = new LogState;  // never destroyed: logging from static destructors is safe
    return *state;
}

// mkdir -p with mode 0700 for every folder it creates.
void MakeFolders(const std::string& path) {
    for (std::size_t pos = 1; pos < path.size(); ++pos) {
        if (path[pos] != '/') continue;
        ::mkdir(path.substr(0, pos).c_str(), 0700);
    }
}

void CloseFile(LogState& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.fileBytes = 0;
}

void OpenFile(LogState& s) {
    CloseFile(s);
    if (s.config.filePath.empty()) return;
    MakeFolders(s.config.filePath);
    // The log names windows the user has open: readable by the user only.
    const int fd = ::open(s.config.filePath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    s.file = ::fdopen(fd, "a");
    if (!s.file) {
        ::close(fd);
        return;
    }
    struct stat st {};
    if (::fstat(fileno(s.file), &st) == 0) s.fileBytes = static_cast<std::size_t>(st.st_size);
}

// Keeps two files: the current one and ".1", the one before it.
void RotateIfFull(LogState& s, std::size_t incoming) {
    if (!s.file || s.fileBytes + incoming <= s.config.maxFileBytes || s.fileBytes == 0) return;
    CloseFile(s);
    const std::string older = s.config.filePath + ".1";
    std::rename(s.config.filePath.c_str(), older.c_str());
    OpenFile(s);
}

std::string Timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm {};
    localtime_r(&t, &tm);
    char buf[80];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARN";
        case LogLevel::Error: return "ERROR";
    }
    return "?";
}

const char* LogCategoryName(LogCategory category) {
    switch (category) {
        case LogCategory::General: return "general";
        case LogCategory::Engine: return "engine";
        case LogCategory::Vision: return "vision";
        case LogCategory::Capture: return "capture";
        case LogCategory::AutoPlay: return "autoplay";
        case LogCategory::Platform: return "platform";
        case LogCategory::Settings: return "settings";
        case LogCategory::Ui: return "ui";
        case LogCategory::Ticker: return "ticker";
        case LogCategory::Packs: return "packs";
        case LogCategory::Studio: return "studio";
        case LogCategory::History: return "history";
    }
    return "?";
}

void ConfigureLog(const LogConfig& config) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    s.config = config;
    OpenFile(s);
}

std::string DefaultLogPath() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state && state[0] == '/') return std::string(state) + "/tavrin/tavrin.log";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/state/tavrin/tavrin.log";
    return {};
}

void Log(LogLevel level, LogCategory category, std::string_view text) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    if (level < s.config.minLevel) return;
    std::string line = Timestamp();
    line += ' ';
    line += LogLevelName(level);
    line += ' ';
    line += LogCategoryName(category);
    line += ": ";
    // One event, one line: embedded line breaks would split a bug report's lines.
    for (char c : text) line += (c == '\n' || c == '\r') ? ' ' : c;
    s.ring.push_back(line);
    while (s.ring.size() > kRingLines) s.ring.pop_front();
    line += '\n';
    if (s.config.toStderr) std::fputs(line.c_str(), stderr);
    if (!s.file) return;
    RotateIfFull(s, line.size());
    if (!s.file) return;
    if (std::fputs(line.c_str(), s.file) < 0 || std::fflush(s.file) != 0) {
        CloseFile(s);  // a full disk or a vanished folder: give the file up, keep the ring
        return;
    }
    s.fileBytes += line.size();
}

std::vector<std::string> RecentLogLines(std::size_t count) {
    LogState& s = State();
    std::lock_guard guard(s.lock);
    const std::size_t n = std::min(count, s.ring.size());
    return {s.ring.end() - static_cast<std::ptrdiff_t>(n), s.ring.end()};
}

bool LogOnChange::Report(std::string_view text) {
    if (m_active && m_last == text) return false;
    m_last.assign(text);
    m_active = true;
    Log(m_level, m_category, text);
    return true;
}

}  // namespace tavrin
