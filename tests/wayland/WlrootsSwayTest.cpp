// The wlroots backend on a real headless sway (scripts/lib-sway.sh start_sway), with the pattern
// window fullscreen on its output: what is captured is checked pixel for pixel against the
// pattern, and every click against what the window says it received. Skipped unless
// SWAY_WAYLAND_DISPLAY names the compositor's socket (SWAYSOCK its IPC socket, for the scale
// case). The cases share the one output, so they run one at a time.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/wayland/wlroots/WlrootsBackend.h"
#include "tests/wayland/Pattern.h"
#include "tests/wayland/PatternProcess.h"

namespace tavrin::wayland {
namespace {

using namespace std::chrono_literals;
using testing::kMarkerSize;
using testing::kMarkerX;
using testing::kMarkerY;
using testing::PatternProcess;
using testing::PatternRgb;

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// Runs swaymsg on the session's IPC socket; true when it succeeded.
bool SwayMsg(const std::string& command) {
    const std::string line = "SWAYSOCK='" + Env("SWAYSOCK") + "' swaymsg '" + command + "' >/dev/null 2>&1";
    return std::system(line.c_str()) == 0;
}

std::uint32_t RgbAt(const ScreenImage& image, int x, int y) {
    const std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
    return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

// How many pixels of `image` (showing output rectangle `rect`) differ from the pattern; pixels
// outside `output` must read black.
int Mismatches(const ScreenImage& image, const Rect& rect, Size output, std::string* first = nullptr) {
    int bad = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int ox = rect.left + x, oy = rect.top + y;
            const bool inside = ox >= 0 && oy >= 0 && ox < output.width && oy < output.height;
            const std::uint32_t want = inside ? PatternRgb(ox, oy) : 0u;
            const std::uint32_t got = RgbAt(image, x, y);
            if (got != want) {
                if (bad == 0 && first != nullptr) {
                    char text[96];
                    std::snprintf(text, sizeof text, "(%d, %d) is %06x, not %06x", ox, oy, got, want);
                    *first = text;
                }
                ++bad;
            }
        }
    }
    return bad;
}

class WlrootsSwayTest : public ::testing::Test {
protected:
    void SetUp() override {
        display_ = Env("SWAY_WAYLAND_DISPLAY");
        if (display_.empty()) GTEST_SKIP() << "no sway session (SWAY_WAYLAND_DISPLAY is not set)";
    }

    // The pattern window fullscreen on the output, painted.
    void ShowPattern() {
        std::string error;
        ASSERT_TRUE(window_.Start(TAVRIN_PATTERN_WINDOW, {}, display_, error)) << error;
        const std::optional<std::string> ready = window_.WaitFor("ready ", 10s);
        ASSERT_TRUE(ready) << "the pattern window never painted";
        std::istringstream in(ready->substr(6));
        in >> windowSize_.width >> windowSize_.height;
    }

    void StartBackend() {
        WlrootsOptions options;
        options.display = display_;
        backend_ = std::make_unique<WlrootsBackend>(options);
        std::string error;
        ASSERT_TRUE(backend_->Start(5000, error)) << error;
    }

    // Captures `rect` until the pattern shows there (the window's first frame may still be on its
    // way to the output); the last capture stays in `image`.
    int CaptureUntilPattern(const Rect& rect, ScreenImage& image, std::string* first = nullptr) {
        int bad = -1;
        for (int attempt = 0; attempt < 50 && bad != 0; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(40ms);
            if (!backend_->Capture(rect, image)) continue;
            bad = Mismatches(image, rect, backend_->Output().size, first);
        }
        return bad;
    }

    // A left (or right) click at an output position; the window's two report lines.
    std::pair<std::string, std::string> Click(double x, double y, MouseButton button = MouseButton::Left) {
        std::string error;
        EXPECT_TRUE(backend_->MovePointer(x, y, error)) << error;
        EXPECT_TRUE(backend_->Button(button, true, error)) << error;
        EXPECT_TRUE(backend_->Button(button, false, error)) << error;
        const std::optional<std::string> press = window_.WaitFor("press ", 3s);
        const std::optional<std::string> release = window_.WaitFor("release ", 3s);
        return {press.value_or("(no press)"), release.value_or("(no release)")};
    }

