// The attributes in force at a drawing's items, and the subsymbol settings of groups.
#include <gtest/gtest.h>

#include <cmath>

#include "attributes_support.h"
#include "store/constructors.h"

namespace vesk::testing {
namespace {

// Checks the attributes returned for a drawing's items, then how the subsymbol settings kept on a
// group are listed and unset. The drawing tests start from an empty drawing, insert item records
// into its symbol and query the items by number from 1; the attribute records between them take no
// number. The group tests write setting records straight into a group and read them back through a
// helper that copies the returned array into comparable values and frees it. Both parts also check
// which error code a refused call leaves.
class ItemAttributeTest : public AttributesTest {
  protected:
    void SetUp() override {
        AttributesTest::SetUp();
        drawing_ = FCreateDrawing(0.0, 0.0, 0);
        // A fatal failure in SetUp keeps the test body from running, so the tests use drawing_
        // without checking it.
        ASSERT_NE(drawing_, nullptr);
    }
    Record* Symbol() { return SymbolOf(drawing_); }
    // With both of the place's pointers null, an item lands after those already in the symbol, so
    // the order of the calls gives the item numbers.
    Record* Add(int code) {
        ItemPlace place{Symbol(), nullptr, nullptr};
        return InsertItem(place, code);
    }
    FEventParameter Get(int n, int code, int* result = nullptr) {
        FEventParameter v{};
        const int r = FGetDrawingItemAttribute(drawing_, n, code, &v);
        if (result != nullptr) *result = r;
        return v;
    }
    void* drawing_ = nullptr;
};

// Colour 7 and width 1.5 come before the polyline and still hold for the rectangle. Colour 3 comes
// after both, so only the text, item 3, reads it.
TEST_F(ItemAttributeTest, EachItemReadsTheNearestAttributeItemBeforeIt) {
    // 1: line colour 7, polyline; 2: rectangle; then a text with its own text attributes.
    Attribute(Symbol(), kItemLineColor, 7, 0);
    Attribute(Symbol(), kItemLineWidth, 0, 1.5);
    Add(kItemPolyline);
    Add(kItemRectangle);
    Attribute(Symbol(), kItemLineColor, 3, 0);
    // The angle is stored in radians, here pi/2, and read back in degrees as 90.
    Attribute(Symbol(), kItemTextOrientation, 0, std::atan2(1.0, 0.0));
    // Both numbers come back in one integer: 2 and 3 are read as 23.
    Attribute(Symbol(), kItemTextAlignment, 2, 3);
    ItemPlace place{Symbol(), nullptr, nullptr};
    AddTextItem(place, 1, 1, u"Tank");
    struct Case {
        int item, code, result, kind;
        double value;
    };
    // A result of 0 goes with kind -1. Fill colour is never set here, and the text angle is set
    // only after item 2, so neither has an answer.
    const Case cases[] = {
        {1, FLineColor, 1, 1, 7},      {2, FLineColor, 1, 1, 7},  {3, FLineColor, 1, 1, 3},
        {2, FLineWidth, 1, 2, 1.5},    {1, FFillColor, 0, -1, 0}, {3, FTextAngle, 1, 2, 90},
        {3, FTextAlignment, 1, 1, 23}, {2, FTextAngle, 0, -1, 0}, {1, FVisibility, 0, -1, 0},
    };
    for (const Case& c : cases) {
        int result = -1;
        const FEventParameter v = Get(c.item, c.code, &result);
        EXPECT_EQ(result, c.result) << c.item << " " << c.code;
        EXPECT_EQ(v.kind, c.kind) << c.item << " " << c.code;
        if (c.kind == 1) {
            EXPECT_EQ(v.integer, c.value) << c.item << " " << c.code;
        }
        if (c.kind == 2) {
            EXPECT_NEAR(v.real, c.value, 1e-9) << c.item << " " << c.code;
        }
    }
    // The table holds numbers only, so the text is read apart. Its kind must be 3 before the text
    // pointer is used.
    const FEventParameter text = Get(3, FText);
    ASSERT_EQ(text.kind, 3);
    EXPECT_EQ(std::u16string(text.text), u"Tank");
}

TEST_F(ItemAttributeTest, ASubsymbolAnswersItsTurnScaleAndNames) {
    Record* valve = CreateNamedSymbol(u"valve");
    ItemPlace place{Symbol(), nullptr, nullptr};
    // The last two arguments act as a vector: (0, 2) has length 2, read back as the scale, and
    // lies 90 degrees from the x axis, read back as the rotation.
    AddSubsymbolItemOf(place, u"inlet", valve, 0, 0, 0.0, 2.0); // scaled by 2, turned 90 degrees
    EXPECT_NEAR(Get(1, FRotation).real, 90.0, 1e-9);
    EXPECT_NEAR(Get(1, FXYScaling).real, 2.0, 1e-9);
    // FSymbol gives the name of the symbol that is placed, FSubsymbol the name given to this
    // placing of it.
    EXPECT_EQ(std::u16string(Get(1, FSymbol).text), u"valve");
    EXPECT_EQ(std::u16string(Get(1, FSubsymbol).text), u"inlet");
    int result = -1;
    EXPECT_EQ(Get(1, FLineColor, &result).kind, -1);
    EXPECT_EQ(result, 0);
}

TEST_F(ItemAttributeTest, BadDrawingsAndItemNumbersAreRefused) {
    // With a single item, 1 is the only valid number; the table tries 0 and 2, just outside either
    // end.
    Add(kItemPolyline);
    void* node = FCreateNode(0.0, 0.0, 0);
    struct Case {
        const char* what;
        void* drawing;
        int item, error;
    };
    const Case cases[] = {
        {"null drawing", nullptr, 1, 601},
        {"a node", node, 1, 601},
        {"item 0", drawing_, 0, 603},
        {"past the last", drawing_, 2, 603},
    };
    for (const Case& c : cases) {
        FEventParameter v{};
        // Preset to another kind, so the -1 checked below must have been written by the refused
        // call.
        v.kind = 5;
        EXPECT_EQ(FGetDrawingItemAttribute(c.drawing, c.item, FLineColor, &v), 0) << c.what;
        EXPECT_EQ(v.kind, -1) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
    SetArgumentChecking(0);
    // The loop leaves 603 behind. Without clearing it, the last check could not show that an
    // unchecked call returns 0 and records no error.
    FErrorCode = 0;
    EXPECT_EQ(FGetDrawingItemAttribute(drawing_, 0, FLineColor, nullptr), 0);
    EXPECT_EQ(FErrorCode, 0);
}

// Settings are written as raw records rather than through a setter, so a test can also put one on
// a link group, which the list and unset calls refuse.
class GroupEffectTest : public AttributesTest {
  protected:
    // A null name leaves its field unwritten. The integer and the real are both stored whatever
    // the code; the code decides which of them is read.
    Record* Effect(Record* group, int code, const char16_t* symbol, const char16_t* sub, int i,
                   double d = 0) {
        Record* e = RecCreateEFFCLASSE(group);
        RecSetInt(e, A_EFFCLASSE_TYPEEFF, code);
        if (symbol != nullptr) RecSetString(e, A_EFFCLASSE_NOMFIG, symbol);
        if (sub != nullptr) RecSetString(e, A_EFFCLASSE_NOMSSFIG, sub);
        RecSetInt(e, A_EFFCLASSE_VALINT, i);
        RecSetDouble(e, A_EFFCLASSE_VALFLOAT, d);
        return e;
    }
    // Holds its own copies of the names, so entries can still be compared after the returned array
    // is freed.
    struct Entry {
        std::u16string symbol, sub;
        int code, kind, integer;
        double real;
        bool operator==(const Entry&) const = default;
    };
    static std::vector<Entry> Entries(void* group) {
        // If a call never wrote the count, -1 would skip the loop and fail the check below: the
        // array would be null while count == 0 is false.
        int count = -1;
        FGraphicEffectEntry* entries = nullptr;
        FGetGroupSubGraphicEffects(group, &count, &entries);
        std::vector<Entry> out;
        for (int i = 0; i < count; ++i) {
            const FGraphicEffectEntry& e = entries[i];
            // Kind 5 carries its value in shortValue, so that is folded into the integer here. The
            // integer and the real are both compared, so the one a kind does not use must come
            // back as 0.
            out.push_back(
                {e.symbolName, e.subsymbolName, e.code, e.value.kind,
                 static_cast<int>(e.value.kind == 5 ? e.value.shortValue : e.value.integer),
                 e.value.real});
        }
        EXPECT_EQ(entries == nullptr, count == 0);
        // The caller owns the array. It is released only after its names have been copied.
        FFree(entries);
        return out;
    }
};

TEST_F(GroupEffectTest, SubsymbolSettingsAreListedNewestFirstAndUnsetOneByOne) {
    Record* group = Group(T_NOEUD);
    Effect(group, FLineColor, u"pump", u"rotor", 4);
    Effect(group, FFillColor, nullptr, nullptr, 2); // the whole symbol: not listed
    Effect(group, FLineWidth, u"pump", u"rotor", 0, 2.5);
    // The separator is read back as a short: of 0x10041 the low 16 bits, 0x41, remain. The missing
    // symbol name is listed as an empty string.
    Effect(group, FSeparator, nullptr, u"tag", 0x10041);
    EXPECT_EQ(Entries(group), (std::vector<Entry>{{u"", u"tag", FSeparator, 5, 0x41, 0},
                                                  {u"pump", u"rotor", FLineWidth, 2, 0, 2.5},
                                                  {u"pump", u"rotor", FLineColor, 1, 4, 0}}));
    // Both names and the code must match, so the colour of the same subsymbol stays.
    FUnsetSubsymbolGroupAttribute(group, u"pump", u"rotor", FLineWidth);
    // An empty symbol name matches the setting that was stored without one.
    FUnsetSubsymbolGroupAttribute(group, u"", u"tag", FSeparator);
    FUnsetSubsymbolGroupAttribute(group, u"other", u"rotor", FLineColor); // no such setting
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Entries(group), (std::vector<Entry>{{u"pump", u"rotor", FLineColor, 1, 4, 0}}));
}

TEST_F(GroupEffectTest, GroupsOfOtherKindsAndBadHandlesAreRefused) {
    Record* links = Group(T_ARC);
    Effect(links, FLineColor, u"s", u"x", 1);
    Record* nodes = Group(T_NOEUD);
    Effect(nodes, FLineColor, u"s", u"x", 1);
    void* node = FCreateNode(0.0, 0.0, 0);
    struct Case {
        const char* what;
        void* group;
        int error;
    };
    const Case cases[] = {
        {"a link group", links, 1003}, {"a node", node, 1001}, {"null", nullptr, 1001}};
    for (const Case& c : cases) {
        // Starts at 9 so that the 0 expected after a refusal has to come from the call.
        int count = 9;
        FGraphicEffectEntry* entries = nullptr;
        FGetGroupSubGraphicEffects(c.group, &count, &entries);
        EXPECT_EQ(count, 0) << c.what;
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        FUnsetSubsymbolGroupAttribute(c.group, u"s", u"x", FLineColor);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
    EXPECT_EQ(Entries(links).size(), 0u);
    // A link group's settings cannot be listed, so its record is switched to the node kind to make
    // the surviving setting visible.
    RecSetInt(links, A_CLASSE_TYPECL, T_NOEUD);
    EXPECT_EQ(Entries(links).size(), 1u) << "the refused unset changed nothing";
    // Missing names end the unset before any test.
    FErrorCode = 0;
    // In the loop a null group with both names gave 1001. Here the code stays 0, so the names are
    // looked at before the group.
    FUnsetSubsymbolGroupAttribute(nullptr, u"s", u"", FLineColor);
    FUnsetSubsymbolGroupAttribute(nullptr, nullptr, u"x", FLineColor);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Entries(nodes).size(), 1u);
}

} // namespace
} // namespace vesk::testing
