#pragma once
// Copies of drawable rectangles (the root window, a window, a window's composite pixmap) as
// blue-green-red-x pixels. Shared memory (MIT-SHM) when the
// server offers it: one private segment (mode 0600), marked for removal as soon as the server has
// attached it, so it disappears with the last user even if this process dies; it grows as larger
// rectangles are asked for and is detached in the destructor. When MIT-SHM is missing or the
// attach fails (a server in another IPC namespace, for one) XGetImage does the copy.
//
// Every member expects the connection's lock to be held.

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "platform/Desktop.h"
#include "platform/x11/X11Desktop.h"
#include "platform/x11/XConnection.h"

namespace tavrin::x11 {

class ScreenCapture {
  public:
    explicit ScreenCapture(XConnection& conn);
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    void SetPath(CapturePath path) { m_path = path; }
    bool LastUsedSharedMemory() const { return m_lastShm; }
    // Bits per pixel of the root's pixel format (the depth the desktop reports).
    int BitsPerPixel() const { return m_bitsPerPixel; }

    // Fills `out` (already sized width x height, zeroed) with the part of `rect` that lies on the
    // screen; false when nothing could be read.
    bool Capture(const Rect& rect, ScreenImage& out);

    // The pixel format of a drawable to read.
    struct Format {
        Visual* visual = nullptr;
        int depth = 0;
    };
    // Reads `clip` (drawable coordinates, inside the drawable) of a drawable of the given format
    // into `out` with its top-left at out pixel (dx, dy); `out` is sized and zeroed. False when
    // the server refused (a window unmapped or a pixmap freed meanwhile); nothing stays
    // allocated then.
    bool ReadDrawable(Drawable drawable, const Format& format, const Rect& clip, int dx, int dy,
                      ScreenImage& out);

  private:
    XImage* GrabShared(Drawable drawable, const Format& format, const Rect& clip);
    XImage* GrabPlain(Drawable drawable, const Rect& clip);
    bool EnsureSegment(std::size_t bytes);
    void ReleaseSegment();
    void Convert(XImage* image, Visual* visual, int dx, int dy, ScreenImage& out);

    XConnection& m_conn;
    CapturePath m_path = CapturePath::Automatic;
    bool m_shmAvailable = false;
    bool m_shmBroken = false;
    bool m_lastShm = false;
    int m_bitsPerPixel = 0;
    XShmSegmentInfo m_segment{};
    std::size_t m_segmentSize = 0;
    bool m_attached = false;
};

}  // namespace tavrin::x11
