#include "history/HistoryDb.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "history/Schema.h"
#include "history/Statement.h"
#include "log/Log.h"

namespace tavrin::history {

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {

bool FileExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Creates every missing folder of `path`'s parent, mode 0700. False with errno set on failure.
bool MakeParentFolders(const std::string& path) {
    for (std::size_t pos = path.find('/', 1); pos != std::string::npos; pos = path.find('/', pos + 1)) {
        const std::string folder = path.substr(0, pos);
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return true;
}

}  // namespace

DbError ClassifySqliteError(int code) {
    switch (code & 0xFF) {
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_AUTH: return DbError::Disk;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return DbError::Damaged;
        case SQLITE_OK:
        case SQLITE_DONE:
        case SQLITE_ROW: return DbError::None;
        default: return DbError::Other;
    }
}

std::string SetAsideName(const std::string& path, std::int64_t whenMs) {
    const std::time_t seconds = static_cast<std::time_t>(whenMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    return path + ".damaged-" + stamp;
}

HistoryDb::~HistoryDb() { Close(); }

void HistoryDb::Close() {
    if (m_db != nullptr) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool HistoryDb::Fail(const char* what) {
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_ERROR;
    m_errorKind = ClassifySqliteError(code);
    if (m_errorKind == DbError::None) m_errorKind = DbError::Other;
    m_error = std::string(what) + ": " + (m_db ? sqlite3_errmsg(m_db) : "no database");
    return false;
}

bool HistoryDb::Exec(const char* sql) {
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

OpenResult HistoryDb::Open(const std::string& path, const OpenOptions& options) {
    Close();
    m_path = path;
    OpenResult result = OpenOnce(path, options);
    if (result.ok || result.error != DbError::Damaged || !options.setAsideDamaged) return result;

    // Keep the damaged file for whoever wants to look at it, and start afresh.
    Close();
    const std::string aside = SetAsideName(path, NowMs());
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        result.message += "; cannot rename it aside: " + std::string(std::strerror(errno));
        return result;
    }
    std::rename((path + "-wal").c_str(), (aside + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    LogWarning(LogCategory::History, "damaged history file renamed to " + aside + " (" + result.message + ")");
    OpenResult fresh = OpenOnce(path, options);
    fresh.setAsidePath = aside;
    return fresh;
}

OpenResult HistoryDb::OpenOnce(const std::string& path, const OpenOptions& options) {
    OpenResult result;
    auto failWith = [&](DbError kind, std::string message) {
        result.error = kind;
        result.message = std::move(message);
        Close();
        return result;
    };
    const bool exists = FileExists(path);
    if (!exists && !options.create) return failWith(DbError::Missing, path + ": no hand history yet");
    if (!exists && !MakeParentFolders(path))
        return failWith(DbError::Disk, path + ": cannot create its folder: " + std::strerror(errno));

    const int flags = SQLITE_OPEN_READWRITE | (options.create ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string why = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return failWith(ClassifySqliteError(rc), path + ": " + why);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, 5000);

    // The first statement that reads the file tells a database from anything else.
    char* message = nullptr;
    rc = sqlite3_exec(m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        const std::string why = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return failWith(ClassifySqliteError(rc), path + ": " + why);
    }
    // The writer checks the whole file before it trusts it with new hands; a reader learns of
    // damage from the queries that meet it and is spared the scan.
    if (exists && options.setAsideDamaged) {
        Statement check(m_db, "PRAGMA quick_check");
        const int step = check.Step();
        if (step != SQLITE_ROW) {
            const DbError kind = ClassifySqliteError(sqlite3_extended_errcode(m_db));
            return failWith(kind == DbError::None ? DbError::Damaged : kind,
                            path + ": integrity check failed: " + sqlite3_errmsg(m_db));
        }
        const std::string verdict = check.Text(0);
        if (verdict != "ok") return failWith(DbError::Damaged, path + ": integrity check failed: " + verdict);
    }
    Exec("PRAGMA synchronous=FULL");
    // Statistics scan the whole file: map it and keep sorts in memory.
    Exec("PRAGMA mmap_size=268435456");
    Exec("PRAGMA temp_store=MEMORY");
    Exec("PRAGMA cache_size=-16384");
    Exec("PRAGMA foreign_keys=ON");

    std::string error;
    if (!MigrateTo(m_db, kSchemaVersion, error)) {
        const int code = sqlite3_extended_errcode(m_db);
        DbError kind = ReadSchemaVersion(m_db) > kSchemaVersion ? DbError::Newer : ClassifySqliteError(code);
        if (kind == DbError::None) kind = DbError::Other;
        return failWith(kind, path + ": " + error);
    }
    result.ok = true;
    return result;
}

bool HistoryDb::BeginSession(SessionRecord& session) {
    if (!m_db) return Fail("begin session");
    Statement insert(m_db, "INSERT INTO sessions(started_at, settings, pack) VALUES(?, ?, ?)");
    insert.Bind(1, session.startedAt).Bind(2, session.settings).Bind(3, session.pack);
    if (insert.Step() != SQLITE_DONE) return Fail("begin session");
    session.id = sqlite3_last_insert_rowid(m_db);
    return true;
}

bool HistoryDb::EndSession(std::int64_t sessionId, std::int64_t endedAt) {
    if (!m_db) return Fail("end session");
    Statement update(m_db, "UPDATE sessions SET ended_at = ? WHERE id = ?");
    update.Bind(1, endedAt).Bind(2, sessionId);
    if (update.Step() != SQLITE_DONE) return Fail("end session");
    return true;
}

bool HistoryDb::WriteHand(const HandRecord& hand) {
    if (!m_db) return Fail("write hand");
    // Its own transaction; inside a caller's transaction (bulk imports, tests) a savepoint.
    const bool outer = sqlite3_get_autocommit(m_db) != 0;
    if (!Exec(outer ? "BEGIN IMMEDIATE" : "SAVEPOINT hand")) return Fail("write hand");
    auto rollback = [&] {
        Fail("write hand");
        Exec(outer ? "ROLLBACK" : "ROLLBACK TO hand; RELEASE hand");
        return false;
    };
    Statement insert(m_db,
                     "INSERT INTO hands(session_id, game, seq, played_at, bet, player_cards, player_final,"
                     " dealer_cards, up_card, sleeve_card, insurance_offered, insurance_taken, result,"
                     " true_count) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.Bind(1, hand.sessionId).Bind(2, hand.game).Bind(3, hand.seq).Bind(4, hand.playedAt);
    insert.Bind(5, hand.bet).Bind(6, hand.playerCards).Bind(7, hand.playerFinal);
    insert.Bind(8, hand.dealerCards).Bind(9, hand.upCard).Bind(10, hand.sleeveCard);
    insert.Bind(11, hand.insuranceOffered ? 1 : 0);
    if (hand.insuranceTaken) insert.Bind(12, *hand.insuranceTaken ? 1 : 0);
    else insert.BindNull(12);
    insert.Bind(13, hand.result).Bind(14, hand.trueCount);
    if (insert.Step() != SQLITE_DONE) return rollback();
    const std::int64_t handId = sqlite3_last_insert_rowid(m_db);

    Statement decision(m_db,
                       "INSERT INTO decisions(hand_id, ord, cards_in_view, advice, reason, true_count,"
                       " move, by_autoplay) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    for (const DecisionRecord& d : hand.decisions) {
        decision.Reset();
        decision.Bind(1, handId).Bind(2, d.order).Bind(3, d.cardsInView);
        decision.Bind(4, std::string(1, d.advice)).Bind(5, d.reason).Bind(6, d.trueCount);
        decision.Bind(7, std::string(1, d.move)).Bind(8, d.byAutoPlay ? 1 : 0);
        if (decision.Step() != SQLITE_DONE) return rollback();
    }
    if (!Exec(outer ? "COMMIT" : "RELEASE hand")) return rollback();
    return true;
}

bool HistoryDb::WriteGame(const GameRecord& game) {
    if (!m_db) return Fail("write game");
    Statement insert(m_db, "INSERT INTO games(session_id, game, ended_at, tokens) VALUES(?, ?, ?, ?)");
    insert.Bind(1, game.sessionId).Bind(2, game.game).Bind(3, game.endedAt).Bind(4, game.tokens);
    if (insert.Step() != SQLITE_DONE) return Fail("write game");
    return true;
}

}  // namespace tavrin::history
