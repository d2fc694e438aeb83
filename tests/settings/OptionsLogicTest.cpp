#include <climits>

#include <gtest/gtest.h>

#include "settings/OptionsLogic.h"

namespace tavrin {
namespace {

TEST(OptionsLogic, SliderPositionRoundsUp) {
    struct Case {
        int speed, min, position;
    };
    const Case cases[] = {
        {1000, 500, 2}, {1001, 500, 3}, {500, 500, 1}, {150, 500, 1}, {5000, 500, 10},
        {6000, 500, 12},  // beyond 10: the caption shows 12, the slider clamps
        {1000, 0, 2},   {1000, -5, 2},  // PlaySpeedMin of 0 or below counts as 500
        {0, 500, 0},    {-1000, 500, -2}, {INT_MAX, 1, INT_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SliderPositionFor(c.speed, c.min), c.position) << c.speed << "/" << c.min;
    }
    EXPECT_EQ(ClampSliderPosition(12), 10);
    EXPECT_EQ(ClampSliderPosition(0), 1);
    EXPECT_EQ(PlaySpeedForPosition(10, 500), 5000);
    EXPECT_EQ(PlaySpeedForPosition(10, INT_MAX), INT_MAX);
}

TEST(OptionsLogic, CaptionHasSixBlanks) { EXPECT_EQ(PlaySpeedCaption(2), "Play Speed      2"); }

TEST(OptionsLogic, EnablingRules) {
    ProgramOptions v;
    v.AlwaysPlayAgain = 0;
    v.PlaySoundStartup2 = 1;
    v.CardCount = 1;
    OptionsEnabling e = EnablingFor(v);
    EXPECT_FALSE(e.playTimeList);
    EXPECT_TRUE(e.soundControls);
    EXPECT_FALSE(e.betModeControls);
    EXPECT_TRUE(e.baseBetRadios);

    e = EnablingFor(ProgramOptions());
    EXPECT_TRUE(e.playTimeList);
    EXPECT_FALSE(e.soundControls);
    EXPECT_TRUE(e.betModeControls);
    EXPECT_FALSE(e.baseBetRadios);
}

TEST(OptionsLogic, DefaultButtonKeepsBetValueUpYourSleeveAndRobot) {
    ProgramOptions v;
    v.PlayWithRobot = 0;
    v.bMeldImmediately = 5;
    v.CardCount = 1;
    v.bSaveGoldCards = 1;
    v.AlwaysOnTop = 0;
    v.AlwaysHint = 0;
    v.MinimizeToTray = 1;
    v.AlwaysPlayAgain = 0;
    v.PlayTime = 4;
    v.PlaySoundStartup2 = 1;
    v.SoundFile = "x.wav";
    v.PlaySpeed = 4500;
    v.SplitAAOnly = 1;
    v.BuyInsurance = 1;
    v.UseWild = 0;
    v.value1 = 1;
    ApplyDefaultButton(v);

    ProgramOptions expected;
    expected.PlayWithRobot = 0;
    expected.bMeldImmediately = 5;
    expected.UseWild = 0;
    EXPECT_EQ(v, expected);
}

TEST(OptionsLogic, ListSelection) {
    EXPECT_EQ(ListSelectionFor(0, 7), 0);
    EXPECT_EQ(ListSelectionFor(6, 7), 6);
    EXPECT_EQ(ListSelectionFor(7, 7), -1);
    EXPECT_EQ(ListSelectionFor(-1, 8), -1);
}

}  // namespace
}  // namespace tavrin
