// A space following its window's new client size, and windows given back or destroyed.
#include "platform/win/styles.h"
#include "window_device_support.h"

namespace vesk::testing {
namespace {

// Checks how a space and its window follow each other when the window changes size, and what
// becomes of windows that are made, adopted or destroyed. The resize tests move the real window
// first and then call ResizeDeviceWindow, which compares the new client size with the one recorded
// in the window table. World window, space extent, table entry and backing are then read back. The
// later tests work on the table's other numbers, where a window is either created by the engine or
// taken over from a host with its procedure saved for later.
class WindowResizeTest : public WindowDeviceTest {
  protected:
    void SetUp() override {
        WindowDeviceTest::SetUp();
        // One world unit per pixel, so the expected world windows below can be read directly as
        // client sizes. The space is then drawn once, so each test begins with a space that has
        // already been through a drawing.
        SetTransformWindow(kSlot, 0, 200, 0, 100);
        SetExtent(0, 200, 0, 100);
        BeginDeviceDrawing(space_);
        EndDeviceDrawing(space_);
    }
    void SetExtent(double x1, double x2, double y1, double y2) {
        RecSetDouble(space_, A_ESPACE_XMIN, x1);
        RecSetDouble(space_, A_ESPACE_XMAX, x2);
        RecSetDouble(space_, A_ESPACE_YMIN, y1);
        RecSetDouble(space_, A_ESPACE_YMAX, y2);
    }
    // Builds a list of one accepted entry. Only code 1124 counts its value, so a mode passed with
    // any other code sits in values[0] with a count of 0.
    static AttrList List(int code, int mode = 0) {
        AttrList list;
        AttrEntry& e = list.entries.emplace_back();
        e.code = code;
        e.accepted = true;
        e.layout = nullptr;
        e.count = code == 1124 ? 1 : 0;
        e.values[0].type = AttrValueType::Int;
        e.values[0].i = mode;
        return list;
    }
    std::vector<double> World() {
        double w[4];
        GetTransformWindow(kSlot, w);
        return {w[0], w[1], w[2], w[3]};
    }
    std::vector<double> Extent() {
        return {RecGetDouble(space_, A_ESPACE_XMIN), RecGetDouble(space_, A_ESPACE_XMAX),
                RecGetDouble(space_, A_ESPACE_YMIN), RecGetDouble(space_, A_ESPACE_YMAX)};
    }
};

TEST_F(WindowResizeTest, ModesKeepTheirCornerOrTheCentre) {
    struct Case {
        int mode;
        std::vector<double> world;
    };
    // The client grows from 200 x 100 to 400 x 150: widths double, heights grow by half.
    const Case cases[] = {
        {32, {0, 400, 0, 150}},      {34, {0, 400, -50, 100}},      {12, {-200, 200, 0, 150}},
        {14, {-200, 200, -50, 100}}, {2094, {-100, 300, -25, 125}},
    };
    for (const Case& c : cases) {
        // The cases share one space, so everything a resize changes is put back first. From the
        // second case on the real window already measures 400 x 150; it is the size recorded in
        // the table entry, reset to 200 x 100, that makes the resize see growth.
        SetTransformWindow(kSlot, 0, 200, 0, 100);
        SetExtent(0, 200, 0, 100);
        FindWindowEntry(kWindow)->width = 200;
        FindWindowEntry(kWindow)->height = 100;
        win::MoveWindow(hwnd_, 0, 0, 400, 150, false);
        ResizeDeviceWindow(space_, List(1124, c.mode));
        // The added 200 x 50 goes to the sides the mode leaves free. For the last case it is split
        // evenly: 100 on the left and right gives -100 to 300, and 25 below and above gives -25 to
        // 125.
        EXPECT_EQ(World(), c.world) << c.mode;
        EXPECT_EQ(Extent(), c.world) << c.mode;
        EXPECT_EQ(RecGetDouble(space_, A_ESPACE_DIMENSION), 400) << c.mode;
        EXPECT_DOUBLE_EQ(RecGetDouble(space_, A_ESPACE_PRECISION), 1.5) << c.mode;
        // The backing is made again at the new size.
        ASSERT_NE(GetWindowBacking(numfen_), nullptr);
        EXPECT_EQ(GetWindowBacking(numfen_)->width, 400);
        // Still one in use, so the old backing was released and not merely replaced.
        EXPECT_EQ(CountBackingsInUse(), 1);
    }
}

// With the zoom flag set, the extent no longer equals the world window and grows in proportion
// instead. The client width doubles, so the extent's width goes from 20 to 40 with its left edge
// held: -10 to 30. The height is unchanged, and so is -5 to 5.
TEST_F(WindowResizeTest, AZoomedSpaceScalesItsOwnExtent) {
    RecSetInt(space_, A_ESPACE_ZOOME, 1);
    SetExtent(-10, 10, -5, 5);
    win::MoveWindow(hwnd_, 0, 0, 400, 100, false);
    ResizeDeviceWindow(space_, List(1124, 32));
    EXPECT_EQ(World(), (std::vector<double>{0, 400, 0, 100}));
    EXPECT_EQ(Extent(), (std::vector<double>{-10, 30, -5, 5}));
}

TEST_F(WindowResizeTest, WithoutAModeOrWithATinyWindowTheWorldWindowStays) {
    win::MoveWindow(hwnd_, 0, 0, 300, 100, false);
    // Code 1125 carries no mode, so the table entry and the backing follow the window to 300 while
    // the world coordinates are left alone.
    ResizeDeviceWindow(space_, List(1125));
    EXPECT_EQ(World(), (std::vector<double>{0, 200, 0, 100}));
    EXPECT_EQ(FindWindowEntry(kWindow)->width, 300);
    EXPECT_EQ(GetWindowBacking(numfen_)->width, 300);

    const int backing = RecGetInt(numfen_, A_NUMFEN_SSWIN);
    // A client only 2 pixels wide or high is ignored altogether, even with a mode: the entry keeps
    // the 300 from the step above and the space keeps the same backing number.
    for (auto [w, h] : {std::pair{2, 100}, std::pair{100, 2}}) {
        win::MoveWindow(hwnd_, 0, 0, w, h, false);
        ResizeDeviceWindow(space_, List(1124, 32));
        EXPECT_EQ(World(), (std::vector<double>{0, 200, 0, 100}));
        EXPECT_EQ(FindWindowEntry(kWindow)->width, 300);
        EXPECT_EQ(RecGetInt(numfen_, A_NUMFEN_SSWIN), backing);
    }
    // Neither code: nothing at all.
    win::MoveWindow(hwnd_, 0, 0, 500, 100, false);
    ResizeDeviceWindow(space_, AttrList{});
    EXPECT_EQ(FindWindowEntry(kWindow)->width, 300);
}

TEST_F(WindowResizeTest, AnAdoptedWindowGetsItsProcedureBackAndStaysOpen) {
    // Static so that the lambda can count without capturing; a lambda with captures would not
    // convert to a window procedure pointer.
    static int hostCalls = 0;
    auto host = [](win::Hwnd, std::uint32_t, win::WParam, win::LParam) -> win::LResult {
        ++hostCalls;
        return 7;
    };
    const win::Hwnd adopted = win::CreateWindowEx(0, u"VeskV6", u"host", 0, 0, 0, 50, 50, 0);
    win::SetWindowProc(adopted, host);
    // Adopted as the engine does: its procedure saved, the engine's in its place.
    SetSavedWindowProc(7, win::SetWindowProc(adopted, [](win::Hwnd h, std::uint32_t m,
                                                         win::WParam w, win::LParam l) {
                           return static_cast<win::LResult>(VeskWindowProc(h, m, w, l));
                       }));
    SetEngineWindowHandle(7, adopted);
    FindWindowEntry(7)->adopted = true;
    // The host's procedure still runs after the engine's handling.
    hostCalls = 0;
    // This 7 is the value the host's procedure returns, which shows its result is passed on to the
    // sender. The 7 two lines below is the window's number.
    EXPECT_EQ(win::SendMessage(adopted, win::WM_NCACTIVATE, 1, 0), 7);
    EXPECT_EQ(hostCalls, 1);
    EXPECT_EQ(GetActiveEngineWindow(), 7);

    // Giving an adopted window back undoes the adoption in full: the host's procedure is
    // reinstalled, the saved one falls back to the default, and the lookup is cleared in both
    // directions.
    DestroyEngineWindow(7);
    EXPECT_TRUE(win::IsWindow(adopted));
    EXPECT_EQ(win::GetWindowProc(adopted), static_cast<win::WndProc>(host));
    EXPECT_EQ(GetSavedWindowProc(7), &win::DefWindowProc);
    EXPECT_EQ(GetEngineWindowHandle(7), 0u);
    EXPECT_EQ(GetEngineWindowNumber(adopted), -1);
    win::DestroyWindow(adopted);

    // An engine window is destroyed.
    DestroyEngineWindow(kWindow);
    EXPECT_FALSE(win::IsWindow(hwnd_));
    EXPECT_EQ(GetEngineWindowHandle(kWindow), 0u);
    // Neither a number whose window is already gone nor one past the table's end, 99 being the
    // last, may cause harm.
    DestroyEngineWindow(kWindow);
    DestroyEngineWindow(100);
}

TEST_F(WindowResizeTest, WindowsAreCreatedTopLevelOrAsChildren) {
    DeviceWindowRequest r;
    r.number = 8;
    r.x = 40;
    r.y = 30;
    r.width = 120;
    r.height = 80;
    r.title = u"X" + std::u16string(u"123"); // a title, whatever its first letter
    r.background = kRed;
    ASSERT_TRUE(CreateDeviceWindow(r));
    const win::Hwnd top = GetEngineWindowHandle(8);
    ASSERT_NE(top, 0u);
    EXPECT_EQ(win::GetWindowText(top), u"X123");
    EXPECT_TRUE(win::IsWindowVisible(top));
    win::Rect client;
    win::GetClientRect(top, &client);
    // The requested size is that of the client area, so any frame has to be added outside it.
    EXPECT_EQ(std::pair(client.right, client.bottom), std::pair(120, 80));
    EXPECT_FALSE(FindWindowEntry(8)->adopted);
    EXPECT_EQ(GetWindowBackgroundColor(8), kRed);
    // A number that has a window keeps it.
    r.width = 10;
    // The repeated request succeeds without applying its new width of 10.
    EXPECT_TRUE(CreateDeviceWindow(r));
    EXPECT_EQ(GetEngineWindowHandle(8), top);
    EXPECT_EQ(FindWindowEntry(8)->width, 120);

    // A child smaller than its display area (in pixels) gets the scroll bar of that side.
    DeviceWindowRequest c;
    c.number = 9;
    c.parent = hwnd_;
    c.width = 200;
    c.height = 80;
    // The area is 300 wide against a client of 200, so a horizontal bar is due. Its height of 80
    // equals the client's, which is not smaller, so there is no vertical one.
    c.area[1] = 300;
    c.area[3] = 80;
    c.title = u"";
    ASSERT_TRUE(CreateDeviceWindow(c));
    const win::Hwnd child = GetEngineWindowHandle(9);
    EXPECT_EQ(win::GetParent(child), hwnd_);
    const auto style = static_cast<std::uint32_t>(win::GetWindowLongPtr(child, win::GWL_STYLE));
    EXPECT_NE(style & win::WS_HSCROLL, 0u);
    EXPECT_EQ(style & win::WS_VSCROLL, 0u);
    EXPECT_EQ(style & (win::WS_DLGFRAME | win::WS_SYSMENU | win::WS_THICKFRAME), 0u)
        << "no caption";
    EXPECT_NE(style & win::WS_BORDER, 0u);
    EXPECT_NE(win::GetWindowLongPtr(hwnd_, win::GWL_STYLE) & win::WS_CLIPCHILDREN, 0);
    int low = -1, high = -1;
    win::GetScrollRange(child, win::SB_HORZ, &low, &high);
    // The sum is 117 * 0.05 = 5.85, cut to 5.
    EXPECT_EQ(std::pair(low, high), std::pair(0, 5)); // trunc((300 - 200 + 17) * 0.05)
    win::GetClientRect(child, &client);
    EXPECT_EQ(std::pair(client.right, client.bottom), std::pair(200, 80));
}

TEST_F(WindowResizeTest, OnlyALiveHostWindowIsAdopted) {
    const win::Hwnd host = win::CreateWindowEx(0, u"VeskV6", u"host", 0, 0, 0, 64, 48, 0);
    const win::WndProc previous = win::GetWindowProc(host);
    DeviceWindowRequest r;
    r.number = 11;
    r.adopting = true;
    // Refused in turn are no handle, a handle that names no window, a window already in the table
    // as number 5, and the engine's own hidden window. Each refusal must leave entry 11 untouched,
    // since the same request is used again for the host window.
    for (win::Hwnd refused : {win::Hwnd{0}, win::Hwnd{999999}, hwnd_, GetHiddenEngineWindow()}) {
        r.adopt = refused;
        EXPECT_FALSE(CreateDeviceWindow(r)) << refused;
        EXPECT_EQ(GetEngineWindowHandle(11), 0u);
        EXPECT_FALSE(FindWindowEntry(11)->adopted);
    }
    EXPECT_EQ(GetEngineWindowNumber(hwnd_), kWindow);
    r.adopt = host;
    ASSERT_TRUE(CreateDeviceWindow(r));
    EXPECT_EQ(GetEngineWindowHandle(11), host);
    EXPECT_TRUE(FindWindowEntry(11)->adopted);
    // The request gives no size; the entry takes the host window's own.
    EXPECT_EQ(FindWindowEntry(11)->width, 64);
    EXPECT_EQ(win::GetWindowProc(host), static_cast<win::WndProc>(&VeskWindowProc));
    EXPECT_EQ(GetSavedWindowProc(11), previous);
    // Closing the engine gives it back and leaves it open.
    FCloseVesk();
    EXPECT_TRUE(win::IsWindow(host));
    EXPECT_EQ(win::GetWindowProc(host), previous);
    win::DestroyWindow(host);
}

} // namespace
} // namespace vesk::testing
