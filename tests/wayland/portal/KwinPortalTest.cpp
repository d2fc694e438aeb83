// The portal backend on KDE's own portal: headless kwin behind xdg-desktop-portal-kde and the
// real xdg-desktop-portal (scripts/lib-kwin.sh start_kwin_portal). KDE's remote-desktop session
// shares screens only, so the backend shares the pattern window in a screen-cast session of its
// own and sends the pointer through the screen; the window is approved ahead with a restore token,
// as KDE's chooser stores one (the chooser cannot show here). The pattern window prints every
// press it receives with its own pixel, so a press says exactly where it landed in the window.
// Skipped outside that session.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/wayland/portal/PortalBackend.h"
#include "platform/wayland/portal/RestoreToken.h"
#include "tests/wayland/Pattern.h"
#include "tests/wayland/portal/PatternClient.h"

namespace tavrin::wayland {
namespace {

using namespace std::chrono_literals;
using testing::DecodePattern;
using testing::PatternClient;

constexpr std::uint32_t kStartTimeoutMs = 20000;
constexpr auto kEventTimeout = 5s;
constexpr const char* kAppId = "tavrin-kde-pattern";
constexpr int kWidth = 640;
constexpr int kHeight = 400;

bool InKwinSession() {
    const char* flag = std::getenv("TAVRIN_PORTAL_DESKTOP");
    return flag && std::string(flag) == "kwin" && std::getenv("WAYLAND_DISPLAY");
}

// Runs `command` with the KDE session's shell helpers; its first line of output, or none when it
// fails.
std::optional<std::string> KwinHelper(const std::string& command) {
    const std::string line = "bash -c 'source \"" TAVRIN_SOURCE_DIR "/scripts/lib.sh\" && " + command + "'";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe) return std::nullopt;
    char buffer[256] = {};
    const bool read = std::fgets(buffer, sizeof buffer, pipe) != nullptr;
    if (pclose(pipe) != 0) return std::nullopt;
    std::string text = read ? buffer : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::uint32_t PixelRgb(const ScreenImage& image, int x, int y) {
    const std::uint8_t* p = image.pixels.data() + (static_cast<std::size_t>(image.height - 1 - y) * image.width + x) * 4;
    return static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[0];
}

class KwinPortalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!InKwinSession()) return;
        window_ = new PatternClient;
        std::string error;
        if (!window_->Launch(error, {"--windowed", std::to_string(kWidth) + "x" + std::to_string(kHeight), "--app-id",
                                     kAppId, "--title", "Pattern"}) ||
            !window_->WaitFor("ready", 20s)) {
            delete window_;
            window_ = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete window_;
        window_ = nullptr;
    }

    void SetUp() override {
        if (!InKwinSession()) GTEST_SKIP() << "not in the kwin portal test session (start_kwin_portal)";
        ASSERT_NE(window_, nullptr) << "the pattern window did not show";
        tokenFile_ = ::testing::TempDir() + "kwin-token-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        MoveWindow(200, 120);
        // The window, approved ahead as KDE's chooser approves it.
        ASSERT_TRUE(KwinHelper("kwin_seed_window_token " + std::string(kAppId) + " " +
                               WindowRestoreTokenPath(tokenFile_)))
            << "no restore token for the pattern window";
        window_->Drain();
    }

    static void MoveWindow(int x, int y) {
        const auto frame = KwinHelper("kwin_move_window " + std::string(kAppId) + " " + std::to_string(x) + " " +
                                      std::to_string(y));
        ASSERT_TRUE(frame && frame->rfind(std::to_string(x) + " " + std::to_string(y) + " ", 0) == 0)
            << "kwin did not move the pattern window: " << frame.value_or("(failed)");
        std::this_thread::sleep_for(200ms);
    }

    // A started backend whose picture shows the pattern window.
    std::unique_ptr<IScreenBackend> StartBackend() {
        auto backend = MakePortalBackend(tokenFile_);
        std::string error;
        EXPECT_TRUE(backend->Start(kStartTimeoutMs, error)) << error;
        return backend;
    }

