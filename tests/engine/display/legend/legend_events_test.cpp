// Clicks in a legend window: the row pressed is highlighted and reported to the owner space with
// as many parameters as the row has, releases and double clicks are reported, and a row that
// went with its net is never touched again.
#include <gtest/gtest.h>

#include <vector>

#include "legend_support.h"

namespace vesk::testing {
namespace {

struct Action {
    int action;
    std::vector<FEventParameter> params;
};
std::vector<Action> g_actions;

int RecordEvent(FEventBlock* b, void*) {
    Action a{b->action, {}};
    FEventParameter p;
    for (int i = 0; FGetActionParameter(b->serial, i, &p) == 1; ++i)
        a.params.push_back(p);
    g_actions.push_back(a);
    return 0;
}

class LegendEventTest : public LegendWindowTest {
  protected:
    void SetUp() override {
        LegendWindowTest::SetUp();
        g_actions.clear();
        FSetVeskDefault(FVeskEventGeneration, 0xFFFF, 0);
        FAddEventProcedure(space_, 0x8000, 1, &RecordEvent, nullptr);
        group_ = Pumps(u"Pumps", {1, 2});
        Show();
        rows_ = Rows();
        ASSERT_EQ(rows_.size(), 4u);
    }
    // An event on the legend window at the row's height, inside its background.
    void Event(int kind, void* row, int button = 1) {
        FEventBlock b{};
        b.kind = kind;
        b.space = Parts().space;
        b.window = FGetWindowAssociatedWithSpace(b.space);
        b.x = 20.0;
        b.y = row != nullptr ? Y(row) : -50.0;
        b.pixelX = 20;
        b.pixelY = 5;
        b.button = button;
        b.rectangle[2] = -1;
        HandleLegendWindowEvent(&b, nullptr);
        win::Pump();
    }
    static int Number(void* row) { return RecGetInt(Common(row), A_OBJAPP_NUM); }

    void* group_ = nullptr;
    std::vector<void*> rows_;
};

TEST_F(LegendEventTest, PressesReportTheRowWithItsGroupPropertyAndEntry) {
    void* property = FGetObjectByName(F_PROPERTY_TYPE, u"state");
    struct Case {
        std::size_t row;
        std::size_t count;
        int entry; // the filter entry's number, 0 for none
    };
    for (const Case& c : {Case{0, 4, 0}, Case{1, 5, 0}, Case{2, 6, 1}, Case{3, 6, 2}}) {
        g_actions.clear();
        Event(F_EVENT_BUTTON_PRESSED, rows_[c.row], 2);
        ASSERT_EQ(g_actions.size(), 1u) << c.row;
        const Action& a = g_actions[0];
        EXPECT_EQ(a.action, 16385);
        ASSERT_EQ(a.params.size(), c.count) << c.row;
        EXPECT_EQ(a.params[2].kind, 1);
        EXPECT_EQ(a.params[2].integer, 2);
        EXPECT_EQ(a.params[3].kind, 4);
        EXPECT_EQ(a.params[3].object, group_);
        if (c.count >= 5) {
            EXPECT_EQ(a.params[4].object, property);
        }
        if (c.count == 6) {
            EXPECT_EQ(a.params[5].integer, c.entry);
        }
        // The row pressed is highlighted, the one before is not any more.
        EXPECT_EQ(Number(rows_[c.row]), 1);
        if (c.row > 0) {
            EXPECT_EQ(Number(rows_[c.row - 1]), 0);
        }
    }
}

TEST_F(LegendEventTest, ReleasesAndDoubleClicksAreReportedWithoutHighlighting) {
    Event(F_EVENT_BUTTON_RELEASED, nullptr);
    ASSERT_EQ(g_actions.size(), 1u);
    EXPECT_EQ(g_actions[0].action, 16386);
    EXPECT_EQ(g_actions[0].params.size(), 3u);
    Event(F_EVENT_DOUBLE_CLICKED, rows_[2]);
    ASSERT_EQ(g_actions.size(), 2u);
    EXPECT_EQ(g_actions[1].action, 16387);
    EXPECT_EQ(g_actions[1].params.size(), 6u);
    EXPECT_EQ(Number(rows_[2]), 999);
    // A press beside every row highlights nothing and reports nothing.
    Event(F_EVENT_BUTTON_PRESSED, nullptr);
    EXPECT_EQ(g_actions.size(), 2u);
}

TEST_F(LegendEventTest, TheHighlightedRowIsForgottenWithItsNet) {
    Event(F_EVENT_BUTTON_PRESSED, rows_[0]);
    ASSERT_EQ(Number(rows_[0]), 1);
    // The caller clears the legend net: the next press must not touch the gone row.
    FClearNet(Parts().net);
    void* other = FCreateDrawing(0.0, 0.0, FObjectNumber, 1, 0);
    Event(F_EVENT_BUTTON_PRESSED, nullptr);
    EXPECT_EQ(Number(other), 1);
    // The rebuilt legend (a row more, for that drawing) highlights its own rows.
    Show();
    void* top = Rows()[0];
    Event(F_EVENT_BUTTON_PRESSED, top);
    EXPECT_EQ(Number(top), 1);
}

} // namespace
} // namespace vesk::testing
