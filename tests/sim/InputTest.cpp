// The one pixel-to-normalised conversion and its inverse, and the one guarded click, on the
// simulated desktop.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Input.h"
#include "platform/sim/SimDesktop.h"

namespace tavrin {
namespace {

TEST(NormalisedCoords, EveryPixelComesBackAndTheEndsAreExact) {
    for (int extent : {2, 3, 768, 1080, 1920, 4096, 32767}) {
        for (int p = 0; p < extent; ++p)
            ASSERT_EQ(NormalisedToPixel(PixelToNormalised(p, extent), extent), p) << extent;
        EXPECT_EQ(PixelToNormalised(extent - 1, extent), 65535) << extent;
    }
    EXPECT_EQ(PixelToNormalised(960, 1920), 32784);
    EXPECT_EQ(PixelToNormalised(540, 1080), 32797);
    EXPECT_EQ(PixelToNormalised(5, 1), 0);  // a one-pixel axis
    EXPECT_EQ(NormalisedToPixel(70000, 100), 99);
    EXPECT_EQ(NormalisedToPixel(-5, 100), 0);
}

struct ClickFixture : ::testing::Test {
    SimDesktop desktop{{1920, 1080}};
    WindowId game = desktop.AddWindow(MakeWindowSpec("Chromium", "Game", {100, 100, 1100, 900}));
    void SetUp() override { desktop.SetUserPointer({3, 4}); }
    std::vector<SimEvent> Buttons() {
        std::vector<SimEvent> out;
        for (const auto& e : desktop.Events())
            if (e.kind == SimEventKind::ButtonDown || e.kind == SimEventKind::ButtonUp) out.push_back(e);
        return out;
    }
};

TEST_F(ClickFixture, PressesAndReleasesThePrimaryButtonAtThePointAndPutsThePointerBack) {
    for (bool swapped : {false, true}) {
        desktop.ClearEvents();
        desktop.SetButtonsSwapped(swapped);
        ClickSpec spec;
        spec.at = {500, 400};
        spec.window = game;
        spec.holdMs = 6;
        spec.repeatMove = true;
        EXPECT_EQ(GuardedClick(desktop, spec), ClickResult::Clicked);
        const auto b = Buttons();
        ASSERT_EQ(b.size(), 2u);
        const MouseButton primary = swapped ? MouseButton::Right : MouseButton::Left;
        EXPECT_EQ(b[0].kind, SimEventKind::ButtonDown);
        EXPECT_EQ(b[0].button, primary);
        EXPECT_EQ(b[0].pos, (Point{500, 400}));
        EXPECT_EQ(b[1].kind, SimEventKind::ButtonUp);
        EXPECT_EQ(b[1].time - b[0].time, 6u);
        EXPECT_EQ(desktop.PointerPosition(), (Point{3, 4}));
    }
    // The secondary role and a double click.
    desktop.ClearEvents();
    desktop.SetButtonsSwapped(false);
    ClickSpec spec;
    spec.at = {500, 400};
    spec.button = ButtonRole::Secondary;
    spec.presses = 2;
    EXPECT_EQ(GuardedClick(desktop, spec), ClickResult::Clicked);
    const auto b = Buttons();
    ASSERT_EQ(b.size(), 4u);
    for (const auto& e : b) EXPECT_EQ(e.button, MouseButton::Right);
}

TEST_F(ClickFixture, AStopOrACoveredPointMakesNoPress) {
    int asked = 0;
    ClickSpec stopped;
    stopped.at = {500, 400};
    stopped.stopRequested = [&] { return ++asked > 0; };
    EXPECT_EQ(GuardedClick(desktop, stopped), ClickResult::Stopped);
    EXPECT_TRUE(desktop.Events().empty()) << "not even a move";

    // A stop that arrives while the pointer settles: no press, the pointer goes back.
    ClickSpec late;
    late.at = {500, 400};
    late.stopRequested = [&] { return desktop.PointerPosition() == Point{500, 400}; };
    EXPECT_EQ(GuardedClick(desktop, late), ClickResult::Stopped);
    EXPECT_TRUE(Buttons().empty());
    EXPECT_EQ(desktop.PointerPosition(), (Point{3, 4}));

    // Another window over the point, or the point outside the game window.
    desktop.ClearEvents();
    desktop.AddWindow(MakeWindowSpec("Panel", "above", {400, 300, 700, 600}));
    for (Point at : {Point{500, 400}, Point{1500, 400}}) {
        ClickSpec covered;
        covered.at = at;
        covered.window = game;
        EXPECT_EQ(GuardedClick(desktop, covered), ClickResult::Covered);
    }
    EXPECT_TRUE(desktop.Events().empty());
}

TEST_F(ClickFixture, APressThatThrowsIsStillReleased) {
    desktop.SetInputHook([](const SimEvent& e) {
        if (e.kind == SimEventKind::ButtonDown) throw std::runtime_error("display lost");
    });
    ClickSpec spec;
    spec.at = {500, 400};
    EXPECT_THROW(GuardedClick(desktop, spec), std::runtime_error);
    EXPECT_EQ(Buttons().size(), 2u);
    EXPECT_FALSE(desktop.SyntheticButtonDown(MouseButton::Left));
}

}  // namespace
}  // namespace tavrin
