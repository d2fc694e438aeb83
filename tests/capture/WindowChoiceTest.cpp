// Choosing and keeping the game window: candidates, exclusions, the program's own window, pinning.

#include <gtest/gtest.h>

#include <algorithm>

#include "capture/GameScreen.h"
#include "log/Log.h"
#include "platform/sim/SimDesktop.h"

namespace tavrin {
namespace {

struct ChoiceFixture : ::testing::Test {
    SimDesktop desktop{{1920, 1080}};
    GameScreen screen{desktop};
    WindowId Add(const char* cls, const char* title, Rect rc) {
        return desktop.AddWindow(MakeWindowSpec(cls, title, rc));
    }
};

TEST_F(ChoiceFixture, CandidatesAreLargeTitledOrdinaryWindows) {
    struct Case {
        const char* what;
        const char* cls;
        const char* title;
        Rect rc;
        bool taken;
    } cases[] = {
        {"a browser", "Chromium", "Game", {0, 0, 1000, 800}, true},
        {"450 wide", "Chromium", "Game", {0, 0, 450, 800}, false},
        {"451 x 401", "Chromium", "Game", {0, 0, 451, 401}, true},
        {"400 high", "Chromium", "Game", {0, 0, 1000, 400}, false},
        {"untitled", "Chromium", "", {0, 0, 1000, 800}, false},
        {"class contains Button", "MyButtonHost", "x", {0, 0, 1000, 800}, false},
        {"class case differs", "mybuttonhost", "x", {0, 0, 1000, 800}, true},
        {"store title", "Chromium", "Microsoft Store - x", {0, 0, 1000, 800}, false},
        {"Qt5 window", "Qt5QWindowIcon", "x", {0, 0, 1000, 800}, false},
    };
    for (const Case& c : cases) {
        SimDesktop d;
        WindowId id = d.AddWindow(MakeWindowSpec(c.cls, c.title, c.rc));
        auto got = CollectCandidateWindows(d);
        EXPECT_EQ(got.size() == 1 && got[0].id == id, c.taken) << c.what;
    }

    SimDesktop d;
    SimWindowSpec tip = MakeWindowSpec("Chromium", "tip", {0, 0, 1000, 800});
    tip.role = WindowRole::Tooltip;
    d.AddWindow(tip);
    SimWindowSpec hidden = MakeWindowSpec("Chromium", "hidden", {0, 0, 1000, 800});
    hidden.visible = false;
    d.AddWindow(hidden);
    SimWindowSpec iconic = MakeWindowSpec("Chromium", "iconic", {0, 0, 1000, 800});
    iconic.minimised = true;
    d.AddWindow(iconic);
    EXPECT_TRUE(CollectCandidateWindows(d).empty());
}

// Why a window is not the game goes to the log once, and again only when the reason changes.
TEST_F(ChoiceFixture, WindowsPassedOverAreLoggedOncePerChange) {
    auto count = [](const std::string& text) {
        const auto lines = RecentLogLines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    Add("Chromium", "Tiny browser", {0, 0, 300, 300});
    const WindowId game = Add("Chromium", "Game", {0, 0, 1000, 800});
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(count("\"Tiny browser\" passed over: too small (300 x 300"), 1);
    EXPECT_EQ(count("game window: \"Game\""), 1);

    desktop.SetMinimised(game, true);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(screen.FindGameWindow());
    EXPECT_EQ(count("\"Game\" passed over: minimised"), 1);
    EXPECT_EQ(count("no window can hold the game: 2 titled windows passed over"), 1);

    desktop.SetMinimised(game, false);
    EXPECT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(count("game window: \"Game\""), 2);
    EXPECT_EQ(count("\"Tiny browser\" passed over"), 2);  // said again beside the new choice
}

TEST(WindowChoice, OnlyOrdinaryWindowsAndDialogsAreCandidates) {
    const struct {
        WindowRole role;
        bool taken;
    } cases[] = {
        {WindowRole::Normal, true},   {WindowRole::Dialog, true},        {WindowRole::Desktop, false},
        {WindowRole::Dock, false},    {WindowRole::Toolbar, false},      {WindowRole::Menu, false},
        {WindowRole::Splash, false},  {WindowRole::Notification, false}, {WindowRole::Tooltip, false},
    };
    for (const auto& c : cases) {
        SimDesktop d;
        SimWindowSpec spec = MakeWindowSpec("Chromium", "Game", {0, 0, 1000, 800});
        spec.role = c.role;
        d.AddWindow(spec);
        EXPECT_EQ(CollectCandidateWindows(d).size(), c.taken ? 1u : 0u) << static_cast<int>(c.role);
    }
}

TEST_F(ChoiceFixture, TheForemostCandidateOtherThanTheProgramIsTakenAndPinned) {
    const WindowId browser = Add("Chromium", "Game", {100, 100, 1100, 900});
    const WindowId mine = Add("Tavrin", "Tavrin 2.4 - Pogo Version", {1200, 0, 1800, 500});
    screen.SetOwnWindows({mine});
    ASSERT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(screen.m_hWnd.load(), browser);
    EXPECT_EQ(screen.PinnedWindow(), browser);

    // Pinned: a new window on top does not take over while the pinned one stays visible.
    const WindowId other = Add("Firefox", "Other", {0, 0, 1200, 1000});
    ASSERT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(screen.m_hWnd.load(), browser);

    // Minimised, it is passed over for the foremost candidate.
    desktop.SetMinimised(browser, true);
    ASSERT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(screen.m_hWnd.load(), other);
}

TEST_F(ChoiceFixture, AWindowWhoseCornerIsCoveredIsTakenButNotPinned) {
    const WindowId browser = Add("Chromium", "Game", {100, 100, 1100, 900});
    Add("Small", "", {50, 50, 200, 200});  // untitled: never a candidate, but covers the corner
    ASSERT_TRUE(screen.FindGameWindow());
    EXPECT_EQ(screen.m_hWnd.load(), browser);
    EXPECT_EQ(screen.PinnedWindow(), kNoWindow);
}

TEST_F(ChoiceFixture, AnotherWindowAfterTheGameWasLocatedStartsOver) {
    const WindowId browser = Add("Chromium", "Game", {100, 100, 1100, 900});
    Add("Small", "", {50, 50, 200, 200});
    ASSERT_TRUE(screen.FindGameWindow());
    ASSERT_EQ(screen.PinnedWindow(), kNoWindow);
    screen.m_nOriginX = 150;  // a game area was located before
    screen.m_nOriginY = 60;
    Add("Firefox", "Other", {0, 0, 1200, 1000});
    EXPECT_FALSE(screen.FindGameWindow());
    EXPECT_EQ(screen.m_hWnd.load(), kNoWindow);
    (void)browser;
}

}  // namespace
}  // namespace tavrin
