// A whole game played by the auto-play worker on the simulated desktop: a scripted sequence of
// rendered screens, each advanced by the clicks the program makes on it, with every click checked
// against the place of the button it must press.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "autoplay/PlayWorker.h"
#include "tests/support/PlayTable.h"

namespace tavrin {
namespace {

using testsupport::PlayTable;

// One screen of the game and the clicks (game-area click points) that move it on. An empty list
// with `panel` set expects one click anywhere in the end-of-game panel's dismiss area.
struct ScriptScreen {
    ScriptScreen(const char* w, std::string s, std::vector<Point> c, std::optional<int> p = std::nullopt,
                 bool last = false)
        : what(w), scene(std::move(s)), clicks(std::move(c)), panel(p), lastHand(last) {}
    const char* what;
    std::string scene;
    std::vector<Point> clicks;
    std::optional<int> panel;  // the end-of-game panel with this amount
    bool lastHand = false;     // play again goes off when this screen shows
};

std::vector<Point> Repeat(Point p, int n) { return std::vector<Point>(n, p); }
std::vector<Point> Join(std::initializer_list<std::vector<Point>> parts) {
    std::vector<Point> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

template <class F>
bool Eventually(F f, std::chrono::seconds limit = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!f()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

constexpr Point kBetDown{162, 456}, kBetUp{348, 452}, kDeal{253, 466}, kSleeve{454, 486},
    kDouble{158, 441}, kHit{218, 441}, kStand{288, 441}, kSplit{348, 441};

class Script {
public:
    Script(PlayTable& t, std::vector<ScriptScreen> screens) : m_t(t), m_screens(std::move(screens)) {
        Show(0);
    }

    // Called on the worker's thread for every synthesised event.
    void OnEvent(const SimEvent& e) {
        if (e.kind != SimEventKind::ButtonDown) return;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_index >= m_screens.size()) {
            m_errors.push_back("a click after the last screen");
            return;
        }
        const ScriptScreen& s = m_screens[m_index];
        if (e.button != MouseButton::Left) m_errors.push_back(std::string(s.what) + ": not the left button");
        if (s.panel) {
            int ox = 0, oy = 0;
            m_t.board.m_screen->GetOrigin(ox, oy);
            const Rect win = m_t.desktop.GetWindow(m_t.browser)->rect;
            const Rect dismiss{win.left + ox + 11, win.top + oy - 6, win.left + ox + 123, win.top + oy + 21};
            if (!dismiss.Contains(e.pos)) m_errors.push_back(std::string(s.what) + ": click outside the panel");
            m_clicked = 1;
        } else {
            const Point want = m_t.ClickToScreen(s.clicks[m_clicked]);
            if (e.pos != want)
                m_errors.push_back(std::string(s.what) + ": click " + std::to_string(m_clicked) + " at (" +
                                   std::to_string(e.pos.x) + ", " + std::to_string(e.pos.y) + "), want (" +
                                   std::to_string(want.x) + ", " + std::to_string(want.y) + ")");
            ++m_clicked;
        }
        const std::size_t need = s.panel ? 1 : s.clicks.size();
        if (m_clicked == need) {
            // The game answers the last click of a screen: the next screen shows.
            Show(m_index + 1);
            m_cv.notify_all();
        }
    }

    // Waits (real time) until the last screen shows.
    bool WaitForLastScreen(std::chrono::seconds limit) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cv.wait_for(lock, limit, [&] { return m_index + 1 >= m_screens.size(); });
    }
    std::vector<std::string> Errors() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_errors;
    }
    std::size_t Index() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_index;
    }

private:
    void Show(std::size_t index) {
        m_index = index;
        m_clicked = 0;
        if (index >= m_screens.size()) return;
        const ScriptScreen& s = m_screens[index];
        m_t.resultPanel = s.panel;
        if (s.lastHand) m_t.board.m_bPlayAgain = false;
        m_t.Show(s.scene);
    }

    PlayTable& m_t;
    std::vector<ScriptScreen> m_screens;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::size_t m_index = 0;
    std::size_t m_clicked = 0;
    std::vector<std::string> m_errors;
};

