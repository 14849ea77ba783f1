#include <vector>

#include "context_support.h"
#include "graph/graphic_effect.h"
#include "store/call_frame.h"
#include "vesk/codes.h"

namespace vesk::testing {
namespace {

TEST_F(ContextTest, ClosedEngineReportsError10) {
    FCloseVesk();
    FErrorCode = 0;
    FClearContext();
    EXPECT_EQ(FErrorCode, FERR_NOT_OPEN);
}

// A context of every kind beside a net whose objects, the predefined groups, a trunk and the
// default legend must survive, under each event mask.
class ClearKeepsTest : public ContextTest, public ::testing::WithParamInterface<int> {};

TEST_P(ClearKeepsTest, RemovesTheUsersRecordsAndKeepsTheRest) {
    void* a = Node(0, 0);
    void* b = Node(10, 0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    ASSERT_NE(link, nullptr);
    Record* trunk = Group(T_FAISCEAU, 0);
    const std::size_t kept = Live();

    Record* group = Group(T_NOEUD, 250);
    Join(group, a);
    Record* property = RecCreateVARAPP(group);
    RecCreateVALVAR(Common(a), property);
    Record* flagModel = Group(T_DRAPEAU, 300);
    Record* defaultProperty = RecCreateVARAPP(GetDefaultNodeGroup());
    RecCreateVALVAR(Common(b), defaultProperty);
    Record* legend = RecCreateLEGENDE();
    Record* model = RecCreateTYPEMOTIF();
    Record* patternCommon = RecCreateOBJAPP(net_);
    RecSetAttribute(patternCommon, A_OBJAPP_TYPEAPP, T_MOTIF);
    Record* pattern = RecCreateMOTIF(patternCommon, R(link), model);
    const std::vector<Record*> gone = {group, property, flagModel, defaultProperty, model};

    SetEventMask(GetParam());
    FClearContext();
    EXPECT_EQ(FErrorCode, 0);

    // At once: every removed record reads as absent, the legend and the pattern are gone.
    for (Record* r : gone)
        EXPECT_TRUE(IsObjectAbsent(r));
    EXPECT_FALSE(Alive(legend));
    EXPECT_FALSE(Alive(pattern));
    for (Record* r : gone)
        EXPECT_EQ(Alive(r), GetParam() != 0);

    win::Pump();
    for (Record* r : gone)
        EXPECT_FALSE(Alive(r));
    Record* membership = RecFirstMember(R_OBJAPP_ELTCLASSE, Common(a));
    EXPECT_TRUE(membership == nullptr || membership == Common(a)) << "membership left";
    for (void* r : {static_cast<void*>(net_), a, b, link, static_cast<void*>(trunk)})
        EXPECT_FALSE(IsObjectAbsent(r));
    for (Record* g : {GetDefaultNodeGroup(), GetDefaultLinkGroup(), GetDefaultFlagModel(),
                      GetDefaultDrawingGroup(), GetDefaultPoleGroup(), GetDefaultRerouterGroup(),
                      GetDefaultRelaterGroup(), GetDefaultLegend()})
        EXPECT_TRUE(Alive(g));
    // The last event dispatched, with its parameter, lives until the next one is.
    EXPECT_EQ(Live(), kept + (GetParam() != 0 ? 2 : 0));
}

INSTANTIATE_TEST_SUITE_P(EventMask, ClearKeepsTest, ::testing::Values(0, 64));

// The removed node group gave its member a symbol, an equal priority included, and a line
// colour; the member's shown graphic must be erased and redrawn with what the predefined node
// group gives.
TEST_F(ContextTest, MembersGetBackWhatTheRemainingGroupsGive) {
    for (int priority : {250, 200}) {
        SCOPED_TRACE(priority);
        void* node = Node(1, 2);
        Record* shown = MasterGraphic(node);
        Record* symbol = Symbol();
        Record* group = Group(T_NOEUD, priority, symbol);
        Join(group, node);
        Record* effect = RecCreateEFFCLASSE(group);
        RecSetAttribute(effect, A_EFFCLASSE_TYPEEFF, FLineColor);
        RecSetAttribute(effect, A_EFFCLASSE_VALINT, 5);
        ApplyGroupEffectToObject(Common(node), effect);
        RecRemoveMember(R_FIGURINE_OBJGRAPH, SymbolOf(shown), shown);
        RecInsertMember(R_FIGURINE_OBJGRAPH, symbol, shown);
        RecSetAttribute(shown, A_OBJGRAPH_STATUT, kGraphicDisplayed);

        FClearContext();

        EXPECT_FALSE(Alive(group));
        EXPECT_EQ(Status(shown), kGraphicObsolete);
        EXPECT_EQ(SymbolOf(shown), symbol);
        Record* now = MasterGraphic(node);
        ASSERT_NE(now, nullptr);
        EXPECT_NE(now, shown);
        // The old picture is erased through the obsolete graphic: the copy draws without erasing.
        EXPECT_EQ(Status(now), kGraphicRefreshed);
        EXPECT_EQ(SymbolOf(now), GetGroupSymbol(GetDefaultNodeGroup()));
        for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, now); e != nullptr && e != now;
             e = RecNextMember(R_OBJGRAPH_EFFDIR, e))
            EXPECT_NE(RecGetInt(e, A_EFFDIR_TYPEEFF), FLineColor) << "group colour kept";
        RecDeleteFIGURINE(symbol);
    }
}

// A label of a removed group's property stays on its graphic to be erased as it was drawn:
// marked for deletion, carrying the property's label effects but its colour.
TEST_F(ContextTest, LabelsOfRemovedPropertiesAreLeftToBeErased) {
    void* node = Node(0, 0);
    Record* graphic = MasterGraphic(node);
    RecSetAttribute(graphic, A_OBJGRAPH_STATUT, kGraphicDisplayed);
    Record* group = Group(T_NOEUD, 250);
    Join(group, node);
    Record* property = RecCreateVARAPP(group);
    for (int code : {FTextColor, FTextSize}) {
        Record* e = RecCreateEFFTEXTE(property);
        RecSetAttribute(e, A_EFFTEXTE_TYPEEFF, code);
        RecSetAttribute(e, A_EFFTEXTE_VALFLOAT, 2.5);
    }
    Record* text = RecCreateTEXTEVAR(Common(node), property);
    Record* label = RecCreateTEXTEGRAPH(graphic);
    RecInsertMember(R_TEXTEVAR_TEXTEGRAPH, text, label);
    RecInsertMember(R_VARAPP_TEXTEGRAPH, property, label);
    const std::size_t before = Live();

    FClearContext();

    EXPECT_FALSE(Alive(property));
    EXPECT_FALSE(Alive(text));
    ASSERT_TRUE(Alive(label));
    EXPECT_EQ(RecGetOwner(R_OBJGRAPH_TEXTEGRAPH, label), graphic);
    EXPECT_EQ(RecGetInt(label, A_TEXTEGRAPH_STATUT), kLabelDelete);
    EXPECT_EQ(Status(graphic), kGraphicModified);
    std::vector<int> copied;
    for (Record* e = RecFirstMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label); e != nullptr && e != label;
         e = RecNextMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, e)) {
        copied.push_back(RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF));
        EXPECT_DOUBLE_EQ(RecGetDouble(e, A_EFFTEXTEGRAPH_VALFLOAT), 2.5);
    }
    EXPECT_EQ(copied, std::vector<int>{FTextSize});
    // Group, membership, property, two label effects and the text went; one label effect came.
    EXPECT_EQ(Live(), before - 6 + 1);
}

} // namespace
} // namespace vesk::testing
