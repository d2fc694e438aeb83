#pragma once
// GameScreen: chooses and keeps the browser window that shows the game, finds the game's anchor
// inside it, resets the browser's zoom once per newly found window, and recognises the
// end-of-game panel.
//
// The search state and the window snapshot belong to the object: two game screens (two boards on
// two desktops) never share or disturb each other's. The search state is read and written only
// inside a LocateReadCycle on the screen's snapshot (vision/WindowSnapshot.h), which lets one
// locate-read cycle run at a time; the few values other threads read without a cycle are atomics.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "log/Log.h"
#include "platform/Desktop.h"
#include "capture/TemplateSet.h"
#include "vision/CxImage.h"
#include "platform/Geometry.h"
#include "vision/TextRecog.h"
#include "vision/WindowSnapshot.h"

namespace tavrin {

class GameScreen {
public:
    explicit GameScreen(IDesktop& desktop);
    virtual ~GameScreen();
    GameScreen(const GameScreen&) = delete;
    GameScreen& operator=(const GameScreen&) = delete;

    // The anchor and panel-edge templates to search with: the embedded ones until a pack's are
    // set. Takes a locate-read cycle, so it never changes them under a search.
    void SetTemplates(const TemplateSet& set);

    // Chooses m_hWnd: the pinned window while it is visible and not minimised, else the foremost
    // candidate. True when a window is chosen.
    bool FindGameWindow();
    // Finds the anchor in m_hWnd (one search region per call, or the area around the last anchor)
    // and sets the origin; (0, 0) and false when not found or the user holds the mouse button.
    bool LocateGameArea();
    // Whether the end-of-game panel shows next to the anchor, in the snapshot of this cycle; with
    // `click` it is also clicked away at a random point of its dismiss area, unless
    // `stopRequested` says no before the press.
    bool CheckResultPanel(bool click, const std::function<bool()>& stopRequested = {});
    // The amount printed on the end-of-game panel; 0 when nothing is readable.
    int ReadResultAmount();

    void GetOrigin(int& x, int& y) const {
        x = m_nOriginX.load();
        y = m_nOriginY.load();
    }
    bool HasOrigin() const { return m_nOriginX.load() != 0 || m_nOriginY.load() != 0; }
    IDesktop& Desktop() const { return m_desktop; }
    // This screen's window snapshot; open a LocateReadCycle on it to keep a locate and the reads
    // that follow it together.
    WindowSnapshot& Snapshot() { return m_snapshot; }

    // The program's own top-level windows: never taken as the game window, even when they show
    // a picture of the table (the guide does). Known by their ids, which the program sets
    // whenever it opens or closes a window of its own, and by the process id they name
    // (_NET_WM_PID), which catches the ones it forgot; any thread.
    void SetOwnWindows(std::vector<WindowId> ids);
    void AddOwnWindow(WindowId id);
    void RemoveOwnWindow(WindowId id);
    // The program's own process id; 0 (the start) turns the test by process off.
    void SetOwnProcess(std::uint32_t pid) { m_ownPid = pid; }
    bool IsOwnWindow(WindowId id) const;
    bool IsOwnWindow(const WindowInfo& info) const;
    std::vector<WindowId> OwnWindows() const;

    // The window accepted as the game window; kept across searches while it stays visible.
    WindowId PinnedWindow() const { return m_hPinnedWnd.load(); }
    // Whether a newly found window still waits for its zoom reset.
    bool ZoomResetPending() const { return m_bZoomResetPending.load(); }
    // The status the search sets while the game area is not located: " Waiting", lower-cased
    // while a newly found window still waits for its zoom reset.
    const char* WaitingStatus() const;

    std::atomic<WindowId> m_hWnd{kNoWindow};
    TextRecog m_recog;  // reads the end-of-game amount; used inside a read cycle only
    // The anchor point, window coordinates; (0, 0) while the game area is not located.
    std::atomic<int> m_nOriginX{0};
    std::atomic<int> m_nOriginY{0};

private:
    void SetOrigin(int x, int y) {
        m_nOriginX = x;
        m_nOriginY = y;
    }
    // Both checks that confirm an edge image at (x, y) as the game's: the dark band to its right
    // and the orange next to it.
    bool VerifyEdge(int x, int y);
    // Image 153, else 154, in the rectangle; the centre in `pt`.
    bool FindEdge(int left, int top, int right, int bottom, Point& pt);

