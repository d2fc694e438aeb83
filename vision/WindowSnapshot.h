#pragma once
// The program-wide window snapshot and the locate-read cycle that keeps it steady.
//
// A locate takes a snapshot of the game window; the reads of the same cycle (the end-of-game
// panel test, the text recogniser) cut their regions out of that snapshot later. The snapshot is
// an immutable image held by shared_ptr, so a reader that got hold of it keeps it alive however
// often it is replaced. A LocateReadCycle additionally makes the whole cycle see the snapshot
// taken inside it and lets only one cycle run at a time:
//
//   LocateReadCycle cycle;                 // waits for any other thread's cycle to end
//   SnapshotWindow(desktop, wnd);          // the cycle's snapshot
//   ... GrabRegion(...) ...                // always reads the cycle's snapshot
//
// A cycle opened while the same thread already runs one joins it. Lock order: take the cycle
// before the board lock, never the other way round.

#include <memory>
#include <mutex>

#include "platform/Desktop.h"
#include "vision/CxImage.h"

namespace tavrin {

using SnapshotPtr = std::shared_ptr<const CxImage>;

class LocateReadCycle {
public:
    LocateReadCycle();
    ~LocateReadCycle();
    LocateReadCycle(const LocateReadCycle&) = delete;
    LocateReadCycle& operator=(const LocateReadCycle&) = delete;

private:
    friend bool SnapshotWindow(IDesktop&, WindowId);
    friend SnapshotPtr CurrentSnapshot();
    std::unique_lock<std::mutex> m_lock;  // not owned when this cycle joined an outer one
    LocateReadCycle* m_outer = nullptr;
    SnapshotPtr m_pinned;
};

// Copies the window's outer rectangle, one column and one row more (right and bottom
// inclusive), off the screen and makes it the current snapshot, releasing the previous one.
// Window coordinates: pixel (0, 0) is the window's top-left corner. False when the window is
// gone or the copy failed; the snapshot is then empty and every search in it fails.
bool SnapshotWindow(IDesktop& desktop, WindowId wnd);
// The snapshot of this thread's cycle if it took one, else the program-wide one; may be null.
SnapshotPtr CurrentSnapshot();
// Drops the program-wide snapshot (shut-down of the game-screen helper).
void ReleaseWindowSnapshot();

// A region of (right - left + 1) x (bottom - top + 1) pixels. For the desktop window it is
// copied from the screen at (left, top) (false when the copy fails); for any other window it is
// cut from the current snapshot at (left, top) in window coordinates, whatever window is passed,
// pixels beyond the snapshot reading black. False only for an empty or absurd rectangle.
bool GrabRegion(IDesktop& desktop, WindowId wnd, int left, int top, int right, int bottom,
                CxImage& out);
// The same cut from an explicit snapshot.
bool CutRegion(const CxImage* snapshot, int left, int top, int right, int bottom, CxImage& out);

}  // namespace tavrin
