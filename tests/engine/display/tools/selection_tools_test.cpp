// The selection tools driven by gestures: selection on press, a click on a selected object,
// Shift adding and toggling, zones with and without Shift, zone tracking, objects that cannot
// be selected, a drag carried out by another tool, aborts, and what stays on the window.
#include <algorithm>

#include "gesture_harness.h"

namespace vesk::testing {
namespace {

class SelectionToolTest : public GestureTest {
  protected:
    void SetUp() override {
        GestureTest::SetUp();
        a_ = FCreateNode(30.0, 30.0, FSymbol, u"#79", 0);
        b_ = FCreateNode(70.0, 30.0, FSymbol, u"#79", 0);
        c_ = FCreateNode(50.0, 70.0, FSymbol, u"#79", 0);
        Redraw();
        actions_.clear();
    }
    static std::vector<void*> Sorted(std::vector<void*> v) {
        std::ranges::sort(v);
        return v;
    }
    std::vector<void*> Selected() const {
        FObjectList* list = FGetSelectedObjects(space_, -1);
        return Sorted(list != nullptr ? Items(list) : std::vector<void*>{});
    }
    void SelectFirst(const std::vector<void*>& objects) {
        for (void* o : objects)
            FSelectObject(o, nullptr);
        Redraw();
        actions_.clear();
    }
    // The unselected and selected lists of each selection change posted since the mark.
    struct Change {
        std::vector<void*> unselected, selected;
        bool operator==(const Change&) const = default;
    };
    std::vector<Change> Changes() const {
        std::vector<Change> out;
        for (const PostedAction& a : Actions(8196))
            out.push_back({Sorted(a.params.at(0).list), Sorted(a.params.at(1).list)});
        return out;
    }
    void *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
};

TEST_F(SelectionToolTest, APressSelectsAtOnceAndAClickOnASelectionKeepsOnlyIt) {
    FSetDefaultEventProcedure(space_, 0x2);
    SelectFirst({b_});
    Press({30, 30});
    EXPECT_EQ(Selected(), Sorted({a_}));
    EXPECT_EQ(Changes(), (std::vector<Change>{{{b_}, {a_}}})) << "reported on the press";
    Release({30, 30});
    EXPECT_EQ(Changes().size(), 1u) << "the release adds nothing";

    Wait();
    SelectFirst({b_, c_});
    Click({30, 30});
    EXPECT_EQ(Selected(), Sorted({a_}));
    EXPECT_EQ(Changes(), (std::vector<Change>{{Sorted({b_, c_}), {}}}))
        << "on the release, the kept object not among the unselected";
    EXPECT_TRUE(WindowShowsBacking());
    EXPECT_EQ(GetArgumentChecking(), 1);
}

TEST_F(SelectionToolTest, ShiftAddsAndTogglesOnlyWithTheZoneTool) {
    struct Case {
        const char* what;
        int mask;
        std::vector<void*> before;
        Point at;
        std::vector<void*> after;
        Change change;
    };
    const Case cases[] = {
        {"Shift-press adds", 0x2, {a_}, {50, 70}, Sorted({a_, c_}), {{}, {c_}}},
        {"Shift-click removes", 0x2, {a_, c_}, {50, 70}, {a_}, {{c_}, {}}},
        {"Shift in empty space keeps", 0x2, {a_, c_}, {90, 90}, Sorted({a_, c_}), {}},
        {"by click, Shift is ignored", 0x1, {a_}, {50, 70}, {c_}, {{a_}, {c_}}},
        {"by click, a selected one stays alone", 0x1, {a_, c_}, {50, 70}, {c_}, {{a_}, {}}},
        {"by click, empty space clears", 0x1, {a_, c_}, {90, 90}, {}, {Sorted({a_, c_}), {}}},
    };
    for (const Case& c : cases) {
        FSetDefaultEventProcedure(space_, c.mask);
        FUnselectAll(nullptr);
        SelectFirst(c.before);
        Wait();
        Click(c.at, {.keys = kShift});
        EXPECT_EQ(Selected(), Sorted(c.after)) << c.what;
        const std::vector<Change> expected =
            c.change == Change{} ? std::vector<Change>{} : std::vector<Change>{c.change};
        EXPECT_EQ(Changes(), expected) << c.what;
        EXPECT_TRUE(WindowShowsBacking()) << c.what;
    }
}

TEST_F(SelectionToolTest, AZoneSelectsWhatItHoldsAndShiftTogglesIt) {
    FSetDefaultEventProcedure(space_, 0x2);
    SelectFirst({a_, c_});
    Press({10, 10});
    Move({50, 20});
    EXPECT_FALSE(WindowShowsBacking()) << "the zone's box is on the window";
    Move({80, 45});
    Release({80, 45});
    EXPECT_TRUE(WindowShowsBacking());
    EXPECT_EQ(Selected(), Sorted({a_, b_}));
    // Selected before and outside: unselected; selected before and inside: not reported.
    EXPECT_EQ(Changes(), (std::vector<Change>{{{c_}, {b_}}}));

    Wait();
    actions_.clear();
    Drag({10, 10}, {{50, 20}, {60, 45}}, {.keys = kShift});
    EXPECT_EQ(Selected(), Sorted({b_})) << "a toggled off, nothing else touched";
    EXPECT_EQ(Changes(), (std::vector<Change>{{{a_}, {}}}));
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(SelectionToolTest, TrackingAZoneReportsItsBoundsAndSelectsNothing) {
    FSetDefaultEventProcedure(space_, 0x4);
    SelectFirst({c_});
    Drag({80, 45}, {{60, 30}, {10, 10}});
    const std::vector<PostedAction> tracked = Actions(8195);
    ASSERT_EQ(tracked.size(), 1u);
    const double expected[] = {10, 10, 80, 45};
    ASSERT_EQ(tracked[0].params.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(tracked[0].params[i].real, expected[i], 0.5) << i;
    EXPECT_EQ(Selected(), Sorted({c_}));
    EXPECT_TRUE(Changes().empty());
    Wait();
    Click({30, 30});
    EXPECT_EQ(Actions(8195).size(), 1u) << "a click tracks nothing";
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(SelectionToolTest, InstalledTogetherTheToolsShareOneGesture) {
    // The click-or-zone tool takes the press and draws the one box; both take the zone.
    FSetDefaultEventProcedure(space_, 0x6);
    SelectFirst({c_});
    Press({10, 10});
    Move({80, 45});
    EXPECT_FALSE(WindowShowsBacking());
    Release({80, 45});
    EXPECT_TRUE(WindowShowsBacking());
    EXPECT_EQ(Actions(8195).size(), 1u);
    EXPECT_EQ(Selected(), Sorted({a_, b_}));
    // The next press is taken afresh.
    Wait();
    actions_.clear();
    Click({50, 70});
    EXPECT_EQ(Selected(), Sorted({c_}));
    EXPECT_TRUE(Actions(8195).empty());
}

TEST_F(SelectionToolTest, AbortsAndOtherToolsDragsChangeNothing) {
    FSetDefaultEventProcedure(space_, 0x2);
    SelectFirst({c_});
    Press({10, 10});
    Move({80, 45});
    LoseFocus();
    EXPECT_TRUE(WindowShowsBacking()) << "the box goes with the focus";
    Release({80, 45});
    EXPECT_EQ(Selected(), Sorted({c_}));
    EXPECT_TRUE(Changes().empty());

    // A drag another tool carried out is no click on the pressed object.
    FSetDefaultEventProcedure(space_, 0x42);
    SelectFirst({a_, c_});
    Wait();
    Press({30, 30});
    *ToolDragWord() = 0x40;
    Release({30, 30});
    EXPECT_EQ(*ToolDragWord(), 0);
    EXPECT_EQ(Selected(), Sorted({a_, c_}));
    EXPECT_TRUE(Changes().empty());
}

// A press on an object whose release never comes (its window lost the focus or was closed)
// must not keep the tool waiting for it.
TEST_F(SelectionToolTest, AGestureOnAnObjectEndedByAnAbortLeavesTheToolFree) {
    FSetDefaultEventProcedure(space_, 0x2 | 0x8);
    Press({30, 30});
    EXPECT_EQ(Selected(), Sorted({a_}));
    LoseFocus();
    Wait();
    Click({70, 30});
    EXPECT_EQ(Selected(), Sorted({b_}));
}

TEST_F(SelectionToolTest, UnselectableObjectsAndQuietEventsAndTheCursor) {
    FSetDefaultEventProcedure(space_, 0x2);
    FSetObjectAttribute(a_, FSelectability, 0, 0);
    SelectFirst({c_});
    Click({30, 30});
    EXPECT_EQ(Selected(), std::vector<void*>{}) << "not selected, yet the selection is cleared";
    EXPECT_EQ(Changes(), (std::vector<Change>{{{c_}, {}}}));

    // Without the event class, the selection changes and nothing is posted; argument checking
    // comes back as it was, off included.
    FSetVeskDefault(FVeskEventGeneration, 0, 0);
    FSetVeskDefault(FErrorTesting, 0, 0);
    Wait();
    Click({70, 30});
    EXPECT_EQ(Selected(), Sorted({b_}));
    EXPECT_EQ(Changes().size(), 1u);
    EXPECT_EQ(GetArgumentChecking(), 0);
    FSetVeskDefault(FErrorTesting, 1, 0);

    SetEngineCursor(hwnd_, 14);
    Key(win::VK_SHIFT, true);
    Key(win::VK_SHIFT, false);
    EXPECT_EQ(Cursor(), win::IDC_ARROW);
}

} // namespace
} // namespace vesk::testing
