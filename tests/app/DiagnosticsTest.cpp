// The diagnostic lines on a simulated desktop: a readable game says so line by line, a Wayland
// session without an X11 browser names the browser flags, and the program's own windows never
// count as the game or as a browser.

#include <gtest/gtest.h>

#include "app/core/Diagnostics.h"
#include "app/core/StrategyDiagnostics.h"
#include "tests/support/SceneDesktop.h"

namespace tavrin {
namespace {

using testsupport::SceneDesktop;
using testsupport::SceneFrom;

const DiagnosticLine* Find(const DiagnosticReport& r, const std::string& topic) {
    for (const DiagnosticLine& l : r.lines)
        if (l.topic == topic) return &l;
    return nullptr;
}

SessionInfo Wayland() {
    SessionInfo s;
    s.type = SessionType::Wayland;
    s.waylandDisplay = "wayland-0";
    s.x11Display = ":0";
    return s;
}

TEST(Diagnostics, AReadableGameIsOkLineByLine) {
    SceneDesktop scene;
    scene.Show(SceneFrom(R"({"screen": "table", "betting": true, "betAmount": 10})"));
    SessionInfo x11;
    x11.type = SessionType::X11;
    x11.x11Display = ":0";
    ToolkitFacts facts;
    facts.screens = {Rect{0, 0, 1920, 1080}, Rect{1920, 0, 3200, 1024}};
    const DiagnosticReport r = RunDiagnostics(&scene.desktop, x11, false, facts, 4242, {});
    EXPECT_TRUE(r.gameReadable);
    for (const DiagnosticLine& l : r.lines) EXPECT_EQ(l.verdict, Verdict::Ok) << FormatLine(l);
    for (const char* topic : {"session", "xwayland", "browsers", "colour depth", "screens",
                              "scaling", "game window", "game position", "zoom", "capture",
                              "templates"})
        EXPECT_NE(Find(r, topic), nullptr) << topic;
    EXPECT_NE(Find(r, "screens")->finding.find("1280x1024 at (1920, 0)"), std::string::npos);
    EXPECT_NE(Find(r, "capture")->finding.find("composite"), std::string::npos);
    const std::string text = FormatReport(r);
    EXPECT_EQ(text.rfind("ok       session: X11 session", 0), 0u) << text;
}

TEST(Diagnostics, WaylandWithoutAnX11BrowserNamesTheFlags) {
    SimDesktop desktop;
    const DiagnosticReport r = RunDiagnostics(&desktop, Wayland(), true, {}, 4242, {});
    EXPECT_FALSE(r.gameReadable);
    const DiagnosticLine* browsers = Find(r, "browsers");
    ASSERT_NE(browsers, nullptr);
    EXPECT_EQ(browsers->verdict, Verdict::Problem);
    for (const char* flag : {"--ozone-platform=x11", "google-chrome", "MOZ_ENABLE_WAYLAND=0"})
        EXPECT_NE(browsers->fix.find(flag), std::string::npos) << flag;
    EXPECT_EQ(Find(r, "game window")->verdict, Verdict::Problem);
}

TEST(Diagnostics, TheProgramsOwnWindowsAreNeitherBrowsersNorTheGame) {
    SceneDesktop scene;
    scene.desktop.RemoveWindow(scene.browser);
    SimWindowSpec own = MakeWindowSpec("chromium", "Tavrin - Instructions", {0, 0, 1200, 900});
    own.pid = 4242;
    scene.desktop.AddWindow(own);
    const DiagnosticReport r = RunDiagnostics(&scene.desktop, Wayland(), true, {}, 4242, {});
    EXPECT_EQ(Find(r, "browsers")->verdict, Verdict::Problem);
    EXPECT_EQ(Find(r, "game window")->verdict, Verdict::Problem);
    EXPECT_FALSE(r.gameReadable);
}

TEST(Diagnostics, AWaylandBackendNamesItselfAndReadsTheScreen) {
    SceneDesktop scene;
    scene.Show(SceneFrom(R"({"screen": "table", "betting": true, "betAmount": 10})"));
    DesktopBackendReport backend;
    backend.name = "wlroots";
    backend.why = "a Wayland session whose compositor offers screen copy and a virtual pointer";
    backend.facts = {{"screencopy", "zwlr_screencopy_manager_v1 version 3"}, {"output scale", "1.00"}};
    backend.factProblems = {false, false};
    const DiagnosticReport r = RunDiagnostics(&scene.desktop, Wayland(), false, {}, 4242, {}, &backend);
    EXPECT_TRUE(r.gameReadable) << FormatReport(r);
    for (const DiagnosticLine& l : r.lines) EXPECT_EQ(l.verdict, Verdict::Ok) << FormatLine(l);
    ASSERT_NE(Find(r, "backend"), nullptr);
    EXPECT_EQ(Find(r, "backend")->finding.rfind("wlroots", 0), 0u);
    ASSERT_NE(Find(r, "screencopy"), nullptr);
    EXPECT_EQ(Find(r, "xwayland"), nullptr);  // no X server in use
    EXPECT_EQ(Find(r, "browsers")->fix, "");  // no browser flags to give
}

TEST(Diagnostics, ARefusedOrScaledWaylandScreenIsAProblemWithAFix) {
    struct Case {
        const char* problem;
        const char* fixWord;
    };
    for (const Case c : {Case{"Screen sharing was not allowed", "allow"},
                         Case{"The screen is scaled to 200 %: Tavrin reads the game only at 100 %", "100 %"}}) {
        SceneDesktop scene;
        scene.Show(SceneFrom(R"({"screen": "table", "betting": true, "betAmount": 10})"));
        scene.desktop.SetProblem(c.problem);
        DesktopBackendReport backend;
        backend.name = "portal";
        const DiagnosticReport r = RunDiagnostics(&scene.desktop, Wayland(), false, {}, 4242, {}, &backend);
        EXPECT_FALSE(r.gameReadable);
        const DiagnosticLine* screen = Find(r, "screen");
        ASSERT_NE(screen, nullptr) << FormatReport(r);
        EXPECT_EQ(screen->verdict, Verdict::Problem);
        EXPECT_EQ(screen->finding, c.problem);
        EXPECT_NE(screen->fix.find(c.fixWord), std::string::npos) << screen->fix;
    }
}

TEST(Diagnostics, NoXServerIsAProblemWithAFix) {
    const DiagnosticReport r = RunDiagnostics(nullptr, Wayland(), false, {}, 1, {});
    EXPECT_FALSE(r.gameReadable);
    ASSERT_NE(Find(r, "x server"), nullptr);
    EXPECT_EQ(Find(r, "x server")->verdict, Verdict::Problem);
    EXPECT_FALSE(Find(r, "x server")->fix.empty());
}

}  // namespace
}  // namespace tavrin