    IDesktop& m_desktop;
    WindowSnapshot m_snapshot;

    // --- the anchor templates (inside a cycle on m_snapshot) ---
    CxImage m_anchor, m_edgeA, m_edgeB;  // converted once per template set, searched as they are
    int m_tolAnchor = 0, m_tolEdge = 0;
    COLORREF m_edgeBorder = 0;   // the panel button's border colour, from the edge image
    bool m_edgeBandCheck = true; // the dark band check of the built-in panel's look

    // --- search state (inside a cycle on m_snapshot) ---
    std::atomic<WindowId> m_hPinnedWnd{kNoWindow};  // the window accepted as the game window
    Rect m_rcLastWindow;                            // m_hWnd's outer rectangle at the previous locate
    WindowId m_hLastSearchWnd = kNoWindow;          // m_hWnd at the previous locate
    bool m_bAreaFound = false;                      // the previous locate found the anchor
    Point m_ptLastAnchor;                           // last anchor found, window coordinates
    int m_nSearchStep = 0;                          // region of the next locate, 1..7
    std::uint32_t m_dwWindowChangeTick = 0;         // when m_hWnd last changed
    std::atomic<bool> m_bZoomResetPending{false};   // a newly found window still waits for Control+0

    mutable std::mutex m_ownMutex;
    std::vector<WindowId> m_ownWindows;  // under m_ownMutex
    std::atomic<std::uint32_t> m_ownPid{0};

    // --- why the game is not found (inside a cycle on m_snapshot), logged once per change ---
    void LogPassedOver(const std::vector<std::pair<WindowInfo, std::string>>& passed);
    // Where the anchor was found (null: not found in this locate's region) in the window titled so.
    void NoteAnchor(const Point* found, const std::string& title);
    std::map<WindowId, std::string> m_passedOver;  // each window's last logged reason
    LogOnChange m_windowLog{LogLevel::Info, LogCategory::Capture};
    LogOnChange m_anchorLog{LogLevel::Info, LogCategory::Capture};
    int m_nMissedSteps = 0;  // locates in a row that found no anchor
};

// The windows that may be the game, in stacking order (topmost first): visible, not minimised,
// titled, of no excluded class or title, ordinary (no panel, menu, tooltip, ...), and larger than
// 450 x 400. With `passed`, each titled window left out is added there with the reason.
std::vector<WindowInfo> CollectCandidateWindows(
    IDesktop& desktop, std::vector<std::pair<WindowInfo, std::string>>* passed = nullptr);
// Whether the window class is one that never holds the game.
bool IsExcludedWindow(const std::string& className, const std::string& title);
// Whether a descendant of the window has a non-empty title containing `text`, in any letter case.
bool FindChildByTitle(IDesktop& desktop, WindowId wnd, const std::string& text);
// Whether the window is a browser whose zoom Control+0 resets.
bool IsBrowserWindow(IDesktop& desktop, const WindowInfo& wnd);

// One guarded click (or double click) at a random point of the window rectangle (left, top)-
// (right, bottom), window coordinates, with the given button (left and right swap when the user
// swapped them). With `restoreCursor` the pointer goes back where it was afterwards. False when
// the rectangle is empty or the window is gone (nothing is sent then), when another window
// covers the point, or when `stopRequested` said no before the press.
enum class ClickCount { Single, Double };
enum class RestoreCursor { No, Yes };
bool RandomClickInRect(IDesktop& desktop, WindowId wnd, int left, int top, int right, int bottom,
                       MouseButton button, RestoreCursor restore, ClickCount count,
                       std::uint32_t waitBeforeRestoreMs, std::uint32_t waitBeforePressMs,
                       const std::function<bool()>& stopRequested = {});

}  // namespace tavrin
