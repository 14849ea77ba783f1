/*
 * Exercises the table of view windows: creating them by name, finding, placing, tiling and
 * destroying them. The fixture's fields hostParent_ and hostView_ decide which kind of window a
 * view gets. With both at 0 it is a top-level window, with a parent it is a child of that parent,
 * and with a view handle the host's own window is used. The tests set these fields before they
 * create a window, then compare its rectangle with exact pixel values on the headless screen of
 * 1920 by 1080.
 */
#include "views_fixture.h"

#include "session/trace.h"

#include "platform/win/styles.h"
#include "platform/win/window_class.h"

namespace vesk::objectmodel::testing {
namespace {

class ViewWindowsTest : public ViewsTest {
  protected:
    // A window of the host's own, at the screen position given.
    static win::Hwnd HostWindow(int x, int y, int width, int height) {
        // Some tests call this twice, so the class may already be registered. The result of
        // RegisterClass is therefore not looked at.
        win::WndClass cls;
        cls.proc = &win::DefWindowProc;
        cls.name = u"TestHost";
        win::RegisterClass(cls);
        return win::CreateWindowEx(0, u"TestHost", u"host", win::WS_OVERLAPPEDWINDOW, x, y, width,
                                   height, 0);
    }
    ViewWindow* Create(std::u16string_view name,
                       const std::optional<win::WindowPlacement>& placement = std::nullopt) {
        return CreateViewWindow(u"title", name, placement);
    }
};

TEST_F(ViewWindowsTest, WithoutAHostAViewGetsItsOwnTopLevelWindow) {
    ViewWindow* window = Create(u"T::#::D");
    ASSERT_NE(window, nullptr);
    const win::Hwnd hwnd = window->GetHwnd();
    EXPECT_EQ(win::GetParent(hwnd), 0u);
    EXPECT_TRUE(win::IsWindowVisible(hwnd));
    EXPECT_EQ(win::GetWindowText(hwnd), u"title");
    win::WndClass cls;
    ASSERT_TRUE(win::GetClassInfo(kViewWindowClass, &cls));
    EXPECT_EQ(cls.style, 8203u);
    // Rect holds edges and WindowBox holds a position with a size, so both lines describe one
    // place: 620 - 200 gives the height 420.
    EXPECT_EQ(Normal(hwnd), (win::Rect{0, 200, 594, 620}));
    EXPECT_EQ(window->GetRect(), (WindowBox{0, 200, 594, 420}));
    window->SetTopMost(true);
    EXPECT_TRUE(win::IsTopMost(hwnd));
    window->SetTopMost(false);
    EXPECT_FALSE(win::IsTopMost(hwnd));
    // Switching the topmost state on and off must neither move nor resize the window.
    EXPECT_EQ(window->GetRect(), (WindowBox{0, 200, 594, 420}));

    EXPECT_EQ(FindViewWindow(u"T::#::D"), window);
    EXPECT_EQ(ViewWindowCount(), 1);
    // A name already in the table is refused rather than losing the first window.
    EXPECT_EQ(Create(u"T::#::D"), nullptr);
    EXPECT_EQ(ViewWindowCount(), 1);

    DestroyViewWindow(u"T::#::D");
    EXPECT_FALSE(win::IsWindow(hwnd));
    EXPECT_EQ(FindViewWindow(u"T::#::D"), nullptr);
    EXPECT_EQ(ViewWindowCount(), 0);
    DestroyViewWindow(u"T::#::D"); // an unknown name does nothing
}

TEST_F(ViewWindowsTest, ASavedPlacementWinsAndAMaximisedWindowReportsTheScreen) {
    win::WindowPlacement saved;
    saved.showCmd = win::SW_SHOWNORMAL;
    saved.normalPosition = {40, 50, 440, 350};
    ViewWindow* window = Create(u"v", saved);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetRect(), (WindowBox{40, 50, 400, 300}));

