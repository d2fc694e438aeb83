// Synthesised input on a real server: normalised moves land on every pixel, clicks arrive at the
// right pixel with the right button (also for a left-handed mapping), keys and DPI are read back.

#include <cmath>

#include "platform/x11/NormalisedCoords.h"
#include "tests/x11/DesktopFixture.h"

namespace tavrin::x11test {
namespace {

// How callers normalise a pixel: double precision, truncated.
int Normalise(int pixel, int extent) {
    return int(65535.0 / (extent - 1) * pixel);
}

TEST(NormalisedCoordsTest, EveryPixelOfEveryAxisComesBack) {
    for (int extent : {2, 3, 480, 640, 768, 1080, 1366, 1920, 2160, 2560, 3840, 7680, 32767}) {
        int wrong = 0;
        for (int p = 0; p < extent; ++p)
            wrong += x11::NormalisedToPixel(Normalise(p, extent), extent) != p;
        EXPECT_EQ(wrong, 0) << "extent " << extent;
    }
    EXPECT_EQ(Normalise(960, 1920), 32784);
    EXPECT_EQ(x11::NormalisedToPixel(32784, 1920), 960);
    EXPECT_EQ(x11::NormalisedToPixel(-7, 1920), 0);
    EXPECT_EQ(x11::NormalisedToPixel(70000, 1920), 1919);
    EXPECT_EQ(x11::NormalisedToPixel(65535, 1), 0);
}

using InputTest = DesktopFixture;

TEST_F(InputTest, PointerReachesEveryPixelOfBothAxes) {
    const Size screen = desktop->ScreenSize();
    ASSERT_EQ(screen, (Size{1920, 1080}));
    int wrong = 0;
    for (int x = 0; x < screen.width; ++x) {
        desktop->MovePointerNormalised(Normalise(x, screen.width), Normalise(540, screen.height));
        wrong += desktop->PointerPosition() != Point{x, 540};
    }
    for (int y = 0; y < screen.height; ++y) {
        desktop->MovePointerNormalised(Normalise(960, screen.width), Normalise(y, screen.height));
        wrong += desktop->PointerPosition() != Point{960, y};
    }
    EXPECT_EQ(wrong, 0);
}

struct ClickTarget {
    WindowId id;
    Rect rect;
};

ClickTarget MakeTarget(TestDisplay& apps) {
    TestWindowSpec spec;
    spec.overrideRedirect = true;
    spec.rect = {400, 300, 700, 500};
    return {apps.Create(spec), spec.rect};
}

void MoveTo(X11Desktop& desktop, Point p) {
    desktop.MovePointerNormalised(Normalise(p.x, 1920), Normalise(p.y, 1080));
}

TEST_F(InputTest, ClickArrivesAtThePixelWithTheButtonPressed) {
    ClickTarget target = MakeTarget(*apps);
    const struct {
        MouseButton button;
        unsigned int logical;
        Point at;
    } cases[] = {{MouseButton::Left, 1, {467, 369}},
                 {MouseButton::Right, 3, {699, 499}},
                 {MouseButton::Left, 1, {400, 300}}};
    for (const auto& c : cases) {
        MoveTo(*desktop, c.at);
        desktop->PressButton(c.button);
        EXPECT_TRUE(desktop->IsButtonDown(c.button));
        desktop->ReleaseButton(c.button);
        EXPECT_FALSE(desktop->IsButtonDown(c.button));
        auto presses = apps->TakeButtonPresses(target.id, std::chrono::milliseconds(2000));
        ASSERT_EQ(presses.size(), 1u);
        EXPECT_EQ(presses[0].button, c.logical);
        EXPECT_EQ(presses[0].rootX, c.at.x);
        EXPECT_EQ(presses[0].rootY, c.at.y);
        EXPECT_EQ(presses[0].x, c.at.x - target.rect.left);
        EXPECT_EQ(presses[0].y, c.at.y - target.rect.top);
    }
}

// A left-handed user: the primary button is the physical right one, which the server reports as
// logical button 1. The caller presses Right when ButtonsSwapped() says so.
TEST_F(InputTest, SwappedButtonsPressThePrimaryButton) {
    ClickTarget target = MakeTarget(*apps);
    EXPECT_FALSE(desktop->ButtonsSwapped());
    apps->SetButtonsSwapped(true);
    EXPECT_TRUE(desktop->ButtonsSwapped());

    MoveTo(*desktop, {500, 400});
    desktop->PressButton(MouseButton::Right);
    EXPECT_TRUE(desktop->IsButtonDown(MouseButton::Right));
    EXPECT_FALSE(desktop->IsButtonDown(MouseButton::Left));
    desktop->ReleaseButton(MouseButton::Right);
    EXPECT_FALSE(desktop->IsButtonDown(MouseButton::Right));
    auto presses = apps->TakeButtonPresses(target.id, std::chrono::milliseconds(2000));
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, 1u);

