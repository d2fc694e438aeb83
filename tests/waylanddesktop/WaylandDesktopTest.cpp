// The Wayland desktop over a scripted backend: the output as the one window, exact pictures,
// exact clicks, no press where a fresh picture shows something else, the scale refused, and the
// pointer the user takes back.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/sim/SimDesktop.h"
#include "platform/wayland/WaylandDesktop.h"

namespace tavrin::wayland {
namespace {

// An output of w x h pixels whose picture is a function of the position unless a rectangle of
// it is painted over (another window); it records what was sent.
class ScriptedBackend final : public IScreenBackend {
public:
    Size size{640, 480};
    double scale = 1.0;
    bool startOk = true;
    std::optional<Point> cursor;
    Rect overlay;  // painted grey while not empty
    std::atomic<std::uint64_t> frames{1};
    bool pushes = false;
    std::vector<std::string> sent;

    static std::uint32_t Pattern(int x, int y) { return static_cast<std::uint32_t>((x * 7 + y * 13) & 0xff) * 0x010101u ^ (x << 8); }

    std::string Name() const override { return "scripted"; }
    bool Start(std::uint32_t, std::string& error) override {
        if (!startOk) {
            error = "Screen sharing was not allowed";
            return false;
        }
        started = true;
        return true;
    }
    bool Started() const override { return started; }
    OutputInfo Output() override { return OutputInfo{"Virtual-1", size, scale, true}; }
    bool Capture(const Rect& r, ScreenImage& out) override {
        out.width = r.Width();
        out.height = r.Height();
        out.depth = 24;
        out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                const Point p{r.left + x, r.top + y};
                if (!Rect{0, 0, size.width, size.height}.Contains(p)) continue;
                const std::uint32_t c = overlay.Contains(p) ? 0x808080u : Pattern(p.x, p.y);
                std::uint8_t* px = out.pixels.data() + (static_cast<std::size_t>(out.height - 1 - y) * out.width + x) * 4;
                px[0] = c & 0xff;
                px[1] = (c >> 8) & 0xff;
                px[2] = (c >> 16) & 0xff;
            }
        return true;
    }
    std::uint64_t FrameSerial() override { return frames.load(); }
    bool PushesFrames() const override { return pushes; }
    bool MovePointer(double x, double y, std::string& error) override {
        if (x < 0 || y < 0 || x >= size.width || y >= size.height) {
            error = "Invalid position";
            return false;
        }
        sent.push_back("move " + std::to_string(static_cast<int>(x)) + " " + std::to_string(static_cast<int>(y)));
        return true;
    }
    bool Button(MouseButton b, bool down, std::string&) override {
        sent.push_back(std::string(down ? "press " : "release ") + (b == MouseButton::Left ? "left" : "right"));
        return true;
    }
    bool Renew(std::chrono::milliseconds settle, std::chrono::steady_clock::time_point) override {
        sent.push_back("renew " + std::to_string(settle.count()));
        return renewOk;
    }
    std::optional<Point> CursorPosition() override { return cursor; }
    std::vector<BackendFact> Facts() override { return {}; }
    bool renewOk = true;

private:
    bool started = false;
};

class WaylandDesktopTest : public ::testing::Test {
protected:
    WaylandDesktopTest() {
        auto b = std::make_unique<ScriptedBackend>();
        backend = b.get();
        desktop = std::make_unique<WaylandDesktop>(std::move(b), clock);
    }
    void StartDesktop() {
        std::string error;
        ASSERT_TRUE(desktop->Start(1000, error)) << error;
    }
    ClickResult ClickOutput(Point at) {
        ClickSpec spec;
        spec.at = at;
        spec.window = kOutputWindow;
        return GuardedClick(*desktop, spec);
    }
    int Presses() const {
        int n = 0;
        for (const std::string& s : backend->sent) n += s.rfind("press", 0) == 0;
        return n;
    }
    // What was sent, renewals left out.
    std::vector<std::string> Input() const {
        std::vector<std::string> input;
        for (const std::string& s : backend->sent)
            if (s.rfind("renew", 0) != 0) input.push_back(s);
        return input;
    }

