// Objects' own attribute values: which kinds take which codes, the entry states and graphic
// statuses a change leaves, symbol changes, arrows, and the events.
#include <functional>

#include <gtest/gtest.h>

#include "attributes/entries/attribute_entries.h"
#include "attributes_support.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"

namespace vesk::testing {
namespace {

// Sets and unsets attribute values on single objects and on a group, then checks what remains in
// the records. Setup makes two nodes 100 apart and a link from the first to the second. The tests
// look at the entries and status of the object's graphic in the default space, at the object's own
// records, and at the events posted since a mark. What a change leaves depends on whether the
// graphic counts as drawn, so some tests write the displayed status before making the change.
class OwnValueTest : public AttributesTest {
  protected:
    void SetUp() override {
        AttributesTest::SetUp();
        a_ = FCreateNode(0.0, 0.0, 0);
        b_ = FCreateNode(100.0, 0.0, 0);
        link_ = FCreateLink(FOriginNode, a_, FExtremityNode, b_, 0);
        ASSERT_NE(link_, nullptr);
    }
    // Looked up afresh on every call, because a symbol change can put another graphic in this
    // role.
    static Record* Master(void* object) {
        return FindObjectGraphic(Common(object), GetDefaultSpace());
    }
    // Only writes the displayed status to the object's graphics; nothing is rendered.
    static void Draw(void* object) {
        for (Record* g : Graphics(object))
            RecSetInt(g, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    }
    // Own entries (no setter) of the code on the object's master graphic, head first.
    static std::vector<Record*> Own(void* object, int code) {
        std::vector<Record*> out;
        // An entry owned through either relation was put there by another record, so it must be
        // free of both to count as the object's own.
        for (Record* e : Entries(Master(object), code))
            if (RecGetOwner(R_EFFVAR_EFFDIR, e) == nullptr &&
                RecGetOwner(R_EFFCLASSE_EFFDIR, e) == nullptr)
                out.push_back(e);
        return out;
    }
    static int ArrowPolygons(void* link) {
        int n = 0;
        Record* s = GraphicSymbol(Master(link));
        // Walks the symbol's items from last to first. The walk may end at null or by arriving
        // back at the owning symbol, so both are tested.
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, s); i != nullptr && i != s;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            n += RecGetInt(i, A_ITEM_CODE) == kItemPolygon ? 1 : 0;
        return n;
    }
    void* a_ = nullptr;
    void* b_ = nullptr;
    void* link_ = nullptr;
};

TEST_F(OwnValueTest, KindsTakeTheirCodes) {
    // Its address is a non-null pointer that is no object, for the row that expects the handle to
    // be refused.
    int stray = 0;
    struct Case {
        const char* what;
        std::function<void()> call;
        int error;
    };
    // The rows run in order on the same objects. The fill set on the link and the notes set on the
    // net stay to the end, because their unsets are refused. Unsetting a width that was never set
    // is no error. The pattern row fails on its value, a node that is no pattern model, and not on
    // the code.
    const Case cases[] = {
        {"node rotation", [&] { FSetObjectAttribute(a_, FRotation, 30.0); }, 0},
        {"node arrow", [&] { FSetObjectAttribute(a_, FArrowMode, F_EXTREMITY); },
         FERR_NO_SUCH_ATTRIBUTE},
        {"link fill", [&] { FSetObjectAttribute(link_, FFillColor, 4); }, 0},
        {"link symbol", [&] { FSetObjectAttribute(link_, FSymbol, u"x"); }, FERR_NO_SUCH_ATTRIBUTE},
        {"link rotation", [&] { FSetObjectAttribute(link_, FRotation, 1.0); },
         FERR_NO_SUCH_ATTRIBUTE},
        {"net notes", [&] { FSetObjectAttribute(net_, FNotes, u"n"); }, 0},
        {"net colour", [&] { FSetObjectAttribute(net_, FLineColor, 1); }, FERR_NO_SUCH_ATTRIBUTE},
        {"net notes unset", [&] { FUnsetObjectAttribute(net_, FNotes, nullptr); },
         FERR_NO_SUCH_ATTRIBUTE},
        // A link's own fill values, once set, cannot be removed; its line values can.
        {"link fill unset", [&] { FUnsetObjectAttribute(link_, FFillColor, nullptr); },
         FERR_NO_SUCH_ATTRIBUTE},
        {"link hatch unset", [&] { FUnsetObjectAttribute(link_, FHatchIndex, nullptr); },
         FERR_NO_SUCH_ATTRIBUTE},
        {"link width unset", [&] { FUnsetObjectAttribute(link_, FLineWidth, nullptr); }, 0},
        {"node frame unset", [&] { FUnsetObjectAttribute(a_, FFrameLineWidth, nullptr); }, 0},
        {"link pattern", [&] { FSetObjectAttribute(link_, FPatternModel, a_); },
         FERR_NO_SUCH_PATTERN_MODEL},
        {"no object", [&] { FSetObjectAttribute(&stray, FLineColor, 1); },
         FERR_NO_SUCH_OBJECT_OR_GROUP},
        {"flag model", [&] { FSetObjectAttribute(FDefaultFlagModel, FLineColor, 1); },
         FERR_GROUP_TYPE},
        {"flag model unset", [&] { FUnsetObjectAttribute(FDefaultFlagModel, FLineColor, nullptr); },
         FERR_GROUP_TYPE},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that an error from the row before cannot pass for this one's.
        FErrorCode = 0;
        c.call();
        EXPECT_EQ(FErrorCode, c.error) << c.what;
    }
    // Accepted values leave one own entry each, the link's fill included, since its unset was
    // refused.
    EXPECT_EQ(Own(a_, FRotation).size(), 1u);
    EXPECT_EQ(Own(link_, FFillColor).size(), 1u);
    EXPECT_EQ(std::u16string(RecGetString(net_, A_RESEAU_LIBELLE)), u"n");
    EXPECT_EQ(Own(link_, FLineColor).size(), 0u);
}

TEST_F(OwnValueTest, DrawnGraphicKeepsTheOldEntryToErase) {
    FSetObjectAttribute(a_, FLineWidth, 2.0);
    Record* first = Own(a_, FLineWidth)[0];
    // The graphic has not been drawn yet, so the value is in force at once.
    EXPECT_EQ(RecGetInt(first, A_EFFDIR_ETAT), kEntryInForce);
    Draw(a_);
    FSetObjectAttribute(a_, FLineWidth, 3.0);
    // After drawing, setting 3.0 does not overwrite 2.0. The new entry goes to the head as
    // pending, and the old one stays behind it until its drawing has been erased.
    const std::vector<Record*> own = Own(a_, FLineWidth);
    ASSERT_EQ(own.size(), 2u);
    EXPECT_EQ(RecGetDouble(own[0], A_EFFDIR_VALFLOAT), 3.0);
    EXPECT_EQ(RecGetInt(own[0], A_EFFDIR_ETAT), kEntryPending);
    EXPECT_EQ(RecGetInt(own[1], A_EFFDIR_ETAT), kEntryPendingRemoval);
    EXPECT_EQ(GetGraphicStatus(Master(a_)), kGraphicModified);
    // Unset on a changed graphic: the new entry waits to be erased too.
    FUnsetObjectAttribute(a_, FLineWidth, nullptr);
    for (Record* e : Own(a_, FLineWidth))
        EXPECT_EQ(RecGetInt(e, A_EFFDIR_ETAT), kEntryPendingRemoval);
    // On a graphic never drawn the entry goes at once.
    FSetObjectAttribute(b_, FLineColor, 3);
    // No drawing has to be erased here, so no entry is left waiting for removal.
    FUnsetObjectAttribute(b_, FLineColor, nullptr);
    EXPECT_TRUE(Own(b_, FLineColor).empty());
}

TEST_F(OwnValueTest, SymbolChangesThroughObsoleteAndRefreshedCopies) {
    Record* valve = CreateNamedSymbol(u"valve");
    Draw(a_);
    Record* old = Master(a_);
    // Kept to show that the old graphic holds on to its symbol: the change goes into a new
    // graphic, and the obsolete one still describes what was drawn.
    Record* oldSymbol = GraphicSymbol(old);
    FSetObjectAttribute(a_, FSymbol, u"valve");
    Record* now = Master(a_);
    // The checks below need two separate graphics, the obsolete one and its successor.
    ASSERT_NE(now, old);
    EXPECT_EQ(GetGraphicStatus(old), kGraphicObsolete);
    EXPECT_EQ(GraphicSymbol(old), oldSymbol);
    EXPECT_EQ(GetGraphicStatus(now), kGraphicRefreshed);
    EXPECT_EQ(GraphicSymbol(now), valve);
    // The same name again: a new own entry, the graphics stay.
    const std::size_t graphics = Graphics(a_).size();
    // The name is already in force, so no further copy is made and the master graphic stays the
    // same record.
    FSetObjectAttribute(a_, FSymbol, u"valve");
    EXPECT_EQ(Graphics(a_).size(), graphics);
    EXPECT_EQ(Master(a_), now);
    // Unset: the symbol in force again, from the default node group.
    RecSetInt(now, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    // The graphic was marked displayed just above, so the unset takes the same path as the set:
    // this graphic turns obsolete and a new master takes the group's symbol.
    FUnsetObjectAttribute(a_, FSymbol, nullptr);
    EXPECT_EQ(GetGraphicStatus(now), kGraphicObsolete);
    EXPECT_EQ(GraphicSymbol(Master(a_)), GetGroupSymbol(GetDefaultNodeGroup()));
}

TEST_F(OwnValueTest, ArrowsFollowTheModeBothWays) {
    EXPECT_EQ(ArrowPolygons(link_), 0);
    FSetObjectAttribute(link_, FArrowMode, F_ENDPOINTS);
    // One polygon for each end of the link, two in all.
    EXPECT_EQ(ArrowPolygons(link_), 2);
    FUnsetObjectAttribute(link_, FArrowMode, nullptr);
    // The unset is seen in two places: the mode in the link's record returns to no arrow, and the
    // symbol loses both polygons.
    EXPECT_EQ(RecGetInt(R(link_), A_ARC_TYPEFLECHE), F_NO_ARROW);
    EXPECT_EQ(ArrowPolygons(link_), 0);
}

TEST_F(OwnValueTest, RerouterPositionMustLieInTheSegment) {
    // The second link starts at b_, where link_ ends, which gives the rerouter two links that meet
    // at a common node.
    void* c = FCreateNode(100.0, 100.0, 0);
    void* second = FCreateLink(FOriginNode, b_, FExtremityNode, c, 0);
    void* rerouter = FCreateRerouter(link_, second, b_, 0);
    ASSERT_NE(rerouter, nullptr);
    const double before = RecGetDouble(R(rerouter), A_INDIC_DISTANCE);
    // The range leaves out 0 and includes 1. The refused 0.0 must not touch the stored distance.
    FSetObjectAttribute(rerouter, FPositionOnSegment, 0.0);
    EXPECT_EQ(FErrorCode, FERR_RATIO);
    EXPECT_EQ(RecGetDouble(R(rerouter), A_INDIC_DISTANCE), before);
    FSetObjectAttribute(rerouter, FPositionOnSegment, 1.0);
    // The refusal left FERR_RATIO, so a 0 here also shows that a successful call resets the code.
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(RecGetDouble(R(rerouter), A_INDIC_DISTANCE), 1.0);
}

TEST_F(OwnValueTest, EventsAndBehaviourFallBack) {
    SetEventMask(0x80);
    auto mark = Mark();
    FSetObjectAttribute(a_, FLineColor, 6);
    auto events = EventsSince(mark);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 133);
    // After the first parameter come the object, the attribute code and the new value.
    ASSERT_EQ(events[0].params.size(), 4u);
    EXPECT_EQ(RecGetPointer(events[0].params[1], A_PARAMEVT_VALPTR), a_);
    EXPECT_EQ(RecGetInt(events[0].params[2], A_PARAMEVT_VALINT), FLineColor);
    EXPECT_EQ(RecGetInt(events[0].params[3], A_PARAMEVT_VALINT), 6);
    // A node without an own visibility still takes its group's and still posts 138.
    RecSetInt(GetDefaultNodeGroup(), A_CLASSE_VISIB, 0);
    // A fresh mark leaves out the event of the colour change, so the single event counted below
    // belongs to the unset.
    mark = Mark();
    FUnsetObjectAttribute(a_, FVisibility, nullptr);
    events = EventsSince(mark);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].code, 138);
    // With no own value to remove, the unset still copies the group's 0 into the object's record.
    EXPECT_EQ(RecGetInt(Common(a_), A_OBJAPP_VISIB), 0);
    RecSetInt(GetDefaultNodeGroup(), A_CLASSE_VISIB, 1);
    // An own value wins until it goes.
    FSetObjectAttribute(a_, FVisibility, 0);
    // OwnEntry gives the value of the own entry, or -100 when there is none. The group is back at
    // 1, so the final 1 can only come from the group once the own 0 is gone.
    EXPECT_EQ(OwnEntry(a_, FVisibility), 0);
    FUnsetObjectAttribute(a_, FVisibility, nullptr);
    EXPECT_EQ(OwnEntry(a_, FVisibility), -100);
    EXPECT_EQ(RecGetInt(Common(a_), A_OBJAPP_VISIB), 1);
}

TEST_F(OwnValueTest, GroupMembersEachTakeTheValue) {
    Record* group = Group(T_NOEUD);
    Join(group, a_);
    Join(group, b_);
    SetEventMask(0x80);
    const auto mark = Mark();
    FSetObjectAttribute(group, FFillColor, 7);
    // One call on the group posts an event for each member, two here, and the value ends up as an
    // own entry on each node.
    EXPECT_EQ(EventsSince(mark).size(), 2u);
    EXPECT_EQ(RecGetInt(Own(a_, FFillColor)[0], A_EFFDIR_VALINT), 7);
    EXPECT_EQ(RecGetInt(Own(b_, FFillColor)[0], A_EFFDIR_VALINT), 7);
    FSetObjectAttribute(a_, FObjectName, u"pump");
    // Setting the name makes the node findable by it; the unset must also take it out of the
    // lookup.
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, u"pump"), a_);
    FUnsetObjectAttribute(a_, FObjectName, nullptr);
    EXPECT_EQ(FGetObjectByName(F_NODE_TYPE, u"pump"), nullptr);
}

} // namespace
} // namespace vesk::testing
