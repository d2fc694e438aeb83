#include "settings/OptionsLogic.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace tavrin {

int ListSelectionFor(int storedIndex, int itemCount) {
    return (storedIndex >= 0 && storedIndex < itemCount) ? storedIndex : -1;
}

int SliderPositionFor(int playSpeed, int playSpeedMin) {
    if (playSpeedMin <= 0) playSpeedMin = kDefaultPlaySpeedMin;
    const std::int64_t speed = playSpeed;
    const std::int64_t min = playSpeedMin;
    // Ceiling division that is also right for zero and negative speeds.
    std::int64_t q = speed / min;
    if (speed % min != 0 && speed > 0) ++q;
    return static_cast<int>(q);
}

int ClampSliderPosition(int position) { return std::clamp(position, kSliderMin, kSliderMax); }

int PlaySpeedForPosition(int position, int playSpeedMin) {
    const std::int64_t speed = static_cast<std::int64_t>(playSpeedMin) * position;
    return static_cast<int>(std::clamp<std::int64_t>(speed, INT_MIN, INT_MAX));
}

std::string PlaySpeedCaption(int position) { return "Play Speed      " + std::to_string(position); }

std::string PlaySpeedToolTip(int position, int playSpeedMin) {
    if (playSpeedMin <= 0) playSpeedMin = kDefaultPlaySpeedMin;
    const std::int64_t pause = static_cast<std::int64_t>(playSpeedMin) * position;
    // The auto-play worker starts a step every two pauses.
    return "Play Speed " + std::to_string(position) + ": " + std::to_string(pause) +
           " ms pause, a step every " + std::to_string(2 * pause) + " ms (1 fast ... 10 slow)";
}

OptionsEnabling EnablingFor(const ProgramOptions& values) {
    OptionsEnabling e;
    e.playTimeList = values.AlwaysPlayAgain != 0;
    e.soundControls = values.PlaySoundStartup2 != 0;
    e.betModeControls = values.CardCount == 0;
    e.baseBetRadios = values.CardCount != 0;
    return e;
}

void ApplyDefaultButton(ProgramOptions& values) {
    const ProgramOptions defaults;
    values.bSaveGoldCards = 0;
    values.CardCount = 0;
    values.AlwaysOnTop = 1;
    values.AlwaysHint = 1;
    values.MinimizeToTray = 0;
    values.AlwaysPlayAgain = 1;
    values.PlayTime = 0;
    values.PlaySoundStartup2 = 0;
    values.SoundFile = defaults.SoundFile;
    values.PlaySpeed = defaults.PlaySpeed;
    values.value1 = 0;
    values.SplitAAOnly = 0;
    values.BuyInsurance = 0;
}

}  // namespace tavrin
