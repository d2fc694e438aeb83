// The portal backend on a real desktop: headless mutter behind the real xdg-desktop-portal, with
// the forwarding test backend answering its dialogs (scripts/lib-mutter.sh start_mutter_portal).
// The pattern window fills the output, so every captured pixel says where it came from and every
// press it receives says where it landed. Skipped outside that session.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/wayland/portal/PortalBackend.h"
#include "tests/wayland/Pattern.h"
#include "tests/wayland/portal/PatternClient.h"

namespace tavrin::wayland {
namespace {

using namespace std::chrono_literals;
using testing::DecodePattern;
using testing::PatternClient;

constexpr std::uint32_t kStartTimeoutMs = 20000;
constexpr auto kEventTimeout = 5s;

bool InPortalSession() {
    const char* flag = std::getenv("TAVRIN_PORTAL_DESKTOP");
    return flag && std::string(flag) == "1" && std::getenv("WAYLAND_DISPLAY");
}

// Calls the forwarding test backend's control interface.
void ControlTestPortal(const std::string& methodAndArgs) {
    const std::string command =
        "gdbus call --session --dest org.freedesktop.impl.portal.desktop.tavrintest --object-path "
        "/org/tavrin/TestPortal --method org.tavrin.TestPortal." + methodAndArgs + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

// How the forwarding test backend answers the next dialogs: "allow", "refuse", "fail".
void SetDialogAnswer(const std::string& answer) { ControlTestPortal("SetAnswer " + answer); }

std::uint32_t PixelRgb(const ScreenImage& image, int x, int y) {
    // Bottom-up rows of blue, green, red, x.
    const std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
    return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

class PortalBackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!InPortalSession()) return;
        window_ = new PatternClient;
        std::string error;
        if (!window_->Launch(error) || !window_->WaitFor("ready", 20s) || !window_->WaitFor("marker", 5s)) {
            delete window_;
            window_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        if (!InPortalSession()) GTEST_SKIP() << "not in the mutter portal test session (start_mutter_portal)";
        ASSERT_NE(window_, nullptr) << "the pattern window did not show";
        tokenFile_ = ::testing::TempDir() + "portal-token-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name();
        window_->Drain();
    }

    // A started backend whose picture already shows the pattern window: the window says "ready"
    // once it has drawn, which may be a frame before the compositor shows it.
    std::unique_ptr<IScreenBackend> StartBackend() {
        auto backend = MakePortalBackend(tokenFile_);
        std::string error;
        EXPECT_TRUE(backend->Start(kStartTimeoutMs, error)) << error;
        for (int i = 0; i < 250 && backend->Started(); ++i) {
            ScreenImage marker;
            if (backend->Capture(Rect{testing::kMarkerX, testing::kMarkerY, testing::kMarkerX + 1, testing::kMarkerY + 1},
                                 marker)) {
                const auto point = DecodePattern(PixelRgb(marker, 0, 0));
                if (point && point->marker) break;
            }
            std::this_thread::sleep_for(20ms);
        }
        return backend;
    }

    // Presses and releases `button` at (x, y) and returns the window's report of each.
    std::pair<std::string, std::string> Click(IScreenBackend& backend, double x, double y,
                                              MouseButton button = MouseButton::Left) {
        std::string error;
        EXPECT_TRUE(backend.MovePointer(x, y, error)) << error;
        EXPECT_TRUE(backend.Button(button, true, error)) << error;
        EXPECT_TRUE(backend.Button(button, false, error)) << error;
        return {window_->WaitFor("press", kEventTimeout).value_or("no press"),
                window_->WaitFor("release", kEventTimeout).value_or("no release")};
    }

    static PatternClient* window_;
    std::string tokenFile_;
};

PatternClient* PortalBackendTest::window_ = nullptr;

TEST_F(PortalBackendTest, CapturesThePatternAtItsExactOffset) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->Started());
    const OutputInfo output = backend->Output();
    EXPECT_EQ(output.size, (Size{1280, 720}));
    EXPECT_DOUBLE_EQ(output.scale, 1.0);
    EXPECT_GT(backend->FrameSerial(), 0u);

