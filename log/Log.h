#pragma once
// The program's log: one process-wide facility with levels and a category per subsystem, free of
// any toolkit. Until Configure is called nothing is written anywhere but the in-memory ring of
// recent lines, so libraries and tests stay quiet; the program configures a file under
// $XDG_STATE_HOME/tavrin/ (rotated at 1 MB, two files kept) and, with --verbose, stderr.
//
// Failures are logged once per change, not once per step: keep a LogOnce (or LogOnChange) beside
// the state that can fail, report through it on every attempt, and Clear it when things work again.
//
// Every function here is thread-safe and never throws; a log file that cannot be opened or written
// is given up silently (the ring and stderr still work).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

enum class LogLevel { Debug, Info, Warning, Error };

enum class LogCategory {
    General,
    Engine,
    Vision,
    Capture,
    AutoPlay,
    Platform,
    Settings,
    Ui,
    Ticker,
    Packs,
    Studio,
    History,
};

const char* LogLevelName(LogLevel level);
const char* LogCategoryName(LogCategory category);

struct LogConfig {
    std::string filePath;                   // empty: no file
    bool toStderr = false;                  // --verbose
    LogLevel minLevel = LogLevel::Info;     // lines below this level are dropped (ring included)
    std::size_t maxFileBytes = 1024 * 1024; // rotate when the file would grow past this
};

// Replaces the configuration. Creates the file's folder (mode 0700) when it is missing.
void ConfigureLog(const LogConfig& config);
// $XDG_STATE_HOME/tavrin/tavrin.log, or ~/.local/state/tavrin/tavrin.log; empty when neither
// XDG_STATE_HOME nor HOME is set to an absolute path.
std::string DefaultLogPath();

// Writes one line: "2026-12-13 03:50:20.123 WARN capture: text".
void Log(LogLevel level, LogCategory category, std::string_view text);
inline void LogDebug(LogCategory c, std::string_view t) { Log(LogLevel::Debug, c, t); }
inline void LogInfo(LogCategory c, std::string_view t) { Log(LogLevel::Info, c, t); }
inline void LogWarning(LogCategory c, std::string_view t) { Log(LogLevel::Warning, c, t); }
inline void LogError(LogCategory c, std::string_view t) { Log(LogLevel::Error, c, t); }

// The last `count` lines written (oldest first), for Diagnostics and bug reports. The ring holds
// the last 200 lines whatever the configuration.
std::vector<std::string> RecentLogLines(std::size_t count = 200);

// Logs a condition once until it changes: Report writes the text only when it differs from the
// text reported last; Clear forgets it, so the next failure is logged again. Not thread-safe by
// itself: keep one per thread or object, like the state it watches.
class LogOnChange {
public:
    LogOnChange(LogLevel level, LogCategory category) : m_level(level), m_category(category) {}
    // Returns true when the text was written.
    bool Report(std::string_view text);
    void Clear() { m_last.clear(); m_active = false; }
    bool Active() const { return m_active; }

private:
    LogLevel m_level;
    LogCategory m_category;
    std::string m_last;
    bool m_active = false;
};

}  // namespace tavrin
