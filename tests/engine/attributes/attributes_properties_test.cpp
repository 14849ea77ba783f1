// Properties: creation and its refusals, label texts, values through their filter entries, the
// value event, and what deleting a property leaves.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "attributes/properties/label_attributes.h"
#include "attributes_support.h"
#include "store/call_frame.h"

namespace vesk::testing {
namespace {

// Checks properties of node groups: which creations are refused, how a value given to an object
// selects an entry, colours its graphics and fills its label, and what remains once the property
// is deleted. A test usually creates a property, gives node_ a value through it and reads the
// result back, either with the public getters or from the label text and graphic entries behind
// them. FErrorCode speaks of the latest call, so it is read before another one is made.
class PropertyTest : public AttributesTest {
  protected:
    void SetUp() override {
        AttributesTest::SetUp();
        node_ = FCreateNode(1.0, 2.0, 0);
        ASSERT_NE(node_, nullptr);
    }
    static int LiveProperties() {
        int n = 0;
        Record* head = RecTypeHead(T_VARAPP);
        // The walk can end at null or by coming back round to the type head, and both must stop
        // it; without the second test a circular list would loop forever.
        for (Record* r = RecFirstOfType(T_VARAPP); r != nullptr && r != head;
             r = RecNextOfType(T_VARAPP, r))
            ++n;
        return n;
    }
    std::u16string LabelText(void* object, void* property) {
        Record* text = FindObjectLabelText(Common(object), R(property));
        const char16_t* s = text != nullptr ? RecGetString(text, A_TEXTEVAR_VALEUR) : nullptr;
        // The marker tells a missing label text from an empty one, which EntryName does not do.
        return s != nullptr ? s : u"<none>";
    }
    std::u16string EntryName(void* object, void* property) {
        Record* text = FindObjectLabelText(Common(object), R(property));
        const char16_t* s = text != nullptr ? RecGetString(text, A_TEXTEVAR_NOM) : nullptr;
        return s != nullptr ? s : u"";
    }
    // Filter entries (set by a filter effect) of the code on the node's graphics.
    int FilterEntries(void* object, int code) {
        int n = 0;
        // The state of an entry is not looked at, so a withdrawn entry still counts, and a result
        // of 0 means that the entry is really gone.
        for (Record* g : Graphics(object))
            for (Record* e : Entries(g, code))
                if (RecGetOwner(R_EFFVAR_EFFDIR, e) != nullptr) ++n;
        return n;
    }
    // A discrete int property of the default node group whose entry for 3 colours lines 2.
    void* ColourByValue() {
        // The effect belongs to the entry it follows, so three gets colour 2 and five gets no
        // effect. A value of 4 matches neither.
        return FCreateProperty(FDefaultNodeGroup, F_DISCRETE, 1, FDiscreteFilter, u"three", 3,
                               FGraphicEffect, FLineColor, 2, FDiscreteFilter, u"five", 5, 0);
    }
    void* node_ = nullptr;
};

TEST_F(PropertyTest, CreationRefusalsCreateNothing) {
    void* group = FDefaultNodeGroup;
    struct Case {
        const char* what;
        // Kept as a function so that the creation runs inside the loop, between the two counts of
        // live properties.
        std::function<void*()> create;
        int error;
    };
    // Passing node_ as a group, legend or pattern model gives a live object of the wrong kind, so
    // the error names the kind that was expected. The bounds case has its lower bound 5 above its
    // upper bound 1.
    const Case cases[] = {
        {"no group", [&] { return FCreateProperty(node_, F_DISCRETE, 1, 0); }, FERR_NO_SUCH_GROUP},
        {"kind", [&] { return FCreateProperty(group, 2062, 1, 0); }, FERR_NO_SUCH_PROPERTY_TYPE},
        {"value type", [&] { return FCreateProperty(group, F_TEXTUAL, 4, 0); },
         FERR_NO_SUCH_PROPERTY_DATA_TYPE},
        {"direct width of an int",
         [&] { return FCreateProperty(group, F_DIRECT, 1, FGraphicEffect, FLineWidth, 0); },
         FERR_PROPERTY_TYPE_ATTRIBUTE},
        {"direct name",
         [&] { return FCreateProperty(group, F_DIRECT, 3, FGraphicEffect, FObjectName, 0); },
         FERR_NO_SUCH_ATTRIBUTE_SETTING},
        {"effect on a textual",
         [&] { return FCreateProperty(group, F_TEXTUAL, 1, FGraphicEffect, FLineColor, 2, 0); },
         FERR_PROPERTY_DATA_TYPE},
        {"discrete entry on a bounded",
         [&] { return FCreateProperty(group, F_BOUNDED, 1, FDiscreteFilter, u"a", 1, 0); },
         FERR_PROPERTY_DATA_TYPE},
        {"equal values",
         [&] {
             return FCreateProperty(group, F_DISCRETE, 2, FDiscreteFilter, u"a", 1.5,
                                    FDiscreteFilter, u"b", 1.5, 0);
         },
         FERR_DISCRETE_FILTERS_EQUAL},
        {"bounds",
         [&] { return FCreateProperty(group, F_BOUNDED, 1, FBoundedFilter, u"a", 5, 1, 0); },
         FERR_BOUNDS},
        {"overlapping ints",
         [&] {
             // Integer ranges include both ends, so 0 to 10 and 10 to 20 share the value 10 and
             // overlap. The double property after the table accepts the same bounds.
             return FCreateProperty(group, F_BOUNDED, 1, FBoundedFilter, u"a", 0, 10,
                                    FBoundedFilter, u"b", 10, 20, 0);
         },
         FERR_BOUNDED_FILTERS_OVERLAP},
        {"no legend",
         [&] {
             return FCreateProperty(group, F_DISCRETE, 1, FDiscreteFilter, u"a", 1,
                                    FLegendGraphicEffect, node_, FLineColor, 2, 0);
         },
         FERR_NO_SUCH_LEGEND},
        {"no pattern model",
         [&] {
             return FCreateProperty(group, F_DISCRETE, 1, FDiscreteFilter, u"a", 1, FGraphicEffect,
                                    FPatternModel, node_, 0);
         },
         FERR_NO_SUCH_PATTERN_MODEL},
    };
    for (const Case& c : cases) {
        const int before = LiveProperties();
        EXPECT_EQ(c.create(), nullptr) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(LiveProperties(), before) << c.what;
    }
    // Double ranges may share a bound.
    EXPECT_NE(FCreateProperty(group, F_BOUNDED, 2, FBoundedFilter, u"a", 0.0, 10.0, FBoundedFilter,
                              u"b", 10.0, 20.0, 0),
              nullptr);
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(PropertyTest, CreationStoresSettingsAndNumbersEntries) {
    void* p = FCreateProperty(FDefaultNodeGroup, F_DISCRETE, 1, FObjectName, u"state", FTextColor,
                              4, FTextSize, 2.5, FDecimalPrecision, 3, FDiscreteFilter, u"one", 1,
                              FDiscreteFilter, u"two", 2, 0);
    ASSERT_NE(p, nullptr);
    FEventParameter v{};
    struct Case {
        int code, kind;
        double value;
    };
    // The rows also cover attributes the creation did not give. FStringLength reads -1 and
    // FLabelPlacement reads F_ABOVE as ordinary integers, while FTextFont has kind -1, meaning not
    // set, and its value is not compared.
    const Case cases[] = {{FStatus, 1, 1},
                          {FLabelDisplayMode, 1, F_PROPERTY_VALUE},
                          {1048, 1, 1},
                          {1049, 1, F_DISCRETE},
                          {FTextColor, 1, 4},
                          {FTextSize, 2, 2.5},
                          {FDecimalPrecision, 1, 3},
                          {FStringLength, 1, -1},
                          {FLabelPlacement, 1, F_ABOVE},
                          {FTextFont, -1, 0},
                          {FLabelPositionOnLink, -1, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(FGetPropertyAttribute(p, c.code, &v), 1) << c.code;
        EXPECT_EQ(v.kind, c.kind) << c.code;
        if (c.kind == 1) {
            EXPECT_EQ(v.integer, c.value) << c.code;
        }
        if (c.kind == 2) {
            EXPECT_EQ(v.real, c.value) << c.code;
        }
    }
    EXPECT_EQ(FGetPropertyAttribute(p, FObjectName, &v), 1);
    EXPECT_EQ(std::u16string(v.text), u"state");
    EXPECT_EQ(FGetPropertyAttribute(p, FGroup, &v), 1);
    EXPECT_EQ(v.object, FDefaultNodeGroup);
    // FLineColor is no property attribute, so the getter returns 0 and sets an error. An attribute
    // that is merely unset, like FTextFont above, still returns 1.
    EXPECT_EQ(FGetPropertyAttribute(p, FLineColor, &v), 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
    // Entries run from the highest number down, numbered in list order.
    Record* filter = RecFirstMember(R_VARAPP_VARCODEE, R(p));
    EXPECT_EQ(std::u16string(RecGetString(RecGetNthMember(R_VARCODEE_CODE, 1, filter), A_CODE_NOM)),
              u"one");
    EXPECT_EQ(std::u16string(RecGetString(RecFirstMember(R_VARCODEE_CODE, filter), A_CODE_NOM)),
              u"two");
}

TEST_F(PropertyTest, LabelTextsFollowDecimalsAndLength) {
    struct Case {
        int decimals;
        std::u16string text;
    };
    // Two decimals give 3.14, and zero decimals give 3 with the point kept. A setting of -1 falls
    // back to six decimals, so 3.14159 gains a zero.
    for (const Case& c : {Case{2, u"3.14"}, Case{0, u"3."}, Case{-1, u"3.141590"}}) {
        void* p =
            FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 2, FDecimalPrecision, c.decimals, 0);
        FSetPropertyValue(p, node_, 3.14159);
        EXPECT_EQ(LabelText(node_, p), c.text) << c.decimals;
        FDeleteProperty(p);
    }
    void* p = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 3, FStringLength, 5, 0);
    FSetPropertyValue(p, node_, u"abcdefgh");
    // The length both cuts and pads: eight characters are cut to the first 5, and two get 3 spaces
    // in front.
    EXPECT_EQ(LabelText(node_, p), u"abcde");
    FSetPropertyValue(p, node_, u"ab");
    EXPECT_EQ(LabelText(node_, p), u"   ab");
    // Padding is not capped.
    FSetPropertyAttribute(p, FStringLength, 14, 0);
    // 14 less the 2 characters leaves 12 spaces. The text changes with the setting alone, without
    // the value being given again.
    EXPECT_EQ(LabelText(node_, p), std::u16string(12, u' ') + u"ab");
    // A huge double keeps all its digits.
    void* big = FCreateProperty(FDefaultNodeGroup, F_TEXTUAL, 2, 0);
    FSetPropertyValue(big, node_, 1e300);
    // 1e300 has 301 digits before the point, then come the point and six decimals, 7 more. With
    // one decimal the tail is 2 characters.
    EXPECT_EQ(LabelText(node_, big).size(), 301u + 7u);
    FSetPropertyAttribute(big, FDecimalPrecision, 1, 0);
    EXPECT_EQ(LabelText(node_, big).size(), 301u + 2u);
    EXPECT_TRUE(LabelText(node_, big).ends_with(u".0"));
}

TEST_F(PropertyTest, ValueSelectsEntryOnceAndShowsItsName) {
    void* p = ColourByValue();
    ASSERT_NE(p, nullptr);
    FSetPropertyValue(p, node_, 3);
    EXPECT_EQ(FilterEntries(node_, FLineColor), 1);
    EXPECT_EQ(EntryName(node_, p), u"three");
    Record* entry = Entries(Graphics(node_)[0], FLineColor)[0];
    // The same value applies nothing again.
    FSetPropertyValue(p, node_, 3);
    EXPECT_EQ(FilterEntries(node_, FLineColor), 1);
    EXPECT_EQ(Entries(Graphics(node_)[0], FLineColor)[0], entry);
    // A value that selects no entry withdraws the old one; its graphic was never drawn.
    FSetPropertyValue(p, node_, 4);
    EXPECT_EQ(FilterEntries(node_, FLineColor), 0);
    EXPECT_EQ(EntryName(node_, p), u"");
    EXPECT_EQ(LabelText(node_, p), u"4");
    FEventParameter v{};
    EXPECT_EQ(FGetPropertyValue(node_, p, &v), 1);
    EXPECT_EQ(v.kind, 1);
    EXPECT_EQ(v.integer, 4);
}

TEST_F(PropertyTest, ValueOnGroupPostsOneEventPerMember) {
    Record* group = Group(T_NOEUD);
    void* other = FCreateNode(5.0, 5.0, 0);
    Join(group, node_);
    Join(group, other);
    void* p = FCreateProperty(group, F_TEXTUAL, 1, 0);
    ASSERT_NE(p, nullptr);
    SetEventMask(0x800);
    // Marked after the joins and the creation, so that events from the setup are not counted.
    const auto mark = Mark();
    FSetPropertyValue(p, group, 7);
    const auto events = EventsSince(mark);
    ASSERT_EQ(events.size(), 2u);
    for (const PostedEvent& e : events) {
        EXPECT_EQ(e.code, 2049);
        ASSERT_EQ(e.params.size(), 4u);
        EXPECT_EQ(RecGetPointer(e.params[1], A_PARAMEVT_VALPTR), p);
        EXPECT_EQ(RecGetInt(e.params[3], A_PARAMEVT_VALINT), 7);
    }
    FEventParameter v{};
    EXPECT_EQ(FGetPropertyValue(other, p, &v), 1);
    EXPECT_EQ(v.integer, 7);
    // An object outside the group is refused.
    void* stranger = FCreateNode(9.0, 9.0, 0);
    FSetPropertyValue(p, stranger, 1);
    EXPECT_EQ(FErrorCode, FERR_PROPERTY_NOT_FOR_GROUP);
    // v still holds what was read from other, so kind -1 shows that a failed read also resets the
    // kind.
    EXPECT_EQ(FGetPropertyValue(stranger, p, &v), 0);
    EXPECT_EQ(v.kind, -1);
}

TEST_F(PropertyTest, KindChangesOnlyWithoutValuesOrEntries) {
    void* p = ColourByValue();
    // The property has entries but no value yet, and the entries alone are enough to refuse the
    // change of kind.
    FSetPropertyAttribute(p, 1049, F_BOUNDED, 0);
    EXPECT_EQ(FErrorCode, FERR_ATTRIBUTE_WITH_VALUES);
    FEventParameter v{};
    FGetPropertyAttribute(p, 1049, &v);
    EXPECT_EQ(v.integer, F_DISCRETE);
    void* empty = FCreateProperty(FDefaultNodeGroup, F_DISCRETE, 1, 0);
    // Codes 1049 and 1048 are the kind and the value type given at creation. With no entries and
    // no values, both may change in one call.
    FSetPropertyAttribute(empty, 1049, F_BOUNDED, 1048, 2, 0);
    EXPECT_EQ(FErrorCode, 0);
    FGetPropertyAttribute(empty, 1049, &v);
    EXPECT_EQ(v.integer, F_BOUNDED);
    EXPECT_NE(RecFirstMember(R_VARAPP_VARBORNEE, R(empty))->tag, T_VARCODEE);
    // A list stops at a code that is no property attribute.
    FSetPropertyAttribute(empty, FNotes, u"kept", FLineColor, 3, FObjectNumber, 9, 0);
    // The list is applied from left to right and not rolled back: the notes before FLineColor are
    // kept, while the number 9 after it is never reached.
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
    FGetPropertyAttribute(empty, FNotes, &v);
    EXPECT_EQ(std::u16string(v.text), u"kept");
    FGetPropertyAttribute(empty, FObjectNumber, &v);
    EXPECT_EQ(v.integer, 0);
}

TEST_F(PropertyTest, DisableThenEnableSwitchesTheEntries) {
    void* p = ColourByValue();
    FSetPropertyValue(p, node_, 3);
    // The same record is followed throughout: disabling withdraws the entry but leaves it on the
    // graphic, and enabling puts it back in force without a new value or a new entry.
    Record* entry = Entries(Graphics(node_)[0], FLineColor)[0];
    EXPECT_EQ(RecGetInt(entry, A_EFFDIR_ETAT), kEntryInForce);
    FDisableProperty(p);
    EXPECT_EQ(RecGetInt(entry, A_EFFDIR_ETAT), kEntryWithdrawn);
    FEventParameter v{};
    FGetPropertyAttribute(p, FStatus, &v);
    EXPECT_EQ(v.integer, 0);
    FEnableProperty(p);
    EXPECT_EQ(RecGetInt(entry, A_EFFDIR_ETAT), kEntryInForce);
}

TEST_F(PropertyTest, LabelModeAndSettingsMoveTheShownLabels) {
    void* p = ColourByValue();
    FSetPropertyValue(p, node_, 3);
    const std::vector<Record*> labels = Labels(node_);
    ASSERT_EQ(labels.size(), 1u);
    Record* label = labels[0];
    EXPECT_EQ(std::u16string(RecGetString(label, A_TEXTEGRAPH_VALTEXTE)), u"3");
    FSetPropertyAttribute(p, FLabelDisplayMode, F_FILTER_NAME, 0);
    EXPECT_EQ(std::u16string(RecGetString(label, A_TEXTEGRAPH_VALTEXTE)), u"three");
    // Drawn labels hide and come back marked for a new text.
    RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
    FSetPropertyAttribute(p, FLabelDisplayMode, 0, 0);
    EXPECT_EQ(RecGetInt(label, A_TEXTEGRAPH_STATUT), kLabelHidden);
    FUnsetPropertyAttribute(p, FLabelDisplayMode);
    EXPECT_EQ(RecGetInt(label, A_TEXTEGRAPH_STATUT), kLabelRecompute);
    FEventParameter v{};
    FGetPropertyAttribute(p, FLabelDisplayMode, &v);
    EXPECT_EQ(v.integer, F_PROPERTY_VALUE);
    // A new placement replaces a drawn label by a copy; a text size removed does the same.
    RecSetInt(label, A_TEXTEGRAPH_STATUT, kLabelDisplayed);
    FSetPropertyAttribute(p, FLabelPlacement, F_BELOW, FTextSize, 2.0, 0);
    EXPECT_EQ(RecGetInt(label, A_TEXTEGRAPH_STATUT), kLabelDelete);
    // The old label stays in the list beside its copy, marked for deletion, hence two where there
    // was one.
    ASSERT_EQ(Labels(node_).size(), 2u);
    FGetPropertyAttribute(p, FTextSize, &v);
    EXPECT_EQ(v.real, 2.0);
    FUnsetPropertyAttribute(p, FTextSize);
    FGetPropertyAttribute(p, FTextSize, &v);
    EXPECT_EQ(v.kind, -1);
    FUnsetPropertyAttribute(p, FLabelPositionOnLink);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
}

TEST_F(PropertyTest, DirectSymbolValueNamesASymbolInTheFolder) {
    Record* valve = CreateNamedSymbol(u"valve");
    void* p = FCreateProperty(FDefaultNodeGroup, F_DIRECT, 3, FGraphicEffect, FSymbol, 0);
    ASSERT_NE(p, nullptr);
    // The symbol in force is read as the owner of the property's effect in R_FIGURINE_EFFVAR,
    // which a new value moves from one symbol to another.
    Record* effect = FirstMemberOrNull(R_VARDIR_EFFVAR, RecFirstMember(R_VARAPP_VARDIR, R(p)));
    ASSERT_NE(effect, nullptr);
    FSetPropertyValue(p, node_, u"valve");
    EXPECT_EQ(RecGetOwner(R_FIGURINE_EFFVAR, effect), valve);
    // A name leaving the folder loads nothing from outside it.
    FSetPropertyValue(p, node_, u"../outside");
    EXPECT_NE(RecGetOwner(R_FIGURINE_EFFVAR, effect), valve);
    // A name that cannot be used puts the default symbol in force and does not keep the last good
    // one, valve.
    EXPECT_EQ(RecGetOwner(R_FIGURINE_EFFVAR, effect), GetEngineDefaultSymbol());
    FDeleteProperty(p);
}

TEST_F(PropertyTest, DeletingLeavesNoEntryBehind) {
    void* discrete = ColourByValue();
    // A direct effect takes the property's value as its setting, so no colour follows FFillColor;
    // the value 6 becomes the colour 6.
    void* direct = FCreateProperty(FDefaultNodeGroup, F_DIRECT, 1, FGraphicEffect, FFillColor, 0);
    ASSERT_NE(direct, nullptr);
    FSetPropertyValue(discrete, node_, 3);
    FSetPropertyValue(direct, node_, 6);
    EXPECT_EQ(FilterEntries(node_, FFillColor), 1);
    EXPECT_EQ(RecGetInt(Entries(Graphics(node_)[0], FFillColor)[0], A_EFFDIR_VALINT), 6);
    FDeleteProperty(discrete);
    FDeleteProperty(direct);
    EXPECT_EQ(FErrorCode, 0);
    // Entries lists what the graphic has under this code, with or without a filter behind it, so 0
    // here says more than 0 from FilterEntries.
    EXPECT_EQ(Entries(Graphics(node_)[0], FLineColor).size(), 0u);
    EXPECT_EQ(Entries(Graphics(node_)[0], FFillColor).size(), 0u);
    EXPECT_EQ(FindObjectLabelText(Common(node_), R(discrete)), nullptr);
    FDeleteProperty(discrete);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_PROPERTY);
}

} // namespace
} // namespace vesk::testing