    // The whole output: every pixel is the window's own, at its own place.
    ScreenImage image;
    ASSERT_TRUE(backend->Capture(Rect{0, 0, 1280, 720}, image));
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    int wrong = 0;
    std::string first;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto point = DecodePattern(PixelRgb(image, x, y));
            if (!point || point->x != x || point->y != y) {
                if (wrong++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    EXPECT_EQ(wrong, 0) << "first wrong pixel at " << first;

    // A rectangle around the marker that runs past the output's corner: inside, the pattern at
    // its offset; outside, black.
    ASSERT_TRUE(backend->Capture(Rect{1270, 710, 1290, 730}, image));
    ASSERT_EQ(image.width, 20);
    ASSERT_EQ(image.height, 20);
    EXPECT_EQ(PixelRgb(image, 0, 0), testing::PatternRgb(1270, 710));
    EXPECT_EQ(PixelRgb(image, 9, 9), testing::PatternRgb(1279, 719));
    EXPECT_EQ(PixelRgb(image, 10, 9), 0u);
    EXPECT_EQ(PixelRgb(image, 9, 10), 0u);
    ASSERT_TRUE(backend->Capture(Rect{testing::kMarkerX, testing::kMarkerY, testing::kMarkerX + 4,
                                      testing::kMarkerY + 4},
                                 image));
    const auto marker = DecodePattern(PixelRgb(image, 0, 0));
    ASSERT_TRUE(marker.has_value());
    EXPECT_TRUE(marker->marker);
    EXPECT_EQ(marker->x, testing::kMarkerX);
    EXPECT_EQ(marker->y, testing::kMarkerY);
}

// Frames come when the screen changes, and the backend hands out the newest: a window that
// opens over the pattern shows, and once it is gone the pattern shows whole again.
TEST_F(PortalBackendTest, TheNewestFrameShowsWhatChanged) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->Started());
    auto countWrong = [&] {
        ScreenImage image;
        if (!backend->Capture(Rect{0, 0, 1280, 720}, image)) return -1;
        int wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const auto point = DecodePattern(PixelRgb(image, x, y));
                wrong += !point || point->x != x || point->y != y;
            }
        return wrong;
    };
    auto waitUntil = [&](auto done) {
        for (int i = 0; i < 250; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    };
    ASSERT_EQ(countWrong(), 0);
    const std::uint64_t before = backend->FrameSerial();
    {
        PatternClient small;
        std::string error;
        ASSERT_TRUE(small.Launch(error, {"--windowed", "300x200", "--title", "Small"})) << error;
        ASSERT_TRUE(small.WaitFor("ready", 20s));
        // Its pixels are its own coordinates, so the fullscreen pattern no longer holds there.
        EXPECT_TRUE(waitUntil([&] { return countWrong() >= 300 * 200 / 2; })) << countWrong();
        EXPECT_GT(backend->FrameSerial(), before);
    }
    EXPECT_TRUE(waitUntil([&] { return countWrong() == 0; })) << countWrong();
}

TEST_F(PortalBackendTest, FirstClickAfterStartIsNotLost) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->Started());
    const auto [press, release] = Click(*backend, 200, 150);
    EXPECT_EQ(press, "press 200 150");
    EXPECT_EQ(release, "release 200 150");
}

TEST_F(PortalBackendTest, ClicksLandOnExactPixels) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->Started());
    struct Case {
        double x, y;
        MouseButton button;
        const char* press;
    } cases[] = {
        {120, 90, MouseButton::Left, "press 120 90"},
        {64.75, 80.5, MouseButton::Left, "press 64 80"},      // a fractional position is the pixel it lies in
        {0, 0, MouseButton::Left, "press 0 0"},               // the first pixel and the last
        {1279, 719, MouseButton::Left, "press 1279 719"},
        {1279.5, 10, MouseButton::Left, "press 1279 10"},
        {700, 400, MouseButton::Right, "press 700 400 right"},
    };
    for (const Case& c : cases) {
        const auto [press, release] = Click(*backend, c.x, c.y, c.button);
        EXPECT_EQ(press, c.press) << "at " << c.x << ", " << c.y;
        EXPECT_EQ(release, "release" + std::string(c.press + 5)) << "at " << c.x << ", " << c.y;
    }
}