    // The copy keeps the normal position of the saved placement, which is what RestoreAndActivate
    // returns to after the maximised state.
    win::WindowPlacement maximised = saved;
    maximised.showCmd = win::SW_SHOWMAXIMIZED;
    window->SetPlacement(maximised);
    EXPECT_EQ(window->GetRect(), (WindowBox{0, 0, 1920, 1080}));
    window->RestoreAndActivate();
    EXPECT_EQ(window->GetRect(), (WindowBox{40, 50, 400, 300}));
    EXPECT_EQ(win::GetActiveWindow(), window->GetHwnd());
}

TEST_F(ViewWindowsTest, APlacementOfAWindowThatIsGoneIsTracedAndChangesNothing) {
    std::vector<std::u16string> traces;
    // The sink refers to the local vector, so the previous sink has to be put back before this
    // test returns.
    const TraceSink previous = SetTraceSink([&](int level, std::u16string_view text) {
        EXPECT_EQ(level, kTraceError);
        traces.emplace_back(text);
    });
    hostView_ = HostWindow(10, 10, 300, 200);
    ViewWindow* window = Create(u"v");
    ASSERT_NE(window, nullptr);
    // The host destroys its window directly, not through DestroyViewWindow, so the view window
    // stays in the table with a handle that is no longer valid.
    win::DestroyWindow(hostView_);
    win::WindowPlacement placement;
    // 42 is a marker: GetPlacement still returns true but must leave the structure as it was. Each
    // of the two calls traces one error.
    placement.showCmd = 42;
    EXPECT_TRUE(window->GetPlacement(placement));
    EXPECT_EQ(placement.showCmd, 42);
    EXPECT_TRUE(window->SetPlacement(placement));
    SetTraceSink(previous);
    EXPECT_EQ(traces, (std::vector<std::u16string>{u"Invalid Window", u"Invalid Window"}));
}

TEST_F(ViewWindowsTest, AHostWindowIsUsedAsItIsAndStaysTheHosts) {
    hostParent_ = HostWindow(0, 0, 800, 600);
    hostView_ = HostWindow(10, 10, 300, 200);
    win::WindowPlacement saved;
    saved.showCmd = win::SW_SHOWNORMAL;
    saved.normalPosition = {5, 6, 205, 106};
    ViewWindow* window = Create(u"v", saved);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetHwnd(), hostView_);
    EXPECT_EQ(Normal(hostView_), saved.normalPosition);
    EXPECT_EQ(RememberedParentWindow(), hostParent_);
    DestroyViewWindow(u"v");
    // Destroying the view window removes only the view's entry, since the handle came from the
    // host and remains the host's to destroy.
    EXPECT_TRUE(win::IsWindow(hostView_));
    // A stale host answer gives no view window at all.
    win::DestroyWindow(hostView_);
    EXPECT_EQ(Create(u"w"), nullptr);
}

TEST_F(ViewWindowsTest, ChildWindowsInAHostWindowCascade) {
    hostParent_ = HostWindow(100, 50, 1000, 600);
    std::vector<ViewWindow*> windows;
    // Eleven windows are enough to see the cascade start again: window 5 is 45 pixels right of
    // window 0 at the same height, while window 10 is back at x 130 and 23 pixels lower.
    for (int i = 0; i < 11; ++i) {
        windows.push_back(Create(u"v" + std::u16string(1, static_cast<char16_t>(u'a' + i))));
        ASSERT_NE(windows.back(), nullptr);
        EXPECT_EQ(win::GetParent(windows.back()->GetHwnd()), hostParent_);
    }
    EXPECT_EQ(RememberedParentWindow(), hostParent_);
    const auto at = [&](int i) { return windows[i]->GetRect(); };
    EXPECT_EQ(at(0), CascadeChildBox({100, 50, 1100, 650}, 0));
    // The parent is 1000 by 600 at 100,50. The first child is offset from that corner by 30 and
    // 40, and its size is 70 percent of the parent's, 700 by 420.
    EXPECT_EQ(at(0), (WindowBox{130, 90, 700, 420}));
    EXPECT_EQ(at(5), (WindowBox{175, 90, 700, 420}));
    EXPECT_EQ(at(10), (WindowBox{130, 113, 700, 420}));

    // Tiling fills the parent's client area with the windows.
    TileViewWindowsVertically();
    win::Rect client;
    win::GetClientRect(hostParent_, &client);
    EXPECT_EQ(GetTileArea(), (WindowBox{0, 0, client.Width(), client.Height()}));
    EXPECT_EQ(at(0).y, 0);
    // The last window must end exactly at the right edge, so no strip is left over when the width
    // does not divide evenly by eleven.
    EXPECT_EQ(at(10).x + at(10).width, client.Width());

    // The remembered parent goes with the last view window.
    DestroyAllViewWindows();
    EXPECT_EQ(RememberedParentWindow(), 0u);
    EXPECT_TRUE(win::IsWindow(hostParent_));
}

