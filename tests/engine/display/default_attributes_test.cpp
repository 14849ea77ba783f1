// The engine's default line, fill and text settings, from the parameter file or
// FSetVeskDefault, are what drawing starts from.
#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "../graph/open_support.h"
#include "display/devices/device_dispatch.h"
#include "platform/win/headless_host.h"

namespace vesk::testing {
namespace {

// The block in force when the first label text is drawn.
struct LabelRecorder : DrawingDevice {
    // Stays empty until a label is drawn, so that a missing label is not mistaken for one drawn
    // with default values.
    std::optional<GraphicAttributes> atLabel;
    // Copies the block by value at the first label text, so what drawing changes afterwards does
    // not reach the recorded copy.
    void Draw(DeviceDraw what, const Record*, const PlacementTransform&) override {
        if (what == DeviceDraw::LabelText && !atLabel) atLabel = CurrentGraphicAttributes();
    }
    // Single settings are ignored, because the recorder reads the whole block when the label
    // comes.
    void Set(DeviceSet, int, int, double, double) override {}
};

class DefaultAttributesTest : public EngineTest {
  protected:
    void SetUp() override {
        // The host is made before the base fixture starts and destroyed after it ends, so it is
        // there for as long as the engine can use it.
        host_ = std::make_unique<win::HeadlessHost>();
        EngineTest::SetUp();
    }
    void TearDown() override {
        // Takes the device out even when a test ended early; a recorder left installed would be a
        // pointer to a dead local.
        InstallDrawingDevice(nullptr);
        EngineTest::TearDown();
        host_.reset();
    }

    // Opens the engine with the parameter lines (none: no parameter file).
    static void Open(const char* lines) {
        // A failed ASSERT returns from this helper only, so the calling test goes on after it.
        if (lines == nullptr) {
            ASSERT_EQ(FOpenVesk(nullptr), 610);
        } else {
            const std::u16string name = PutParameters(lines);
            ASSERT_EQ(FOpenVesk(name.c_str()), 610);
        }
    }

    // Draws a node with a value label in a new space and returns the block its label was
    // drawn with.
    static GraphicAttributes LabelBlock() {
        void* net = FCreateNet(FObjectName, u"main", 0);
        FSetCurrentNet(net);
        // The label mode shows the property's value beside the node, so the value set below is
        // what gives the display a label text to draw.
        void* load = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FObjectName, u"load",
                                     FLabelDisplayMode, F_PROPERTY_VALUE, 0);
        void* node = FCreateNode(50.0, 50.0, 0);
        FSetPropertyValue(load, node, u"12 kW");
        const int window = FCreateWindow(0, FVeskWindow, 0, 0, 400, 400, 0);
        void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, FWindowNumber, window, 0);
        FAssociateNetWithSpace(net, space);
        // This has to be an EXPECT: the ASSERT macros return without a value and do not compile in
        // a function that returns one.
        EXPECT_EQ(FErrorCode, 0);
        // The recorder is local, so it is installed for this one display and taken out before the
        // function returns.
        LabelRecorder recorder;
        InstallDrawingDevice(&recorder);
        FDisplayNet(net, space, 0);
        InstallDrawingDevice(nullptr);
        EXPECT_TRUE(recorder.atLabel.has_value()) << "the label is drawn";
        return recorder.atLabel.value_or(GraphicAttributes{});
    }

    std::unique_ptr<win::HeadlessHost> host_;
};

TEST_F(DefaultAttributesTest, LabelsAreDrawnWithTheDefaultTextSizeAndColour) {
    struct Case {
        const char* name;
        const char* parameters; // null: opened without a parameter file
        double setSize;         // set with FSetVeskDefault after open when not 0
        int setColour;
        double size;
        int colour;
    };
    // The rows show the order of precedence: a call after opening beats the parameter file, which
    // beats the initial size 1.0 and colour 1.
    const Case cases[] = {
        {"initial defaults", nullptr, 0, 0, 1.0, 1},
        {"parameter file", "FTextSize 3.5\nFTextColor 4\n", 0, 0, 3.5, 4},
        {"FSetVeskDefault", nullptr, 2.5, 6, 2.5, 6},
        {"FSetVeskDefault over the file", "FTextSize 3.5\nFTextColor 4\n", 0.75, 2, 0.75, 2},
    };
    for (const Case& c : cases) {
        Open(c.parameters);
        if (c.setSize != 0) FSetVeskDefault(FTextSize, c.setSize, FTextColor, c.setColour, 0);
        const GraphicAttributes drawn = LabelBlock();
        EXPECT_DOUBLE_EQ(drawn.textSize, c.size) << c.name;
        EXPECT_EQ(drawn.textColor, c.colour) << c.name;
        // Each case opens the engine afresh, so no setting of one row is left for the next.
        FCloseVesk();
    }
}