TEST(WholeGame, TheWorkerPlaysAGameThroughWithEveryClickInItsPlace) {
    PlayTable t;
    CTavrinBoard& board = t.board;
    board.m_nBetValue = 2;  // bet 10
    board.m_bPlayAgain = true;
    board.m_bAutoPlay = true;
    board.m_nCycleMs = 200;
    t.desktop.SetUserPointer({1500, 1000});

    Script script(t, {
        {"seat prompt", R"({"screen": "seat"})", {{248, 346}}},
        {"first bet: 5 on the table, 10 wanted",
         R"({"screen": "table", "betting": true, "betAmount": 5, "chip": 5})",
         Join({Repeat(kBetDown, 9), {kBetUp}, {kDeal}})},
        {"insurance, count 0: declined", R"({"screen": "insurance", "dealer": ["As", "X"], "player": ["9h", "7c"]})",
         {{264, 282}}},
        {"16 against 10: hit",
         R"({"screen": "table", "dealer": ["10d", "X"], "player": ["10h", "6s"], "hit": true, "stand": true, "double": true})",
         {kHit}},
        {"19 against 10: stand",
         R"({"screen": "table", "dealer": ["10d", "X"], "player": ["10h", "6s", "3c"], "hit": true, "stand": true})",
         {kStand}},
        {"won 10; 10 already bet: deal alone",
         R"({"screen": "table", "betting": true, "betAmount": 10, "chip": 10, "result": 10})", {kDeal}},
        {"11 against 6: double",
         R"({"screen": "table", "dealer": ["6d", "X"], "player": ["6h", "5s"], "hit": true, "stand": true, "double": true})",
         {kDouble}},
        {"shuffle notice", R"({"screen": "shuffle"})", {{243, 404}}},
        {"after the shuffle: deal", R"({"screen": "table", "betting": true, "betAmount": 10, "chip": 10})", {kDeal}},
        {"8-8 against 6: split",
         R"({"screen": "table", "dealer": ["6c", "X"], "player": ["8h", "8s"], "hit": true, "stand": true, "double": true})",
         {kSplit}},
        {"16 with a 5 up the sleeve: the sleeve card",
         R"({"screen": "table", "dealer": ["9c", "X"], "player": ["10s", "6d"], "sleeve": "5h", "hit": true, "stand": true})",
         {kSleeve}},
        {"OK prompt", R"({"screen": "ok"})", {{254, 254}}},
        {"end-of-game panel", R"({"screen": "table"})", {}, 150},
        {"badge: the last game", R"({"screen": "badge", "badgeAmount": 150})", {}, std::nullopt, true},
    });
    t.desktop.SetInputHook([&](const SimEvent& e) { script.OnEvent(e); });

    board.StartPlayThread();
    const bool reached = script.WaitForLastScreen(std::chrono::seconds(120));
    // The step that clicked the panel away ends, and the next one reads the badge: the round is
    // over and play-again is off, so the dialog would stop play here.
    const int steps = board.m_nStepCount.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (reached && board.m_nStepCount.load() < steps + 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    board.StopPlayThread(true);
    t.desktop.SetInputHook(nullptr);

    ASSERT_TRUE(reached) << "stuck at screen " << script.Index();
    for (const std::string& e : script.Errors()) ADD_FAILURE() << e;
    EXPECT_TRUE(board.m_bRoundOver);
    EXPECT_EQ(board.m_nTotalWon, 10 + 150) << "the round won and the game's end amount";
    EXPECT_EQ(board.m_nGames, 1);
    EXPECT_EQ(board.m_nRunningCount, 0) << "the shuffle reset the count and no round has ended since";

    // Every press was released, the cursor always went back, nothing holds the lock.
    int downs = 0, ups = 0;
    for (const SimEvent& e : t.desktop.Events()) {
        downs += e.kind == SimEventKind::ButtonDown;
        ups += e.kind == SimEventKind::ButtonUp;
    }
    EXPECT_EQ(downs, ups);
    EXPECT_EQ(downs, 23);
    EXPECT_FALSE(t.desktop.SyntheticButtonDown(MouseButton::Left));
    EXPECT_EQ(t.desktop.PointerPosition(), (Point{1500, 1000}));
    std::unique_lock<std::recursive_mutex> lock(board.m_lock, std::try_to_lock);
    EXPECT_TRUE(lock.owns_lock());
}

TEST(WholeGame, ReadsOnTheUserInterfaceThreadOverlapTheWorkerSafely) {
    // Two threads run locate-read cycles on the same search state and window snapshot: each
    // cycle must see its own snapshot and the clicks must still land on the deal button.
    PlayTable t;
    CTavrinBoard& board = t.board;
    board.m_nCycleMs = 200;
    t.Show(R"({"screen": "table", "betting": true, "betAmount": 5, "chip": 5})");
    board.StartPlayThread();
    int tableReads = 0;
    for (int i = 0; i < 40; ++i)
        if (board.FindGame() && board.ReadGameLocked()) ++tableReads;
    ASSERT_TRUE(Eventually([&] { return t.Presses().size() >= 3; }));
    board.StopPlayThread(true);
    EXPECT_GE(tableReads, 30) << "once found, the game stays found";
    for (const Point& p : t.Presses()) EXPECT_EQ(p, t.ClickToScreen(kDeal));
    EXPECT_FALSE(t.desktop.SyntheticButtonDown(MouseButton::Left));
}

}  // namespace
}  // namespace tavrin
