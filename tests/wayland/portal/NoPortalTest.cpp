// A desktop without a session bus, or a bus without the portal: a clear sentence, never a hang or
// a crash, and a backend that can be asked again.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "platform/wayland/portal/PortalBackend.h"

namespace tavrin::wayland {
namespace {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(NoPortalTest, NoSessionBusIsASentenceNotAFailure) {
    ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/tavrin-no-bus");
    std::string why;
    EXPECT_FALSE(PortalAvailable(&why));
    EXPECT_NE(why.find("session bus"), std::string::npos) << why;

    auto backend = MakePortalBackend(::testing::TempDir() + "tavrin-no-portal-token");
    std::string error;
    EXPECT_FALSE(backend->Start(2000, error));
    EXPECT_NE(error.find("session bus"), std::string::npos) << error;
    EXPECT_FALSE(backend->Started());
    ScreenImage image;
    EXPECT_FALSE(backend->Capture(Rect{0, 0, 4, 4}, image));
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_FALSE(backend->MovePointer(1, 1, error));
    EXPECT_EQ(backend->FrameSerial(), 0u);
    EXPECT_EQ(backend->CursorPosition(), std::nullopt);
    const std::vector<BackendFact> facts = backend->Facts();
    ASSERT_FALSE(facts.empty());
    EXPECT_TRUE(facts.front().problem);
}

}  // namespace
}  // namespace tavrin::wayland
