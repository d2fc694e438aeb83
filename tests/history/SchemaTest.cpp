// The file's schema: a new file is at the current version, a version-1 file is migrated with its
// hands kept, a newer file is refused untouched, and a hand is written all or nothing.

#include <sqlite3.h>

#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/Schema.h"
#include "tests/history/HistoryFixture.h"

namespace tavrin::history {
namespace {

using test::HistoryDirTest;
using test::NumberedHand;

class SchemaTest : public HistoryDirTest {};

int Count(HistoryDb& db, const char* table) {
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
    sqlite3_prepare_v2(db.Handle(), sql.c_str(), -1, &stmt, nullptr);
    int n = -1;
    if (sqlite3_step(stmt) == SQLITE_ROW) n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

TEST_F(SchemaTest, NewFileIsCurrentInWalModeInAFolderItCreates) {
    HistoryDb db;
    const std::string path = PathOf("deep/er/history.sqlite");
    const OpenResult r = db.Open(path);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(ReadSchemaVersion(db.Handle()), kSchemaVersion);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db.Handle(), "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    for (const char* table : {"sessions", "hands", "decisions", "games"}) EXPECT_EQ(Count(db, table), 0) << table;
}

TEST_F(SchemaTest, VersionOneFileIsMigratedWithItsHands) {
    const std::string path = PathOf("history.sqlite");
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
        std::string error;
        ASSERT_TRUE(MigrateTo(raw, 1, error)) << error;
        ASSERT_EQ(sqlite3_exec(raw,
                               "INSERT INTO sessions(id, started_at) VALUES(1, 1000);"
                               "INSERT INTO hands(id, session_id, game, seq, played_at, bet, player_cards,"
                               " dealer_cards, up_card, result, true_count)"
                               " VALUES(1, 1, 1, 1, 2000, 10, '8S 8D', '10C 7H', '10C', -20, 1);"
                               "INSERT INTO decisions(hand_id, ord, cards_in_view, advice, reason, true_count,"
                               " move, by_autoplay) VALUES(1, 1, '8S 8D vs 10C', 'P', 'Split — 8s', 1, 'P', 1);",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(ReadSchemaVersion(raw), 1);
        sqlite3_close(raw);
    }
    HistoryDb db;
    const OpenResult r = db.Open(path);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.setAsidePath.empty());
    EXPECT_EQ(ReadSchemaVersion(db.Handle()), kSchemaVersion);

    std::vector<HandRow> hands;
    std::string error;
    ASSERT_TRUE(LoadHands(db, {}, hands, error)) << error;
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_EQ(hands[0].playerCards, "8S 8D");
    EXPECT_EQ(hands[0].playerFinal, "8S 8D");  // filled from the dealt cards
    EXPECT_EQ(hands[0].result, -20);
    EXPECT_EQ(hands[0].insuranceTaken, -1);
    std::vector<DecisionRow> decisions;
    ASSERT_TRUE(LoadDecisions(db, {}, decisions, error)) << error;
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions[0].reason, "Split — 8s");

    // The version-2 table works on the migrated file, and new hands go beside the old one.
    EXPECT_TRUE(db.WriteGame({1, 1, 3000, 250}));
    EXPECT_TRUE(db.WriteHand(NumberedHand(2, 1)));
    EXPECT_EQ(Count(db, "hands"), 2);
}

TEST_F(SchemaTest, NewerFileIsRefusedAndLeftAsItIs) {
    const std::string path = PathOf("history.sqlite");
    {
        HistoryDb db;
        ASSERT_TRUE(db.Open(path).ok);
        sqlite3_exec(db.Handle(), "PRAGMA user_version = 99", nullptr, nullptr, nullptr);
    }
    HistoryDb db;
    const OpenResult r = db.Open(path);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, DbError::Newer);
    EXPECT_NE(r.message.find("99"), std::string::npos) << r.message;
    EXPECT_TRUE(r.setAsidePath.empty());
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(SchemaTest, HandIsWrittenAllOrNothing) {
    HistoryDb db;
    ASSERT_TRUE(db.Open(PathOf("history.sqlite")).ok);
    SessionRecord session;
    session.startedAt = 1;
    ASSERT_TRUE(db.BeginSession(session));
    // The second decision of the hand fails to insert: neither the hand nor the first decision stays.
    ASSERT_EQ(sqlite3_exec(db.Handle(),
                           "CREATE TRIGGER refuse BEFORE INSERT ON decisions WHEN NEW.ord = 2"
                           " BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_FALSE(db.WriteHand(NumberedHand(1, session.id)));
    EXPECT_NE(db.LastError().find("refused"), std::string::npos) << db.LastError();
    EXPECT_EQ(Count(db, "hands"), 0);
    EXPECT_EQ(Count(db, "decisions"), 0);
    sqlite3_exec(db.Handle(), "DROP TRIGGER refuse", nullptr, nullptr, nullptr);
    EXPECT_TRUE(db.WriteHand(NumberedHand(1, session.id)));
    EXPECT_EQ(Count(db, "hands"), 1);
    EXPECT_EQ(Count(db, "decisions"), 2);
}

TEST_F(SchemaTest, TextIsStoredAsGivenAndFiltersSelect) {
    HistoryDb db;
    ASSERT_TRUE(db.Open(PathOf("history.sqlite")).ok);
    SessionRecord a, b;
    a.startedAt = b.startedAt = 1;
    a.settings = "x'); DROP TABLE hands; --";
    ASSERT_TRUE(db.BeginSession(a));
    ASSERT_TRUE(db.BeginSession(b));
    HandRecord h = NumberedHand(1, a.id);
    h.decisions[0].reason = "Stand — \"quoted\", with 'apostrophes'";
    ASSERT_TRUE(db.WriteHand(h));
    ASSERT_TRUE(db.WriteHand(NumberedHand(2, b.id)));
    ASSERT_TRUE(db.WriteHand(NumberedHand(3, b.id)));

    std::vector<SessionRecord> sessions;
    std::string error;
    ASSERT_TRUE(LoadSessions(db, sessions, error));
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_EQ(sessions[0].settings, a.settings);
    std::vector<DecisionRow> decisions;
    ASSERT_TRUE(LoadDecisions(db, {a.id, 0, 0}, decisions, error));
    ASSERT_EQ(decisions.size(), 2u);
    EXPECT_EQ(decisions[0].reason, h.decisions[0].reason);

    std::vector<HandRow> hands;
    ASSERT_TRUE(LoadHands(db, {b.id, 0, 0}, hands, error));
    EXPECT_EQ(hands.size(), 2u);
    hands.clear();
    // Hand 2 is played at ...2000 and hand 3 at ...3000: a range [..2500, ..4000) holds hand 3 only.
    ASSERT_TRUE(LoadHands(db, {0, 1700000002500LL, 1700000004000LL}, hands, error));
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_EQ(hands[0].seq, 3);
    EXPECT_EQ(LastSessionId(db), b.id);
}

}  // namespace
}  // namespace tavrin::history
