#pragma once
// ProgramOptions: the section "OPTIONS" of the settings file, one field per key, as the main window
// holds it while the program runs. Field names are the key names in the file.

#include <string>

#include "settings/Config.h"

namespace tavrin {

inline constexpr const char* kOptionsSection = "OPTIONS";
inline constexpr const char* kWindowSection = "WINDOW";
inline constexpr const char* kRoomsSection = "PogoRooms";

// Keys of "OPTIONS" that the program reads but never writes.
inline constexpr const char* kKeyPlaySpeedMin = "PlaySpeedMin";
inline constexpr const char* kKeyPlaySpeedMax = "PlaySpeedMax";
inline constexpr const char* kKeyTickerUrl = "TickerUrl";
inline constexpr int kDefaultPlaySpeedMin = 500;
inline constexpr int kDefaultPlaySpeedMax = 5000;
// This build has no maker's server; a person or a test points "TickerUrl" at a real one.
inline constexpr const char* kDefaultTickerUrl = "https://tavrin.example/tickertext/ticker.txt";
// "WINDOW": the main window's remembered place. "EXPANDED" is a historic key, neither read
// nor written any more; files that hold it keep it.
inline constexpr const char* kKeyExpanded = "EXPANDED";

inline constexpr int kMinAppliedPlaySpeed = 200;

struct ProgramOptions {
    int PlayWithRobot = 1;       // click on when the game waits for other players
    int bMeldImmediately = 0;    // Bet Value list index: Current, 5, 10, 15, 20, 25, 50, Random
    int CardCount = 0;           // bet from the count with the base bet of value1
    int bSaveGoldCards = 0;      // bet mode in the dialog: 0 Bet Value, 1 Bet Max
    int AlwaysOnTop = 1;
    int AlwaysHint = 1;
    int MinimizeToTray = 0;
    int AlwaysPlayAgain = 1;
    int PlayTime = 0;            // Play Time list index: never stop, 1, 2, 4, 8, 16, 24 hours
    int PlaySoundStartup2 = 0;
    std::string SoundFile = "Ondrel.wav";  // relative paths are taken from the program's folder
    int PlaySpeed = 1000;        // milliseconds per auto-play step; larger is slower
    int SplitAAOnly = 0;
    int BuyInsurance = 0;
    int UseWild = 1;             // use the "Up Your Sleeve" card
    int value1 = 0;              // Card Count base bet: 0 is 5, 1 is 10
    // Template pack read on top of the embedded templates: empty for none, an absolute folder,
    // or a pack name under $XDG_DATA_HOME/tavrin/packs/.
    std::string TemplatePack;
    int KeepHandHistory = 1;     // "Keep a hand history"
    // Global key that stops auto-play while another window has the focus: an X keysym name
    // ("Pause", "F12", ...); empty for none.
    std::string StopKey = "Pause";
    // How the desktop is reached: "auto" (X11 windows first; on a Wayland session without the
    // game among them, the wlroots protocols where the compositor offers them, else the
    // portals), or one of "x11", "portal", "wlroots" forced. Unknown values count as "auto".
    std::string DesktopBackend = "auto";
    // "Advice": 0 "Chart" (the built-in chart and its count deviations), 1 "Chart for the table's
    // rules", 2 "Count indices", 3 "Exact for this shoe" (AdviceMode). Out of range: Chart.
    int Advice = 0;

    // Reads every key from "OPTIONS"; a missing key keeps the default above. Values are taken as
    // they are, out of range or not.
    void Load();
    void Load(const CConfig& config);
    // Writes every key to "OPTIONS" in the fixed save order (a new file lists them in that
    // order). Failed writes are silent; the record keeps its values.
    void Save() const;
    void Save(CConfig& config) const;

    bool operator==(const ProgramOptions&) const = default;
};

// "PlaySpeedMin" as the options dialog uses it: a value of 0 or below falls back to 500.
int ReadPlaySpeedMin(const CConfig& config);
// "TickerUrl", or kDefaultTickerUrl when missing or empty.
std::string ReadTickerUrl(const CConfig& config);

}  // namespace tavrin
