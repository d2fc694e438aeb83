// Which backend the program takes, from the facts it gathers at start.
#include <gtest/gtest.h>

#include "app/core/BackendChoice.h"

namespace tavrin {
namespace {

struct Case {
    const char* name;
    BackendFacts facts;
    BackendKind expected;
};

TEST(BackendChoice, TableOfSessions) {
    const SessionType W = SessionType::Wayland, X = SessionType::X11;
    const Case cases[] = {
        {"X11 session", {"auto", X, true, false, false, false}, BackendKind::X11},
        {"X11 session without a display", {"auto", X, false, false, false, false}, BackendKind::None},
        {"Wayland, browser on XWayland", {"auto", W, true, true, true, true}, BackendKind::X11},
        {"Wayland, native browser, wlroots", {"auto", W, true, false, true, true}, BackendKind::Wlroots},
        {"Wayland, native browser, portal only", {"auto", W, true, false, false, true}, BackendKind::Portal},
        {"Wayland without XWayland, portal", {"auto", W, false, false, false, true}, BackendKind::Portal},
        {"Wayland with nothing but XWayland", {"auto", W, true, false, false, false}, BackendKind::X11},
        {"Wayland with nothing", {"auto", W, false, false, false, false}, BackendKind::None},
        {"unknown setting is auto", {"wayland-please", W, true, false, true, false}, BackendKind::Wlroots},
        {"forced x11 on Wayland", {"x11", W, true, false, true, true}, BackendKind::X11},
        {"forced portal beside wlroots", {"portal", W, true, true, true, true}, BackendKind::Portal},
        {"forced wlroots missing", {"wlroots", W, true, true, false, true}, BackendKind::None},
        {"forced portal missing", {"portal", X, true, true, false, false}, BackendKind::None},
        {"forced x11 missing", {"x11", W, false, false, true, true}, BackendKind::None},
    };
    for (const Case& c : cases) {
        const BackendDecision d = ChooseBackend(c.facts);
        EXPECT_EQ(d.kind, c.expected) << c.name << ": " << d.why;
        EXPECT_FALSE(d.why.empty()) << c.name;
    }
}

}  // namespace
}  // namespace tavrin
