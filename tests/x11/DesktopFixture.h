#pragma once
// A private X server (with openbox unless asked otherwise), the desktop under test connected to
// it, and a second connection that plays the other applications.

#include <gtest/gtest.h>

#include <memory>

#include "platform/x11/X11Desktop.h"
#include "platform/x11/testkit/PrivateServer.h"
#include "platform/x11/testkit/TestDisplay.h"

namespace tavrin::x11test {

class DesktopFixture : public ::testing::Test {
  protected:
    void SetUp() override { Start(ServerOptions{}); }

    // Replaces the server; tests that need another screen or no manager call it first thing.
    void Start(const ServerOptions& options);

    // Creates a window and waits until the desktop lists it as shown (managed and framed when a
    // manager runs).
    WindowId CreateShown(const TestWindowSpec& spec);
    std::optional<WindowInfo> Listed(WindowId id);
    std::vector<WindowId> ListedIds();

    std::unique_ptr<PrivateServer> server;
    std::unique_ptr<X11Desktop> desktop;
    std::unique_ptr<TestDisplay> apps;
};

}  // namespace tavrin::x11test
