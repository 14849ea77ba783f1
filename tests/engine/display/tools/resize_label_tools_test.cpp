// Resizing the selected object by a corner handle, and dragging a property label.
#include <functional>
#include <string>

#include "display/render/graphic_object.h"
#include "gesture_harness.h"
#include "store/constructors.h"

namespace vesk::testing {
namespace {

// Checks that dragging a corner handle rescales a node about its centre and that dragging a label
// moves it, by comparing the stored scaling or label position with values worked out from the
// gesture. Both fixtures build a node and install a single tool, leaving the press to the test.
// The resize tests count on a box 20 units wide and press half a unit outside its corners; the
// label tests take their press point from the label's own bounding box. Gestures that should
// change nothing must also leave the window equal to its backing.
class ResizeToolTest : public GestureTest {
  protected:
    // A letter node scaled so that its box is 20 wide, from (40, 40) to (60, 60).
    void SetUp() override {
        GestureTest::SetUp();
        node_ = FCreateNode(50.0, 50.0, FSymbol, u"#79", 0);
        Redraw();
        const Box box = BoxOf(node_);
        // A box 4 wide, for example, gives a scale_ of 5. This relies on the node starting with a
        // scaling of 1, since the new value replaces the old one.
        scale_ = 20.0 / (box.xmax - box.xmin);
        FSetObjectAttribute(node_, FXYScaling, scale_);
        FSelectObject(node_, space_);
        Redraw();
        FSetDefaultEventProcedure(space_, kResizeObjectBit);
    }
    // The bounding box call takes a list, so the object is put in a temporary one. Deleting the
    // list leaves the object itself in place.
    Box BoxOf(void* object) {
        FObjectList* one = FCreateList();
        FInsertObjectInList(object, one, 0);
        Box b;
        FGetObjectsBoundingBox(space_, one, &b.xmin, &b.xmax, &b.ymin, &b.ymax);
        FDeleteList(one);
        return b;
    }
    double Scaling() const {
        FEventParameter v{};
        FGetObjectAttribute(node_, FXYScaling, &v);
        return v.real;
    }
    void* node_ = nullptr;
    double scale_ = 1;
};

TEST_F(ResizeToolTest, ACornerDraggedOutwardsScalesTheObjectKeepingItsProportions) {
    ASSERT_NEAR(BoxOf(node_).xmax, 60, 1e-9);
    // From the top-right handle 5 units right (and less up): the box grows 5 on each side.
    Press({60.5, 60.5});
    Move({61.5, 61.5});
    EXPECT_FALSE(WindowShowsBacking()) << "the grown box is shown";
    // Half the box's width is 10, so 5 units outwards make it 15 and the factor 1.5. The 2 units
    // upwards do not count.
    Move({65.5, 62.5});
    Release({65.5, 62.5});
    EXPECT_NEAR(Scaling(), 1.5 * scale_, 1e-9);
    const std::vector<PostedAction> resized = Actions(8198);
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].params.at(0).object, node_);
    EXPECT_EQ(*ToolDragWord(), kResizeObjectBit);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(ResizeToolTest, EachCornerGrowsAwayFromTheCentre) {
    const struct {
        Point handle, to;
        double factor;
    } cases[] = {{{39.5, 60.5}, {34.5, 61.5}, 1.5},
                 {{39.5, 39.5}, {44.5, 44.5}, 0.5},
                 {{60.5, 39.5}, {65.5, 38.5}, 1.5},
                 {{60.5, 60.5}, {55.5, 55.5}, 0.5}};
    for (const auto& c : cases) {
        // The handle positions in the table hold only for the 20-unit box, so the scaling left by
        // the last case is put back first.
        FSetObjectAttribute(node_, FXYScaling, scale_);
        Redraw();
        Press(c.handle, {.at = 10000u + 1000u * (&c - cases)});
        Move({c.handle.x + 0.5, c.handle.y + 0.5});
        Move(c.to);
        Release(c.to);
        EXPECT_NEAR(Scaling(), c.factor * scale_, 1e-9) << c.handle.x << " " << c.handle.y;
    }
}

TEST_F(ResizeToolTest, PressesThatResizeNothing) {
    void* other = FCreateNode(20.0, 20.0, FSymbol, u"#79", 0);
    const struct {
        const char* what;
        std::function<void()> prepare;
        Point press;
        std::function<void()> end;
    } cases[] = {
        {"not a handle",
         [] {},
         {50, 50},
         [this] {
             Release({60, 55});
         }},
        {"a node that may not be resized",
         [this] { FSetObjectAttribute(node_, FResizing, 0); },
         {60.5, 60.5},
         [this] {
             Release({60, 55});
         }},
        {"two objects selected",
         [this, other] { FSelectObject(other, space_); },
         {60.5, 60.5},
         [this] {
             Release({60, 55});
         }},
        {"focus lost", [] {}, {60.5, 60.5}, [this] { LoseFocus(); }},
    };
    for (const auto& c : cases) {
        c.prepare();
        Redraw();
        Press(c.press, {.at = 10000u + 1000u * (&c - cases)});
        Move({c.press.x + 1, c.press.y + 1});
        Move({60, 55});
        c.end();
        EXPECT_NEAR(Scaling(), scale_, 1e-9) << c.what;
        EXPECT_TRUE(Actions(8198).empty()) << c.what;
        EXPECT_TRUE(WindowShowsBacking()) << c.what;
        FSetObjectAttribute(node_, FResizing, 1);
        FUnselectObject(other, space_);
        Release({60, 55});
    }
}

class LabelToolTest : public GestureTest {
  protected:
    // A node showing the value 42 of a property in a label 15 units to its right.
    void SetUp() override {
        GestureTest::SetUp();
        node_ = FCreateNode(30.0, 50.0, FSymbol, u"#79", 0);
        property_ = RecCreateVARAPP(static_cast<Record*>(FDefaultNodeGroup));
        RecSetInt(property_, A_VARAPP_TEXTE, F_PROPERTY_VALUE);
        // The value record joins the node to the property, and it is given its text before the
        // label's graphics are created from it.
        Record* text = RecCreateTEXTEVAR(Common(node_), property_);
        RecSetString(text, A_TEXTEVAR_VALEUR, u"42");
        CreateValueLabelGraphics(text);
        FMoveLabel(node_, property_, 15.0, 0.0, FMoveMode, F_RELATIVE, 0);
        Redraw();
        FSetDefaultEventProcedure(space_, kMoveLabelBit);
    }
    Point Label() {
        double p[2] = {};
        // EXPECT is used because ASSERT returns without a value and cannot stand in a function
        // that returns a Point.
        EXPECT_EQ(FGetLabelXY(space_, node_, property_, p), 1);
        return {p[0], p[1]};
    }
    // The middle of the label's text, where a press finds it.
    Point Middle() {
        double box[8] = {};
        EXPECT_EQ(FGetLabelBoundingBox(space_, node_, property_, box), 1);
        // Elements 0, 1 and 4, 5 are opposite corners, so their mean is the centre. Going to a
        // pixel and back gives a press point that matches a pixel; otherwise rounding could upset
        // offsets checked to 1e-9.
        const win::Point px = Pixel((box[0] + box[4]) / 2, (box[1] + box[5]) / 2);
        double x = 0, y = 0;
        FConvertPixelToPoint(space_, px.x, px.y, &x, &y);
        return {x, y};
    }
    void* node_ = nullptr;
    Record* property_ = nullptr;
};

TEST_F(LabelToolTest, ALabelFollowsTheDragAndShiftKeepsItOnOneAxis) {
    const struct {
        int keys;
        Point offset, moved;
    } cases[] = {{0, {8, 3}, {8, 3}}, {kShift, {8, 3}, {8, 0}}, {kShift, {-2, -6}, {0, -6}}};
    for (const auto& c : cases) {
        // The label keeps the moves of earlier passes, so its position is read again. With Shift
        // the larger part wins by size, whatever its sign: (-2, -6) becomes (0, -6).
        const Point before = Label();
        const Point at = Middle();
        Press(at, {.at = 10000u + 1000u * (&c - cases)});
        Move({at.x + 1, at.y + 1}, {.keys = c.keys});
        EXPECT_FALSE(WindowShowsBacking()) << "the label's box is shown";
        const Point to{at.x + c.offset.x, at.y + c.offset.y};
        Move(to, {.keys = c.keys});
        Release(to, {.keys = c.keys});
        EXPECT_NEAR(Label().x - before.x, c.moved.x, 1e-9) << c.keys;
        EXPECT_NEAR(Label().y - before.y, c.moved.y, 1e-9) << c.keys;
        EXPECT_EQ(*ToolDragWord(), kMoveLabelBit);
        EXPECT_EQ(Cursor(), 16);
        EXPECT_TRUE(WindowShowsBacking());
    }
}

TEST_F(LabelToolTest, AbortedOrMissedDragsLeaveTheLabel) {
    const Point before = Label();
    const Point at = Middle();
    Press(at);
    Move({at.x + 4, at.y + 4});
    // The focus goes while the button is down, so the release comes too late to drop the label.
    // The drag after it starts 20 units above the text and finds no label to take.
    LoseFocus();
    Release({at.x + 4, at.y + 4});
    Drag({at.x, at.y + 20}, {{at.x + 3, at.y + 23}});
    EXPECT_NEAR(Label().x, before.x, 1e-9);
    EXPECT_NEAR(Label().y, before.y, 1e-9);
    EXPECT_TRUE(WindowShowsBacking());
}

} // namespace
} // namespace vesk::testing
