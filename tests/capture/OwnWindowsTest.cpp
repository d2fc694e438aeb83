// The program's own windows are never the game, even when they show a picture of the table
// (the guide does) and lie in front of the browser: known by their ids, or by the process id
// they name.

#include <gtest/gtest.h>

#include <unistd.h>

#include "capture/GameScreen.h"
#include "tests/support/SceneDesktop.h"

namespace tavrin {
namespace {

using testsupport::SceneDesktop;
using testsupport::SceneFrom;

struct OwnWindows : ::testing::Test {
    SceneDesktop scene;
    SimDesktop& desktop = scene.desktop;
    GameScreen screen{desktop};
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());

    void SetUp() override {
        scene.Show(SceneFrom(R"({"screen": "table", "betting": true, "betAmount": 10})"));
    }
    // A window in front of the browser showing the browser's picture, table and all.
    WindowId AddLookalike(std::uint32_t windowPid) {
        const Rect browser = desktop.GetWindow(scene.browser)->rect;
        SimWindowSpec spec = MakeWindowSpec("tavrin", "Tavrin - Instructions",
                                            {300, 100, 300 + browser.Width(), 100 + browser.Height()});
        spec.pid = windowPid;
        const WindowId id = desktop.AddWindow(spec);
        desktop.SetWindowPixels(id, desktop.WindowPixels(scene.browser));
        return id;
    }
    WindowId LocatedIn() {
        for (int i = 0; i < 12; ++i)
            if (screen.LocateGameArea()) return screen.m_hWnd.load();
        return kNoWindow;
    }
};

TEST_F(OwnWindows, AreNeverChosenByIdOrByProcess) {
    const struct {
        const char* what;
        bool byId;
        bool byPid;
    } cases[] = {{"by process", false, true}, {"by id", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameScreen fresh{desktop};
        const WindowId mine = AddLookalike(c.byPid ? pid : 0);
        if (c.byId) fresh.SetOwnWindows({mine});
        fresh.SetOwnProcess(pid);
        ASSERT_TRUE(fresh.FindGameWindow());
        EXPECT_EQ(fresh.m_hWnd.load(), scene.browser);
        desktop.RemoveWindow(mine);
    }
}

TEST_F(OwnWindows, WithoutTheRuleTheLookalikeInFrontWouldBeTheGame) {
    // Without the rule the look-alike in front is read as the game: the test can tell.
    const WindowId mine = AddLookalike(pid);
    EXPECT_EQ(LocatedIn(), mine);

    GameScreen guarded{desktop};
    guarded.SetOwnProcess(pid);
    for (int i = 0; i < 12 && !guarded.LocateGameArea(); ++i) {
    }
    EXPECT_EQ(guarded.m_hWnd.load(), scene.browser);
    EXPECT_TRUE(guarded.HasOrigin());
}

}  // namespace
}  // namespace tavrin
