#include "settings/ProgramOptions.h"

namespace tavrin {

void ProgramOptions::Load() { Load(CConfig()); }

void ProgramOptions::Load(const CConfig& config) {
    const ProgramOptions d;
    const char* s = kOptionsSection;
    PlayWithRobot = config.GetInt(s, "PlayWithRobot", d.PlayWithRobot);
    bMeldImmediately = config.GetInt(s, "bMeldImmediately", d.bMeldImmediately);
    CardCount = config.GetInt(s, "CardCount", d.CardCount);
    bSaveGoldCards = config.GetInt(s, "bSaveGoldCards", d.bSaveGoldCards);
    AlwaysOnTop = config.GetInt(s, "AlwaysOnTop", d.AlwaysOnTop);
    AlwaysHint = config.GetInt(s, "AlwaysHint", d.AlwaysHint);
    MinimizeToTray = config.GetInt(s, "MinimizeToTray", d.MinimizeToTray);
    AlwaysPlayAgain = config.GetInt(s, "AlwaysPlayAgain", d.AlwaysPlayAgain);
    PlayTime = config.GetInt(s, "PlayTime", d.PlayTime);
    PlaySoundStartup2 = config.GetInt(s, "PlaySoundStartup2", d.PlaySoundStartup2);
    SoundFile = config.GetString(s, "SoundFile", d.SoundFile);
    PlaySpeed = config.GetInt(s, "PlaySpeed", d.PlaySpeed);
    SplitAAOnly = config.GetInt(s, "SplitAAOnly", d.SplitAAOnly);
    BuyInsurance = config.GetInt(s, "BuyInsurance", d.BuyInsurance);
    UseWild = config.GetInt(s, "UseWild", d.UseWild);
    value1 = config.GetInt(s, "value1", d.value1);
    TemplatePack = config.GetString(s, "TemplatePack", d.TemplatePack);
    KeepHandHistory = config.GetInt(s, "KeepHandHistory", d.KeepHandHistory);
    StopKey = config.GetString(s, "StopKey", d.StopKey);
    DesktopBackend = config.GetString(s, "DesktopBackend", d.DesktopBackend);
    Advice = config.GetInt(s, "Advice", d.Advice);
}

void ProgramOptions::Save() const {
    CConfig config;
    Save(config);
}

void ProgramOptions::Save(CConfig& config) const {
    // One change of the file for every key, in the save order.
    auto n = [](int v) { return std::to_string(v); };
    config.WriteStrings(kOptionsSection, {
        {"PlayWithRobot", n(PlayWithRobot)},
        {"CardCount", n(CardCount)},
        {"bMeldImmediately", n(bMeldImmediately)},
        {"bSaveGoldCards", n(bSaveGoldCards)},
        {"AlwaysOnTop", n(AlwaysOnTop)},
        {"AlwaysHint", n(AlwaysHint)},
        {"MinimizeToTray", n(MinimizeToTray)},
        {"AlwaysPlayAgain", n(AlwaysPlayAgain)},
        {"PlayTime", n(PlayTime)},
        {"PlaySoundStartup2", n(PlaySoundStartup2)},
        {"SoundFile", SoundFile},
        {"PlaySpeed", n(PlaySpeed)},
        {"SplitAAOnly", n(SplitAAOnly)},
        {"BuyInsurance", n(BuyInsurance)},
        {"UseWild", n(UseWild)},
        {"value1", n(value1)},
        {"TemplatePack", TemplatePack},
        {"KeepHandHistory", n(KeepHandHistory)},
        {"StopKey", StopKey},
        {"DesktopBackend", DesktopBackend},
        {"Advice", n(Advice)},
    });
}

int ReadPlaySpeedMin(const CConfig& config) {
    const int min = config.GetInt(kOptionsSection, kKeyPlaySpeedMin, kDefaultPlaySpeedMin);
    return min > 0 ? min : kDefaultPlaySpeedMin;
}

std::string ReadTickerUrl(const CConfig& config) {
    std::string url = config.GetString(kOptionsSection, kKeyTickerUrl, "");
    return url.empty() ? std::string(kDefaultTickerUrl) : url;
}

}  // namespace tavrin
