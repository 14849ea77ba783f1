/*
 * Withdraws effects, filters, event procedures and selection marks, and checks what remains of
 * them and of the graphics they belonged to. The tests write records and statuses straight into
 * the store, call one removal function, then read back whether the record still exists, its state
 * and the graphic's status. The thread running through most cases is whether something is already
 * on screen: what was drawn has to stay until it is erased, and what was never drawn can go at
 * once. As a removal may destroy the record under test, its registration is looked at before its
 * fields.
 */
#include <gtest/gtest.h>

#include <optional>

#include "clear_support.h"
#include "graph/context_services.h"
#include "graph/create/link_create.h"
#include "graph/delete/unselect_graphic.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graph/open/engine_defaults.h"
#include "graph/query/group_membership.h"
#include "store/event_dispatch.h"

namespace vesk::testing {
namespace {

class EffectsTest : public ClearTest {
  protected:
    // The entry gets only its effect code and state. A test that needs a value, a symbol, a
    // pattern model or a filter behind it adds that afterwards.
    static Record* Entry(Record* graphic, int code, int state = kEntryInForce) {
        Record* e = RecCreateEFFDIR(graphic);
        RecSetInt(e, A_EFFDIR_TYPEEFF, code);
        RecSetInt(e, A_EFFDIR_ETAT, state);
        return e;
    }
    // Writes the field directly, so a test can start from any status without taking the graphic
    // through the steps that normally lead there.
    static void SetStatus(Record* graphic, int status) {
        RecSetInt(graphic, A_OBJGRAPH_STATUT, status);
    }
    // The entry's state, or nothing when it was destroyed.
    static std::optional<int> StateOf(Record* e) {
        // The registry is asked first because the fields of a destroyed record must not be read. A
        // slot reused by a newer entry of the same type would pass this check, so the recolouring
        // test searches the graphic's entries instead.
        if (RecRegisteredType(e) != T_EFFDIR) return std::nullopt;
        return RecGetInt(e, A_EFFDIR_ETAT);
    }
};

constexpr std::optional<int> kDestroyed = std::nullopt;

// What withdrawing an entry leaves, by the graphic's status: an entry on screen stays to be
// erased, one never drawn goes at once; a graphic being erased is left alone.
TEST_F(EffectsTest, RemovingAnEntryFollowsTheGraphicStatus) {
    // The outcome depends on the status alone, not on the kind of object or the effect code. Each
    // of the seven rows therefore runs for two objects and three codes, 42 times in all.
    struct Row {
        int status;
        std::optional<int> entry;
        int graphicAfter;
    };
    const Row rows[] = {
        {kGraphicDisplayed, kEntryPendingRemoval, kGraphicModified},
        {kGraphicHidden, kEntryPendingRemoval, kGraphicHidden},
        {kGraphicModified, kEntryPendingRemoval, kGraphicModified},
        {kGraphicNew, kDestroyed, kGraphicNew},
        {kGraphicObsolete, kEntryInForce, kGraphicObsolete},
        {kGraphicHiddenOffScreen, kDestroyed, kGraphicHiddenOffScreen},
        {kGraphicRefreshed, kDestroyed, kGraphicRefreshed},
    };
    void* node = Node(u"n");
    void* link = Link(node, Node(u"m"));
    for (const Row& row : rows)
        for (void* object : {node, link})
            for (int code : {FLineColor, FRotation, FLineWidth}) {
                SCOPED_TRACE(::testing::Message() << "status " << row.status << " code " << code);
                Record* g = Graphics(object).front();
                SetStatus(g, row.status);
                Record* e = Entry(g, code);
                RemoveAppliedEffect(e);
                EXPECT_EQ(StateOf(e), row.entry);
                EXPECT_EQ(GetGraphicStatus(g), row.graphicAfter);
                // An entry that survived is deleted by hand, so that the subsymbol part and the
                // next round do not find it on the graphic.
                if (StateOf(e)) RecDeleteEFFDIR(e);
                Record* s = RecCreateEFFSSFIG(g);
                RecSetInt(s, A_EFFSSFIG_ETAT, kEntryInForce);
                // The first removal may have moved the status, for example from displayed to
                // modified, so the row's status is set again before the subsymbol entry is
                // withdrawn.
                SetStatus(g, row.status);
                DeleteSubsymbolEffectOfGraphic(s);
                if (row.status == kGraphicObsolete) {
                    // A subsymbol entry has no exception for a graphic being erased.
                    EXPECT_EQ(RecRegisteredType(s), 0);
                } else {
                    // Only existence is compared here: the subsymbol entry must survive in exactly
                    // the rows where the ordinary entry did, the obsolete one having been dealt
                    // with above.
                    EXPECT_EQ(RecRegisteredType(s) != 0, row.entry.has_value());
                    EXPECT_EQ(GetGraphicStatus(g), row.graphicAfter);
                }
                if (RecRegisteredType(s) != 0) RecDeleteEFFSSFIG(s);
            }
}

TEST_F(EffectsTest, RotationOnADisplayedNodeRebuildsItsLinks) {
    void* node = Node(u"n");
    void* link = Link(node, Node(u"m"));
    Record* g = Graphics(node).front();
    SetStatus(g, kGraphicDisplayed);
    Record* linkGraphic = Graphics(link).front();
    // Node and link both start as displayed, so a change on the link can only come from
    // withdrawing the node's rotation.
    SetStatus(linkGraphic, kGraphicDisplayed);
    Record* e = Entry(g, FRotation);
    RemoveAppliedEffect(e);
    EXPECT_EQ(StateOf(e), kEntryPendingRemoval);
    EXPECT_EQ(GetGraphicStatus(g), kGraphicModified);
    // The link ends on the node, so turning the node back affects its drawing too. The check asks
    // only that the link is no longer plainly displayed and leaves open which status it took.
    EXPECT_NE(GetGraphicStatus(linkGraphic), kGraphicDisplayed);
}

TEST_F(EffectsTest, RemovingASymbolEntryGivesBackTheGroupsSymbol) {
    void* node = Node(u"n");
    Record* groupSymbol = RecCreateFIGURINE();
    Record* own = RecCreateFIGURINE();
    Record* group = Group(T_NOEUD);
    RecSetInt(group, A_CLASSE_PRIOR, 500);
    SetGroupSymbol(group, groupSymbol);
    Join(group, node);
    // The second round works on the graphic the first one left on the node, which already wears
    // the group's symbol.
    for (int status : {kGraphicDisplayed, kGraphicNew}) {
        SCOPED_TRACE(status);
        Record* g = Graphics(node).front();
        SetStatus(g, status);
        Record* e = Entry(g, FSymbol);
        RecInsertMember(R_FIGURINE_EFFDIR, own, e);
        RemoveAppliedEffect(e);
        // Unlike a colour entry, a symbol entry is destroyed even on a displayed graphic. The old
        // graphic itself stays behind as obsolete and stands for what must be erased.
        EXPECT_EQ(StateOf(e), kDestroyed);
        Record* now = FindObjectGraphic(Common(node), GetDefaultSpace());
        EXPECT_EQ(GraphicSymbol(now), groupSymbol);
        // A graphic on screen stays to be erased; a copy takes the symbol.
        EXPECT_EQ(now == g, status == kGraphicNew);
        if (now != g) {
            EXPECT_EQ(GetGraphicStatus(g), kGraphicObsolete);
            // The obsolete graphic is detached and then deleted, so that the next round finds the
            // new graphic and not this one at the front.
            RecRemoveMember(R_OBJAPP_OBJGRAPH, Common(node), g);
            RecDeleteOBJGRAPH(g);
        }
    }
    RecDeleteCLASSE(group);
    // The node's graphic took groupSymbol above, so a symbol is deleted only when no graphic wears
    // it any more.
    for (Record* s : {own, groupSymbol})
        if (FirstMemberOrNull(R_FIGURINE_OBJGRAPH, s) == nullptr) RecDeleteFIGURINE(s);
}

TEST_F(EffectsTest, RemovingAPatternModelEntryDeletesOnlyThatModelsPatterns) {
    void* link = Link(Node(u"n"), Node(u"m"));
    Record* kept = RecCreateTYPEMOTIF();
    Record* removed = RecCreateTYPEMOTIF();
    // One pattern of the model kept and two of the model removed are placed. A removal that
    // stopped at the first match would leave 2 patterns on the link instead of 1.
    PlacePatternOnLink(R(link), kept);
    PlacePatternOnLink(R(link), removed);
    PlacePatternOnLink(R(link), removed);
    Record* g = Graphics(link).front();
    SetStatus(g, kGraphicDisplayed);
    Record* e = Entry(g, FPatternModel);
    RecInsertMember(R_TYPEMOTIF_EFFDIR, removed, e);
    RemoveAppliedEffect(e);
    // The entry is destroyed although the graphic is displayed; the modified status alone carries
    // the need to redraw the link.
    EXPECT_EQ(StateOf(e), kDestroyed);
    EXPECT_EQ(Count(R(link), R_ARC_MOTIF), 1);
    EXPECT_EQ(RecGetOwner(R_TYPEMOTIF_MOTIF, FirstMemberOrNull(R_ARC_MOTIF, R(link))), kept);
    EXPECT_EQ(GetGraphicStatus(g), kGraphicModified);
    // The remaining pattern still belongs to kept, so the link goes before the models.
    FDeleteLink(link);
    RecDeleteTYPEMOTIF(kept);
    RecDeleteTYPEMOTIF(removed);
}

// A line colour a filter gave a link is also the colour of its patterns that follow the link.
TEST_F(EffectsTest, DeletingALineColourFilterRecoloursFollowingPatterns) {
    void* link = Link(Node(u"n"), Node(u"m"));
    // The effect sits at the end of a chain: group of links, property, filter, effect. Tying the
    // entry to it below is what marks the colour 7 as set by the filter.
    Record* effect = RecCreateEFFVAR(RecCreateVARDIR(RecCreateVARAPP(Group(T_ARC))));
    RecSetInt(effect, A_EFFVAR_TYPEEFF, FLineColor);
    Record* e = Entry(Graphics(link).front(), FLineColor);
    RecSetInt(e, A_EFFDIR_VALINT, 7);
    RecInsertMember(R_EFFVAR_EFFDIR, effect, e);
    Record* follower = RecCreateTYPEMOTIF();
    // The field is set before the pattern is placed, and the link's entry already exists by then,
    // so the pattern takes 7 from the link on being placed.
    RecSetInt(follower, A_TYPEMOTIF_ASSERVI, 1);
    PlacePatternOnLink(R(link), follower);
    Record* pattern = FirstMemberOrNull(R_ARC_MOTIF, R(link));
    // Gives the line colour value held on the pattern's graphic, or -1 when it has no such entry.
    auto colour = [&] {
        const auto entries = BuildTest::Entries(Graphics(pattern).front(), FLineColor);
        return entries.empty() ? -1 : RecGetInt(entries.front(), A_EFFDIR_VALINT);
    };
    // Without this check the test would prove nothing, since a pattern that never followed the
    // link would also not show 7 at the end.
    ASSERT_EQ(colour(), 7);
    DeleteFilterEffect(effect);
    // Never drawn, the link loses the entry at once (its slot may serve a new entry since).
    EXPECT_TRUE(BuildTest::Entries(Graphics(link).front(), FLineColor).empty());
    EXPECT_NE(colour(), 7);
    // The pattern must show what the link itself falls back on: the value of the line colour entry
    // that now applies to the link, or the engine's default when there is none.
    EXPECT_EQ(colour(), LinkLineColorEntry(Common(link)) != nullptr
                            ? RecGetInt(LinkLineColorEntry(Common(link)), A_EFFDIR_VALINT)
                            : DefaultInt(FLineColor));
    FDeleteLink(link);
    RecDeleteTYPEMOTIF(follower);
}

// A discrete value whose effect set visibility 0 on two nodes: deleting it gives each node its
// own visibility back, or its dominant group's.
TEST_F(EffectsTest, DeletingAFilterValueRestoresVisibility) {
    void* plain = Node(u"plain");
    void* owner = Node(u"owner");
    Record* group = Group(T_NOEUD);
    RecSetInt(group, A_CLASSE_PRIOR, 500);
    RecSetInt(group, A_CLASSE_VISIB, 1);
    Join(group, plain);
    Join(group, owner);
    // This entry is not tied to the effect. The owner node will carry two visibility entries, and
    // the deletion must tell them apart by that tie, since both hold 0.
    Record* own = RecCreateEFFOBJAPP(Common(owner));
    RecSetInt(own, A_EFFOBJAPP_TYPEEFF, FVisibility);
    RecSetInt(own, A_EFFOBJAPP_VAL, 0);
    Record* property = RecCreateVARAPP(group);
    Record* filter = RecCreateVARCODEE(property);
    Record* code = RecCreateCODE(filter);
    Record* effect = RecCreateEFFVAR(code);
    RecSetInt(effect, A_EFFVAR_TYPEEFF, FVisibility);
    // Puts both nodes in the state an applied filter leaves: an entry tied to the effect and the
    // node's visibility at 0.
    for (void* node : {plain, owner}) {
        Record* value = RecCreateEFFOBJAPP(Common(node));
        RecSetInt(value, A_EFFOBJAPP_TYPEEFF, FVisibility);
        RecSetInt(value, A_EFFOBJAPP_VAL, 0);
        RecInsertMember(R_EFFVAR_EFFOBJAPP, effect, value);
        RecSetInt(Common(node), A_OBJAPP_VISIB, 0);
    }
    // An entry on a graphic tied to the same effect, to show that the deletion reaches graphics as
    // well as the nodes' common records.
    Record* line = Entry(Graphics(plain).front(), FLineColor, kEntryPending);
    RecInsertMember(R_EFFVAR_EFFDIR, effect, line);

    // Deleting the value must take its effect along, and with the effect everything it set on the
    // nodes and on the graphic.
    DeleteDiscreteValue(code);
    EXPECT_EQ(RecRegisteredType(code), 0);
    EXPECT_EQ(RecRegisteredType(effect), 0);
    EXPECT_EQ(StateOf(line), kDestroyed);
    // plain has no entry of its own and goes back to the group's 1. owner has its own entry with
    // 0, which ranks before the group, so it stays at 0.
    EXPECT_EQ(RecGetInt(Common(plain), A_OBJAPP_VISIB), 1);
    EXPECT_EQ(RecGetInt(Common(owner), A_OBJAPP_VISIB), 0);
    EXPECT_EQ(OwnEntry(owner, FVisibility), 0);
    EXPECT_EQ(OwnEntry(plain, FVisibility), -100);
    RecDeleteVARAPP(property);
}

// Only the address counts, as maskOf finds a registration by its function pointer.
int Procedure(FEventBlock*, void*) {
    return 0;
}
int Other(FEventBlock*, void*) {
    return 0;
}

TEST_F(EffectsTest, DeletingEventProceduresByMask) {
    struct Row {
        const char* what;
        int mask;
        FEventProcedure function;
        int priorityZero;
        int left;          // procedures left on the space
        int procedureMask; // the mask of Procedure afterwards, -1 when gone
    };
    // Procedure is registered with mask 0x0007 and priority 3, Other with 0x0001 and priority 0.
    // Mask 0x0003 leaves Procedure 0x0004, so both stay; 0x000F leaves no bit, so it goes. Without
    // a function the mask plays no part: 0x0001 would leave 0x0006 of Procedure, yet both go. With
    // priorityZero set, only Other goes.
    const Row rows[] = {
        {"bits inside the mask are cleared, the rest stays", 0x0003, &Procedure, 0, 2, 0x0004},
        {"a mask covering the procedure's takes it", 0x000F, &Procedure, 0, 1, -1},
        {"0xFFFF takes it whatever its mask", 0xFFFF, &Procedure, 0, 1, -1},
        {"no function: every procedure", 0x0001, nullptr, 0, 0, -1},
        {"priority zero only", 0, nullptr, 1, 1, 0x0007},
    };
    Record* space = GetDefaultSpace();
    auto maskOf = [&](FEventProcedure fn) {
        // The member chain may lead back to its owner, so the walk stops at the space as well as
        // at null. No match gives -1, which differs from the masks used here.
        for (Record* p = RecFirstMember(R_ESPACE_TRAITEMENT, space); p != nullptr && p != space;
             p = RecNextMember(R_ESPACE_TRAITEMENT, p))
            if (RecGetPointer(p, A_TRAITEMENT_FONCTION) == reinterpret_cast<void*>(fn))
                return RecGetInt(p, A_TRAITEMENT_MASQUEEVT);
        return -1;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Clears what the previous row left on the space before the count is read, so the final
        // count is this base plus the row's own survivors.
        DeleteEventProcedures(space, 0, nullptr, 0);
        const int count = GetEventProcedureCount();
        RegisterEventProcedure(space, 0x0007, 3, &Procedure, nullptr);
        RegisterEventProcedure(space, 0x0001, 0, &Other, nullptr);
        DeleteEventProcedures(space, row.mask, row.function, row.priorityZero);
        EXPECT_EQ(Count(space, R_ESPACE_TRAITEMENT), row.left);
        EXPECT_EQ(maskOf(&Procedure), row.procedureMask);
        EXPECT_EQ(GetEventProcedureCount(), count + row.left);
    }
    // Without a target every space and net loses them.
    RegisterEventProcedure(net_, F_EVENT_ENGINE_ACTION, 1, &Procedure, nullptr);
    // The last row leaves Procedure on the space and the line above adds one to the net, so both
    // kinds of target have something to lose.
    DeleteEventProcedures(nullptr, 0, nullptr, 0);
    EXPECT_EQ(Count(net_, R_RESEAU_TRAITEMENT), 0);
    EXPECT_EQ(Count(space, R_ESPACE_TRAITEMENT), 0);
}

TEST_F(EffectsTest, UnselectingFollowsTheMarkAndTheGraphicStatus) {
    struct Row {
        int mark;
        int status;
        int markAfter; // -1 destroyed
        int graphicAfter;
    };
    // A mark goes to removing only if it was drawn and its graphic is displayed, hidden or
    // modified. In the other rows it is destroyed and the graphic keeps its status.
    const Row rows[] = {
        {kSelectionToDraw, kGraphicDisplayed, -1, kGraphicDisplayed}, // never drawn: no redraw
        {kSelectionDrawn, kGraphicDisplayed, kSelectionRemoving, kGraphicModified},
        {kSelectionDrawn, kGraphicHidden, kSelectionRemoving, kGraphicHidden},
        {kSelectionDrawn, kGraphicModified, kSelectionRemoving, kGraphicModified},
        {kSelectionDrawn, kGraphicNew, -1, kGraphicNew},
        {kSelectionDrawn, kGraphicHiddenOffScreen, -1, kGraphicHiddenOffScreen},
    };
    void* a = Node(u"a");
    void* link = Link(a, Node(u"b"));
    Record* port = R(FCreatePort(link, 1, 2028, 0));
    Record* portGraphic = Graphics(port).front();
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.mark << " on " << row.status);
        Record* g = Graphics(link).front();
        SetStatus(g, row.status);
        // The port is set back to displayed in each round, since the row that redraws the link
        // turns it to modified.
        SetStatus(portGraphic, kGraphicDisplayed);
        Record* mark = RecCreateSELECTGRAPH(g, GetDefaultSpace());
        RecSetInt(mark, A_SELECTGRAPH_STATUT, row.mark);
        UnselectGraphic(g, R(link));
        if (row.markAfter == -1) {
            EXPECT_EQ(RecRegisteredType(mark), 0);
        } else {
            ASSERT_EQ(RecRegisteredType(mark), T_SELECTGRAPH);
            EXPECT_EQ(RecGetInt(mark, A_SELECTGRAPH_STATUT), row.markAfter);
            RecDeleteSELECTGRAPH(mark);
        }
        EXPECT_EQ(GetGraphicStatus(g), row.graphicAfter);
        // What hangs on a link is redrawn with it.
        EXPECT_EQ(GetGraphicStatus(portGraphic) == kGraphicModified,
                  row.graphicAfter == kGraphicModified && row.status == kGraphicDisplayed);
    }
}

} // namespace
} // namespace vesk::testing
