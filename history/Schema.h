#pragma once
// The history file's schema: a list of migrations, each taking the file from version N - 1 to N.
// The version is SQLite's user_version. A file is always brought to kSchemaVersion when opened
// for writing; a file from a newer program (a higher version) is refused, never rewritten.
//
// Version 1: sessions, hands and decisions.
// Version 2: end-of-game results (games), the user's final cards of each hand, and an index on
//            the time of play for date ranges.

struct sqlite3;

#include <string>

namespace tavrin::history {

inline constexpr int kSchemaVersion = 2;

// The user_version of the open file, or -1 when it cannot be read.
int ReadSchemaVersion(sqlite3* db);

// Applies the migrations after the file's version up to `target` (1..kSchemaVersion), each in a
// transaction of its own. False with `error` set when a migration fails (that migration is rolled
// back; the earlier ones stay) or when the file is newer than `target`.
bool MigrateTo(sqlite3* db, int target, std::string& error);

}  // namespace tavrin::history