namespace tavrin {
namespace {

// The strategy lines: the built-in chart's cells that the table's rules change are warnings with
// a fix under "Chart", plain facts under a computed advice, and rules words that name no rule set
// are a problem naming the word.
TEST(Diagnostics, StrategyLinesListTheBuiltInChartsDifferencesForTheTablesRules) {
    auto find = [](const std::vector<DiagnosticLine>& lines, const std::string& text) -> const DiagnosticLine* {
        for (const DiagnosticLine& l : lines)
            if (l.finding.find(text) != std::string::npos) return &l;
        return nullptr;
    };
    const std::vector<DiagnosticLine> chart = StrategyLines(0, "6D H17 DAS");
    ASSERT_NE(find(chart, "advice: Chart, rules 6D H17"), nullptr);
    const DiagnosticLine* elevenVsAce = find(chart, "hard 11 v A");
    ASSERT_NE(elevenVsAce, nullptr);
    EXPECT_EQ(elevenVsAce->verdict, Verdict::Warning);
    EXPECT_FALSE(elevenVsAce->fix.empty());

    const std::vector<DiagnosticLine> computed = StrategyLines(1, "6D H17 DAS");
    ASSERT_NE(find(computed, "hard 11 v A"), nullptr);
    for (const DiagnosticLine& l : computed) EXPECT_EQ(l.verdict, Verdict::Ok) << l.finding;

    const std::vector<DiagnosticLine> bad = StrategyLines(1, "6D S17 H17");
    ASSERT_FALSE(bad.empty());
    EXPECT_EQ(bad.front().verdict, Verdict::Problem);
    EXPECT_NE(bad.front().finding.find("H17"), std::string::npos) << bad.front().finding;
}

}  // namespace
}  // namespace tavrin
