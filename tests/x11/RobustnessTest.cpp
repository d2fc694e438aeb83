// What a live desktop does to the layer: windows vanish between listing and asking, another
// toolkit owns the process-wide error handler, the X server goes away.

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/x11/DesktopFixture.h"

namespace tavrin::x11test {
namespace {

// The permissions of the System V segments this process created that still exist, as the kernel
// prints them (octal; 01000 is "marked for removal").
std::vector<std::string> OurSharedMemorySegments() {
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);  // header: key shmid perms size cpid lpid nattch ...
    std::vector<std::string> perms;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key, shmid, size, cpid;
        std::string mode;
        if (fields >> key >> shmid >> mode >> size >> cpid && cpid == getpid())
            perms.push_back(mode);
    }
    return perms;
}

using RobustnessTest = DesktopFixture;

// 1,000 windows come and go while two other threads (a worker and a user-interface thread, as in
// the program) list, query, capture and poll through the same desktop.
TEST_F(RobustnessTest, ChurnWhileListingAndQuerying) {
    std::atomic<bool> done{false};
    std::atomic<int> created{0};
    std::vector<WindowId> destroyed;
    std::thread churn([&] {
        auto own = TestDisplay::Open(server->Name());
        ASSERT_NE(own, nullptr);
        std::vector<WindowId> alive;
        for (int i = 0; i < 1000; ++i) {
            TestWindowSpec spec;
            spec.title = "churn " + std::to_string(i);
            spec.rect = {(i * 37) % 1500, (i * 53) % 800, (i * 37) % 1500 + 460,
                         (i * 53) % 800 + 420};
            spec.overrideRedirect = i % 7 == 0;
            WindowId id = own->Create(spec);
            if (i % 3 == 0) {
                spec.parent = id;
                spec.overrideRedirect = false;
                spec.rect = {0, 0, 20, 20};
                own->Create(spec);
            }
            alive.push_back(id);
            created.store(i + 1);
            // Long enough for the manager to take most of them on before they go.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (alive.size() > 30) {
                own->Destroy(alive.front());
                destroyed.push_back(alive.front());
                alive.erase(alive.begin());
            }
        }
        for (WindowId id : alive) {
            own->Destroy(id);
            destroyed.push_back(id);
        }
        own->Sync();
        done.store(true);
    });
    std::atomic<long> queries{0};
    std::thread lister([&] {
        while (!done.load()) {
            for (const auto& w : desktop->TopLevelWindows()) {
                desktop->GetWindow(w.id);
                desktop->DescendantTitles(w.id);
                desktop->IsWindow(w.id);
                desktop->TopLevelWindowAt({w.rect.left + 1, w.rect.top + 1});
                ++queries;
            }
        }
    });
    std::thread worker([&] {
        while (!done.load()) {
            ScreenImage image;
            EXPECT_TRUE(desktop->CaptureScreen({100, 100, 610, 600}, image));
            desktop->ForegroundWindow();
            desktop->PointerPosition();
            desktop->IsButtonDown(MouseButton::Left);
            if (auto top = desktop->TopLevelWindows(); !top.empty())
                desktop->BringToFront(top.front().id);
        }
    });
    churn.join();
    lister.join();
    worker.join();
    EXPECT_EQ(created.load(), 1000);
    EXPECT_GT(queries.load(), 0);

    // Settled: nothing destroyed is listed or answered any more.
    std::vector<WindowId> ids = ListedIds();
    for (WindowId id : destroyed) {
        EXPECT_FALSE(desktop->IsWindow(id));
        EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 0);
    }
    EXPECT_TRUE(desktop->Connected());

    // One segment, private to the user and already marked for removal.
    EXPECT_EQ(OurSharedMemorySegments(), std::vector<std::string>{"1600"});
    desktop.reset();
    EXPECT_TRUE(OurSharedMemorySegments().empty());
}

// A toolkit's handler (Qt installs one) keeps getting its own connection's errors while the
// desktop traps errors about vanished windows, from another thread at the same time, and is in
// charge again afterwards.
TEST_F(RobustnessTest, ForeignErrorHandlerKeepsItsErrors) {
    desktop.reset();
    TestDisplay::InstallCountingErrorHandler();
    desktop = X11Desktop::Open(server->Name());
    ASSERT_NE(desktop, nullptr);
    WindowId gone = apps->Create(TestWindowSpec{});
    apps->Destroy(gone);

    auto foreign = TestDisplay::Open(server->Name());
    constexpr int kProvoked = 300;
    std::thread toolkit([&] {
        for (int i = 0; i < kProvoked; ++i) foreign->ProvokeError();
    });
    for (int i = 0; i < 300; ++i) {
        EXPECT_FALSE(desktop->GetWindow(gone));
        EXPECT_FALSE(desktop->IsWindow(gone));
    }
    toolkit.join();
    EXPECT_EQ(TestDisplay::CountedErrors(), kProvoked);

    EXPECT_FALSE(desktop->BringToFront(gone));
    EXPECT_EQ(TestDisplay::CountedErrors(), kProvoked) << "trapped errors stay with the desktop";
    apps->ProvokeError();
    EXPECT_EQ(TestDisplay::CountedErrors(), kProvoked + 1) << "the toolkit's handler is back";
    TestDisplay::UninstallCountingErrorHandler();
}

TEST_F(RobustnessTest, ServerGoingAwayEndsNothing) {
    WindowId id = CreateShown(TestWindowSpec{});
    ScreenImage image;
    ASSERT_TRUE(desktop->CaptureScreen({0, 0, 100, 100}, image));
    apps.reset();
    server->StopServer();

    EXPECT_TRUE(desktop->TopLevelWindows().empty());
    EXPECT_FALSE(desktop->Connected());
    EXPECT_FALSE(desktop->GetWindow(id));
    EXPECT_FALSE(desktop->IsWindow(id));
    EXPECT_EQ(desktop->ForegroundWindow(), kNoWindow);
    EXPECT_FALSE(desktop->BringToFront(id));
    EXPECT_FALSE(desktop->CaptureScreen({0, 0, 100, 100}, image));
    desktop->MovePointerNormalised(100, 100);
    desktop->PressButton(MouseButton::Left);
    desktop->ReleaseButton(MouseButton::Left);
    EXPECT_FALSE(desktop->IsButtonDown(MouseButton::Left));
    EXPECT_EQ(desktop->ScreenSize(), Size{});
    desktop.reset();
    EXPECT_TRUE(OurSharedMemorySegments().empty());
}

TEST(X11DesktopOpen, NoServerIsNull) {
    EXPECT_EQ(X11Desktop::Open(":4097"), nullptr);
}

}  // namespace
}  // namespace tavrin::x11test
