#pragma once
// The rules of the "Program Options" dialog that do not depend on widgets: the lists' items, the
// play-speed slider arithmetic and caption, which controls are enabled, and what the Default
// button sets. The Qt dialog (settings/dialog) only binds these to its controls.

#include <array>
#include <string>

#include "settings/ProgramOptions.h"

namespace tavrin {

inline constexpr std::array<const char*, 7> kPlayTimeItems = {
    "never stop", "1 hour", "2 hours", "4 hours", "8 hours", "16 hours", "24 hours"};
inline constexpr std::array<const char*, 8> kBetValueItems = {
    "Current", "5", "10", "15", "20", "25", "50", "Random"};
// The Advice list, in the order of the "Advice" key's values.
inline constexpr std::array<const char*, 4> kAdviceItems = {
    "Chart", "Chart for the table's rules", "Count indices", "Exact for this shoe"};
// Choosing "Bet Max" selects this Bet Value entry ("50").
inline constexpr int kBetMaxListIndex = 6;
inline constexpr int kSliderMin = 1;
inline constexpr int kSliderMax = 10;

// The list index to show for a stored index: -1 (no selection) when it is outside the list.
int ListSelectionFor(int storedIndex, int itemCount);

// PlaySpeed / playSpeedMin rounded up (a PlaySpeed that is not a multiple shows at the next
// position up). Not clamped: the caption shows this number; the slider clamps it to 1..10.
// A playSpeedMin of 0 or below counts as 500.
int SliderPositionFor(int playSpeed, int playSpeedMin);
int ClampSliderPosition(int position);
// playSpeedMin x position, kept inside the int range.
int PlaySpeedForPosition(int position, int playSpeedMin);
// "Play Speed      %d": six blanks before the number.
std::string PlaySpeedCaption(int position);
// The slider's tooltip: what the position means as a pause, e.g. "Play Speed 2: 1000 ms between
// auto-play steps (1 fast ... 10 slow)".
std::string PlaySpeedToolTip(int position, int playSpeedMin);

// Which controls are enabled for the current state of the three boxes that govern them.
struct OptionsEnabling {
    bool playTimeList = false;     // 1024: exactly when "Always play again" is checked
    bool soundControls = false;    // 1021, 1022, 1023: exactly when "Play sound on startup" is checked
    bool betModeControls = false;  // 1042, 1032, 1043: when "Card Count" is clear
    bool baseBetRadios = false;    // 1044, 1045: when "Card Count" is checked
};
OptionsEnabling EnablingFor(const ProgramOptions& values);

// What the Default button puts into the dialog's values. The Bet Value selection
// (bMeldImmediately), "Use Up Your Sleeve card " (UseWild) and PlayWithRobot stay as they are.
void ApplyDefaultButton(ProgramOptions& values);

}  // namespace tavrin
