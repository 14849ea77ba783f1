// A C host's view of the engine: windows run through the exported pump, input and picture
// calls only, with no window layer of the test's own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <vector>

#include "temp_dir.h"
#include "vesk/vesk.h"
#include "vesk/vesk_host.h"

// Defined in a C source file; without C linkage the linker would look for a C++ name and not find
// it.
extern "C" int HeadersInCConstants(void);

namespace {

constexpr int kSelectByClickTool = 0x1;
constexpr int kSelectionChanged = 8196;
// Width and height differ, so swapping them would fail the picture test.
constexpr int kWidth = 201, kHeight = 151;

// What is kept of one event. The values are copied because the log is read after the event
// procedure has returned; the selection stays empty for events other than a selection change.
struct Heard {
    int kind;
    int action;
    int key;
    std::vector<void*> selected;
};

// One log for the whole program, created on first use, because the event procedure is a plain
// function without access to the fixture. SetUp and TearDown empty it so that tests do not see
// each other's events.
std::vector<Heard>& Log() {
    static std::vector<Heard> log;
    return log;
}

// Event procedure for the tests. For a selection change it fetches parameter 1 through the event's
// serial number, copies the objects and deletes the list, which belongs to the receiver.
int Record(FEventBlock* block, void*) {
    Heard h{block->kind, block->action, block->key, {}};
    if (block->kind == F_EVENT_ENGINE_ACTION && block->action == kSelectionChanged) {
        FEventParameter p{};
        if (FGetActionParameter(block->serial, 1, &p) && p.list != nullptr) {
            for (FListCell* c = p.list->first; c != nullptr; c = c->next)
                h.selected.push_back(c->value);
            FDeleteList(p.list);
        }
    }
    Log().push_back(h);
    return 0;
}

class HostInterfaceTest : public ::testing::Test {
  protected:
    // The temporary directory is entered before the engine opens and left after it closes. The
    // former path is kept so that TearDown can step out before deleting the directory.
    void SetUp() override {
        previous_ = std::filesystem::current_path();
        dir_ = vesk::testing::MakeTempDir("vesk_host");
        std::filesystem::current_path(dir_);
        ASSERT_EQ(FOpenVesk(nullptr), VESK_VERSION);
        net_ = FCreateNet(FObjectName, u"net", 0);
        FSetCurrentNet(net_);
        // A symbol that draws: the character symbol of "A", ten units high.
        node_ = FCreateNode(50.0, 50.0, FObjectName, u"a", FSymbol, u"#65", FXYScaling, 10.0, 0);
        // The height comes before the width in this call. It returns the window's number, used by
        // the engine calls; the host calls take the handle fetched from it below.
        number_ = FCreateWindow(0, FVeskWindow, 0, 0, kHeight, kWidth, 0);
        ASSERT_NE(number_, 0);
        window_ = FGetWindowHandle(number_);
        // The world has the window's aspect, so the drawing fills it.
        space_ =
            FCreateSpace(0.0, 100.0, 0.0, 75.0, FWindowNumber, number_, FBackgroundColor, 9, 0);
        ASSERT_NE(space_, nullptr);
        FAssociateNetWithSpace(net_, space_);
        FDisplayNet(nullptr, space_, FDisplayMode, F_REDRAW, 0);
        // Works off what creating and displaying the scene has queued; the log is then emptied, so
        // a test counts only its own events.
        FHostPump();
        Log().clear();
    }
    void TearDown() override {
        FCloseVesk();
        FHostPump();
        Log().clear();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(dir_);
    }

    // Called by the tests after SetUp has pumped. Kinds that are not in the mask do not reach the
    // log.
    void Listen(int mask) { FAddEventProcedure(space_, mask, 50, &Record, nullptr); }

    std::vector<Heard> HeardOf(int kind) const {
        std::vector<Heard> out;
        for (const Heard& h : Log())
            if (h.kind == kind) out.push_back(h);
        return out;
    }

    // The stride counts bytes and a pixel takes four, so it is divided by 4 to step through the
    // array. With a stride of 804, pixel (2, 2) is element 2 * 201 + 2 = 404. The mask drops the
    // top byte, leaving the color.
    static std::uint32_t Pixel(const FHostPicture& p, int x, int y) {
        return p.pixels[static_cast<std::size_t>(y) * (p.stride / 4) + x] & 0xFFFFFFu;
    }