// Our own moves read back as ours even while the stream's reports trail them, and a pointer
// that someone else moves (here a second session standing in for the user's mouse) is reported
// where it went: that is how auto-play sees the user take the mouse back.
TEST_F(PortalBackendTest, ReportsThePointerWhereTheUserMovedIt) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->Started());
    std::string error;
    ASSERT_TRUE(backend->MovePointer(300, 200, error)) << error;
    ASSERT_TRUE(backend->MovePointer(310, 210, error)) << error;
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(backend->CursorPosition(), (Point{310, 210}));
        std::this_thread::sleep_for(20ms);
    }

    auto user = StartBackend();
    ASSERT_TRUE(user->Started());
    ASSERT_TRUE(user->MovePointer(900, 500, error)) << error;
    std::optional<Point> seen;
    for (int i = 0; i < 150 && seen != Point{900, 500}; ++i) {
        std::this_thread::sleep_for(20ms);
        seen = backend->CursorPosition();
    }
    EXPECT_EQ(seen, (Point{900, 500}));
}

TEST_F(PortalBackendTest, PositionOutsideTheOutputIsAnErrorAndSendsNothing) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->Started());
    Click(*backend, 500, 500);  // the pointer now rests at a known pixel
    for (const auto& [x, y] : {std::pair{1280.0, 10.0}, {10.0, 720.0}, {-1.0, 10.0}, {10.0, -0.5}, {1e9, 1e9}}) {
        std::string error;
        EXPECT_FALSE(backend->MovePointer(x, y, error)) << x << ", " << y;
        EXPECT_NE(error.find("outside"), std::string::npos) << error;
    }
    // The pointer did not move: a press lands where it was.
    std::string error;
    ASSERT_TRUE(backend->Button(MouseButton::Left, true, error)) << error;
    ASSERT_TRUE(backend->Button(MouseButton::Left, false, error)) << error;
    EXPECT_EQ(window_->WaitFor("press", kEventTimeout).value_or("no press"), "press 500 500");
}

// A renewal after a burst of clicks waits until the compositor has applied them all (the stream
// reports the pointer at the one-pixel motion it sends after them) and leaves the pointer where
// the clicks left it: a press sent after it, with no move, lands on the last click's pixel. With
// nothing sent, it waits only for a picture made after the call.
TEST_F(PortalBackendTest, RenewalConfirmsTheEventsSentBeforeAndLeavesThePointerInPlace) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->Started());
    std::string error;
    const Point points[] = {{400, 300}, {410, 300}, {420, 310}, {430, 320}, {1279, 719}};
    for (const Point p : points) {
        ASSERT_TRUE(backend->MovePointer(p.x, p.y, error)) << error;
        ASSERT_TRUE(backend->Button(MouseButton::Left, true, error)) << error;
        ASSERT_TRUE(backend->Button(MouseButton::Left, false, error)) << error;
    }
    EXPECT_TRUE(backend->Renew(0ms, std::chrono::steady_clock::now() + 10s));
    for (const Point p : points)
        EXPECT_EQ(window_->WaitFor("press", kEventTimeout).value_or("no press"),
                  "press " + std::to_string(p.x) + " " + std::to_string(p.y));
    window_->Drain();
    ASSERT_TRUE(backend->Button(MouseButton::Left, true, error)) << error;
    ASSERT_TRUE(backend->Button(MouseButton::Left, false, error)) << error;
    EXPECT_EQ(window_->WaitFor("press", kEventTimeout).value_or("no press"), "press 1279 719");
    EXPECT_TRUE(backend->Renew(0ms, std::chrono::steady_clock::now() + 10s));

    EXPECT_TRUE(backend->Renew(0ms, std::chrono::steady_clock::now() + 10s));  // nothing sent since
    ScreenImage image;
    ASSERT_TRUE(backend->Capture(Rect{100, 100, 101, 101}, image));
    const auto point = DecodePattern(PixelRgb(image, 0, 0));
    ASSERT_TRUE(point);
    EXPECT_EQ(point->x, 100);
}