    SimDesktop clock;  // its fake clock only
    ScriptedBackend* backend = nullptr;
    std::unique_ptr<WaylandDesktop> desktop;
};

TEST_F(WaylandDesktopTest, TheOutputIsTheOneWindowOnceStarted) {
    EXPECT_TRUE(desktop->TopLevelWindows().empty());
    EXPECT_EQ(desktop->Problem(), "Screen sharing has not started");
    StartDesktop();
    const std::vector<WindowInfo> windows = desktop->TopLevelWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0].id, kOutputWindow);
    EXPECT_EQ(windows[0].rect, (Rect{0, 0, 640, 480}));
    EXPECT_FALSE(windows[0].title.empty());
    EXPECT_EQ(desktop->ForegroundWindow(), kOutputWindow);
    EXPECT_EQ(desktop->ScreenSize(), (Size{640, 480}));
    EXPECT_EQ(desktop->TopLevelWindowAt({639, 479}), kOutputWindow);
    EXPECT_EQ(desktop->TopLevelWindowAt({640, 10}), kNoWindow);
    EXPECT_FALSE(desktop->GetWindow(kOutputWindow + 1));
    EXPECT_TRUE(desktop->Problem().empty());
}

TEST_F(WaylandDesktopTest, ARefusedStartIsTheStatusAndShowsNoWindow) {
    backend->startOk = false;
    std::string error;
    EXPECT_FALSE(desktop->Start(1000, error));
    EXPECT_EQ(error, "Screen sharing was not allowed");
    EXPECT_EQ(desktop->Problem(), "Screen sharing was not allowed");
    EXPECT_TRUE(desktop->TopLevelWindows().empty());
    EXPECT_EQ(ClickOutput({10, 10}), ClickResult::Covered);
    EXPECT_EQ(Presses(), 0);
}

TEST_F(WaylandDesktopTest, ClicksLandOnTheExactPixel) {
    StartDesktop();
    for (const Point p : {Point{0, 0}, Point{120, 90}, Point{639, 479}, Point{321, 17}}) {
        backend->sent.clear();
        ASSERT_EQ(ClickOutput(p), ClickResult::Clicked);
        const std::vector<std::string> input = Input();
        ASSERT_GE(input.size(), 3u);
        EXPECT_EQ(input[0], "move " + std::to_string(p.x) + " " + std::to_string(p.y));
        EXPECT_EQ(input[1], "press left");
        EXPECT_EQ(input[2], "release left");
    }
}

TEST_F(WaylandDesktopTest, AWindowLaidOverTheButtonAfterTheReadGetsNoPress) {
    StartDesktop();
    ScreenImage read;
    ASSERT_TRUE(desktop->CaptureScreen(Rect{100, 100, 400, 300}, read));  // the read of the game area
    const Point button{200, 250};
    backend->overlay = Rect{150, 220, 420, 400};  // a window comes up over it before the press
    EXPECT_EQ(desktop->TopLevelWindowAt(button), kCoverWindow);
    EXPECT_EQ(ClickOutput(button), ClickResult::Covered);
    EXPECT_EQ(Presses(), 0);
    // A point of the area the window leaves free is still clicked.
    EXPECT_EQ(ClickOutput({120, 120}), ClickResult::Clicked);
    EXPECT_EQ(Presses(), 1);
    // Gone again: the button is the game's.
    backend->overlay = Rect{};
    EXPECT_EQ(ClickOutput(button), ClickResult::Clicked);
    EXPECT_EQ(Presses(), 2);
}

TEST_F(WaylandDesktopTest, AScaledOutputIsNeitherReadNorClicked) {
    backend->scale = 2.0;
    StartDesktop();
    EXPECT_TRUE(desktop->TopLevelWindows().empty());
    EXPECT_NE(desktop->Problem().find("200 %"), std::string::npos) << desktop->Problem();
    EXPECT_EQ(ClickOutput({10, 10}), ClickResult::Covered);
    EXPECT_EQ(Presses(), 0);
}

TEST_F(WaylandDesktopTest, APointerTheUserMovedIsTheirs) {
    StartDesktop();
    backend->cursor = Point{5, 5};
    ASSERT_EQ(ClickOutput({50, 60}), ClickResult::Clicked);
    EXPECT_EQ(backend->sent.back(), "move 5 5");  // carried back to where the user left it
    clock.Advance(300);
    EXPECT_FALSE(desktop->PointerTakenByUser());
    backend->cursor = Point{300, 60};  // the user moves the mouse
    EXPECT_TRUE(desktop->PointerTakenByUser());
    // The next click is stopped before it moves the pointer: nothing is sent at all.
    backend->sent.clear();
    EXPECT_EQ(ClickOutput({70, 80}), ClickResult::Stopped);
    EXPECT_TRUE(backend->sent.empty());
}

