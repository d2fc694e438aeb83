#include "history/Schema.h"

#include <sqlite3.h>

namespace tavrin::history {
namespace {

// kMigrations[i] takes the file from version i to version i + 1. Never edit one that has shipped:
// add a new one.
constexpr const char* kMigrations[] = {
    // 0 -> 1
    "CREATE TABLE sessions("
    "  id INTEGER PRIMARY KEY,"
    "  started_at INTEGER NOT NULL,"
    "  ended_at INTEGER,"
    "  settings TEXT NOT NULL DEFAULT '',"
    "  pack TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE hands("
    "  id INTEGER PRIMARY KEY,"
    "  session_id INTEGER NOT NULL REFERENCES sessions(id),"
    "  game INTEGER NOT NULL,"
    "  seq INTEGER NOT NULL,"
    "  played_at INTEGER NOT NULL,"
    "  bet INTEGER NOT NULL,"
    "  player_cards TEXT NOT NULL,"
    "  dealer_cards TEXT NOT NULL,"
    "  up_card TEXT NOT NULL,"
    "  sleeve_card TEXT NOT NULL DEFAULT '',"
    "  insurance_offered INTEGER NOT NULL DEFAULT 0,"
    "  insurance_taken INTEGER,"
    "  result INTEGER NOT NULL,"
    "  true_count INTEGER NOT NULL);"
    "CREATE INDEX hands_by_session ON hands(session_id, seq);"
    "CREATE TABLE decisions("
    "  id INTEGER PRIMARY KEY,"
    "  hand_id INTEGER NOT NULL REFERENCES hands(id) ON DELETE CASCADE,"
    "  ord INTEGER NOT NULL,"
    "  cards_in_view TEXT NOT NULL,"
    "  advice TEXT NOT NULL,"
    "  reason TEXT NOT NULL,"
    "  true_count INTEGER NOT NULL,"
    "  move TEXT NOT NULL,"
    "  by_autoplay INTEGER NOT NULL);"
    "CREATE INDEX decisions_by_hand ON decisions(hand_id, ord);",
    // 1 -> 2
    "CREATE TABLE games("
    "  id INTEGER PRIMARY KEY,"
    "  session_id INTEGER NOT NULL REFERENCES sessions(id),"
    "  game INTEGER NOT NULL,"
    "  ended_at INTEGER NOT NULL,"
    "  tokens INTEGER NOT NULL);"
    "ALTER TABLE hands ADD COLUMN player_final TEXT NOT NULL DEFAULT '';"
    "UPDATE hands SET player_final = player_cards;"
    "CREATE INDEX hands_by_time ON hands(played_at);",
};
static_assert(std::size(kMigrations) == kSchemaVersion);

std::string LastError(sqlite3* db) { return sqlite3_errmsg(db); }

}  // namespace

int ReadSchemaVersion(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) != SQLITE_OK) return -1;
    int version = -1;
    if (sqlite3_step(stmt) == SQLITE_ROW) version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
}

bool MigrateTo(sqlite3* db, int target, std::string& error) {
    const int current = ReadSchemaVersion(db);
    if (current < 0) {
        error = "cannot read the schema version: " + LastError(db);
        return false;
    }
    if (current > target) {
        error = "the history file has schema version " + std::to_string(current) +
                ", newer than this program's " + std::to_string(target);
        return false;
    }
    for (int version = current; version < target; ++version) {
        // The version number is a constant of ours, not input: PRAGMA takes no bound parameter.
        const std::string sql = std::string("BEGIN IMMEDIATE;") + kMigrations[version] +
                                "PRAGMA user_version = " + std::to_string(version + 1) + ";COMMIT;";
        char* message = nullptr;
        if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            error = "migration to schema version " + std::to_string(version + 1) + " failed: " +
                    (message ? message : LastError(db));
            sqlite3_free(message);
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return true;
}

}  // namespace tavrin::history