    std::filesystem::path previous_, dir_;
    void* net_ = nullptr;
    void* node_ = nullptr;
    void* space_ = nullptr;
    int number_ = 0;
    std::uint32_t window_ = 0;
};

TEST(HostHeaders, CompileAsCAndDefineTheConstantsTheirCommentsName) {
    EXPECT_EQ(HeadersInCConstants(), 1);
}

TEST_F(HostInterfaceTest, PostedActionsReachEventProceduresOnlyWhenPumped) {
    Listen(F_EVENT_ENGINE_ACTION);
    FSetVeskDefault(FVeskEventGeneration, 8192 | 16384 | 32768, 0);
    // Sending only queues the action: the log stays empty and work is reported as pending until
    // the host pumps.
    EXPECT_NE(FSendEvent(space_, 8192 + 100, 0, nullptr), 0);
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(FHostHasPendingWork(), 1);

    // The pump returns how much it handled, at least the one action. A single call must empty the
    // queue, so the second one returns 0.
    EXPECT_GE(FHostPump(), 1);
    ASSERT_EQ(HeardOf(F_EVENT_ENGINE_ACTION).size(), 1u);
    EXPECT_EQ(HeardOf(F_EVENT_ENGINE_ACTION)[0].action, 8192 + 100);
    EXPECT_EQ(FHostHasPendingWork(), 0);
    EXPECT_EQ(FHostPump(), 0);
}

TEST_F(HostInterfaceTest, TheTimerDelayTellsTheHostWhenToPumpForATick) {
    // -1 means that no timer is running, 0 that a tick is due, and a positive value is the wait in
    // milliseconds.
    EXPECT_EQ(FHostNextTimerDelay(), -1);
    Listen(F_EVENT_TIMER);
    FSetTimer(space_, 300, 1);
    // Some time may have passed since the timer was set, so only the range from 1 to 300 is
    // certain.
    const int delay = FHostNextTimerDelay();
    EXPECT_GT(delay, 0);
    EXPECT_LE(delay, 300);

    // Nothing ticks before the delay; a pump after it delivers the tick.
    EXPECT_TRUE(HeardOf(F_EVENT_TIMER).empty());
    // The delay is asked for again because part of it is already gone; five milliseconds more
    // cover rounding.
    std::this_thread::sleep_for(std::chrono::milliseconds(FHostNextTimerDelay() + 5));
    EXPECT_EQ(FHostNextTimerDelay(), 0);
    EXPECT_EQ(FHostHasPendingWork(), 1);
    FHostPump();
    EXPECT_EQ(HeardOf(F_EVENT_TIMER).size(), 1u);
    // The timer ended with its one tick, so there is nothing left to wait for.
    EXPECT_EQ(FHostNextTimerDelay(), -1);
}

TEST_F(HostInterfaceTest, AClickWithTheSelectionToolSelectsTheNodeUnderIt) {
    FSetVeskDefault(FVeskEventGeneration, 8192 | 16384 | 32768, 0);
    FSetDefaultEventProcedure(space_, kSelectByClickTool);
    Listen(F_EVENT_ENGINE_ACTION);
    int x = 0, y = 0;
    // The node sits at (50, 50) in world units; the click needs the matching pixel of the window.
    FConvertPointToPixel(space_, 50.0, 50.0, &x, &y);

    // The press and the release are both queued before the pump, and together they must give
    // exactly one selection change.
    ASSERT_EQ(FHostMouseButton(window_, F_HOST_BUTTON_LEFT, 1, x, y), 1);
    ASSERT_EQ(FHostMouseButton(window_, F_HOST_BUTTON_LEFT, 0, x, y), 1);
    FHostPump();

    const std::vector<Heard> changes = HeardOf(F_EVENT_ENGINE_ACTION);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].action, kSelectionChanged);
    EXPECT_EQ(changes[0].selected, std::vector<void*>{node_});
    // The selection is also read back directly, so the event and the engine's state must agree.
    // The caller deletes this list.
    FObjectList* selected = FGetSelectedObjects(space_, -1);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->count, 1);
    FDeleteList(selected);
}

TEST_F(HostInterfaceTest, InjectedInputArrivesAsItsEventKind) {
    Listen(F_EVENT_BUTTON_PRESSED | F_EVENT_BUTTON_RELEASED | F_EVENT_MOUSE_MOVED |
           F_EVENT_KEY_PRESSED | F_EVENT_KEY_RELEASED | F_EVENT_FOCUS_GAINED | F_EVENT_FOCUS_LOST |
           F_EVENT_CLOSE_REQUESTED);
    // The injector is a plain function pointer, so the lambdas cannot capture the fixture and get
    // the window handle as an argument.
    struct Case {
        const char* what;
        int (*inject)(std::uint32_t);
        int kind;
    };
    const Case cases[] = {
        {"move", [](std::uint32_t w) { return FHostMouseMove(w, 10, 10); }, F_EVENT_MOUSE_MOVED},
        {"right press",
         [](std::uint32_t w) { return FHostMouseButton(w, F_HOST_BUTTON_RIGHT, 1, 10, 10); },
         F_EVENT_BUTTON_PRESSED},
        {"right release",
         [](std::uint32_t w) { return FHostMouseButton(w, F_HOST_BUTTON_RIGHT, 0, 10, 10); },
         F_EVENT_BUTTON_RELEASED},
        {"focus out", [](std::uint32_t w) { return FHostFocus(w, 0); }, F_EVENT_FOCUS_LOST},
        {"focus in", [](std::uint32_t w) { return FHostFocus(w, 1); }, F_EVENT_FOCUS_GAINED},
        {"key down", [](std::uint32_t w) { return FHostKey(w, F_HOST_KEY_ESCAPE, 1); },
         F_EVENT_KEY_PRESSED},
        {"key up", [](std::uint32_t w) { return FHostKey(w, F_HOST_KEY_ESCAPE, 0); },
         F_EVENT_KEY_RELEASED},
        {"close", [](std::uint32_t w) { return FHostClose(w); }, F_EVENT_CLOSE_REQUESTED},
    };
    for (const Case& c : cases) {
        // Emptied for each case; only the expected kind is counted, so other events that come
        // along do no harm.
        Log().clear();
        ASSERT_EQ(c.inject(window_), 1) << c.what;
        FHostPump();
        EXPECT_EQ(HeardOf(c.kind).size(), 1u) << c.what;
    }
}

