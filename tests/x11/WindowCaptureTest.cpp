// Copies of a window's own contents on a real server: a covered window reads as it looks
// uncovered through its composite pixmap, each way reads what it should, the contract holds for
// windows that vanish, hide or change size, and nothing the copies hold stays behind.

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/x11/DesktopFixture.h"

namespace tavrin::x11test {
namespace {

std::uint32_t Pattern(int x, int y) {
    return std::uint32_t(((x * 3) & 255) << 16 | ((y * 11) & 255) << 8 | ((x ^ y) & 255));
}

std::uint32_t At(const ScreenImage& image, int x, int y) {
    const std::uint8_t* p =
        image.pixels.data() + (std::size_t(image.height - 1 - y) * image.width + x) * 4;
    return std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0];
}

// A frameless window whose client area is exactly `rect`, showing the pattern.
WindowId ShowPattern(TestDisplay& apps, const Rect& rect) {
    TestWindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = rect;
    WindowId id = apps.Create(spec);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < rect.Height(); ++y)
        for (int x = 0; x < rect.Width(); ++x) pixels.push_back(Pattern(x, y));
    apps.ShowPixels(id, rect.Width(), rect.Height(), pixels);
    return id;
}

WindowId ShowPlain(TestDisplay& apps, const Rect& rect, std::uint32_t rgb) {
    TestWindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = rect;
    spec.background = rgb;
    return apps.Create(spec);
}

// Pixels of the window's area in the image (at `offset` in it) that differ from the pattern; an
// area that does not fit in the image counts as wholly wrong.
int Mismatches(const ScreenImage& image, Point offset, Size size) {
    if (offset.x < 0 || offset.y < 0 || offset.x + size.width > image.width ||
        offset.y + size.height > image.height)
        return size.width * size.height;
    int wrong = 0;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            wrong += At(image, offset.x + x, offset.y + y) != Pattern(x, y);
    return wrong;
}

// System V segments of this process, attached or marked for removal.
int OurSegments() {
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);
    int count = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key, shmid, size, cpid;
        std::string mode;
        if (fields >> key >> shmid >> mode >> size >> cpid && cpid == getpid()) ++count;
    }
    return count;
}

using WindowCaptureTest = DesktopFixture;

TEST_F(WindowCaptureTest, ACoveredWindowReadsWholeThroughItsCompositePixmap) {
    ASSERT_TRUE(desktop->HasComposite());
    const Rect area{200, 150, 200 + 400, 150 + 300};
    const WindowId game = ShowPattern(*apps, area);
    // The lower half covered, as a window kept above the game would.
    ShowPlain(*apps, {150, 300, 700, 500}, 0x00FF00);

    // Neither the window drawable nor the screen can see under the cover (a window never
    // redirected: once it is, its drawable reads its own contents too): the screen shows the
    // cover, the drawable whatever the server keeps there.
    // XWayland keeps every window off-screen (its drawable reads whole) and its root reads black.
    const bool xwayland = desktop->IsXWayland();
    ScreenImage image;
    desktop->SetWindowCapturePath(WindowCapturePath::Window);
    ASSERT_EQ(desktop->CaptureWindow(game, area, image), WindowCapture::Captured);
    EXPECT_EQ(desktop->LastCaptureMethod(), CaptureMethod::Window);
    EXPECT_EQ(At(image, 10, 10), Pattern(10, 10));
    if (xwayland)
        EXPECT_EQ(At(image, 10, 250), Pattern(10, 250));
    else
        EXPECT_NE(At(image, 10, 250), Pattern(10, 250));
    desktop->SetWindowCapturePath(WindowCapturePath::Root);
    ASSERT_EQ(desktop->CaptureWindow(game, area, image), WindowCapture::Captured);
    EXPECT_EQ(desktop->LastCaptureMethod(), CaptureMethod::Root);
    EXPECT_EQ(At(image, 10, 10), xwayland ? 0u : Pattern(10, 10));
    EXPECT_EQ(At(image, 10, 250), xwayland ? 0u : 0x00FF00u);

    // The first composite copy redirects the window; the server then repaints what was covered.
    desktop->SetWindowCapturePath(WindowCapturePath::Automatic);
    EXPECT_TRUE(WaitUntil([&] {
        return desktop->CaptureWindow(game, area, image) == WindowCapture::Captured &&
               Mismatches(image, {0, 0}, {400, 300}) == 0;
    })) << Mismatches(image, {0, 0}, {400, 300}) << " pixels differ";
    EXPECT_EQ(desktop->LastCaptureMethod(), CaptureMethod::Composite);
    EXPECT_EQ(image.depth, 32);

    // A rectangle larger than the window: the window where it is, black around it.
    ASSERT_EQ(desktop->CaptureWindow(game, {190, 140, 610, 460}, image), WindowCapture::Captured);
    EXPECT_EQ(Mismatches(image, {10, 10}, {400, 300}), 0);
    EXPECT_EQ(At(image, 0, 0), 0u);
    EXPECT_EQ(At(image, 415, 315), 0u);
}