TEST_F(DefaultAttributesTest, TheDefaultBlockHoldsEveryDefaultOfTheParameterFile) {
    // Two of these settings fill two fields each: F_HALF_CENTER becomes horizontal 2 and vertical
    // 3, and the angle of 90 becomes a direction.
    Open("FLineColor 5\nFLineStyle F_DASHED\nFLineWidth 2.5\n"
         "FMarkerColor 6\nFMarkerStyle 2\nFMarkerSize 0.5\n"
         "FFillColor 7\nFFillStyle F_HATCH\nFHatchIndex F_HATCH_45\n"
         "FTextColor 3\nFTextSize 4.0\nFTextFont 2\nFTextAngle 90.0\nFTextPrecision 1\n"
         "FCharExpansion 1.5\nFTextAlignment F_HALF_CENTER\nFCharSpacing 0.2\nFTextPath 1\n"
         "FSeparator '|'\nFInterlineSpacing 0.3\n");
    using A = GraphicAttributes;
    struct IntField {
        const char* name;
        // A pointer to member lets one loop check the same field in both blocks.
        int A::*field;
        int value;
    };
    struct DoubleField {
        const char* name;
        double A::*field;
        double value;
    };
    const IntField ints[] = {
        {"line colour", &A::lineColor, 5},
        {"line style", &A::lineStyle, 2},
        {"marker colour", &A::markerColor, 6},
        {"marker type", &A::markerType, 2},
        {"fill colour", &A::fillColor, 7},
        {"fill style", &A::fillStyle, 3},
        {"hatch", &A::hatchIndex, 3},
        {"text colour", &A::textColor, 3},
        {"font", &A::textFont, 2},
        {"precision", &A::textPrecision, 1},
        {"horizontal", &A::horizontal, 2},
        {"vertical", &A::vertical, 3},
        {"path", &A::textPath, 1},
        // Neither has an engine default.
        {"mark colour", &A::markColor, A{}.markColor},
        {"text background", &A::textBackground, A{}.textBackground},
    };
    // The text angle is held as its cosine and sine: 90 degrees gives (0, 1). Computed values are
    // seldom exact, hence the tolerance in the comparison below.
    const DoubleField doubles[] = {
        {"line width", &A::lineWidth, 2.5},       {"marker size", &A::markerSize, 0.5},
        {"text size", &A::textSize, 4.0},         {"expansion", &A::charExpansion, 1.5},
        {"spacing", &A::charSpacing, 0.2},        {"interline", &A::interlineSpacing, 0.3},
        {"orientation x", &A::orientationX, 0.0}, {"orientation y", &A::orientationY, 1.0},
    };
    // Just after opening, the current block equals the default block, so both are held against the
    // same tables.
    for (const A* block : {&DefaultGraphicAttributes(), &CurrentGraphicAttributes()}) {
        const char* which = block == &DefaultGraphicAttributes() ? " (default)" : " (current)";
        for (const IntField& f : ints)
            EXPECT_EQ(block->*f.field, f.value) << f.name << which;
        for (const DoubleField& f : doubles)
            EXPECT_NEAR(block->*f.field, f.value, 1e-12) << f.name << which;
        EXPECT_EQ(block->separator, u'|') << which;
    }

    EXPECT_NEAR(DefaultGraphicAttributes().textAngle, 90.0, 1e-9);

    // A later change reaches the default block only; the next drawing resets to it.
    FSetVeskDefault(FLineColor, 8, FTextAngle, 180.0, FTextAlignment, 32, 0);
    EXPECT_EQ(DefaultGraphicAttributes().lineColor, 8);
    // The cosine of 180 degrees is -1.
    EXPECT_NEAR(DefaultGraphicAttributes().orientationX, -1.0, 1e-12);
    EXPECT_NEAR(DefaultGraphicAttributes().textAngle, 180.0, 1e-9);
    // The alignment 32 is split into horizontal 3 and vertical 2.
    EXPECT_EQ(DefaultGraphicAttributes().horizontal, 3);
    EXPECT_EQ(DefaultGraphicAttributes().vertical, 2);
    // Nothing was drawn since the change, so the current block still has the 5 from the parameter
    // file.
    EXPECT_EQ(CurrentGraphicAttributes().lineColor, 5);

    // Closing and opening again starts from the initial defaults.
    FCloseVesk();
    Open(nullptr);
    EXPECT_EQ(DefaultGraphicAttributes().lineColor, 1);
    EXPECT_EQ(DefaultGraphicAttributes().fillStyle, 1);
    EXPECT_EQ(DefaultGraphicAttributes().textPrecision, 2);
    EXPECT_EQ(DefaultGraphicAttributes().separator, u';');
    EXPECT_EQ(CurrentGraphicAttributes().lineColor, 1);
}

} // namespace
} // namespace vesk::testing