    std::string display_;
    PatternProcess window_;
    Size windowSize_;
    std::unique_ptr<WlrootsBackend> backend_;
};

TEST_F(WlrootsSwayTest, CapturesThePatternAtItsExactOffset) {
    ASSERT_NO_FATAL_FAILURE(ShowPattern());
    ASSERT_NO_FATAL_FAILURE(StartBackend());
    const OutputInfo output = backend_->Output();
    EXPECT_EQ(output.name, Env("SWAY_OUTPUT").empty() ? output.name : Env("SWAY_OUTPUT"));
    EXPECT_EQ(output.size, windowSize_);
    EXPECT_TRUE(output.scaleKnown);
    EXPECT_EQ(output.scale, 1.0);

    // A region the size the reader asks for, at an odd offset; then one hanging over the
    // output's bottom-right corner (black beyond it), and the whole output.
    const Size size = output.size;
    const Rect rects[] = {
        {101, 37, 101 + 510, 37 + 500},
        {size.width - 50, size.height - 30, size.width + 20, size.height + 10},
        {0, 0, size.width, size.height},
    };
    for (const Rect& rect : rects) {
        ScreenImage image;
        std::string first;
        EXPECT_EQ(CaptureUntilPattern(rect, image, &first), 0)
            << "rect " << rect.left << "," << rect.top << " " << rect.Width() << "x" << rect.Height() << ": " << first;
        EXPECT_EQ(image.width, rect.Width());
        EXPECT_EQ(image.height, rect.Height());
        EXPECT_GT(backend_->LastCaptureMicros(), 0u);
    }

    // The marker is where the window says, and nowhere else in the picture.
    ScreenImage whole;
    ASSERT_TRUE(backend_->Capture(Rect{0, 0, size.width, size.height}, whole));
    int markerPixels = 0, left = size.width, top = size.height;
    for (int y = 0; y < whole.height; ++y) {
        for (int x = 0; x < whole.width; ++x) {
            if ((RgbAt(whole, x, y) & 0x40u) == 0) continue;
            ++markerPixels;
            left = std::min(left, x);
            top = std::min(top, y);
        }
    }
    EXPECT_EQ(markerPixels, kMarkerSize * kMarkerSize);
    EXPECT_EQ(Point(left, top), Point(kMarkerX, kMarkerY));

    // The same picture again is no new frame; another rectangle is.
    const std::uint64_t serial = backend_->FrameSerial();
    ASSERT_TRUE(backend_->Capture(Rect{0, 0, size.width, size.height}, whole));
    EXPECT_EQ(backend_->FrameSerial(), serial);
    ASSERT_TRUE(backend_->Capture(Rect{0, 0, 10, 10}, whole));
    EXPECT_EQ(backend_->FrameSerial(), serial + 1);
}

// The first thing after Start is a click, with no motion of the test's own before it: it must
// arrive (the backend's warm-up lets the window bind the new pointer first). Each round starts
// a new backend, whose pointer is again the seat's only one, so each is a first click.
TEST_F(WlrootsSwayTest, FirstClickAfterStartIsNotLost) {
    ASSERT_NO_FATAL_FAILURE(ShowPattern());
    for (int round = 0; round < 3; ++round) {
        backend_.reset();
        ASSERT_NO_FATAL_FAILURE(StartBackend());
        const int x = 200 + round * 10, y = 150 + round;
        const auto [press, release] = Click(x, y);
        EXPECT_EQ(press, "press " + std::to_string(x) + " " + std::to_string(y)) << "round " << round;
        EXPECT_EQ(release, "release " + std::to_string(x) + " " + std::to_string(y)) << "round " << round;
    }
}

TEST_F(WlrootsSwayTest, ClicksLandOnExactPixels) {
    ASSERT_NO_FATAL_FAILURE(ShowPattern());
    ASSERT_NO_FATAL_FAILURE(StartBackend());
    const int w = windowSize_.width, h = windowSize_.height;
    struct Case {
        double x, y;
        MouseButton button;
        std::string press;
    };
    const Case cases[] = {
        {640, 360, MouseButton::Left, "press 640 360"},
        {641, 360, MouseButton::Left, "press 641 360"},  // one pixel on
        {0, 0, MouseButton::Left, "press 0 0"},          // the corners
        {w - 1.0, h - 1.0, MouseButton::Left, "press " + std::to_string(w - 1) + " " + std::to_string(h - 1)},
        {w - 1.0, 0, MouseButton::Left, "press " + std::to_string(w - 1) + " 0"},
        {64.75, 80.5, MouseButton::Left, "press 64 80"},  // a fraction: the pixel it lies in
        {99.999, 100.001, MouseButton::Left, "press 99 100"},
        {333, 222, MouseButton::Right, "press 333 222 right"},
    };
    for (const Case& c : cases) {
        const auto [press, release] = Click(c.x, c.y, c.button);
        EXPECT_EQ(press, c.press) << "at " << c.x << ", " << c.y;
        EXPECT_EQ(release, "release" + c.press.substr(5))
            << "at " << c.x << ", " << c.y;
    }
}

TEST_F(WlrootsSwayTest, OutOfRangePositionsReportAnErrorAndSendNothing) {
    ASSERT_NO_FATAL_FAILURE(ShowPattern());
    ASSERT_NO_FATAL_FAILURE(StartBackend());
    const Size size = backend_->Output().size;
    std::string error;
    ASSERT_TRUE(backend_->MovePointer(10, 20, error)) << error;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::pair<double, double> outside[] = {
        {static_cast<double>(size.width), 10}, {10, static_cast<double>(size.height)}, {-1, 10}, {10, -0.5}, {nan, 10}};
    for (const auto& [x, y] : outside) {
        error.clear();
        EXPECT_FALSE(backend_->MovePointer(x, y, error)) << x << ", " << y;
        EXPECT_NE(error.find("outside the output"), std::string::npos) << error;
    }
    // The pointer stayed where it was: the press lands there.
    ASSERT_TRUE(backend_->Button(MouseButton::Left, true, error)) << error;
    ASSERT_TRUE(backend_->Button(MouseButton::Left, false, error)) << error;
    EXPECT_EQ(window_.WaitFor("press ", 3s).value_or("(no press)"), "press 10 20");
}

// The probe the desktop uses to choose this backend: both protocols on sway; a display that is
// not there is a clear no.
TEST_F(WlrootsSwayTest, ProtocolsOfferedSaysWhatIsThere) {
    const std::string saved = Env("WAYLAND_DISPLAY");
    struct RestoreEnv {
        std::string value;
        ~RestoreEnv() {
            if (value.empty()) {
                unsetenv("WAYLAND_DISPLAY");
            } else {
                setenv("WAYLAND_DISPLAY", value.c_str(), 1);
            }
        }
    } restore{saved};
    std::string why;
    setenv("WAYLAND_DISPLAY", display_.c_str(), 1);
    EXPECT_TRUE(WlrootsProtocolsOffered(&why)) << why;
    EXPECT_EQ(why, "screen copy version 3, virtual pointer version 2");
    setenv("WAYLAND_DISPLAY", "/nonexistent/wayland-9", 1);
    EXPECT_FALSE(WlrootsProtocolsOffered(&why));
    EXPECT_NE(why.find("Cannot connect to the Wayland display /nonexistent/wayland-9"), std::string::npos) << why;
    EXPECT_FALSE(WlrootsProtocolsOffered(nullptr));
}

// At output scale 2 the backend says so (the desktop then refuses to read), and still maps a
// buffer pixel to that pixel.
TEST_F(WlrootsSwayTest, OutputScaleTwoIsReportedNotMisread) {
    const std::string output = Env("SWAY_OUTPUT").empty() ? "HEADLESS-1" : Env("SWAY_OUTPUT");
    if (Env("SWAYSOCK").empty()) GTEST_SKIP() << "no sway IPC socket (SWAYSOCK) to set the scale with";
    ASSERT_TRUE(SwayMsg("output " + output + " scale 2"));
    struct Restore {
        std::string output;
        ~Restore() { SwayMsg("output " + output + " scale 1"); }
    } restore{output};

    ASSERT_NO_FATAL_FAILURE(ShowPattern());
    ASSERT_NO_FATAL_FAILURE(StartBackend());
    const OutputInfo info = backend_->Output();
    EXPECT_TRUE(info.scaleKnown);
    EXPECT_EQ(info.scale, 2.0);
    EXPECT_EQ(info.size, windowSize_);  // buffer pixels, as the window paints them
    bool flagged = false;
    for (const BackendFact& fact : backend_->Facts()) {
        if (fact.topic == "output") {
            flagged = fact.problem && fact.finding.find("scale 2") != std::string::npos;
        }
    }
    EXPECT_TRUE(flagged) << "the output fact does not name scale 2 as a problem";

    // Pictures are in buffer pixels at scale 2 too.
    ScreenImage image;
    std::string first;
    EXPECT_EQ(CaptureUntilPattern(Rect{101, 37, 611, 537}, image, &first), 0) << first;
    // An even pixel: a Qt widget at scale 2 sees whole logical pixels only.
    const auto [press, release] = Click(100, 56);
    EXPECT_EQ(press, "press 100 56");
}

}  // namespace
}  // namespace tavrin::wayland
