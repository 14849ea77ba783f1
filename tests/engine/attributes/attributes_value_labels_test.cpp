// Value labels set per object and subsymbol settings: copies for a new look, the list rules,
// and settings on named subsymbols of objects and groups.
#include <functional>

#include <gtest/gtest.h>

#include "attributes/filters/filter_effects.h"
#include "attributes/properties/label_attributes.h"
#include "attributes/properties/properties.h"
#include "attributes_support.h"
#include "graph/object_record.h"

namespace vesk::testing {
namespace {

// Follows value labels from the property value that creates them through changes of look, hiding
// and removal, and then does the same for settings on named subsymbols. The fixture gives one node
// one textual property with the value 42, which yields exactly one label. Tests that depend on
// something being on screen call Drawn first, since it writes the displayed status into the
// records without drawing. Status and EntryOf then read the label's records directly, and the
// event tests compare what was posted after a mark.
class ValueLabelTest : public AttributesTest {
  protected:
    void SetUp() override {
        AttributesTest::SetUp();
        node_ = FCreateNode(1.0, 2.0, 0);
        property_ = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 1, 0);
        ASSERT_NE(property_, nullptr);
        FSetPropertyValue(property_, node_, 42);
        ASSERT_EQ(Labels(node_).size(), 1u);
        label_ = Labels(node_)[0];
    }
    // The label and its graphic as drawn.
    void Drawn() {
        // Both the label and its graphic need the status, as the tests look at how a change moves
        // each of them on from displayed.
        RecSetInt(label_, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
        RecSetInt(Graphics(node_)[0], A_OBJGRAPH_STATUT, kGraphicDisplayed);
    }
    static int Status(Record* label) { return RecGetInt(label, A_TEXTEGRAPH_STATUT); }
    static double EntryOf(Record* label, int code) {
        // The walk ends at null or on coming back round to the label itself. A size is read from
        // the float field and other codes from the integer field, and -1 stands for no such entry.
        for (Record* e = RecFirstMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label);
             e != nullptr && e != label; e = RecNextMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, e))
            if (RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF) == code)
                return code == FTextSize ? RecGetDouble(e, A_EFFTEXTEGRAPH_VALFLOAT)
                                         : RecGetInt(e, A_EFFTEXTEGRAPH_VALINT);
        return -1;
    }
    void* node_ = nullptr;
    void* property_ = nullptr;
    Record* label_ = nullptr;
};

TEST_F(ValueLabelTest, NewSizeCopiesTheLabelNewColourDoesNot) {
    EXPECT_EQ(std::u16string(RecGetString(label_, A_TEXTEGRAPH_VALTEXTE)), u"42");
    Drawn();
    // A colour is changed in place: still one label, still displayed, and only the graphic is
    // marked modified.
    FSetLabelAttribute(node_, property_, FTextColor, 5, 0);
    EXPECT_EQ(FErrorCode, 0);
    ASSERT_EQ(Labels(node_).size(), 1u);
    EXPECT_EQ(Status(label_), kLabelDisplayed);
    EXPECT_EQ(EntryOf(label_, FTextColor), 5);
    EXPECT_EQ(GetGraphicStatus(Graphics(node_)[0]), kGraphicModified);
    FSetLabelAttribute(node_, property_, FTextSize, 2.5, 0);
    const std::vector<Record*> labels = Labels(node_);
    ASSERT_EQ(labels.size(), 2u);
    // Picks the label that is not the old one, so the test does not depend on the order in which
    // the list holds them.
    Record* copy = labels[0] == label_ ? labels[1] : labels[0];
    EXPECT_EQ(Status(label_), kLabelDelete);
    // The old label must not take the new size, or it would no longer match what is on screen when
    // it is deleted.
    EXPECT_EQ(EntryOf(label_, FTextSize), -1);
    EXPECT_EQ(Status(copy), kLabelNew);
    EXPECT_EQ(EntryOf(copy, FTextSize), 2.5);
    // The copy starts with the entries the label already had, so the colour 5 set earlier comes
    // along with the new size.
    EXPECT_EQ(EntryOf(copy, FTextColor), 5);
    EXPECT_EQ(std::u16string(RecGetString(copy, A_TEXTEGRAPH_VALTEXTE)), u"42");
}

