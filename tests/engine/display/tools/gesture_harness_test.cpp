// The harness itself: the actions it records with their parameters, the keys and times it
// gives the events, and its check that the window shows its backing.
#include "gesture_harness.h"

namespace vesk::testing {
namespace {

// Tests the fixture on itself. One test sends an action by hand and reads it back from the
// recorder, one plays a right-button drag and inspects the raw event blocks, and one draws and
// removes an XOR line under the window check. The raw blocks pass through this vector, which the
// event procedure fills and the test empties before its first input.
std::vector<FEventBlock> g_blocks;
int Keep(FEventBlock* b, void*) {
    g_blocks.push_back(*b);
    return 0;
}

class GestureHarnessTest : public GestureTest {};

TEST_F(GestureHarnessTest, ActionsAreRecordedWithTheirParameters) {
    void* a = FCreateNode(10.0, 10.0, 0);
    void* b = FCreateNode(20.0, 10.0, 0);
    FObjectList* list = FCreateList();
    FInsertObjectInList(a, list, 0);
    FInsertObjectInList(b, list, 0);
    FEventParameter params[3]{};
    params[0].kind = F_EVENT_LIST;
    params[0].list = list;
    params[1].kind = F_EVENT_DOUBLE;
    params[1].real = 2.5;
    params[2].kind = F_EVENT_OBJECT;
    params[2].object = a;
    ASSERT_NE(FSendEvent(space_, 8199, 3, params), 0);
    // The sender's list goes before the queue is pumped, yet two handles are expected below, so
    // the record must not depend on this list.
    FDeleteList(list);
    win::Pump();
    const std::vector<PostedAction> posted = Actions(8199);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].space, space_);
    ASSERT_EQ(posted[0].params.size(), 3u);
    EXPECT_EQ(posted[0].params[0].list.size(), 2u);
    EXPECT_EQ(posted[0].params[1].real, 2.5);
    EXPECT_EQ(posted[0].params[2].object, a);
}

TEST_F(GestureHarnessTest, InputsCarryTheirPointKeysAndTimes) {
    FAddEventProcedure(space_, 0xFFFF, 60, &Keep, nullptr);
    g_blocks.clear();
    Press({20, 30}, {.button = win::MouseButton::Right, .keys = kShift | kCtrl, .at = 1000});
    Move({40, 30}, {.button = win::MouseButton::Right, .at = 1121});
    Release({40, 30}, {.button = win::MouseButton::Right, .keys = kAlt, .at = 1200});
    std::vector<FEventBlock> mouse;
    for (const FEventBlock& b : g_blocks)
        if (b.kind == F_EVENT_BUTTON_PRESSED || b.kind == F_EVENT_MOUSE_MOVED ||
            b.kind == F_EVENT_BUTTON_RELEASED)
            mouse.push_back(b);
    ASSERT_EQ(mouse.size(), 3u);
    EXPECT_NEAR(mouse[0].x, 20, 0.5);
    EXPECT_NEAR(mouse[0].y, 30, 0.5);
    EXPECT_EQ(mouse[0].button, 3);
    // Keys count as 1, 2 and 4 and the right button as 64. The press already includes its button,
    // giving 67; the release no longer does, leaving Alt's 4.
    EXPECT_EQ(mouse[0].state, 64 | 1 | 2);
    EXPECT_EQ(mouse[0].time, 1000u);
    EXPECT_EQ(mouse[1].state, 64);
    EXPECT_EQ(mouse[1].time, 1121u);
    EXPECT_NEAR(mouse[2].x, 40, 0.5);
    EXPECT_EQ(mouse[2].state, 4);
}

TEST_F(GestureHarnessTest, ARubberBandOnTheWindowShows) {
    Node(50, 50);
    Redraw();
    EXPECT_TRUE(WindowShowsBacking());
    const double points[] = {10, 10, 90, 90};
    FDrawPolylineXor(space_, 1, 2, points);
    EXPECT_FALSE(WindowShowsBacking());
    // The same line drawn twice inverts the same pixels back.
    FDrawPolylineXor(space_, 1, 2, points);
    EXPECT_TRUE(WindowShowsBacking());
}

} // namespace
} // namespace vesk::testing