TEST_F(PortalBackendTest, RefusedDialogIsAClearErrorAndAllowsAnotherStart) {
    for (const char* answer : {"refuse", "fail"}) {
        SetDialogAnswer(answer);
        auto backend = MakePortalBackend(tokenFile_);
        std::string error;
        EXPECT_FALSE(backend->Start(kStartTimeoutMs, error)) << answer;
        EXPECT_EQ(error, "Screen sharing was not allowed") << answer;
        EXPECT_FALSE(backend->Started());
        ScreenImage image;
        EXPECT_FALSE(backend->Capture(Rect{0, 0, 10, 10}, image));
        EXPECT_FALSE(backend->MovePointer(10, 10, error));
        EXPECT_FALSE(backend->Button(MouseButton::Left, true, error));
        SetDialogAnswer("allow");
        // The same backend starts once the user allows it.
        EXPECT_TRUE(backend->Start(kStartTimeoutMs, error)) << error;
    }
    EXPECT_EQ(window_->WaitFor("press", 300ms), std::nullopt) << "a refused session sent input";
}

// The user shares the screen but unticks control: the picture is there, every pointer call says
// why it cannot be made, and the portal is sent nothing.
TEST_F(PortalBackendTest, ScreenWithoutPointerControlReadsButNeverClicks) {
    SetDialogAnswer("screen-only");
    auto backend = StartBackend();
    SetDialogAnswer("allow");
    ASSERT_TRUE(backend->Started());
    ScreenImage image;
    EXPECT_TRUE(backend->Capture(Rect{0, 0, 8, 8}, image));
    std::string error;
    EXPECT_FALSE(backend->MovePointer(100, 100, error));
    EXPECT_EQ(error, "Pointer control was not allowed in the screen-sharing dialog");
    error.clear();
    EXPECT_FALSE(backend->Button(MouseButton::Left, true, error));
    EXPECT_EQ(error, "Pointer control was not allowed in the screen-sharing dialog");
    EXPECT_EQ(window_->WaitFor("press", 300ms), std::nullopt);
    bool flagged = false;
    for (const BackendFact& fact : backend->Facts()) flagged |= fact.topic == "pointer control" && fact.problem;
    EXPECT_TRUE(flagged);
}

// The user stops sharing from the desktop: every call after says so, and no stale picture is
// handed out as the screen.
TEST_F(PortalBackendTest, SharingStoppedByTheDesktopEndsCaptureAndInput) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->Started());
    ControlTestPortal("StopSharing");
    std::string error;
    bool refused = false;
    for (int i = 0; i < 100 && !refused; ++i) {
        std::this_thread::sleep_for(20ms);
        refused = !backend->MovePointer(10, 10, error);
    }
    ASSERT_TRUE(refused);
    EXPECT_EQ(error, "Screen sharing was stopped by the desktop");
    EXPECT_FALSE(backend->Started());
    ScreenImage image;
    EXPECT_FALSE(backend->Capture(Rect{0, 0, 10, 10}, image));
    EXPECT_FALSE(backend->Button(MouseButton::Left, true, error));
    EXPECT_TRUE(backend->Start(kStartTimeoutMs, error)) << error;  // and it can start again
}

TEST_F(PortalBackendTest, FactsNameVersionsPersistenceAndScale) {
    auto backend = StartBackend();
    std::map<std::string, BackendFact> facts;
    for (const BackendFact& fact : backend->Facts()) facts[fact.topic] = fact;
    EXPECT_EQ(facts["portal version"].finding, "ScreenCast 4, RemoteDesktop 1");
    EXPECT_EQ(facts["portal interfaces"].finding, "ScreenCast, RemoteDesktop");
    EXPECT_NE(facts["permission persists"].finding.find("asks again at every start"), std::string::npos);
    EXPECT_EQ(facts["output scale"].finding.rfind("1 ", 0), 0u) << facts["output scale"].finding;
    EXPECT_FALSE(facts["output scale"].problem);
    EXPECT_NE(facts["capture cost"].finding.find("us to take the last frame"), std::string::npos);
    std::string why;
    EXPECT_TRUE(PortalAvailable(&why)) << why;
}

}  // namespace
}  // namespace tavrin::wayland
