#include "capture/GameScreen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "capture/ReadingMap.h"
#include "engine/Board.h"
#include "platform/Input.h"
#include "vision/ImageSearch.h"
#include "vision/WindowHelpers.h"
#include "vision/WindowSnapshot.h"

namespace tavrin {

namespace {

// The orange test of the edge check: the colour tolerance the embedded edge images are searched with.
int EdgeColourTolerance() { return static_cast<int>(readmap::At(readmap::kEdgeImageA).tolerance); }
// The panel's dismiss click keeps this far inside its button.
constexpr int kPanelClickInset = 3;

constexpr COLORREF kDarkGrey = 0x00212121;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kOrange = 0x000096FF;  // red 255, green 150, blue 0

// Class names that never hold the game (tested in this order, case-sensitive, as substrings).
constexpr const char* kExcludedClasses[] = {
    "ThumbnailClass", "Button", "Shell_TrayWnd", "Progman", "SysListView32", "SHELLDLL_DefView",
    "SysHeader", "CabinetWClass", "Desktop User Picture", "DV2ControlHost", "SideBar",
    "tooltips_class", "WorkerW", "Internet Explorer_Hidden", "ComboLBox", "ThumbnailStackClass",
    "#32770", "libBRDlg", "TCallMonitorForm", "HwndWrapper", "WindowsForms", "ACMON",
    "YahooBuddyMain", "ROCKETDOCK", "wndclass NumLock OSD", "BasicWindow", "TStarForm",
    "RfFloatingBar", "TForm1", "Afx:0000000000400000:0", "CompatWindowDesktop",
    "StartMenuSearchPane", "MagnifierWindow", "SymHTMLDialog", "Windows.UI.Core.CoreWindow",
    "PokkiSimpleAppClass", "OSKMainClass", "CisMainWizard", "OtakuSoftware", "Qt5QWindow"};

// Browser classes whose zoom Control+0 resets. The first three are exact names; on X11 the
// WM_CLASS class of the common browsers is matched without regard to case.
constexpr const char* kBrowserClasses[] = {"IEFrame", "Chrome_WidgetWin_1", "MozillaWindowClass"};
constexpr const char* kX11BrowserClasses[] = {"chromium", "chromium-browser", "google-chrome",
                                              "firefox", "firefox-esr", "microsoft-edge",
                                              "brave-browser", "vivaldi-stable", "opera"};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

bool IsExcludedWindow(const std::string& className, const std::string& title) {
    for (const char* text : kExcludedClasses)
        if (className.find(text) != std::string::npos) return true;
    return title.find("Microsoft Store") != std::string::npos;
}

std::vector<WindowInfo> CollectCandidateWindows(
    IDesktop& desktop, std::vector<std::pair<WindowInfo, std::string>>* passed) {
    std::vector<WindowInfo> out;
    auto pass = [&](const WindowInfo& w, std::string why) {
        if (passed != nullptr && !w.title.empty()) passed->emplace_back(w, std::move(why));
    };
    for (WindowInfo w : desktop.TopLevelWindows()) {
        // The lengths the names are read with; longer ones are cut.
        if (w.title.size() > 249) w.title.resize(249);
        if (w.className.size() > 99) w.className.resize(99);
        if (w.title.empty()) continue;
        if (!w.visible || w.minimised) {
            if (w.minimised) pass(w, "minimised");
            continue;
        }
        if (IsExcludedWindow(w.className, w.title)) {
            pass(w, "its class \"" + w.className + "\" never holds the game");
            continue;
        }
        // Desktops, docks, toolbars, menus, splashes, notifications and tooltips are never the game;
        // ordinary windows and dialogs may be.
        if (w.role != WindowRole::Normal && w.role != WindowRole::Dialog) {
            pass(w, "a panel, menu or other window that is never the game");
            continue;
        }
        if (w.rect.Width() <= 450 || w.rect.Height() <= 400) {
            pass(w, "too small (" + std::to_string(w.rect.Width()) + " x " + std::to_string(w.rect.Height()) +
                        ", the game needs more than 450 x 400)");
            continue;
        }
        out.push_back(std::move(w));
    }
    return out;
}

bool FindChildByTitle(IDesktop& desktop, WindowId wnd, const std::string& text) {
    const std::string needle = Lower(text);
    for (const std::string& title : desktop.DescendantTitles(wnd)) {
        if (title.empty()) continue;
        if (Lower(title.substr(0, 16767)).find(needle) != std::string::npos) return true;
    }
    return false;
}

bool IsBrowserWindow(IDesktop& desktop, const WindowInfo& wnd) {
    for (const char* c : kBrowserClasses)
        if (wnd.className == c) return true;
    if (wnd.className == "ApplicationFrameWindow")
        return FindChildByTitle(desktop, wnd.id, "Microsoft Edge");
    const std::string lower = Lower(wnd.className);
    for (const char* c : kX11BrowserClasses)
        if (lower == c) return true;
    return false;
}

bool RandomClickInRect(IDesktop& desktop, WindowId wnd, int left, int top, int right, int bottom,
                       MouseButton button, RestoreCursor restore, ClickCount count,
                       std::uint32_t waitBeforeRestoreMs, std::uint32_t waitBeforePressMs,
                       const std::function<bool()>& stopRequested) {
    if (right <= left || bottom <= top) return false;
    const int x = left + std::rand() % (right - left);
    const int y = top + std::rand() % (bottom - top);
    const std::optional<WindowInfo> info = desktop.GetWindow(wnd);
    if (!info) return false;
    ClickSpec spec;
    spec.at = Point{info->rect.left + x, info->rect.top + y};
    spec.window = wnd;
    // The left button is the user's primary one, the right one the secondary (swapped or not).
    spec.button = button == MouseButton::Left ? ButtonRole::Primary : ButtonRole::Secondary;
    spec.presses = count == ClickCount::Double ? 2 : 1;
    spec.beforePressMs = waitBeforePressMs;
    spec.holdMs = 8 + static_cast<std::uint32_t>(std::rand() % 8);
    spec.betweenPressesMs = 10;
    spec.beforeRestoreMs = waitBeforeRestoreMs;
    spec.restorePointer = restore == RestoreCursor::Yes;
    spec.stopRequested = stopRequested;
    return GuardedClick(desktop, spec) == ClickResult::Clicked;
}

GameScreen::GameScreen(IDesktop& desktop) : m_desktop(desktop), m_snapshot(desktop) {
    SetTemplates(*TemplateSet::Embedded());
}

void GameScreen::SetTemplates(const TemplateSet& set) {
    LocateReadCycle cycle(m_snapshot);
    // Anchor images: a fragment of the game page, and the orange-yellow edge in two variants.
    const auto needle = [&set](int id, CxImage& out) {
        CExtBitmap picture;
        set.Load(id, picture);
        out.Destroy();
        if (!picture.IsEmpty()) out.CreateFromExtBitmap(picture);
    };
    needle(readmap::kAnchorImage, m_anchor);
    needle(readmap::kEdgeImageA, m_edgeA);
    needle(readmap::kEdgeImageB, m_edgeB);
    m_tolAnchor = static_cast<int>(set.Tolerance(readmap::kAnchorImage));
    m_tolEdge = static_cast<int>(set.Tolerance(readmap::kEdgeImageA));
    // The edge check's colours: the button's border is the edge image's first column (the
    // built-in image's orange); a pack's panel has a band of its own colour, which the built-in
    // check cannot know, so a pack's edge images are confirmed by the border alone.
    CExtBitmap edge;
    set.Load(readmap::kEdgeImageA, edge);
    m_edgeBorder = edge.IsEmpty() ? kOrange : edge.GetPixelColor(0, edge.m_nHeight / 2);
    m_edgeBandCheck = !set.Replaced(readmap::kEdgeImageA) && !set.Replaced(readmap::kEdgeImageB);
}

GameScreen::~GameScreen() = default;

void GameScreen::SetOwnWindows(std::vector<WindowId> ids) {
    std::lock_guard<std::mutex> hold(m_ownMutex);
    m_ownWindows = std::move(ids);
}

void GameScreen::AddOwnWindow(WindowId id) {
    std::lock_guard<std::mutex> hold(m_ownMutex);
    if (std::find(m_ownWindows.begin(), m_ownWindows.end(), id) == m_ownWindows.end())
        m_ownWindows.push_back(id);
}

void GameScreen::RemoveOwnWindow(WindowId id) {
    std::lock_guard<std::mutex> hold(m_ownMutex);
    std::erase(m_ownWindows, id);
}

bool GameScreen::IsOwnWindow(WindowId id) const {
    std::lock_guard<std::mutex> hold(m_ownMutex);
    return std::find(m_ownWindows.begin(), m_ownWindows.end(), id) != m_ownWindows.end();
}

std::vector<WindowId> GameScreen::OwnWindows() const {
    std::lock_guard<std::mutex> hold(m_ownMutex);
    return m_ownWindows;
}

bool GameScreen::IsOwnWindow(const WindowInfo& info) const {
    const std::uint32_t pid = m_ownPid.load();
    return IsOwnWindow(info.id) || (pid != 0 && info.pid == pid);
}

const char* GameScreen::WaitingStatus() const {
    // The same text lower-cased while a zoom reset is pending.
    return m_bZoomResetPending.load() ? " waiting" : kStatusWaiting;
}

bool GameScreen::FindGameWindow() {
    LocateReadCycle cycle(m_snapshot);  // the search state belongs to one cycle at a time
    m_hWnd = kNoWindow;
    const WindowId desktopWnd = m_desktop.DesktopWindow();

    const WindowId pinned = m_hPinnedWnd.load();
    if (pinned != kNoWindow && pinned != desktopWnd) {
        const std::optional<WindowInfo> info = m_desktop.GetWindow(pinned);
        if (info && info->visible && !info->minimised) {
            m_hWnd = pinned;
            if (m_windowLog.Report("game window: \"" + info->title + "\" (" + info->className + ")"))
                m_passedOver.clear();
            return true;
        }
    }

    std::optional<WindowInfo> chosen;
    std::vector<std::pair<WindowInfo, std::string>> passed;
    for (const WindowInfo& w : CollectCandidateWindows(m_desktop, &passed)) {
        if (IsOwnWindow(w)) {
            passed.emplace_back(w, "one of this program's own windows");
            continue;
        }
        if (w.id == desktopWnd) continue;
        chosen = w;
        break;
    }
    LogPassedOver(passed);
    if (!chosen) {
        m_windowLog.Report("no window can hold the game: " + std::to_string(passed.size()) +
                           " titled windows passed over");
        return false;
    }
    if (m_windowLog.Report("game window: \"" + chosen->title + "\" (" + chosen->className + ")"))
        m_passedOver.clear();  // a new choice: say again why the others are not it
    m_hWnd = chosen->id;

    if (!HasOrigin() && m_hPinnedWnd.load() == kNoWindow) {
        // Pinned only when its top-left corner is not covered by another window: the corner of
        // it that shows on the screen, since a frame (or a shadow margin a window manager counts
        // in) may begin past the screen's edge, where no window shows at all.
        const Size screen = m_desktop.ScreenSize();
        const Point corner{std::clamp(chosen->rect.left, 0, std::max(0, screen.width - 1)),
                           std::clamp(chosen->rect.top, 0, std::max(0, screen.height - 1))};
        const WindowId atCorner = GetTopLevelWindow(m_desktop, m_desktop.TopLevelWindowAt(corner));
        if (atCorner == chosen->id) m_hPinnedWnd = chosen->id;
    }
    if (HasOrigin() && chosen->id != m_hPinnedWnd.load()) {
        // The game was located in another window before: start over.
        m_hPinnedWnd = kNoWindow;
        m_hWnd = kNoWindow;
        return false;
    }
    return m_hWnd.load() != kNoWindow;
}

void GameScreen::LogPassedOver(const std::vector<std::pair<WindowInfo, std::string>>& passed) {
    std::map<WindowId, std::string> now;
    for (const auto& [w, why] : passed) {
        auto old = m_passedOver.find(w.id);
        if (old == m_passedOver.end() || old->second != why) {
            char id[24];
            std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(w.id));
            LogInfo(LogCategory::Capture, std::string("window ") + id + " \"" + w.title + "\" passed over: " + why);
        }
        now[w.id] = why;
    }
    m_passedOver = std::move(now);
}

bool GameScreen::FindEdge(int left, int top, int right, int bottom, Point& pt) {
    const WindowId wnd = m_hWnd.load();
    return FindBitmapInWindow(m_snapshot, wnd, m_edgeA, left, top, right, bottom, m_tolEdge, pt) ||
           FindBitmapInWindow(m_snapshot, wnd, m_edgeB, left, top, right, bottom, m_tolEdge, pt);
}

bool GameScreen::VerifyEdge(int x, int y) {
    const WindowId wnd = m_hWnd.load();
    auto count = [&](COLORREF c, int l, int t, int r, int b, int tol) {
        return CountColourInWindow(m_snapshot, wnd, c, l, t, r, b, tol);
    };
    const bool darkBand = !m_edgeBandCheck || count(kDarkGrey, x + 35, y - 8, x + 140, y + 10, 5) >= 50 ||
                          count(kBlack, x + 35, y - 8, x + 140, y + 10, 5) >= 50;
    if (!darkBand) return false;
    return count(m_edgeBorder, x + 20, y + 12, x + 30, y + 28, EdgeColourTolerance()) >= 10 ||
           count(m_edgeBorder, x + 20, y - 23, x + 30, y - 7, EdgeColourTolerance()) >= 10;
}

bool GameScreen::LocateGameArea() {
    LocateReadCycle cycle(m_snapshot);
    if (!FindGameWindow() || IsMouseButtonDown(m_desktop, MouseRole::Primary)) {
        m_bAreaFound = false;
        SetOrigin(0, 0);
        return false;
    }
    const WindowId wnd = m_hWnd.load();
    const std::optional<WindowInfo> info = m_desktop.GetWindow(wnd);
    if (!info) {
        m_bAreaFound = false;
        SetOrigin(0, 0);
        return false;
    }

    const Rect rc = info->rect;
    if (rc.Width() != m_rcLastWindow.Width() || rc.Height() != m_rcLastWindow.Height())
        m_bAreaFound = false;
    m_rcLastWindow = rc;

    const std::uint32_t now = m_desktop.TickCount();
    if (wnd != m_hLastSearchWnd) {
        m_bAreaFound = false;
        if (wnd != kNoWindow) {
            m_bZoomResetPending = true;
            m_dwWindowChangeTick = now;
        }
    }

    // The zoom reset: once per newly found window, 3 s after it was found at the earliest, and
    // only while it is the foreground window (the keys go to whatever has the focus).
    if (m_bZoomResetPending && m_desktop.ForegroundWindow() == wnd &&
        now - m_dwWindowChangeTick >= 3000) {
        m_bZoomResetPending = false;
        if (IsBrowserWindow(m_desktop, *info)) {
            m_desktop.PressKey(Key::Control);
            m_desktop.PressKey(Key::Zero);
            m_desktop.ReleaseKey(Key::Zero);
            m_desktop.ReleaseKey(Key::Control);
        }
    }

    m_hLastSearchWnd = wnd;
    if (++m_nSearchStep >= 7) m_nSearchStep = 1;
    if (m_bAreaFound) m_nSearchStep = 7;

    const int W = rc.Width(), H = rc.Height();
    Rect s;
    switch (m_nSearchStep) {
        case 1: s = {0, 0, W / 2, H / 2}; break;
        case 2: s = {W / 2, 0, W, H / 2}; break;
        case 3: s = {0, H / 2, W / 2, H}; break;
        case 4: s = {W / 2, H / 2, W, H}; break;
        case 5: s = {W / 2 - 30, 0, W / 2 + 30, H}; break;
        case 6: s = {0, H / 2 - 30, W, H / 2 + 30}; break;
        default:
            s = {m_ptLastAnchor.x - 25, m_ptLastAnchor.y - 25, m_ptLastAnchor.x + 25,
                 m_ptLastAnchor.y + 25};
            break;
    }

    m_snapshot.Take(wnd);

    Point pt;
    if (FindBitmapInWindow(m_snapshot, wnd, m_anchor, s.left, s.top, s.right, s.bottom, m_tolAnchor, pt)) {
        m_ptLastAnchor = pt;
        SetOrigin(pt.x, pt.y);
        m_bAreaFound = true;
        NoteAnchor(&pt, info->title);
        return true;
    }
    if (FindEdge(s.left, s.top, s.right, s.bottom, pt)) {
        m_ptLastAnchor = pt;
        if (VerifyEdge(pt.x, pt.y)) {
            SetOrigin(pt.x, pt.y);
            m_bAreaFound = true;
            NoteAnchor(&pt, info->title);
            return true;
        }
    }
    SetOrigin(0, 0);
    m_bAreaFound = false;
    NoteAnchor(nullptr, info->title);
    return false;
}

void GameScreen::NoteAnchor(const Point* found, const std::string& title) {
    if (found != nullptr) {
        m_nMissedSteps = 0;
        m_anchorLog.Report("game located in \"" + title + "\" at (" + std::to_string(found->x) + ", " +
                           std::to_string(found->y) + ")");
        return;
    }
    // One full round of the six search regions without the anchor: the game is not in view.
    if (++m_nMissedSteps >= 6)
        m_anchorLog.Report("no game in \"" + title + "\": neither anchor was found anywhere in the window");
}

bool GameScreen::CheckResultPanel(bool click, const std::function<bool()>& stopRequested) {
    int ox = 0, oy = 0;
    GetOrigin(ox, oy);
    Point pt;
    const readmap::Offsets& r = readmap::kPanelEdgeSearch;
    if (!FindEdge(ox + r.left, oy + r.top, ox + r.right, oy + r.bottom, pt)) return false;
    if (!VerifyEdge(pt.x, pt.y)) return false;
    // The button spans (11, -6) to (123, 21) from the edge. The click keeps kPanelClickInset
    // pixels inside it: the edge is found to the pixel, but a page may place its hit rectangle a
    // pixel off its picture (a fractional canvas offset rounds either way), and a click on the
    // button's last column then lands on nothing.
    if (click)
        RandomClickInRect(m_desktop, m_hWnd.load(), pt.x + 11 + kPanelClickInset, pt.y - 6 + kPanelClickInset,
                          pt.x + 123 - kPanelClickInset, pt.y + 21 - kPanelClickInset,
                          MouseButton::Left, RestoreCursor::Yes, ClickCount::Single, 0, 0,
                          stopRequested);
    return true;
}

}  // namespace tavrin
