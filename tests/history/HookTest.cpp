// The program's feed into the history: every read through the hook reaches the recorder with the
// advice of the moment, a step that clicked names its move, and the control loop switches the
// history with "Keep a hand history" and shows its notices in the status line.

#include <mutex>

#include "app/core/HistoryHook.h"
#include "history/HistoryQueries.h"
#include "tests/app/LoopFixture.h"
#include "tests/history/HistoryFixture.h"

namespace tavrin {
namespace {

using history::HistoryRecorder;

// One scripted screen per read.
struct Frame {
    bool betting = false;
    std::vector<Card> player;
    std::vector<Card> dealer;
    int won = 0;  // a round result tallied by this read
};

class FrameReader final : public IBoardReader {
public:
    bool ReadGame(CTavrinBoard& b, const Rect&) override {
        const Frame& f = frames.at(next++);
        b.m_bOnTable = true;
        b.m_bBetting = f.betting;
        const bool turn = !f.betting && f.won == 0 && !f.player.empty();
        b.m_bHitShown = b.m_bStandShown = turn;
        b.m_bActionShown = f.betting || turn;
        b.m_bDoubleOffered = f.player.size() == 2;
        b.m_nBetAmount = 10;
        b.m_handPlayer.RemoveAll();
        b.m_handDealer.RemoveAll();
        for (const Card& c : f.player) b.m_handPlayer.Add(c);
        for (const Card& c : f.dealer) b.m_handDealer.Add(c);
        b.m_nTotalWon += f.won;
        return true;
    }
    std::vector<Frame> frames;
    std::size_t next = 0;
};

// A play step: read through the board (and so through the hook), plan one click when the table
// asks for a move.
class OneClickPlayer final : public IBoardPlayer {
public:
    bool PlayAction(CTavrinBoard&, const CExtBitmap&) override { return false; }
    bool PlayStep(CTavrinBoard& b, bool) override {
        std::lock_guard<std::recursive_mutex> hold(b.m_lock);
        b.ReadGame(Rect{});
        b.m_arrMoves.clear();
        if (b.m_bActionShown) b.m_arrMoves.push_back(Move(1, 2, 3, 4));
        return true;
    }
    void StartPlayThread(CTavrinBoard&) override {}
    void StopPlayThread(CTavrinBoard&, bool) override {}
};

class HookTest : public test::HistoryDirTest {};

TEST_F(HookTest, AutoPlayedHandIsRecordedWithAdviceAndClickedMoves) {
    FrameReader reader;
    OneClickPlayer player;
    HistoryHook hook(reader, player);
    CTavrinBoard board;
    board.SetReader(&hook);
    board.SetPlayer(&hook);
    const std::string path = PathOf("history.sqlite");
    {
        HistoryRecorder recorder(path, {});
        hook.SetRecorder(&recorder);
        const Card ten(10, 2), six(6, 3), three(3, 1), king(13, 4), down(kRankFaceDown, 0), eight(8, 1);
        reader.frames = {
            {true, {}, {}, 0},
            {false, {ten, six}, {king, down}, 0},
            {false, {ten, six, three}, {king, down}, 0},
            {false, {ten, six, three}, {king, eight}, 10},
            {true, {}, {}, 0},
        };
        board.m_bPlayMoves = true;
        for (std::size_t i = 0; i < reader.frames.size(); ++i) board.PlayStep(true);
        recorder.Flush();
        EXPECT_EQ(recorder.HandsWritten(), 1);
        hook.SetRecorder(nullptr);
    }
    history::HistoryDb db;
    ASSERT_TRUE(db.Open(path).ok);
    std::vector<history::HandRow> hands;
    std::vector<history::DecisionRow> decisions;
    std::string error;
    ASSERT_TRUE(history::LoadHands(db, {}, hands, error));
    ASSERT_TRUE(history::LoadDecisions(db, {}, decisions, error));
    ASSERT_EQ(hands.size(), 1u);
    EXPECT_EQ(hands[0].playerCards, "10H 6S");
    EXPECT_EQ(hands[0].playerFinal, "10H 6S 3D");
    EXPECT_EQ(hands[0].dealerCards, "KC 8D");
    EXPECT_EQ(hands[0].result, 10);
    ASSERT_EQ(decisions.size(), 2u);
    EXPECT_EQ(decisions[0].advice, 'H');
    EXPECT_EQ(decisions[0].move, 'H');
    EXPECT_TRUE(decisions[0].byAutoPlay);
    EXPECT_EQ(decisions[0].reason.rfind("Hit — hard 16 against 10", 0), 0u) << decisions[0].reason;
    EXPECT_EQ(decisions[1].advice, 'S');
    EXPECT_EQ(decisions[1].move, 'S');
}

class HistoryLoopTest : public test::LoopTest {
protected:
    test::ScratchDir m_dir;
};

TEST_F(HistoryLoopTest, KeepHandHistorySwitchesTheRecorderAndNoticesShowOnce) {
    // A history file under a plain file cannot be created: the recorder turns itself off.
    std::ofstream(m_dir.PathOf("blocker")) << "x";
    HistoryRecorder recorder(m_dir.PathOf("blocker") + "/history.sqlite", {});
    options.KeepHandHistory = 0;
    StartLoop();
    loop->SetHistory(&recorder);
    loop->ApplyOptions(false);
    EXPECT_FALSE(recorder.Enabled());
    options.KeepHandHistory = 1;
    loop->ApplyOptions(false);
    EXPECT_TRUE(recorder.Enabled());

    history::TableView betting;
    betting.onTable = betting.betting = true;
    recorder.OnRead(betting);
    history::TableView result = test::Turn({test::C(10), test::C(9)}, {test::C(7), test::C(10)});
    result.hitShown = result.standShown = false;
    result.totalWon = 10;
    recorder.OnRead(result);
    recorder.Flush();
    ASSERT_FALSE(recorder.Working());

    loop->RefreshBoard();
    EXPECT_EQ(view.status[0].rfind("Hand history is off: ", 0), 0u) << view.status[0];
    timers.Advance(7000);  // the notice gives way to the board's status again
    EXPECT_EQ(view.status[0].find("Hand history"), std::string::npos) << view.status[0];
    loop->RefreshBoard();
    EXPECT_EQ(view.status[0].find("Hand history"), std::string::npos) << view.status[0];
}

}  // namespace
}  // namespace tavrin
