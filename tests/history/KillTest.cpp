// Killed at any moment, the history loses nothing it committed: a child process writes hands in
// a loop through the recorder and reports each commit on a pipe; it is killed with SIGKILL at a
// random moment, 50 times over the same file, and every time the file opens and holds every hand
// reported, whole.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>
#include <sqlite3.h>

#include <random>

#include "history/HistoryDb.h"
#include "history/HistoryQueries.h"
#include "tests/history/HistoryFixture.h"

namespace tavrin::history {
namespace {

using test::HistoryDirTest;
using test::NumberedHand;

class KillTest : public HistoryDirTest {};

// The child: opens the file, writes numbered hands from `firstSeq` on, one transaction each,
// and writes each committed seq to `fd` as 4 bytes. Never returns.
[[noreturn]] void WriteForever(const std::string& path, int firstSeq, int fd) {
    HistoryDb db;
    if (!db.Open(path).ok) _exit(3);
    SessionRecord s;
    s.startedAt = NowMs();
    if (!db.BeginSession(s)) _exit(4);
    for (int seq = firstSeq;; ++seq) {
        if (!db.WriteHand(NumberedHand(seq, s.id))) _exit(5);
        if (write(fd, &seq, sizeof seq) != sizeof seq) _exit(6);
    }
}

TEST_F(KillTest, EveryCommittedHandSurvivesSigkill) {
    const std::string path = PathOf("history.sqlite");
    std::mt19937 random(20261213);
    int committed = 0;  // the highest seq any child reported
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            WriteForever(path, committed + 1, fds[1]);
        }
        close(fds[1]);
        // Wait for the first commit, then let it run a random while (most kills land mid-write).
        pollfd p{fds[0], POLLIN, 0};
        ASSERT_EQ(poll(&p, 1, 10000), 1) << "the writer never committed";
        usleep(std::uniform_int_distribution<int>(0, 30000)(random));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);
        int seq;
        while (read(fds[0], &seq, sizeof seq) == sizeof seq) committed = std::max(committed, seq);
        close(fds[0]);

        HistoryDb db;
        OpenOptions strict;
        strict.setAsideDamaged = false;  // a damaged file must fail the test, not be replaced
        const OpenResult r = db.Open(path, strict);
        ASSERT_TRUE(r.ok) << r.message;
        sqlite3_stmt* check = nullptr;
        sqlite3_prepare_v2(db.Handle(), "PRAGMA integrity_check", -1, &check, nullptr);
        ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
        const std::string verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        sqlite3_finalize(check);
        ASSERT_EQ(verdict, "ok");
        std::vector<HandRow> hands;
        std::string error;
        ASSERT_TRUE(LoadHands(db, {}, hands, error)) << error;
        ASSERT_GE(static_cast<int>(hands.size()), committed);
        std::vector<DecisionRow> decisions;
        ASSERT_TRUE(LoadDecisions(db, {}, decisions, error)) << error;
        ASSERT_EQ(decisions.size(), 2 * hands.size()) << "a hand without its decisions";
        // Hands are numbered without gaps; what was written after the last report counts too.
        std::sort(hands.begin(), hands.end(), [](const HandRow& a, const HandRow& b) { return a.seq < b.seq; });
        for (std::size_t i = 0; i < hands.size(); ++i) {
            const HandRecord want = NumberedHand(static_cast<int>(i) + 1);
            ASSERT_EQ(hands[i].seq, want.seq);
            ASSERT_EQ(hands[i].bet, want.bet);
            ASSERT_EQ(hands[i].result, want.result);
            ASSERT_EQ(hands[i].playerCards, want.playerCards);
        }
        committed = static_cast<int>(hands.size());
    }
    EXPECT_GT(committed, 50);
}

}  // namespace
}  // namespace tavrin::history