TEST_F(ValueLabelTest, UnknownCodeStopsTheListWithoutEvent) {
    SetEventMask(0x80);
    const auto mark = Mark();
    FSetLabelAttribute(node_, property_, FTextColor, 3, 9999, FTextSize, 2.0, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
    // Pairs before the unknown code stay applied, so the colour is 3, while the size after it is
    // never reached. The failed list posts no event even for the part that took effect.
    EXPECT_EQ(EntryOf(label_, FTextColor), 3);
    EXPECT_EQ(EntryOf(label_, FTextSize), -1);
    EXPECT_TRUE(EventsSince(mark).empty());
    FSetLabelAttribute(node_, property_, FTextFont, 2, 0);
    EXPECT_EQ(Codes(EventsSince(mark)), std::vector<int>{132});
}

TEST_F(ValueLabelTest, VisibilityHidesAndShowsWithoutRedraw) {
    Drawn();
    FSetLabelAttribute(node_, property_, FVisibility, 0, 0);
    EXPECT_EQ(Status(label_), kLabelHidden);
    FSetLabelAttribute(node_, property_, FVisibility, 1, 0);
    EXPECT_EQ(Status(label_), kLabelDisplayed);
    // A size change on a displayed label would have left two labels here; hiding and showing keeps
    // the single one.
    EXPECT_EQ(Labels(node_).size(), 1u);
}

TEST_F(ValueLabelTest, RefusalsReportTheirErrors) {
    void* other = FCreateNode(5.0, 5.0, 0);
    // This node was never given a value for the property, so it is a valid object without a label.
    FSetLabelAttribute(other, property_, FTextColor, 1, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_LABEL);
    // The arguments are wrong one at a time: first a node in place of the property, then a
    // property in place of the object.
    FSetLabelAttribute(node_, node_, FTextColor, 1, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_PROPERTY);
    FSetLabelAttribute(property_, property_, FTextColor, 1, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_OBJECT);
}

TEST_F(ValueLabelTest, RemovingAValueWithoutEntryTakesItsLabels) {
    // Called on the records directly, below the public calls. Label, label text and value must all
    // be gone afterwards.
    RemovePropertyValue(R(property_), Common(node_));
    EXPECT_TRUE(Labels(node_).empty());
    EXPECT_EQ(FindObjectLabelText(Common(node_), R(property_)), nullptr);
    FEventParameter v{};
    EXPECT_EQ(FGetPropertyValue(node_, property_, &v), 0);
}

TEST_F(ValueLabelTest, SubsymbolSettingsOnObjectsAndGroups) {
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    void* b = FCreateNode(9.0, 9.0, 0);
    void* link = FCreateLink(FOriginNode, node_, FExtremityNode, b, 0);
    // The calls are wrapped so that they run in the loop, after the error is reset, and not while
    // the table is built.
    const Case cases[] = {
        {"link", [&] { FSetSubsymbolObjectAttribute(link, u"s", u"t", FLineColor, 1); },
         FERR_MEMBER_TYPE},
        {"separator", [&] { FSetSubsymbolObjectAttribute(node_, u"s", u"t", FSeparator, 'x'); },
         FERR_NO_SUCH_ATTRIBUTE},
        {"link group", [&] { FSetSubsymbolGroupAttribute(FDefaultLinkGroup, u"s", u"t", 1000, 1); },
         FERR_GROUP_TYPE},
        {"symbol",
         [&] { FSetSubsymbolGroupAttribute(FDefaultNodeGroup, u"s", u"t", FSymbol, u"x"); },
         FERR_NO_SUCH_ATTRIBUTE},
    };
    for (const Case& c : cases) {
        FErrorCode = 0;
        c.call();
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
    Record* g = Graphics(node_)[0];
    // None of the refused calls may have left a subsymbol entry on the node's graphic.
    EXPECT_EQ(FirstMemberOrNull(R_OBJGRAPH_EFFSSFIG, g), nullptr);
    SetEventMask(0x80);
    auto mark = Mark();
    FSetSubsymbolObjectAttribute(node_, u"valve", u"stem", FLineWidth, 2.0);
    Record* entry = FirstMemberOrNull(R_OBJGRAPH_EFFSSFIG, g);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(RecGetDouble(entry, A_EFFSSFIG_VALFLOAT), 2.0);
    EXPECT_EQ(Codes(EventsSince(mark)), std::vector<int>{136});
    // An empty subsymbol name: nothing at all, not even the error reset.
    FErrorCode = 55;
    mark = Mark();
    FUnsetSubsymbolObjectAttribute(node_, u"valve", u"", FLineWidth);
    EXPECT_EQ(FErrorCode, 55);
    EXPECT_TRUE(EventsSince(mark).empty());
    FUnsetSubsymbolObjectAttribute(node_, u"valve", u"stem", FLineWidth);
    EXPECT_EQ(FirstMemberOrNull(R_OBJGRAPH_EFFSSFIG, g), nullptr);
    EXPECT_EQ(Codes(EventsSince(mark)), std::vector<int>{139});
    // A group setting without subsymbol name acts on the whole object.
    FSetSubsymbolGroupAttribute(FDefaultNodeGroup, u"", u"", FFillColor, 6);
    std::vector<Record*> fill = Entries(g, FFillColor);
    ASSERT_EQ(fill.size(), 1u);
    // The entry on the graphic is tied to a group setting, which tells it apart from one set on
    // the object itself. Unsetting the attribute on the group then takes it off the graphic again.
    EXPECT_NE(RecGetOwner(R_EFFCLASSE_EFFDIR, fill[0]), nullptr);
    EXPECT_EQ(RecGetInt(fill[0], A_EFFDIR_VALINT), 6);
    FUnsetGroupAttribute(FDefaultNodeGroup, FFillColor);
    EXPECT_TRUE(Entries(g, FFillColor).empty());
}

} // namespace
} // namespace vesk::testing
