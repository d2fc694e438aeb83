#pragma once
// What the program knows about the table, in one word, and what the user can do about it. The
// control loop gathers the facts after each idle read; the window shows the status text, drops
// the panel's old cards and markers and disables the buttons that cannot act whenever the answer
// is not TableProblem::None.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Board.h"
#include "platform/Desktop.h"
#include "platform/Geometry.h"

namespace tavrin {

enum class TableProblem {
    None,             // the table (or one of the game's prompts) was read
    NoGame,           // no game window is known
    BringToFront,     // the game window is minimised, hidden or covered by another window
    ScrollIntoView,   // the game area lies partly outside the window or the screen
    SetZoom,          // the browser's zoom is not 100 %
    OwnWindowCovers,  // one of the program's own windows lies over the game area
    NotRecognised,    // the window is there but the table is not (animation, other page, ...)
};

inline constexpr const char* kStatusScrollIntoView = "Scroll the game fully into view";
inline constexpr const char* kStatusBringToFront = "Bring the browser to the front";
inline constexpr const char* kStatusSetZoom = "Set the browser zoom to 100 %";
inline constexpr const char* kStatusReadingPrefix = "Reading: ";
// Offered in the status line when a window was found but its game never read (see TeachOffer);
// a click on it opens the Template Studio ready to record.
inline constexpr const char* kStatusTeach = "Teach Tavrin this table...";

struct TableFacts {
    bool windowKnown = false;       // a game window was chosen and still exists
    bool windowShown = false;       // ... and is mapped and not minimised
    bool tableRead = false;         // the last read saw the table or a prompt
    bool readBefore = false;        // this window's table was read at some earlier time
    bool zoomResetSent = false;     // the window is a browser and its zoom reset (Ctrl+0) was sent
    std::optional<Rect> gameArea;   // screen rectangle of the game area once located
    Rect window;                    // the game window's outer rectangle
    Size screen;
    bool foreignCover = false;      // another program's window above the game overlaps it
    bool ownCover = false;          // one of the program's windows overlaps the game area
};

// The one problem to report, in this order: no window; a hidden window; a game area cut by the
// window's or the screen's edge; our own window over it; then, only when nothing was read: a
// covering window, a game that was read here before and is now out of view, a browser never
// read although its zoom was reset (the zoom is the usual reason: the reset may have gone to
// another tab, or the page zooms by itself); otherwise NotRecognised.
TableProblem DiagnoseTable(const TableFacts& facts);

// The status text that tells the user what to do; empty for None, NoGame and NotRecognised,
// whose texts are the board's own ("Monitoring game", "Game Not Found", " Waiting").
const char* ProblemStatus(TableProblem problem);

// The first-run offer. A window found but never read may show a look the templates do not know:
// once the same window has gone unread for kTeachAfterMs without any other fix to name (only
// NotRecognised or SetZoom: a zoom reset that did not help is the usual sign of an unknown
// look), the status offers to teach it. 20 s covers the page's load, its opening animation and
// a zoom reset with a few reads after it on a slow machine, yet comes while a new user is still
// looking at the window for what to do. Any read of that window, another window or another
// problem (hidden, covered, scrolled) starts the wait again.
class TeachOffer {
public:
    static constexpr std::uint32_t kTeachAfterMs = 20000;

    // After each idle diagnosis: the problem, the window it concerns (kNoWindow for none),
    // whether that window's table was ever read, and the clock.
    void Update(TableProblem problem, WindowId window, bool readBefore, std::uint32_t now);
    bool Offered() const { return m_offered; }

private:
    WindowId m_window = kNoWindow;
    std::uint32_t m_since = 0;
    bool m_offered = false;
};

// Whether the windows above `game` in `stack` (topmost first) overlap `area`: visible,
// not minimised, ordinary windows only (docks and tooltips come and go); those for which
// `isOwn` is true count as own, the rest as foreign.
struct CoverFacts {
    bool foreign = false;
    bool own = false;
};
template <class IsOwn>
CoverFacts WindowsOver(const std::vector<WindowInfo>& stack, WindowId game, const Rect& area, IsOwn isOwn) {
    CoverFacts cover;
    for (const WindowInfo& w : stack) {
        if (w.id == game) break;
        if (!w.visible || w.minimised) continue;
        if (w.role != WindowRole::Normal && w.role != WindowRole::Dialog) continue;
        const bool overlaps = w.rect.left < area.right && area.left < w.rect.right &&
                              w.rect.top < area.bottom && area.top < w.rect.bottom;
        if (!overlaps) continue;
        (isOwn(w.id) ? cover.own : cover.foreign) = true;
    }
    return cover;
}

// Where the main window goes (its outer top-left corner) so that it does not overlap the game:
// beside `game` on the side with room (right first, then left, below, above), top-aligned with
// the game and kept on `screen`. `game` is the game area when located, else the game window.
// None when no side has room; the caller then leaves the window where it is.
std::optional<Point> PlaceBeside(const Rect& game, Size own, Size screen, int gap = 8);

// Whether two rectangles share at least one pixel.
bool Overlaps(const Rect& a, const Rect& b);

}  // namespace tavrin
