// Window listing on a real server: what the desktop reports for windows whose titles, classes,
// types, sizes, states and stacking the test chose itself.

#include <algorithm>

#include "tests/x11/DesktopFixture.h"

namespace tavrin::x11test {
namespace {

using WindowListTest = DesktopFixture;

int IndexOf(const std::vector<WindowId>& ids, WindowId id) {
    auto it = std::find(ids.begin(), ids.end(), id);
    return it == ids.end() ? -1 : int(it - ids.begin());
}

TEST_F(WindowListTest, ReportsTitlesClassesAndFramedRectangles) {
    TestWindowSpec utf8;
    utf8.title = "Blackjack \u2660 \u2013 Table";
    utf8.className = "Chromium";
    utf8.rect = {200, 150, 200 + 640, 150 + 480};
    TestWindowSpec latin1;
    latin1.title = "Caf\u00e9 Ol\u00e9";
    latin1.titleProperty = TitleProperty::WmNameLatin1;
    latin1.className = "Firefox-esr";
    latin1.rect = {900, 300, 900 + 300, 300 + 200};
    TestWindowSpec untitled;
    untitled.titleProperty = TitleProperty::NoTitle;
    untitled.rect = {1300, 700, 1700, 1000};

    WindowId a = CreateShown(utf8), b = CreateShown(latin1), c = CreateShown(untitled);

    auto ia = Listed(a), ib = Listed(b), ic = Listed(c);
    ASSERT_TRUE(ia && ib && ic);
    EXPECT_EQ(ia->title, "Blackjack \u2660 \u2013 Table");
    EXPECT_EQ(ia->className, "Chromium");
    EXPECT_EQ(ib->title, "Caf\u00e9 Ol\u00e9");  // Latin-1 WM_NAME comes back as UTF-8
    EXPECT_EQ(ib->className, "Firefox-esr");
    EXPECT_EQ(ic->title, "");
    for (const auto& info : {*ia, *ib, *ic}) {
        EXPECT_TRUE(info.visible);
        EXPECT_FALSE(info.minimised);
        EXPECT_EQ(info.role, WindowRole::Normal);
    }
    // The outer rectangle holds the frame: openbox adds a title bar above and borders around the
    // 640 x 480 client, and the frame's corner belongs to the window.
    EXPECT_GT(ia->rect.Height(), 480);
    EXPECT_GE(ia->rect.Width(), 640);
    EXPECT_LT(ia->rect.Width(), 640 + 40);
    EXPECT_EQ(desktop->TopLevelWindowAt({ia->rect.left, ia->rect.top}), a);
    EXPECT_EQ(desktop->TopLevelWindowAt({ia->rect.right - 1, ia->rect.bottom - 1}), a);
    EXPECT_NE(desktop->TopLevelWindowAt({ia->rect.right, ia->rect.bottom}), a);
    // GetWindow agrees with the list.
    auto again = desktop->GetWindow(a);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rect, ia->rect);
    EXPECT_EQ(again->title, ia->title);
}

TEST_F(WindowListTest, TitleChangesAreSeen) {
    WindowId id = CreateShown(TestWindowSpec{});
    apps->SetTitle(id, "Renamed \u00e9");
    EXPECT_TRUE(WaitUntil([&] { return desktop->GetWindow(id)->title == "Renamed \u00e9"; }));
}

TEST_F(WindowListTest, MinimisedAndWithdrawnWindowsAreNotVisible) {
    WindowId minimised = CreateShown(TestWindowSpec{});
    WindowId withdrawn = CreateShown(TestWindowSpec{});
    apps->Iconify(minimised);
    apps->Unmap(withdrawn);

    ASSERT_TRUE(WaitUntil([&] {
        auto m = desktop->GetWindow(minimised);
        return m && m->minimised && !m->visible;
    }));
    auto m = Listed(minimised);
    ASSERT_TRUE(m) << "a minimised window stays in the list";
    EXPECT_TRUE(m->minimised);
    EXPECT_FALSE(m->visible);

    ASSERT_TRUE(WaitUntil([&] { return !desktop->GetWindow(withdrawn)->visible; }));
    auto w = desktop->GetWindow(withdrawn);
    EXPECT_FALSE(w->visible);
    EXPECT_FALSE(w->minimised);
    EXPECT_TRUE(WaitUntil([&] { return !Listed(withdrawn); })) << "the manager dropped it";
}

TEST_F(WindowListTest, ListsTopmostFirstAndFollowsRaises) {
    WindowId a = CreateShown(TestWindowSpec{});
    WindowId b = CreateShown(TestWindowSpec{});
    WindowId c = CreateShown(TestWindowSpec{});
    auto ids = ListedIds();
    EXPECT_LT(IndexOf(ids, c), IndexOf(ids, b));
    EXPECT_LT(IndexOf(ids, b), IndexOf(ids, a));

    ASSERT_TRUE(desktop->BringToFront(a));
    ASSERT_TRUE(WaitUntil([&] { return ListedIds().front() == a; }));
    ids = ListedIds();
    EXPECT_LT(IndexOf(ids, a), IndexOf(ids, c));
    EXPECT_LT(IndexOf(ids, c), IndexOf(ids, b));
}

TEST_F(WindowListTest, WindowTypesGiveRoles) {
    const struct {
        const char* type;
        WindowRole role;
    } cases[] = {
        {"_NET_WM_WINDOW_TYPE_NORMAL", WindowRole::Normal},
        {"_NET_WM_WINDOW_TYPE_DESKTOP", WindowRole::Desktop},
        {"_NET_WM_WINDOW_TYPE_DOCK", WindowRole::Dock},
        {"_NET_WM_WINDOW_TYPE_TOOLBAR", WindowRole::Toolbar},
        {"_NET_WM_WINDOW_TYPE_MENU", WindowRole::Menu},
        {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU", WindowRole::Menu},
        {"_NET_WM_WINDOW_TYPE_POPUP_MENU", WindowRole::Menu},
        {"_NET_WM_WINDOW_TYPE_SPLASH", WindowRole::Splash},
        {"_NET_WM_WINDOW_TYPE_NOTIFICATION", WindowRole::Notification},
        {"_NET_WM_WINDOW_TYPE_TOOLTIP", WindowRole::Tooltip},
        {"_NET_WM_WINDOW_TYPE_DIALOG", WindowRole::Dialog},
        {"_NET_WM_WINDOW_TYPE_UTILITY", WindowRole::Normal},
    };
    for (const auto& c : cases) {
        TestWindowSpec spec;
        spec.title = c.type;
        spec.windowType = c.type;
        WindowId id = apps->Create(spec);
        auto info = desktop->GetWindow(id);
        ASSERT_TRUE(info) << c.type;
        EXPECT_EQ(info->role, c.role) << c.type;
    }
}

TEST_F(WindowListTest, DescendantTitlesInTreeOrder) {
    WindowId top = CreateShown(TestWindowSpec{});
    TestWindowSpec child;
    child.parent = top;
    child.rect = {0, 0, 50, 50};
    child.title = "Microsoft Edge";
    WindowId first = apps->Create(child);
    child.title = "";
    child.titleProperty = TitleProperty::NoTitle;
    WindowId second = apps->Create(child);
    child.parent = second;
    child.title = "grandchild";
    child.titleProperty = TitleProperty::Both;
    apps->Create(child);
    child.parent = first;
    child.title = "under first";
    apps->Create(child);

    EXPECT_EQ(desktop->DescendantTitles(top),
              (std::vector<std::string>{"Microsoft Edge", "under first", "grandchild"}));
}

TEST_F(WindowListTest, WindowAtPointAndTheBareDesktop) {
    TestWindowSpec spec;
    spec.rect = {300, 300, 700, 600};
    WindowId lower = CreateShown(spec);
    spec.rect = {500, 400, 900, 700};
    WindowId upper = CreateShown(spec);
    auto lo = Listed(lower), up = Listed(upper);
    ASSERT_TRUE(lo && up);

    EXPECT_EQ(desktop->TopLevelWindowAt({lo->rect.left + 5, lo->rect.top + 5}), lower);
    EXPECT_EQ(desktop->TopLevelWindowAt({up->rect.left + 5, up->rect.top + 5}), upper);
    // Where they overlap the upper one shows.
    EXPECT_EQ(desktop->TopLevelWindowAt({up->rect.left + 5, lo->rect.bottom - 5}), upper);
    EXPECT_EQ(desktop->TopLevelWindowAt({5, 1070}), desktop->DesktopWindow());
    EXPECT_EQ(desktop->TopLevelWindowAt({-1, 10}), kNoWindow);
    EXPECT_EQ(desktop->TopLevelWindowAt({1920, 10}), kNoWindow);
}

TEST_F(WindowListTest, DestroyedWindowIsNotAWindow) {
    WindowId id = CreateShown(TestWindowSpec{});
    EXPECT_TRUE(desktop->IsWindow(id));
    EXPECT_TRUE(desktop->IsWindow(desktop->DesktopWindow()));
    apps->Destroy(id);
    EXPECT_FALSE(desktop->IsWindow(id));
    EXPECT_FALSE(desktop->GetWindow(id));
    EXPECT_TRUE(desktop->DescendantTitles(id).empty());
    EXPECT_FALSE(desktop->BringToFront(id));
    EXPECT_FALSE(desktop->IsWindow(kNoWindow));
    EXPECT_FALSE(desktop->GetWindow(kNoWindow));
    EXPECT_TRUE(WaitUntil([&] { return !Listed(id); }));
}

TEST_F(WindowListTest, ForegroundFollowsBringToFront) {
    WindowId a = CreateShown(TestWindowSpec{});
    WindowId b = CreateShown(TestWindowSpec{});
    ASSERT_TRUE(desktop->BringToFront(a));
    EXPECT_EQ(desktop->ForegroundWindow(), a);
    EXPECT_EQ(ListedIds().front(), a);
    ASSERT_TRUE(desktop->BringToFront(b));
    EXPECT_EQ(desktop->ForegroundWindow(), b);
    EXPECT_EQ(ListedIds().front(), b);
}

TEST_F(WindowListTest, BringToFrontRestoresAMinimisedWindow) {
    WindowId id = CreateShown(TestWindowSpec{});
    CreateShown(TestWindowSpec{});
    apps->Iconify(id);
    ASSERT_TRUE(WaitUntil([&] { return desktop->GetWindow(id)->minimised; }));
    ASSERT_TRUE(desktop->BringToFront(id));
    EXPECT_TRUE(WaitUntil([&] {
        auto info = desktop->GetWindow(id);
        return info->visible && !info->minimised && desktop->ForegroundWindow() == id;
    }));
}

// Without a window manager the root's children are the top-level windows, in the server's
// stacking order, and their rectangles are their own.
TEST_F(WindowListTest, WithoutAWindowManager) {
    ServerOptions options;
    options.windowManager = false;
    Start(options);
    EXPECT_FALSE(desktop->HasWindowManager());

    TestWindowSpec spec;
    spec.title = "bottom";
    spec.rect = {10, 20, 410, 320};
    WindowId bottom = CreateShown(spec);
    spec.title = "top";
    spec.rect = {100, 100, 300, 200};
    WindowId top = CreateShown(spec);
    spec.title = "popup";
    spec.overrideRedirect = true;
    spec.windowType = "_NET_WM_WINDOW_TYPE_POPUP_MENU";
    spec.rect = {1000, 10, 1100, 110};
    WindowId popup = CreateShown(spec);
    spec.title = "hidden";
    spec.overrideRedirect = false;
    spec.windowType.clear();
    spec.map = false;
    WindowId hidden = apps->Create(spec);

    // Newest on top, unmapped windows included.
    auto ids = ListedIds();
    EXPECT_EQ(IndexOf(ids, hidden), 0);
    EXPECT_EQ(IndexOf(ids, popup), 1);
    EXPECT_LT(IndexOf(ids, top), IndexOf(ids, bottom));
    auto b = Listed(bottom), p = Listed(popup), h = Listed(hidden);
    ASSERT_TRUE(b && p && h);
    EXPECT_EQ(b->rect, (Rect{10, 20, 410, 320}));
    EXPECT_EQ(b->title, "bottom");
    EXPECT_TRUE(b->visible);
    EXPECT_EQ(p->role, WindowRole::Menu);
    EXPECT_FALSE(h->visible);
    EXPECT_FALSE(h->minimised);

    EXPECT_EQ(desktop->TopLevelWindowAt({150, 150}), top);
    EXPECT_EQ(desktop->TopLevelWindowAt({20, 300}), bottom);
    ASSERT_TRUE(desktop->BringToFront(bottom));
    EXPECT_EQ(desktop->ForegroundWindow(), bottom);
    EXPECT_EQ(desktop->TopLevelWindowAt({150, 150}), bottom);
}

// A manager that dies leaves its properties on the root; the stale stacking list must not be
// trusted, so the listing falls back to the window tree.
TEST_F(WindowListTest, ManagerThatDiedIsNoticed) {
    WindowId id = CreateShown(TestWindowSpec{});
    server->StopWindowManager();
    EXPECT_TRUE(WaitUntil([&] { return !desktop->HasWindowManager(); }));
    TestWindowSpec spec;
    spec.title = "after the manager";
    WindowId later = apps->Create(spec);
    auto ids = ListedIds();
    EXPECT_NE(IndexOf(ids, later), -1);
    EXPECT_NE(IndexOf(ids, id), -1);
}

}  // namespace
}  // namespace tavrin::x11test
