#pragma once
// One connection to the history file. Not thread-safe: each thread opens its own (the recorder's
// writer thread one, a statistics reader another); SQLite's WAL journal lets readers and the
// writer work at the same time.
//
// Durability: every write is one transaction, committed with a full sync, so a process killed at
// any moment leaves every committed hand in the file and no half-written one.
//
// Damage: a file that is not a database, or fails SQLite's quick check, is renamed aside as
// "<file>.damaged-YYYYMMDD-HHMMSS" (UTC; its -wal beside it) and a new file is started, when the
// caller allows it; otherwise the open fails with the reason.

#include <cstdint>
#include <string>

#include "history/HistoryTypes.h"

struct sqlite3;

namespace tavrin::history {

enum class DbError {
    None,
    Disk,     // full disk, read-only folder or file, no permission, I/O error
    Damaged,  // not a database, or a failed integrity check
    Newer,    // written by a newer program (schema version above ours)
    Missing,  // the file does not exist and the caller did not ask to create it
    Other,
};

struct OpenOptions {
    bool create = true;         // create the file (and its folder, mode 0700) when missing
    // Check the whole file (SQLite's quick check) and rename a damaged one aside, starting a new
    // one. Readers leave it off: a damaged page then fails the query that reads it.
    bool setAsideDamaged = true;
};

struct OpenResult {
    bool ok = false;
    std::string setAsidePath;  // where a damaged file went; empty when none was
    DbError error = DbError::None;
    std::string message;       // why the open failed, for the log and the status line
};

class HistoryDb {
public:
    HistoryDb() = default;
    ~HistoryDb();
    HistoryDb(const HistoryDb&) = delete;
    HistoryDb& operator=(const HistoryDb&) = delete;

    OpenResult Open(const std::string& path, const OpenOptions& options = {});
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    const std::string& Path() const { return m_path; }
    sqlite3* Handle() const { return m_db; }

    // Each write is one transaction; false leaves the file as it was before the call and sets
    // LastError / LastErrorKind.
    bool BeginSession(SessionRecord& session);  // fills session.id
    bool EndSession(std::int64_t sessionId, std::int64_t endedAt);
    // The hand and its decisions, all or nothing. hand.sessionId must name a session.
    bool WriteHand(const HandRecord& hand);
    bool WriteGame(const GameRecord& game);

    DbError LastErrorKind() const { return m_errorKind; }
    const std::string& LastError() const { return m_error; }

private:
    OpenResult OpenOnce(const std::string& path, const OpenOptions& options);
    bool Fail(const char* what);
    bool Exec(const char* sql);

    sqlite3* m_db = nullptr;
    std::string m_path;
    DbError m_errorKind = DbError::None;
    std::string m_error;
};

// Which kind of failure an SQLite result code is.
DbError ClassifySqliteError(int code);

// "<path>.damaged-YYYYMMDD-HHMMSS" for the given time (ms since the epoch, UTC).
std::string SetAsideName(const std::string& path, std::int64_t whenMs);

}  // namespace tavrin::history