    std::string Click(IScreenBackend& backend, double x, double y) {
        std::string error;
        EXPECT_TRUE(backend.MovePointer(x, y, error)) << error;
        EXPECT_TRUE(backend.Button(MouseButton::Left, true, error)) << error;
        EXPECT_TRUE(backend.Button(MouseButton::Left, false, error)) << error;
        return window_->WaitFor("press", kEventTimeout).value_or("no press");
    }

    static PatternClient* window_;
    std::string tokenFile_;
};

PatternClient* KwinPortalTest::window_ = nullptr;

// The picture is the window's own: every pixel the pattern's, at its place in the window, with
// no dialog; the token comes back renewed, and the next start on it asks nothing either.
TEST_F(KwinPortalTest, SharesTheWindowWithNoDialogAndTheNextStartAsksNothing) {
    {
        auto backend = StartBackend();
        ASSERT_TRUE(backend->Started());
        const OutputInfo output = backend->Output();
        EXPECT_EQ(output.size, (Size{kWidth, kHeight}));
        ScreenImage image;
        ASSERT_TRUE(backend->Capture(Rect{0, 0, kWidth, kHeight}, image));
        int wrong = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const auto point = DecodePattern(PixelRgb(image, x, y));
                wrong += !point || point->x != x || point->y != y;
            }
        EXPECT_EQ(wrong, 0);
        std::map<std::string, BackendFact> facts;
        for (const BackendFact& fact : backend->Facts()) facts[fact.topic] = fact;
        EXPECT_EQ(facts["shared"].finding.rfind("a window: ", 0), 0u) << facts["shared"].finding;
        EXPECT_NE(facts["permission persists"].finding.find("the next start asks no more"), std::string::npos)
            << facts["permission persists"].finding;
    }
    EXPECT_FALSE(LoadRestoreToken(WindowRestoreTokenPath(tokenFile_)).empty());
    auto again = StartBackend();
    EXPECT_TRUE(again->Started());
}

// Presses land on the window's own pixels wherever the window lies on the screen, and follow it
// when it moves between two clicks.
TEST_F(KwinPortalTest, ClicksLandOnTheWindowsPixelsAndFollowItWhenItMoves) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->Started());
    struct Case {
        double x, y;
        const char* press;
    } cases[] = {
        {120, 90, "press 120 90"},
        {64.75, 80.5, "press 64 80"},  // a fractional position is the pixel it lies in
        {0, 0, "press 0 0"},           // the window's first pixel and its last
        {kWidth - 1, kHeight - 1, "press 639 399"},
    };
    for (const Case& c : cases) EXPECT_EQ(Click(*backend, c.x, c.y), c.press) << "at " << c.x << ", " << c.y;
    MoveWindow(500, 260);
    EXPECT_EQ(Click(*backend, 300, 200), "press 300 200");
    EXPECT_EQ(Click(*backend, 10, 390), "press 10 390");
}

// With the window gone from under every place the pointer can reach, no press is sent at all.
TEST_F(KwinPortalTest, NoPressWhereTheWindowCannotBeFound) {
    auto backend = StartBackend();
    ASSERT_TRUE(backend->Started());
    EXPECT_EQ(Click(*backend, 50, 50), "press 50 50");
    MoveWindow(-2000, -2000);  // off the screen: the pointer cannot reach it
    std::string error;
    EXPECT_FALSE(backend->MovePointer(60, 60, error));
    EXPECT_FALSE(backend->Button(MouseButton::Left, true, error));
    EXPECT_NE(error.find("not on the game's window"), std::string::npos) << error;
    EXPECT_TRUE(backend->Button(MouseButton::Left, false, error)) << error;  // a release always goes
    EXPECT_EQ(window_->WaitFor("press", 500ms), std::nullopt);
}

}  // namespace
}  // namespace tavrin::wayland
