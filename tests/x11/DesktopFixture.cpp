#include "tests/x11/DesktopFixture.h"

#include <algorithm>
#include <chrono>

namespace tavrin::x11test {

void DesktopFixture::Start(const ServerOptions& options) {
    apps.reset();
    desktop.reset();
    server = std::make_unique<PrivateServer>(options);
    ASSERT_TRUE(server->Ready()) << "could not start Xvfb"
                                 << (options.windowManager ? " and openbox" : "");
    desktop = X11Desktop::Open(server->Name());
    ASSERT_NE(desktop, nullptr);
    apps = TestDisplay::Open(server->Name());
    ASSERT_NE(apps, nullptr);
}

WindowId DesktopFixture::CreateShown(const TestWindowSpec& spec) {
    WindowId id = apps->Create(spec);
    const bool managed = desktop->HasWindowManager() && !spec.overrideRedirect;
    EXPECT_TRUE(WaitUntil([&] {
        auto info = managed ? Listed(id) : desktop->GetWindow(id);
        return info && info->visible;
    })) << "window '"
        << spec.title << "' never showed";
    if (managed) {
        // A manager may still frame or place the window after it first lists as shown (weston's
        // does, and openbox under load): tests read its place once, so wait until the place has
        // held for 100 ms.
        Point lastOrigin = apps->ClientOrigin(id);
        auto steadySince = std::chrono::steady_clock::now();
        EXPECT_TRUE(WaitUntil([&] {
            const Point origin = apps->ClientOrigin(id);
            const auto now = std::chrono::steady_clock::now();
            if (origin.x != lastOrigin.x || origin.y != lastOrigin.y) {
                lastOrigin = origin;
                steadySince = now;
            }
            return now - steadySince >= std::chrono::milliseconds(100);
        })) << "window '" << spec.title << "' never settled";
    }
    return id;
}

std::optional<WindowInfo> DesktopFixture::Listed(WindowId id) {
    for (auto& w : desktop->TopLevelWindows())
        if (w.id == id) return w;
    return std::nullopt;
}

std::vector<WindowId> DesktopFixture::ListedIds() {
    std::vector<WindowId> ids;
    for (auto& w : desktop->TopLevelWindows()) ids.push_back(w.id);
    return ids;
}

}  // namespace tavrin::x11test
