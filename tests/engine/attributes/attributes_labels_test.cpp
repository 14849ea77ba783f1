// Reading a property label's attributes back, unsetting them in every space, and the box of a
// label's text.
#include <gtest/gtest.h>

#include "attributes_support.h"

namespace vesk::testing {
namespace {

// Reads, unsets and measures the attributes of one property label on a node. Setup places the node
// at (3, 4) and requires exactly one label, whose record the tests edit directly to give it
// effects, a status or a place. The public calls then find that label from the node and the
// property. What an unset leaves depends on the code and on the label's status, and it may put a
// copy in the label's stead, so label_ has to move on to the copy.
class LabelAttributeTest : public AttributesTest {
  protected:
    void SetUp() override {
        AttributesTest::SetUp();
        node_ = FCreateNode(3.0, 4.0, 0);
        ASSERT_NE(node_, nullptr);
        property_ = Labelled(node_);
        // Guards the index below: label_ is the first and only label of the node.
        ASSERT_EQ(Labels(node_).size(), 1u);
        label_ = Labels(node_)[0];
    }
    FEventParameter Get(int code, int* result = nullptr) {
        FEventParameter v{};
        // Kind and integer are preset to 7, so an answer of -1 or a value must have been written
        // by the call.
        v.kind = 7;
        v.integer = 7;
        const int r = FGetLabelAttribute(node_, property_, code, &v);
        if (result != nullptr) *result = r;
        return v;
    }
    void* node_ = nullptr;
    Record* property_ = nullptr;
    Record* label_ = nullptr;
};

TEST_F(LabelAttributeTest, EachCodeIsReadAsItsKind) {
    Effect(label_, FTextColor, 5);
    Effect(label_, FTextSize, 0, 2.5);
    // Only the low 16 bits survive as a short: 0x2007C is read back as 0x7C.
    Effect(label_, FSeparator, 0x2007C);
    Effect(label_, FLineColor, 4);
    struct Case {
        int code, kind;
        double value;
    };
    // A label that exists gives result 1 even when there is no value to read. The line colour has
    // an effect on the label but is not a code labels answer; the font is such a code but has no
    // effect here. Both give kind -1.
    const Case cases[] = {{FTextColor, 1, 5},
                          {FTextSize, 2, 2.5},
                          {FSeparator, 5, 0x7C},
                          {FLineColor, -1, 0},
                          {FTextFont, -1, 0}};
    for (const Case& c : cases) {
        int result = 0;
        const FEventParameter v = Get(c.code, &result);
        EXPECT_EQ(result, 1) << c.code;
        EXPECT_EQ(v.kind, c.kind) << c.code;
        if (c.kind == 1) {
            EXPECT_EQ(v.integer, c.value) << c.code;
        }
        if (c.kind == 2) {
            EXPECT_EQ(v.real, c.value) << c.code;
        }
        if (c.kind == 5) {
            EXPECT_EQ(v.shortValue, c.value) << c.code;
        }
    }
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(LabelAttributeTest, UnsettingFollowsTheLabelsStatus) {
    // Taken once for all cases: when a copy replaces the label, it belongs to this same graphic.
    Record* graphic = RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label_);
    struct Case {
        const char* what;
        int code, value, status;
        int statusAfter;  // of the label itself
        bool replaced;    // a copy without the effect stands for it
        int graphicAfter; // from a displayed graphic
    };
    // For visibility the value matters. Removing a 0 brings a hidden label back to displayed, or
    // to new if it was hidden off screen, while removing a 1 leaves the status alone. For the size
    // the status matters: a displayed label is replaced by a copy, a new one just loses the
    // effect.
    const Case cases[] = {
        {"colour: deleted in place", FTextColor, 3, kLabelDisplayed, kLabelDisplayed, false,
         kGraphicModified},
        {"hiding effect: shown again", FVisibility, 0, kLabelHidden, kLabelDisplayed, false,
         kGraphicModified},
        {"hiding effect off screen", FVisibility, 0, kLabelHiddenOffScreen, kLabelNew, false,
         kGraphicModified},
        {"visible effect: status kept", FVisibility, 1, kLabelHidden, kLabelHidden, false,
         kGraphicModified},
        {"size on screen: replaced", FTextSize, 0, kLabelDisplayed, kLabelDelete, true,
         kGraphicModified},
        {"size on a new label: deleted", FTextSize, 0, kLabelNew, kLabelNew, false,
         kGraphicModified},
    };
    for (const Case& c : cases) {
        // Put back for each case, because the modified status left by the case before would hide a
        // change that failed to happen.
        RecSetInt(graphic, A_OBJGRAPH_STATUT, kGraphicDisplayed);
        RecSetInt(label_, A_TEXTEGRAPH_STATUT, c.status);
        Effect(label_, c.code, c.value, 1.5);
        FUnsetLabelAttribute(node_, property_, c.code);
        EXPECT_EQ(FErrorCode, 0) << c.what;
        // label_ is still the original label here, even when a copy has been made.
        EXPECT_EQ(RecGetInt(label_, A_TEXTEGRAPH_STATUT), c.statusAfter) << c.what;
        EXPECT_EQ(RecGetInt(graphic, A_OBJGRAPH_STATUT), c.graphicAfter) << c.what;
        const std::vector<Record*> labels = Labels(node_);
        ASSERT_EQ(labels.size(), c.replaced ? 2u : 1u) << c.what;
        if (c.replaced) {
            // The order of the two labels is not relied on; the copy is whichever is not label_.
            Record* copy = labels[0] == label_ ? labels[1] : labels[0];
            EXPECT_TRUE(EffectCodes(copy).empty()) << c.what;
            EXPECT_EQ(EffectCodes(label_), std::vector<int>{c.code}) << c.what;
            // The copy carries on; the old label only waits to be erased.
            RecDeleteRecord(label_);
            // The next case sets its status and effect through label_ and expects a single label
            // at the start, so the copy takes over once the old record is deleted.
            label_ = copy;
        } else {
            EXPECT_TRUE(EffectCodes(label_).empty()) << c.what;
        }
    }
}

TEST_F(LabelAttributeTest, BadHandlesCodesAndMissingLabelsAreRefused) {
    // Gives the refused unsets something they could wrongly remove; it must still be there at the
    // end.
    Effect(label_, FTextFont, 2);
    void* bare = FCreateNode(0.0, 0.0, 0);
    Record* otherProperty = RecCreateVARAPP(Group(T_NOEUD));
    struct Case {
        const char* what;
        void* object;
        void* property;
        int code, error;
    };
    // The rows fail one step later each time: the object (9), the property (701), then, with two
    // valid handles, the label that should join them (711). The three calls below must agree on
    // the code.
    const Case cases[] = {
        {"not an object", label_, property_, FTextFont, 9},
        {"not a property", node_, node_, FTextFont, 701},
        {"no label text", bare, property_, FTextFont, 711},
        {"another property", node_, otherProperty, FTextFont, 711},
    };
    for (const Case& c : cases) {
        FEventParameter v{};
        EXPECT_EQ(FGetLabelAttribute(c.object, c.property, c.code, &v), 0) << c.what;
        EXPECT_EQ(v.kind, -1) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        FUnsetLabelAttribute(c.object, c.property, c.code);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        double box[8] = {};
        EXPECT_EQ(FGetLabelBoundingBox(GetDefaultSpace(), c.object, c.property, box), 0) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
    // The label is found this time and the code itself is refused, with 801.
    FUnsetLabelAttribute(node_, property_, FLineColor);
    EXPECT_EQ(FErrorCode, 801);
    EXPECT_EQ(EffectCodes(label_), std::vector<int>{FTextFont});
    EXPECT_EQ(FGetLabelAttribute(node_, property_, FTextFont, nullptr), 0);
    double box[8] = {};
    // A node passed where the space belongs gives 901, although the object and property are valid.
    EXPECT_EQ(FGetLabelBoundingBox(node_, node_, property_, box), 0);
    EXPECT_EQ(FErrorCode, 901);
    FErrorCode = 0;
    EXPECT_EQ(FGetLabelBoundingBox(GetDefaultSpace(), node_, property_, nullptr), 0);
    EXPECT_EQ(FErrorCode, 0) << "a null box is refused without an error";
}

TEST_F(LabelAttributeTest, TheBoxSurroundsTheTextAtTheLabelsPlace) {
    RecSetDouble(label_, A_TEXTEGRAPH_X, 1.0);
    RecSetDouble(label_, A_TEXTEGRAPH_Y, 2.0);
    RecSetString(label_, A_TEXTEGRAPH_VALTEXTE, u"Pump");
    // Four x, y pairs, checked below as lower left, lower right, upper right and upper left: x
    // grows from index 0 to 2, y from index 3 to 5.
    double small[8] = {};
    ASSERT_EQ(FGetLabelBoundingBox(GetDefaultSpace(), node_, property_, small), 1);
    // Corners in order round the box, the text starting at the label's place.
    EXPECT_LT(small[0], small[2]);
    EXPECT_EQ(small[2], small[4]);
    EXPECT_LT(small[3], small[5]);
    EXPECT_EQ(small[6], small[0]);
    const double x0 = small[0], y0 = small[1];
    // The label's place is relative to its node: (3, 4) plus (1, 2) puts the first corner near (4,
    // 6), to within 1.
    EXPECT_NEAR(x0, 3.0 + 1.0, 1.0);
    EXPECT_NEAR(y0, 4.0 + 2.0, 1.0);
    // A bigger text of the label's own makes a bigger box.
    Effect(label_, FTextSize, 0, 3.0);
    double big[8] = {};
    ASSERT_EQ(FGetLabelBoundingBox(GetDefaultSpace(), node_, property_, big), 1);
    // Width is index 2 minus 0, height index 5 minus 3; at size 3 both must grow by more than 2.5
    // times.
    EXPECT_GT(big[2] - big[0], 2.5 * (small[2] - small[0]));
    EXPECT_GT(big[5] - big[3], 2.5 * (small[5] - small[3]));
}

} // namespace
} // namespace vesk::testing