TEST_F(WindowCaptureTest, AManagedWindowIsReadWithItsFrame) {
    TestWindowSpec spec;
    spec.title = "Framed";
    spec.rect = {300, 300, 800, 700};
    spec.pid = 4242;
    const WindowId id = CreateShown(spec);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 500; ++x) pixels.push_back(Pattern(x, y));
    apps->ShowPixels(id, 500, 400, pixels);
    auto info = Listed(id);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pid, 4242u);

    // The outer rectangle, frame included, as the window snapshot asks for it. A window manager
    // may still place or frame the window after it first shows (weston's does), so the place and
    // the frame are read again with each try.
    ScreenImage image;
    std::ostringstream seen;
    EXPECT_TRUE(WaitUntil([&] {
        info = Listed(id);
        if (!info) return false;
        const Point origin = apps->ClientOrigin(id);
        const Point inImage{origin.x - info->rect.left, origin.y - info->rect.top};
        const bool captured = desktop->CaptureWindow(id, info->rect, image) ==
                              WindowCapture::Captured;
        seen.str("");
        seen << "window " << info->rect.Width() << "x" << info->rect.Height() << " at "
             << info->rect.left << "," << info->rect.top << ", client at " << inImage.x << ","
             << inImage.y << " in it, image " << image.width << "x" << image.height;
        return captured && Mismatches(image, inImage, {500, 400}) == 0;
    })) << seen.str();
    EXPECT_EQ(desktop->LastCaptureMethod(), CaptureMethod::Composite);
}

TEST_F(WindowCaptureTest, GoneHiddenAndResizedWindowsKeepTheContract) {
    const Rect area{100, 100, 500, 400};
    ScreenImage image;
    for (WindowCapturePath path : {WindowCapturePath::Automatic, WindowCapturePath::Composite,
                                   WindowCapturePath::Window}) {
        SCOPED_TRACE(int(path));
        desktop->SetWindowCapturePath(path);
        const WindowId id = ShowPattern(*apps, area);
        ASSERT_EQ(desktop->CaptureWindow(id, area, image), WindowCapture::Captured);

        apps->Unmap(id);
        EXPECT_EQ(desktop->CaptureWindow(id, area, image), WindowCapture::Failed);
        EXPECT_TRUE(image.pixels.empty());
        apps->Map(id);
        EXPECT_EQ(desktop->CaptureWindow(id, area, image), WindowCapture::Captured);

        apps->Destroy(id);
        EXPECT_EQ(desktop->CaptureWindow(id, area, image), WindowCapture::NotAWindow);
        EXPECT_TRUE(image.pixels.empty());
    }
    EXPECT_EQ(desktop->CaptureWindow(kNoWindow, area, image), WindowCapture::NotAWindow);
    EXPECT_EQ(desktop->CaptureWindow(0x7FFFFF, area, image), WindowCapture::NotAWindow);

    // A minimised managed window has nothing to show (weston's manager cannot minimise X
    // windows).
    if (!desktop->IsXWayland()) {
    TestWindowSpec spec;
    spec.title = "Iconic";
    const WindowId iconic = CreateShown(spec);
    apps->Iconify(iconic);
    ASSERT_TRUE(WaitUntil([&] { return !apps->Viewable(iconic); }));
    EXPECT_EQ(desktop->CaptureWindow(iconic, Listed(iconic)->rect, image), WindowCapture::Failed);
    }

    // A window that changes size all the time: each copy is whole or failed, never a crash.
    desktop->SetWindowCapturePath(WindowCapturePath::Automatic);
    const WindowId resized = ShowPattern(*apps, area);
    std::atomic<bool> done{false};
    std::thread resizer([&] {
        auto other = TestDisplay::Open(server->Name());
        for (int i = 0; !done.load(); ++i) other->Resize(resized, 300 + i % 200, 200 + i % 150);
    });
    int captured = 0, failed = 0;
    for (int i = 0; i < 500; ++i) {
        const WindowCapture r = desktop->CaptureWindow(resized, area, image);
        ASSERT_NE(r, WindowCapture::NotAWindow);
        (r == WindowCapture::Captured ? captured : failed)++;
        if (r == WindowCapture::Captured) {
            ASSERT_EQ(image.pixels.size(), 400u * 300u * 4u);
        }
    }
    done = true;
    resizer.join();
    EXPECT_GT(captured, 0);
}

// 1,000 windows created, captured and destroyed leave no pixmap on the server and no segment in
// the process behind. XWayland gives every mapped window a surface of its compositor, and exits
// when its compositor falls behind reading them (seen under load as "xserver exited" at window
// 200 to 400), so there the churn is 300 windows, paced.
TEST_F(WindowCaptureTest, ChurnLeavesNoPixmapOrSegmentBehind) {
    const bool xwayland = desktop->IsXWayland();
    const int windows = xwayland ? 300 : 1000;
    // The one reusable segment exists from the first copy on.
    const WindowId first = ShowPattern(*apps, {0, 0, 200, 200});
    ScreenImage image;
    ASSERT_EQ(desktop->CaptureWindow(first, {0, 0, 200, 200}, image), WindowCapture::Captured);
    apps->Destroy(first);
    apps->Sync();
    // The desktop's own pixmaps (a manager keeps some of its own for frames, and may cache).
    const std::uint64_t self = desktop->ConnectionResourceId();
    const long pixmapsBefore = apps->ClientPixmapCount(self);
    const int segmentsBefore = OurSegments();

    for (int i = 0; i < windows; ++i) {
        const Rect rc{(i * 37) % 1500, (i * 53) % 800, (i * 37) % 1500 + 120 + i % 80,
                      (i * 53) % 800 + 90 + i % 60};
        const WindowId id = ShowPlain(*apps, rc, 0x102030u + std::uint32_t(i));
        ASSERT_EQ(desktop->CaptureWindow(id, rc, image), WindowCapture::Captured) << i;
        if (i % 3 == 0) apps->Unmap(id);  // some go away unmapped, some mapped
        apps->Destroy(id);
        if (xwayland) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    apps->Sync();
    desktop->IsWindow(1);  // a round trip: the server has handled every request of the desktop
    if (pixmapsBefore >= 0) {
        EXPECT_EQ(apps->ClientPixmapCount(self), pixmapsBefore);
    }
    EXPECT_EQ(OurSegments(), segmentsBefore);
}

}  // namespace
}  // namespace tavrin::x11test
