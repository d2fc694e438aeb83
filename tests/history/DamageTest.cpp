// Damaged files and failing disks: a file that is not a database or whose pages are torn is set
// aside with the time in its name and a new one is started, the user is told once; a folder that
// cannot be written or a full disk turns the history off with a notice while reads go on.

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "history/HistoryRecorder.h"
#include "tests/history/HistoryFixture.h"

namespace tavrin::history {
namespace {

using test::C;
using test::HistoryDirTest;
using test::NumberedHand;
using test::Turn;

class DamageTest : public HistoryDirTest {
protected:
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A file with `n` good hands, closed cleanly (its WAL folded in).
    void MakeFile(const std::string& path, int n) {
        HistoryDb db;
        ASSERT_TRUE(db.Open(path).ok);
        SessionRecord s;
        s.startedAt = 1;
        ASSERT_TRUE(db.BeginSession(s));
        for (int i = 1; i <= n; ++i) ASSERT_TRUE(db.WriteHand(NumberedHand(i, s.id)));
    }
};

// Feeds one whole hand through the recorder: bet, deal, result.
void PlayOneHand(HistoryRecorder& rec, int& totalWon) {
    TableView betting;
    betting.onTable = betting.betting = true;
    betting.totalWon = totalWon;
    rec.OnRead(betting);
    TableView turn = Turn({C(10), C(9)}, {C(6), C(101)});
    turn.totalWon = totalWon;
    turn.advice = 'S';
    rec.OnRead(turn);
    totalWon += 10;
    TableView result = Turn({C(10), C(9)}, {C(6), C(10), C(8)});
    result.hitShown = result.standShown = false;
    result.totalWon = totalWon;
    rec.OnRead(result);
}

TEST_F(DamageTest, DamagedFilesAreSetAsideAndANewOneStarts) {
    struct Damage {
        const char* name;
        void (*apply)(const std::string& path);
    };
    const Damage damages[] = {
        {"not a database", [](const std::string& p) { std::ofstream(p, std::ios::binary) << "hello, this is text\n"; }},
        {"torn pages", [](const std::string& p) {
             // Keep the header page, overwrite the rest (tables and index pages) with noise.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096);
             for (int i = 0; i < 4096 * 6; ++i) f.put(static_cast<char>((i * 7919) & 0xFF));
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directory(m_dir);
        const std::string path = PathOf("history.sqlite");
        MakeFile(path, 40);
        d.apply(path);

        HistoryDb db;
        const OpenResult r = db.Open(path);
        ASSERT_TRUE(r.ok) << r.message;
        ASSERT_FALSE(r.setAsidePath.empty());
        EXPECT_NE(r.setAsidePath.find("history.sqlite.damaged-20"), std::string::npos) << r.setAsidePath;
        EXPECT_TRUE(std::filesystem::exists(r.setAsidePath));
        std::vector<HandRow> hands;
        std::string error;
        ASSERT_TRUE(LoadHands(db, {}, hands, error));
        EXPECT_TRUE(hands.empty());
        SessionRecord s;
        EXPECT_TRUE(db.BeginSession(s));
        EXPECT_TRUE(db.WriteHand(NumberedHand(1, s.id)));
    }
}

TEST_F(DamageTest, ReadersAreNotAllowedToSetAside) {
    const std::string path = PathOf("history.sqlite");
    std::ofstream(path) << "not a database at all, just some words";
    HistoryDb db;
    OpenOptions readOnly;
    readOnly.create = false;
    readOnly.setAsideDamaged = false;
    const OpenResult r = db.Open(path, readOnly);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, DbError::Damaged);
    EXPECT_EQ(Files(), std::vector<std::string>{"history.sqlite"});
    EXPECT_EQ(db.Open(PathOf("none.sqlite"), readOnly).error, DbError::Missing);
}

TEST_F(DamageTest, RecorderTellsOnceAboutADamagedFileAndKeepsRecording) {
    const std::string path = PathOf("history.sqlite");
    std::ofstream(path) << "garbage garbage garbage garbage garbage garbage garbage garbage";
    HistoryRecorder rec(path, {});
    int won = 0;
    PlayOneHand(rec, won);
    rec.Flush();
    const std::string notice = rec.TakeNotice();
    EXPECT_NE(notice.find("damaged"), std::string::npos) << notice;
    EXPECT_NE(notice.find(".damaged-"), std::string::npos) << notice;
    EXPECT_EQ(rec.TakeNotice(), "");
    PlayOneHand(rec, won);
    rec.Flush();
    EXPECT_EQ(rec.TakeNotice(), "");
    EXPECT_EQ(rec.HandsWritten(), 2);
    EXPECT_TRUE(rec.Working());
}

TEST_F(DamageTest, ReadOnlyFolderTurnsTheHistoryOffWithANotice) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string folder = PathOf("locked");
    std::filesystem::create_directory(folder);
    ::chmod(folder.c_str(), 0500);
    HistoryRecorder rec(folder + "/history.sqlite", {});
    int won = 0;
    PlayOneHand(rec, won);
    rec.Flush();
    EXPECT_FALSE(rec.Working());
    EXPECT_NE(rec.TakeNotice().find("Hand history is off"), std::string::npos);
    PlayOneHand(rec, won);  // reads keep coming and are simply not kept
    rec.Flush();
    EXPECT_EQ(rec.HandsWritten(), 0);
    EXPECT_EQ(rec.TakeNotice(), "");
}

TEST_F(DamageTest, PathUnderAFileTurnsTheHistoryOff) {
    // The same failure as a read-only folder for any user, root included: the folder cannot be made.
    const std::string blocker = PathOf("blocker");
    std::ofstream(blocker) << "x";
    HistoryRecorder rec(blocker + "/tavrin/history.sqlite", {});
    int won = 0;
    PlayOneHand(rec, won);
    rec.Flush();
    EXPECT_FALSE(rec.Working());
    EXPECT_NE(rec.TakeNotice().find("Hand history is off"), std::string::npos);
}

TEST_F(DamageTest, FullDiskIsADiskFailure) {
    HistoryDb db;
    ASSERT_TRUE(db.Open(PathOf("history.sqlite")).ok);
    SessionRecord s;
    ASSERT_TRUE(db.BeginSession(s));
    // A file that may not grow behaves as a full disk does.
    sqlite3_exec(db.Handle(), "PRAGMA max_page_count = 8", nullptr, nullptr, nullptr);
    bool failed = false;
    for (int i = 1; i <= 500 && !failed; ++i) {
        HandRecord h = NumberedHand(i, s.id);
        h.decisions[0].reason.assign(2000, 'x');
        failed = !db.WriteHand(h);
    }
    ASSERT_TRUE(failed);
    EXPECT_EQ(db.LastErrorKind(), DbError::Disk) << db.LastError();
}

TEST_F(DamageTest, SwitchedOffRecordsNothing) {
    const std::string path = PathOf("history.sqlite");
    HistoryRecorder rec(path, {});
    rec.SetEnabled(false);
    int won = 0;
    PlayOneHand(rec, won);
    rec.Flush();
    EXPECT_EQ(rec.HandsWritten(), 0);
    EXPECT_FALSE(std::filesystem::exists(path));
    rec.SetEnabled(true);
    PlayOneHand(rec, won);
    rec.Flush();
    EXPECT_EQ(rec.HandsWritten(), 1);
}

}  // namespace
}  // namespace tavrin::history
