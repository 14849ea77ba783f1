// A trunk's settings read and set on its group and trunk record, and the attributes of one
// item of a drawing's symbol set in place.
#include <gtest/gtest.h>

#include <cmath>

#include "attributes_support.h"
#include "graph/create/trunk_links.h"
#include "graph/graphic_symbol.h"
#include "store/constructors.h"
#include "vesk/errors.h"

namespace vesk::testing {
namespace {

// Checks attribute setting on two kinds of compound object, each with its own fixture: a trunk
// carrying two links, and a drawing whose symbol holds two drawn items. The tests set values
// through the engine calls, then read them back both through the getters and from the records
// beneath, so that a value which is stored but does not reach the links or items is noticed.
// Refused calls are checked for their error and, in many cases, for the value that must survive.
// Where events matter, a test sets the mask, takes a mark and examines what was posted after it.
class TrunkAttributeTest : public AttributesTest {
  protected:
    void SetUp() override {
        AttributesTest::SetUp();
        a_ = FCreateNode(0.0, 0.0, 0);
        b_ = FCreateNode(100.0, 0.0, 0);
        trunk_ = FCreateTrunk(a_, 0, b_, 0, 10.0, 0.0, 0);
        ASSERT_NE(trunk_, nullptr);
        plain_ = FCreateLinkOnTrunk(trunk_, 0);
        own_ = FCreateLinkOnTrunk(trunk_, 0);
        ASSERT_NE(own_, nullptr);
        // This link gets a visibility of its own, which a later change on the trunk must not
        // override; plain_ has none and follows the trunk.
        FSetObjectAttribute(own_, FVisibility, 0, 0);
        ASSERT_EQ(FErrorCode, 0);
    }
    // The kind tells which field of the answer counts: 1 goes with integer, 2 with real and 4 with
    // object, while -1 means there is no value. The parameter starts zeroed, and the call's own
    // return value is passed on only when asked for.
    FEventParameter Get(int code, int* result = nullptr) {
        FEventParameter v{};
        const int r = FGetTrunkAttribute(trunk_, code, &v);
        if (result != nullptr) *result = r;
        return v;
    }
    // Takes the first line colour entry of the link's graphic in the default space whose state is
    // 1 or 2. Entries in another state are passed over, so -1 means that no colour is in force,
    // even if an entry exists.
    static int LineColourInForce(void* link) {
        for (Record* e : Entries(FindObjectGraphic(Common(link), GetDefaultSpace()), FLineColor)) {
            const int state = RecGetInt(e, A_EFFDIR_ETAT);
            if (state == 1 || state == 2) return RecGetInt(e, A_EFFDIR_VALINT);
        }
        return -1;
    }
    void* a_ = nullptr;
    void* b_ = nullptr;
    void* trunk_ = nullptr;
    void* plain_ = nullptr;
    void* own_ = nullptr;
};

TEST_F(TrunkAttributeTest, DrawingFractionsLieStrictlyBetweenZeroAndOne) {
    struct Case {
        int code;
        double value;
        int error;
        double kept;
    };
    // The order of the rows matters, as a refused row expects the value an earlier row stored.
    // Both 0.0 and 1.0 give error 801 and leave the 0.5 of the first row; -0.1 leaves 0.25.
    const Case cases[] = {
        {FDrawAtOrigin, 0.5, 0, 0.5},        {FDrawAtOrigin, 0.0, 801, 0.5},
        {FDrawAtOrigin, 1.0, 801, 0.5},      {FDrawAtExtremity, 0.25, 0, 0.25},
        {FDrawAtExtremity, -0.1, 801, 0.25},
    };
    for (const Case& c : cases) {
        FSetTrunkAttribute(trunk_, c.code, c.value);
        // Read before Get, which is an engine call itself and may change the error.
        EXPECT_EQ(FErrorCode, c.error) << c.code << " " << c.value;
        const FEventParameter v = Get(c.code);
        EXPECT_EQ(v.kind, 2);
        EXPECT_EQ(v.real, c.kept) << c.code << " " << c.value;
    }
}

TEST_F(TrunkAttributeTest, SettingsReachTheTrunkLinksButNotTheAxis) {
    FSetTrunkAttribute(trunk_, FLineColor, 6);
    FSetTrunkAttribute(trunk_, FLineWidth, 2.5);
    FSetTrunkAttribute(trunk_, FArrowMode, F_ORIGIN);
    FSetTrunkAttribute(trunk_, FObjectNumber, 44);
    FSetTrunkAttribute(trunk_, FObjectName, u"bundle");
    FSetTrunkAttribute(trunk_, FVisibility, 1);
    ASSERT_EQ(FErrorCode, 0);

    EXPECT_EQ(Get(FLineColor).integer, 6);
    EXPECT_EQ(Get(FLineWidth).real, 2.5);
    EXPECT_EQ(Get(FArrowMode).integer, F_ORIGIN);
    EXPECT_EQ(Get(FObjectNumber).integer, 44);
    EXPECT_EQ(std::u16string(Get(FObjectName).text), u"bundle");
    // own_ takes the colour and the arrow as well: having its own visibility shields that one
    // attribute, not the others.
    for (void* link : {plain_, own_}) {
        EXPECT_EQ(LineColourInForce(link), 6);
        EXPECT_EQ(RecGetInt(R(link), A_ARC_TYPEFLECHE), F_ORIGIN);
    }
    // The axis is an arc record like the links, but the trunk's look must not be passed on to it,
    // so no colour is in force there.
    Record* axis = GetTrunkAxis(R(trunk_));
    EXPECT_EQ(LineColourInForce(axis), -1);
    EXPECT_NE(RecGetInt(axis, A_ARC_TYPEFLECHE), F_ORIGIN);
    // A link that sets its own visibility keeps it.
    FSetTrunkAttribute(trunk_, FVisibility, 0);
    FSetTrunkAttribute(trunk_, FVisibility, 1);
    // The trunk went to 0 and back to 1. plain_ ends at 1 with it, while own_ still has the 0 from
    // SetUp.
    EXPECT_EQ(RecGetInt(Common(plain_), A_OBJAPP_VISIB), 1);
    EXPECT_EQ(RecGetInt(Common(own_), A_OBJAPP_VISIB), 0);
    EXPECT_EQ(Get(FVisibility).integer, 1);
}

TEST_F(TrunkAttributeTest, ReadingAnswersByCode) {
    struct Case {
        int code;
        int result, error, kind, integer;
    };
    // An attribute the trunk knows but has no value for still returns 1, with an error and -1 in
    // the answer. A code it does not know returns 0, and the integer is then 0 rather than -1.
    const Case cases[] = {
        {FFillColor, 1, FERR_GROUP_ATTRIBUTE_UNDEFINED, -1, -1},
        {FLineWidth, 1, FERR_GROUP_ATTRIBUTE_UNDEFINED, -1, -1},
        {FSymbol, 0, FERR_NO_SUCH_ATTRIBUTE, -1, 0},
        {FDetectability, 1, 0, 1, 1},
        {FSelectability, 1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        int result = -1;
        const FEventParameter v = Get(c.code, &result);
        EXPECT_EQ(result, c.result) << c.code;
        EXPECT_EQ(FErrorCode, c.error) << c.code;
        EXPECT_EQ(v.kind, c.kind) << c.code;
        EXPECT_EQ(v.integer, c.integer) << c.code;
    }
    // An undefined width reads -1 in the real field too, not just in the integer.
    EXPECT_EQ(Get(FLineWidth).real, -1.0);
    // An unset pattern model is answered differently from an unset width: the kind is still 4, and
    // the null object says there is none.
    const FEventParameter model = Get(FPatternModel);
    EXPECT_EQ(model.kind, 4);
    EXPECT_EQ(model.object, nullptr);
}

TEST_F(TrunkAttributeTest, OnlyATrunkGroupWithItsTrunkRecordIsATrunk) {
    Record* nodeGroup = Group(T_NOEUD);
    // Has the group type of a trunk but no trunk record, which shows that the type alone is not
    // enough. The node group fails on its type, and plain_ is a link lying on a trunk.
    Record* bare = RecCreateCLASSE();
    RecSetInt(bare, A_CLASSE_TYPECL, T_FAISCEAU);
    for (void* notTrunk : {static_cast<void*>(nodeGroup), static_cast<void*>(bare), plain_,
                           static_cast<void*>(nullptr)}) {
        FEventParameter v{};
        EXPECT_EQ(FGetTrunkAttribute(notTrunk, FObjectNumber, &v), 0);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_TRUNK);
        EXPECT_EQ(v.kind, -1);
        FSetTrunkAttribute(notTrunk, FObjectNumber, 3);
        EXPECT_EQ(FErrorCode, FERR_NO_SUCH_TRUNK);
    }
    // The refused calls tried to store 3, so a number still at 0 shows that nothing was written
    // before the refusal.
    EXPECT_EQ(RecGetInt(bare, A_CLASSE_NUM), 0);
    RecDeleteRecord(bare);

    // A code the trunk does not take, and a pattern model that is none, change nothing.
    FSetTrunkAttribute(trunk_, FSymbol, u"x");
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
    // A node is a valid object but not a pattern model, so it gets an error of its own rather than
    // the one for unknown codes.
    FSetTrunkAttribute(trunk_, FPatternModel, a_);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_PATTERN_MODEL);
}

TEST_F(TrunkAttributeTest, AChangeIsAnnouncedOnceUnderTheAttributeMask) {
    SetEventMask(128);
    // Taken after the mask is set and just before the call, so that events from building the trunk
    // are left out.
    const auto mark = Mark();
    FSetTrunkAttribute(trunk_, FPriority, 120);
    const auto events = EventsSince(mark);
    // One event for the trunk, although the priority is passed on to its links as well. Its
    // parameters are the trunk, the attribute code and the new value, in that order.
    ASSERT_EQ(Codes(events), (std::vector<int>{137}));
    EXPECT_EQ(ObjectParam(events[0], 1), trunk_);
    EXPECT_EQ(IntParam(events[0], 2), FPriority);
    EXPECT_EQ(IntParam(events[0], 3), 120);
    EXPECT_EQ(RecGetInt(Common(plain_), A_OBJAPP_PRIOR), 120);
    SetEventMask(0);
}

class DrawingItemSetTest : public AttributesTest {
  protected:
    // Items are found by their place in the symbol, so the order of insertion here fixes both the
    // numbers 1 and 2 and which attribute items belong to which drawn item.
    void SetUp() override {
        AttributesTest::SetUp();
        drawing_ = FCreateDrawing(0.0, 0.0, 0);
        ASSERT_NE(drawing_, nullptr);
        // 1: a polyline after a line colour; 2: a text after its alignment and angle.
        Attribute(Symbol(), kItemLineColor, 7, 0);
        ItemPlace place{Symbol(), nullptr, nullptr};
        InsertItem(place, kItemPolyline);
        // Kept so that a test can look at these very records after a change and see that they were
        // altered in place.
        align_ = Attribute(Symbol(), kItemTextAlignment, 1, 1);
        angle_ = Attribute(Symbol(), kItemTextOrientation, 0, 0.0);
        ItemPlace text{Symbol(), nullptr, nullptr};
        AddTextItem(text, 1, 1, u"Tank");
        // The name is there to be lost: the first test expects it to be empty after an item was
        // changed.
        RecSetString(Symbol(), A_FIGURINE_NOM, u"tank");
    }
    Record* Symbol() { return SymbolOf(drawing_); }
    FEventParameter Get(int n, int code) {
        FEventParameter v{};
        FGetDrawingItemAttribute(drawing_, n, code, &v);
        return v;
    }
    std::u16string SymbolName() { return RecGetString(Symbol(), A_FIGURINE_NOM); }
    void* drawing_ = nullptr;
    Record* align_ = nullptr;
    Record* angle_ = nullptr;
};

TEST_F(DrawingItemSetTest, AttributeItemsOfTheGroupTakeTheValues) {
    FSetDrawingItemAttribute(drawing_, 2, FTextAlignment, 23, FTextAngle, 90.0, FText, u"Pump", 0);
    ASSERT_EQ(FErrorCode, 0);
    Record* a = GetItemRecord(align_);
    // The alignment packs two digits into one number: 23 is 2 across in the tens and 3 up in the
    // units.
    EXPECT_EQ(RecGetInt(a, A_TEXTEALIGN_H), 2);
    EXPECT_EQ(RecGetInt(a, A_TEXTEALIGN_V), 3);
    // The angle is stored as a direction, so 90 degrees gives a y of sin 90 = 1. The tolerance
    // takes up the rounding of the conversion.
    EXPECT_NEAR(RecGetDouble(GetItemRecord(angle_), A_TEXTEORIENT_Y2), 1.0, 1e-12);
    EXPECT_EQ(std::u16string(Get(2, FText).text), u"Pump");
    EXPECT_EQ(SymbolName(), u"");

    // The first item's group holds a line colour; its fill colour has no item and stays unset.
    FSetDrawingItemAttribute(drawing_, 1, FLineColor, 4, FFillColor, 9, 0);
    ASSERT_EQ(FErrorCode, 0);
    EXPECT_EQ(Get(1, FLineColor).integer, 4);
    EXPECT_EQ(Get(1, FFillColor).kind, -1);
    EXPECT_EQ(Get(2, FTextAlignment).integer, 23) << "another group is left alone";
}

TEST_F(DrawingItemSetTest, ANameOnTheWrongItemOrABadNumberIsRefused) {
    struct Case {
        const char* what;
        void* drawing;
        int number;
        int code;
        int error;
    };
    // Item numbers run from 1 to 2 here, so 0 and 3 are the nearest numbers outside.
    // Common(drawing_) is a record belonging to the drawing, but it does not pass for the drawing
    // itself.
    const Case cases[] = {
        {"a text on a polyline", drawing_, 1, FText, FERR_DRAWING_ITEM},
        {"a subsymbol name on a text", drawing_, 2, FSubsymbol, FERR_DRAWING_ITEM},
        {"item 0", drawing_, 0, FText, FERR_DRAWING_ITEM_NUMBER},
        {"past the last item", drawing_, 3, FText, FERR_DRAWING_ITEM_NUMBER},
        {"not a drawing", Common(drawing_), 1, FText, FERR_NO_SUCH_DRAWING},
    };
    for (const Case& c : cases) {
        FSetDrawingItemAttribute(c.drawing, c.number, c.code, u"name", 0);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
    EXPECT_EQ(std::u16string(Get(2, FText).text), u"Tank");

    // A code without an item kind stops the list where it stands.
    FSetDrawingItemAttribute(drawing_, 1, FLineColor, 2, FVisibility, 0, FLineColor, 3, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_ATTRIBUTE);
    // The pair before the bad code was applied and the one after it was never reached, so the
    // colour is 2 and not 3.
    EXPECT_EQ(Get(1, FLineColor).integer, 2);
}

TEST_F(DrawingItemSetTest, TheOldLookWaitsToBeErasedAndOneEventPerPairIsPosted) {
    // The second space must be on the net before the drawing is created, so that the drawing gets
    // a graphic there too. That is why the test makes its own drawing instead of using the one
    // from SetUp.
    Record* second = RecCreateESPACE();
    RecCreateRESESP(net_, second);
    void* d = FCreateDrawing(0.0, 0.0, 0);
    ItemPlace place{SymbolOf(d), nullptr, nullptr};
    AddItemAttribute(place, kItemLineColor, 7, 0);
    AddRectangleItem(place, 0, 0, 1, 1);
    Record* shown = FindObjectGraphic(Common(d), second);
    ASSERT_NE(shown, nullptr);
    // Marks the graphic as already on screen, without drawing anything. The number 9 is there to
    // recognise its copy later.
    RecSetInt(shown, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    RecSetInt(shown, A_OBJGRAPH_NUM, 9);
    Record* master = FindObjectGraphic(Common(d), GetDefaultSpace());
    RecSetInt(master, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    SetEventMask(128);
    const auto mark = Mark();
    FSetDrawingItemAttribute(d, 1, FLineColor, 5, FLineStyle, 2, 0);
    ASSERT_EQ(FErrorCode, 0);
    // The two spaces are treated differently: the graphic in the second space becomes new and
    // leaves an obsolete copy behind, while the one in the default space is only marked modified.
    EXPECT_EQ(RecGetInt(shown, A_OBJGRAPH_STATUT), kGraphicNew);
    EXPECT_EQ(RecGetInt(master, A_OBJGRAPH_STATUT), kGraphicModified);
    Record* copy = nullptr;
    // The copy is not returned by anything, so it is searched for in the second space as an
    // obsolete graphic other than the one shown.
    ForEachMember(R_ESPACE_OBJGRAPH, second, [&](Record* g) {
        if (g != shown && RecGetInt(g, A_OBJGRAPH_STATUT) == kGraphicObsolete) copy = g;
    });
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(RecGetInt(copy, A_OBJGRAPH_NUM), 9);
    Record* old = GraphicSymbol(copy);
    // The copy still has a symbol with the old items, which is what is needed to erase the old
    // look.
    EXPECT_EQ(ItemCodes(old), (std::vector<int>{kItemLineColor, kItemRectangle}));
    EXPECT_EQ(Get(1, FLineColor).integer, 7) << "the other drawing keeps its colour";
    FEventParameter v{};
    FGetDrawingItemAttribute(d, 1, FLineColor, &v);
    EXPECT_EQ(v.integer, 5);
    const auto events = EventsSince(mark);
    // Two pairs in the list give two events, even though the symbol has no line style item to
    // change. Parameter 2 is the item number and parameter 3 the code.
    ASSERT_EQ(Codes(events), (std::vector<int>{135, 135}));
    EXPECT_EQ(IntParam(events[0], 2), 1);
    EXPECT_EQ(IntParam(events[1], 3), FLineStyle);
    SetEventMask(0);
}

} // namespace
} // namespace vesk::testing
