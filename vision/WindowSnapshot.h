#pragma once
// The window snapshot of one game screen and the locate-read cycle that keeps it steady.
//
// A locate takes a snapshot of the game window; the reads of the same cycle (the end-of-game
// panel test, the text recogniser) cut their regions out of that snapshot later. The snapshot is
// an immutable image held by shared_ptr, so a reader that got hold of it keeps it alive however
// often it is replaced. A LocateReadCycle lets one cycle at a time run on a snapshot object, and
// Take waits for any other thread's cycle, so every read of a cycle sees the snapshot taken in it:
//
//   LocateReadCycle cycle(snapshot);       // waits for any other thread's cycle to end
//   snapshot.Take(wnd);                    // the cycle's snapshot
//   ... GrabRegion(snapshot, ...) ...      // reads the cycle's snapshot
//
// A cycle opened while the same thread already runs one on the same object joins it. Lock order:
// take the cycle before the board lock, never the other way round. Each object is independent:
// two game screens (two boards) never wait for each other.

#include <memory>
#include <mutex>

#include "platform/Desktop.h"
#include "vision/CxImage.h"

namespace tavrin {

using SnapshotPtr = std::shared_ptr<const CxImage>;

class WindowSnapshot {
public:
    explicit WindowSnapshot(IDesktop& desktop) : m_desktop(desktop) {}
    WindowSnapshot(const WindowSnapshot&) = delete;
    WindowSnapshot& operator=(const WindowSnapshot&) = delete;

    IDesktop& Desktop() const { return m_desktop; }

    // Copies the window's outer rectangle, one column and one row more (right and bottom
    // inclusive), from the window's own contents (IDesktop::CaptureWindow) and makes it the
    // current snapshot, releasing the previous one.
    // Window coordinates: pixel (0, 0) is the window's top-left corner. False when the window is
    // gone or the copy failed; the snapshot is then empty and every search in it fails.
    bool Take(WindowId wnd);
    // The current snapshot; may be null (none taken yet, or released).
    SnapshotPtr Current() const;
    // Drops the snapshot.
    void Release();

private:
    friend class LocateReadCycle;
    IDesktop& m_desktop;
    std::recursive_mutex m_cycle;  // one locate-read cycle at a time; the same thread may nest
    mutable std::mutex m_mutex;    // guards the pointer below, not the image
    SnapshotPtr m_image;
};

class LocateReadCycle {
public:
    explicit LocateReadCycle(WindowSnapshot& snapshot) : m_lock(snapshot.m_cycle) {}
    LocateReadCycle(const LocateReadCycle&) = delete;
    LocateReadCycle& operator=(const LocateReadCycle&) = delete;

private:
    std::unique_lock<std::recursive_mutex> m_lock;
};

// A region of (right - left + 1) x (bottom - top + 1) pixels. For the desktop window it is
// copied from the screen at (left, top) (false when the copy fails); for any other window it is
// cut from the current snapshot at (left, top) in window coordinates, whatever window is passed,
// pixels beyond the snapshot reading black. False only for an empty or absurd rectangle.
bool GrabRegion(const WindowSnapshot& snapshot, WindowId wnd, int left, int top, int right,
                int bottom, CxImage& out);
// The same cut from an explicit snapshot image.
bool CutRegion(const CxImage* snapshot, int left, int top, int right, int bottom, CxImage& out);

}  // namespace tavrin
