// The session type from the session's environment.

#include "platform/Session.h"

#include <gtest/gtest.h>

#include <map>

namespace tavrin {
namespace {

TEST(Session, TypeFollowsTheEnvironment) {
    const struct {
        std::map<std::string, std::string> env;
        SessionType type;
        bool viaXWayland;
    } cases[] = {
        {{{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}}, SessionType::Wayland, true},
        {{{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":1"}}, SessionType::Wayland, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, SessionType::Wayland, false},  // no XWayland
        {{{"XDG_SESSION_TYPE", "x11"}, {"DISPLAY", ":0"}}, SessionType::X11, false},
        {{{"DISPLAY", ":99"}}, SessionType::X11, false},
        {{{"XDG_SESSION_TYPE", "tty"}}, SessionType::Unknown, false},
        {{}, SessionType::Unknown, false},
    };
    for (const auto& c : cases) {
        const SessionInfo info = DetectSession([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(info.type, c.type) << SessionTypeName(c.type);
        EXPECT_EQ(info.ViaXWayland(), c.viaXWayland) << SessionTypeName(c.type);
    }
}

}  // namespace
}  // namespace tavrin