    desktop->PressButton(MouseButton::Left);
    EXPECT_TRUE(desktop->IsButtonDown(MouseButton::Left));
    desktop->ReleaseButton(MouseButton::Left);
    presses = apps->TakeButtonPresses(target.id, std::chrono::milliseconds(2000));
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].button, 3u);

    apps->SetButtonsSwapped(false);
    EXPECT_FALSE(desktop->ButtonsSwapped());
}

TEST_F(InputTest, ControlKeyIsReadBack) {
    EXPECT_FALSE(desktop->IsCtrlDown());
    desktop->PressKey(Key::Control);
    EXPECT_TRUE(desktop->IsCtrlDown());
    desktop->PressKey(Key::Zero);
    desktop->ReleaseKey(Key::Zero);
    EXPECT_TRUE(desktop->IsCtrlDown());
    desktop->ReleaseKey(Key::Control);
    EXPECT_FALSE(desktop->IsCtrlDown());
    desktop->PressKey(Key::Zero);
    EXPECT_FALSE(desktop->IsCtrlDown());
    desktop->ReleaseKey(Key::Zero);
}

// The stop key is grabbed on the root: its presses reach the program while another window has the
// focus, other keys do not count, a key another program holds is refused, an empty name releases.
TEST_F(InputTest, GlobalStopKeyIsSeenWhateverHasTheFocus) {
    TestWindowSpec spec;
    spec.title = "Browser with the focus";
    const WindowId browser = CreateShown(spec);
    ASSERT_TRUE(desktop->BringToFront(browser));

    ASSERT_TRUE(desktop->GrabGlobalKey("Pause"));
    EXPECT_EQ(desktop->TakeGlobalKeyPresses(), 0);
    apps->TypeKey("Pause");
    apps->TypeKey("F11");
    apps->TypeKey("Pause");
    int presses = 0;
    EXPECT_TRUE(WaitUntil([&] { return (presses += desktop->TakeGlobalKeyPresses()) >= 2; }));
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(desktop->TakeGlobalKeyPresses(), 0);

    EXPECT_FALSE(desktop->GrabGlobalKey("NoSuchKeyName"));
    EXPECT_FALSE(desktop->GrabGlobalKey(""));  // released
    apps->TypeKey("Pause");
    apps->Sync();
    EXPECT_EQ(desktop->TakeGlobalKeyPresses(), 0);

    ASSERT_TRUE(apps->GrabKey("F12"));
    EXPECT_FALSE(desktop->GrabGlobalKey("F12"));  // another program holds it
    EXPECT_TRUE(desktop->GrabGlobalKey("Scroll_Lock"));
}

TEST_F(InputTest, LogicalDpiFromXftElseFromTheScreenSize) {
    ServerOptions options;
    options.width = 1280;
    options.height = 720;
    options.windowManager = false;
    options.extraArguments = {"-dpi", "144"};
    Start(options);
    EXPECT_EQ(desktop->ScreenSize(), (Size{1280, 720}));
    EXPECT_EQ(desktop->LogicalDpi(), 144);
    apps->SetRootResources("Xcursor.size:\t24\nXft.dpi:\t120\n");
    EXPECT_EQ(desktop->LogicalDpi(), 120);
    apps->SetRootResources("Xft.dpi: 96.4\n");
    EXPECT_EQ(desktop->LogicalDpi(), 96);
    apps->SetRootResources("Xft.dpi: nonsense\n");
    EXPECT_EQ(desktop->LogicalDpi(), 144);
    apps->SetRootResources("");
    EXPECT_EQ(desktop->LogicalDpi(), 144);
}

}  // namespace
}  // namespace tavrin::x11test