// Before anything has told where the pointer is, a click leaves it on the point it pressed: there
// is no place of the user's to carry it back to (not the output's corner).
TEST_F(WaylandDesktopTest, APointerNotSeenYetIsNotCarriedAnywhere) {
    StartDesktop();
    EXPECT_EQ(desktop->PointerPosition(), kUnknownPointer);
    ASSERT_EQ(ClickOutput({50, 60}), ClickResult::Clicked);
    EXPECT_EQ(Input(), (std::vector<std::string>{"move 50 60", "press left", "release left"}));
    EXPECT_EQ(desktop->PointerPosition(), (Point{50, 60}));
}

// After the program's own clicks, the next read is renewed to show their effect with time for the
// game to answer, and the fresh-picture check before a press waits for the events alone; with
// nothing sent since, neither waits. A renewal the compositor does not confirm gets no press.
TEST_F(WaylandDesktopTest, ReadsAndChecksAfterOurInputAreRenewed) {
    StartDesktop();
    ScreenImage read;
    ASSERT_TRUE(desktop->CaptureScreen(Rect{100, 100, 400, 300}, read));
    EXPECT_TRUE(backend->sent.empty());  // nothing sent yet: no renewal
    ASSERT_EQ(ClickOutput({200, 250}), ClickResult::Clicked);
    // The check before the press renews after the move; the press itself is not held back.
    const std::vector<std::string> click = backend->sent;
    ASSERT_GE(click.size(), 4u);
    EXPECT_EQ(click[0], "move 200 250");
    EXPECT_EQ(click[1], "renew 0");
    backend->sent.clear();
    ASSERT_TRUE(desktop->CaptureScreen(Rect{100, 100, 400, 300}, read));
    ASSERT_EQ(backend->sent.size(), 1u);
    EXPECT_EQ(backend->sent[0].rfind("renew ", 0), 0u);
    EXPECT_GT(std::stoi(backend->sent[0].substr(6)), 0) << "a read after a click waits for the game's answer";
    ASSERT_TRUE(desktop->CaptureScreen(Rect{100, 100, 400, 300}, read));
    EXPECT_EQ(backend->sent.size(), 1u);  // no input since: read at once

    backend->renewOk = false;
    MovePointerTo(*desktop, {210, 250});
    EXPECT_EQ(desktop->TopLevelWindowAt({200, 250}), kCoverWindow);
    backend->sent.clear();
    EXPECT_EQ(ClickOutput({200, 250}), ClickResult::Covered);
    EXPECT_EQ(Presses(), 0);
}

TEST_F(WaylandDesktopTest, WithoutCursorReportsNothingIsTaken) {
    StartDesktop();
    MovePointerTo(*desktop, {50, 60});
    clock.Advance(1000);
    EXPECT_FALSE(desktop->PointerTakenByUser());
    EXPECT_EQ(desktop->PointerPosition(), (Point{50, 60}));  // where the program put it
}

TEST_F(WaylandDesktopTest, NewFramesOfAStreamAreTheChangeSignal) {
    StartDesktop();
    const Rect area{100, 100, 610, 600};
    EXPECT_FALSE(desktop->WatchArea(kOutputWindow, area));  // copies on request: no signal
    EXPECT_FALSE(desktop->Changes().Watching());
    backend->pushes = true;
    EXPECT_FALSE(desktop->WatchArea(kOutputWindow + 1, area));
    ASSERT_TRUE(desktop->WatchArea(kOutputWindow, area));
    EXPECT_TRUE(desktop->Changes().Watching());
    const std::uint64_t before = desktop->Changes().Serial();
    backend->frames += 3;  // three frames since the last look
    for (int i = 0; i < 500 && desktop->Changes().Serial() == before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(desktop->Changes().Serial(), before + 3);
    EXPECT_FALSE(desktop->WatchArea(kNoWindow, area));  // the watch ends, its thread with it
    EXPECT_FALSE(desktop->Changes().Watching());
}

}  // namespace
}  // namespace tavrin::wayland