TEST_F(HostInterfaceTest, ThePictureIsTheWindowsClientAreaAndFollowsItsSize) {
    FHostPicture picture{};
    ASSERT_EQ(FHostGetPicture(window_, &picture), 1);
    ASSERT_NE(picture.pixels, nullptr);
    EXPECT_EQ(picture.width, kWidth);
    EXPECT_EQ(picture.height, kHeight);
    // Rows may be padded, so the stride is only bounded from below.
    EXPECT_GE(picture.stride, kWidth * 4);

    // The white background around the node, the letter's strokes in the node's box.
    EXPECT_EQ(Pixel(picture, 2, 2), 0xFFFFFFu);
    int x = 0, y = 0;
    FConvertPointToPixel(space_, 50.0, 50.0, &x, &y);
    // Counts pixels that are not white in a square of 17 by 17 around the node. Ten units are
    // about twenty pixels here, so the square lies within the letter's height.
    int dark = 0;
    for (int dy = -8; dy <= 8; ++dy)
        for (int dx = -8; dx <= 8; ++dx)
            if (Pixel(picture, x + dx, y + dy) != 0xFFFFFFu) ++dark;
    EXPECT_GT(dark, 3);

    ASSERT_EQ(FHostResize(window_, 300, 120), 1);
    FHostPump();
    // The structure still holds the old size, so the picture has to be fetched again after the
    // resize.
    ASSERT_EQ(FHostGetPicture(window_, &picture), 1);
    EXPECT_EQ(picture.width, 300);
    EXPECT_EQ(picture.height, 120);
}

TEST_F(HostInterfaceTest, StaleWindowsAndBadArgumentsAreRefusedWithoutEffect) {
    const std::uint32_t stale = 0x7FFF0000u;
    // Filled with values that are not zero, so that the checks below prove the refused call
    // cleared the structure. The pointer is never read through.
    FHostPicture picture{reinterpret_cast<const std::uint32_t*>(this), 1, 1, 4};
    EXPECT_EQ(FHostGetPicture(stale, &picture), 0);
    EXPECT_EQ(picture.pixels, nullptr);
    EXPECT_EQ(picture.width, 0);
    EXPECT_EQ(FHostGetPicture(window_, nullptr), 0);
    EXPECT_EQ(FHostMouseMove(stale, 1, 1), 0);
    EXPECT_EQ(FHostMouseButton(stale, F_HOST_BUTTON_LEFT, 1, 1, 1), 0);
    EXPECT_EQ(FHostKey(stale, F_HOST_KEY_RETURN, 1), 0);
    EXPECT_EQ(FHostChar(stale, u'x'), 0);
    EXPECT_EQ(FHostResize(stale, 10, 10), 0);
    EXPECT_EQ(FHostFocus(stale, 1), 0);
    EXPECT_EQ(FHostClose(stale), 0);

    // Values just outside the accepted ranges: buttons below 0 or above 2, keys 0 and 256, and a
    // negative width.
    EXPECT_EQ(FHostMouseButton(window_, 3, 1, 1, 1), 0);
    EXPECT_EQ(FHostMouseButton(window_, -1, 1, 1, 1), 0);
    EXPECT_EQ(FHostKey(window_, 0, 1), 0);
    EXPECT_EQ(FHostKey(window_, 256, 1), 0);
    EXPECT_EQ(FHostResize(window_, -1, 10), 0);
    // None of the refused calls may have left anything in the queue.
    EXPECT_EQ(FHostHasPendingWork(), 0);

    // A deleted window is stale too.
    FDeleteWindow(number_);
    EXPECT_EQ(FHostGetPicture(window_, &picture), 0);
    EXPECT_EQ(FHostMouseMove(window_, 1, 1), 0);
}

} // namespace
