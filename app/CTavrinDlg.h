#pragma once
// CTavrinDlg: the program's main window. It shows the board panel, the four picture buttons, the
// two status slots and the menu bar, owns the board, the options and the Rooms table, and binds
// the control loop to Qt: the loop's timers are QTimers of this window and its view is this
// window.

#include <QPoint>
#include <QPointer>

#include <map>
#include <functional>
#include <memory>

#include "app/core/ControlLoop.h"
#include "app/core/Diagnostics.h"
#include "app/core/WindowRules.h"
#include "log/Log.h"
#include "settings/ProgramOptions.h"
#include "ui/CSkinDialog.h"
#include "ui/CSystemTray.h"

class QAction;
class QIcon;
class QMenu;
class QMenuBar;
class QTimer;

namespace tavrin {

class CBoardPanel;
class StatusBarTicker;
struct BoardLayers;

// Command ids of the main window's menus.
enum DialogCommand : int {
    kCmdRequestFeature = 32772,
    kCmdAbout = 57664,
    kCmdWebsite = 32839,
    kCmdInstructions = 32840,
    kCmdBugReport = 32842,
    kCmdSysAbout = 16,
};

// The settings of the support commands: web addresses in section "SUPPORT"; while an address is
// empty or missing its menu item is hidden. "Contact" is the About box's support link.
inline constexpr const char* kSupportSection = "SUPPORT";
inline constexpr const char* kKeyWebsite = "Website";
inline constexpr const char* kKeyBugReport = "BugReport";
inline constexpr const char* kKeyFeatureRequest = "FeatureRequest";
inline constexpr const char* kKeyContact = "Contact";
// "WINDOW": the main window's remembered place.
inline constexpr const char* kKeyLeft = "Left";
inline constexpr const char* kKeyTop = "Top";
inline constexpr int kNoPlace = -2147483647 - 1;

// The program's icon from the embedded resources (icon 128).
QIcon ProgramIcon();

class CTavrinDlg final : public CSkinDialog, private IControlView, private ITimerHost {
    Q_OBJECT
public:
    // Builds the board on `desktop` with the program's game finder, reader and player, and loads
    // the options from the settings file. `game` replaces the board's own search and read (tests);
    // null uses the board's.
    explicit CTavrinDlg(IDesktop& desktop, IGameAccess* game = nullptr, QWidget* parent = nullptr);
    ~CTavrinDlg() override;

    // Initialises the window (once) and runs it modally; returns when it closes.
    int DoModal();
    // The initialisation in order: menus, buttons, sizes, the tray icon, the options, the first
    // search for the game, the timers, the ticker unless Ctrl is held.
    void OnInitDialog();

    // Starts auto-play by itself at the first read of the table (`tavrin --autoplay`).
    void SetAutoStart(bool autoStart) { m_loop->SetAutoStart(autoStart); }
    // What Help > Diagnostics names about the desktop backend; none: the X11 desktop's lines.
    void SetBackendReport(std::function<DesktopBackendReport()> report) { m_backendReport = std::move(report); }

    CTavrinBoard& Board() { return *m_board; }
    ProgramOptions& Options() { return m_options; }
    ControlLoop& Loop() { return *m_loop; }
    CSystemTray& Tray() { return m_tray; }
    CBoardPanel* Panel() const { return m_panel; }
    QMenuBar* MenuBar() const { return m_menuBar; }
    bool TickerStarted() const { return m_bTickerStarted; }

    // Commands, public so that tests and the tray menu reach them.
    void OnCollapse();
    void OnOptions();
    void OnAbout();
    // Help > Statistics...: the hand history in a window of its own.
    void OnStatistics();
    void OnRestore();
    void OnRoomCommand(int command);
    void OnSupportCommand(int command);
    void OnDiagnostics();
    void OnTemplateStudio();
    // Hands a web address to the desktop's browser; anything but an http(s) address is ignored.
    static void OpenUrl(const std::string& address);
    // Where the user guide ships: "doc/guide.md" beside the program (build tree), else
    // "../share/doc/tavrin/guide.md" from the program's folder (installed).
    static QString GuidePath();

    // Ends the run: stops the idle monitor, then closes the window.
    void done(int result) override;

    // Test hooks: replace what would open a dialog or a browser.
    std::function<void(const std::string&)> m_openUrl;
    std::function<bool(ProgramOptions&)> m_runOptions;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void ClientResized() override;

    // What the reader reads with: the built-in templates, a pack, or why a pack was refused.
    const std::string& TemplatePackText() const { return m_packText; }

private:
    // IControlView
    void EnableButton(int buttonId, bool enable) override;
    void SetStartStopLook(bool stop) override;
    void SetStatusText(int slot, const std::string& text) override;
    void RepaintBoard() override;
    bool IsPanelExpanded() override { return m_bExpanded; }
    bool IsWindowVisible() override { return isVisible(); }
    void SetBusyCursor(bool busy) override;
    void ApplyTopmost(bool topmost) override;
    void PlaySoundFile(const std::string& path) override;
    void ShowTrayIcon() override { m_tray.ShowIcon(); }
    void HideTrayIcon() override { m_tray.HideIcon(); }
    void ShowTableProblem(TableProblem problem, const std::string& text) override;
    void SetAdviceText(const std::string& text) override;
    // ITimerHost
    void SetTimer(int id, std::uint32_t periodMs) override;
    void KillTimer(int id) override;

    // The remembered place ("WINDOW" Left/Top, the client area's top-left corner): restored when
    // the window first shows if its top edge is on a screen, written when it closes if moved.
    void RestorePlace();
    void SavePlace();
    // Moves the window beside the game (the side with room) when it overlaps the game area, or
    // the game window while the area is not located.
    void PlaceBesideGame();
    void BuildMenus();
    // Shows each support item only while its address is set in section "SUPPORT".
    void ShowSupportItems();
    static const char* SupportKey(int command);
    void BuildRoomsMenu();
    void ApplyDpiSizing();
    // Starts the news strip over the ticker host; false when it cannot start.
    bool StartTicker();
    CBitmapBtn* Button(int id) const;
    void Dispatch(int command);

    IDesktop& m_desktop;
    CSystemTray m_tray;
    // The hand history outlives the board, whose reads and steps feed it until the worker stops.
    std::unique_ptr<history::HistoryRecorder> m_history;
    // The board's delegates outlive the board (its destruction stops the worker through them).
    std::unique_ptr<BoardLayers> m_layers;
    std::unique_ptr<CTavrinBoard> m_board;
    std::unique_ptr<IGameAccess> m_ownGame;
    IGameAccess* m_game;
    ProgramOptions m_options;
    RoomsTable m_rooms;
    std::unique_ptr<ControlLoop> m_loop;
    std::unique_ptr<StatusBarTicker> m_ticker;

    CBoardPanel* m_panel = nullptr;
    QWidget* m_tickerHost = nullptr;
    QMenuBar* m_menuBar = nullptr;
    QMenu* m_roomsMenu = nullptr;
    std::map<int, QAction*> m_supportItems;  // by command: Website, bug report, feature request
    std::map<int, QTimer*> m_timers;
    bool m_bInitDone = false;
    bool m_bTickerStarted = false;
    bool m_bTopmost = false;
    bool m_bPlaced = false;  // restored from the settings or moved beside the game
    QPoint m_ptSaved;
    bool m_bMoveOnShow = false;
    LogOnChange m_logStatus{LogLevel::Info, LogCategory::General};
    std::string m_packText;
    std::function<DesktopBackendReport()> m_backendReport;
};

}  // namespace tavrin