TEST_F(ViewWindowsTest, TilingSkipsMinimisedWindowsAndUsesTheTileArea) {
    ViewWindow* a = Create(u"a");
    ViewWindow* minimised = Create(u"b");
    ViewWindow* c = Create(u"c");
    ViewWindow* d = Create(u"d");
    win::ShowWindow(minimised->GetHwnd(), win::SW_MINIMIZE);
    const WindowBox before = minimised->GetRect();
    // Three windows share the height of 100, as the minimised one is not counted. Each gets 33 and
    // the last takes the remainder: 20 + 33 = 53, 53 + 33 = 86, and 86 + 34 = 120, the bottom of
    // the area.
    SetTileArea(10, 20, 300, 100);
    TileViewWindowsHorizontally();
    EXPECT_EQ(a->GetRect(), (WindowBox{10, 20, 300, 33}));
    EXPECT_EQ(c->GetRect(), (WindowBox{10, 53, 300, 33}));
    EXPECT_EQ(d->GetRect(), (WindowBox{10, 86, 300, 34}));
    EXPECT_EQ(minimised->GetRect(), before);
    EXPECT_TRUE(HasVisibleViewWindow());

    CascadeViewWindows();
    // Cascaded windows take half the width and height of the tile area, 150 by 50 here, and this
    // one is moved 20 pixels right and down from its corner.
    EXPECT_EQ(c->GetRect(), (WindowBox{30, 40, 150, 50}));

    // The area of the current view, and back to the screen.
    ContextStore::GetInstance().SetValue(u"CVG_ViewName", u"d");
    SetTileAreaFromCurrentView();
    EXPECT_EQ(GetTileArea(), d->GetRect());
    UnsetTileArea();
    // The default area is 1052 high, although a maximised window reports the full 1080.
    EXPECT_EQ(GetTileArea(), (WindowBox{0, 0, 1920, 1052}));

    for (ViewWindow* w : {a, c, d})
        win::ShowWindow(w->GetHwnd(), win::SW_MINIMIZE);
    EXPECT_FALSE(HasVisibleViewWindow());
}

TEST_F(ViewWindowsTest, WithoutATileAreaAMainWindowOverMostOfTheScreenLeavesTheRightHalf) {
    const win::Hwnd main = HostWindow(0, 0, 1900, 1060);
    ViewHooks hooks = Fakes();
    // Starting from Fakes() keeps the other hooks answering, because SetViewHooks replaces the
    // whole set. The main window covers 1900 by 1060 of the screen, so the view gets x 960 and
    // width 960.
    hooks.mainWindow = [main] { return main; };
    SetViewHooks(hooks);
    ViewWindow* a = Create(u"a");
    TileViewWindowsHorizontally();
    EXPECT_EQ(a->GetRect(), (WindowBox{960, 0, 960, 1052}));
}

} // namespace
} // namespace vesk::objectmodel::testing
