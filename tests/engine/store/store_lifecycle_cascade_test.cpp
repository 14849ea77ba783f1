// Cascades of the destructors on small scenes (a net, a node, a link, a symbol), the pairs of
// common and specific records, the owner arguments chosen by type, insertion after a member
// and the memory records own. Each scene checks the store walker and the exact number of
// records destroyed.
#include <cstdlib>
#include <vector>

#include "graph/graphic_symbol.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/object_index.h"
#include "store_support.h"

namespace vesk::testing {
namespace {

// Builds small graphs of records, destroys one record and checks what went and what stayed. The
// helpers create nodes, links and points, and each record passes through Keep, so that the walker
// can start from all of them later. A scene first takes LiveCount, then calls one destructor and
// compares the drop with a number worked out by hand, which catches both a part left behind and a
// record wrongly taken. Survivors are then checked from the other side: their owner fields and
// member chains must no longer lead to the dead record.
class CascadeTest : public StoreTest {
  protected:
    // The indexes are shared by the whole process, not held by the fixture. Starting from empty
    // ones lets a scene expect an exact number of entries.
    void SetUp() override {
        StoreTest::SetUp();
        ResetObjectIndexes();
    }

    // Keeps every record for the walker, which skips the dead ones.
    Record* Keep(Record* r) {
        roots_.push_back(r);
        return r;
    }
    // A registered type of 0 means the record is gone, so a pointer may still be asked about after
    // its record was destroyed.
    static bool Live(const Record* r) { return RecRegisteredType(r) != 0; }
    static std::size_t LiveCount() { return GetStoreMemory().live_records; }
    std::string Walk() const { return VerifyStore(roots_); }

    // Fields and index entries are set separately, the fields on the common record and the entries
    // on the node. With the defaults, the empty name and number 0, no entry is made, so nameless
    // nodes do not disturb the entry counts.
    Record* Node(Record* net, const char16_t* name = u"", std::int32_t number = 0) {
        Record* common = Keep(RecCreateOBJAPP(net));
        Record* node = Keep(RecCreateNOEUD(common));
        RecSetString(common, A_OBJAPP_NOM, name);
        RecSetInt(common, A_OBJAPP_NUM, number);
        InsertNodeNameEntry(name, node);
        InsertNodeNumberEntry(number, node);
        return node;
    }
    // A null end leaves the link unattached on that side. Links get no index entries here; a scene
    // that needs them inserts them itself.
    Record* Link(Record* net, Record* from, Record* to) {
        Record* link = Keep(RecCreateARC(Keep(RecCreateOBJAPP(net))));
        if (from != nullptr) RecInsertMember(R_NOEUD_ARC_ORIG, from, link);
        if (to != nullptr) RecInsertMember(R_NOEUD_ARC_EXT, to, link);
        return link;
    }
    // The constructor takes no owner, so the point joins its link by an explicit insertion.
    Record* Point(Record* link) {
        Record* p = Keep(RecCreatePOINTARC());
        RecInsertMember(R_ARC_POINTARC, link, p);
        return p;
    }
    // `rel` must be the relation from the common record to this very type of specific record, such
    // as R_OBJAPP_NOEUD for a node. Ask before destroying the record, since the answer is read
    // from it.
    static Record* CommonOf(const Record* specific, int rel) { return RecGetOwner(rel, specific); }

    std::vector<Record*> roots_;
};

// Several records here have two owners that both lie in the dying net, so the cascade can reach
// them by two ways and must still destroy them once. The space and the hierarchy link are also
// members of the net but must survive it.
TEST_F(CascadeTest, NetTakesItsContentAndLeavesSpacesAndHierarchyLinks) {
    Record* net = Keep(RecCreateRESEAU());
    Record* other = Keep(RecCreateRESEAU());
    EXPECT_EQ(RecFirstOfType(T_RESEAU), other) << "the newest net comes first";
    Record* space = Keep(RecCreateESPACE());
    RecInsertMember(R_RESEAU_ESPACE, net, space);
    // The association has two owners, the net and the space. It dies with the net, and the
    // surviving space must then have an empty chain of associations.
    Record* association = Keep(RecCreateRESESP(net, space));
    Record* subnet = Keep(RecCreateSOUSRESEAU(net));
    Record* a = Node(net, u"A", 1);
    Record* b = Node(net, u"B", 2);
    // This membership hangs on both the subnet and the common record of A, which both go with the
    // net.
    Keep(RecCreateELTSSRES(subnet, CommonOf(a, R_OBJAPP_NOEUD)));
    Record* link = Link(net, a, b);
    Point(link);
    Point(link);
    // The relater's two ends, a node and a link, are destroyed in the same cascade as its common
    // record.
    Keep(RecCreateTRAITUNION(Keep(RecCreateOBJAPP(net)), a, link));
    Keep(RecCreateTRAITEMENT(net));
    Record* event = Keep(RecCreateEVENEMENT(net));
    Record* param = Keep(RecCreatePARAMEVT(event));
    RecSetPointer(param, A_PARAMEVT_VALSTR, CopyRecordText(u"text"));
    Record* data = Keep(RecCreateUDATA(net));
    RecSetString(data, A_UDATA_NOM, u"key");
    // The common record lies in the other net, so this one is only linked to `net`. Destroying
    // `net` must clear that single relation and leave the pair whole.
    Record* hierarchy = Keep(RecCreateHIERARCHIE(Keep(RecCreateOBJAPP(other))));
    RecInsertMember(R_RESEAU_HIERARCHIE, net, hierarchy);
    ASSERT_EQ(Walk(), "");

    const std::size_t before = LiveCount();
    RecDeleteRESEAU(net);
    // net, association, subnet, membership, 2 x (node + common), link + common, 2 points,
    // relater + common, procedure, event, parameter, user data
    EXPECT_EQ(before - LiveCount(), 18U);
    EXPECT_FALSE(Live(association) || Live(subnet) || Live(a) || Live(link) || Live(param) ||
                 Live(data));
    EXPECT_TRUE(Live(space));
    EXPECT_TRUE(Live(hierarchy));
    EXPECT_EQ(RecGetOwner(R_RESEAU_HIERARCHIE, hierarchy), nullptr);
    EXPECT_NE(RecGetOwner(R_OBJAPP_HIERARCHIE, hierarchy), nullptr);
    EXPECT_EQ(RecFirstMember(R_ESPACE_RESESP, space), nullptr);
    EXPECT_EQ(RecFirstOfType(T_RESEAU), other);
    EXPECT_EQ(FindNameEntry(ObjectIndex::NodeName, u"A"), nullptr);
    EXPECT_EQ(Walk(), "");

    // This takes the hierarchy link at last, through its common record in this net. The space was
    // left by the first cascade and needs its own destructor.
    RecDeleteRESEAU(other);
    RecDeleteESPACE(space);
    EXPECT_EQ(Walk(), "");
}

// The node is placed on both sides of relations: as owner of links, a pole and a folded node, and
// as member of a compaction node, a compaction link and a subnet. The destructor has to release
// the members it does not own as parts and also leave the chains it stands in.
TEST_F(CascadeTest, NodeTakesItsPartsAndLeavesWhatIsOnlyLinked) {
    Record* net = Keep(RecCreateRESEAU());
    Record* n = Node(net, u"N", 5);
    Record* m = Node(net, u"M", 6);
    // After the common record a rerouter takes a node and two links as possible owners; only the
    // node is given here.
    Record* rerouter = Keep(RecCreateINDIC(Keep(RecCreateOBJAPP(net)), n, nullptr, nullptr));
    Record* group = Keep(RecCreateCLASSE());
    Record* trunk = Keep(RecCreateFAISCEAU(group, n, m));
    // The dying node is the second end, so the relater must also leave the chain of first ends on
    // M.
    Record* relater = Keep(RecCreateTRAITUNION(Keep(RecCreateOBJAPP(net)), m, n));
    Record* out = Link(net, n, m);
    Record* in = Link(net, m, n);
    Record* pole = Keep(RecCreateHAMPE(Keep(RecCreateOBJAPP(net)), nullptr));
    RecInsertMember(R_NOEUD_HAMPE, n, pole);
    Record* folded = Node(net);
    // The same relation is used twice with N in opposite roles: here N owns the folded node, and
    // below N is itself a member of the compaction node.
    RecInsertMember(R_NOEUD_NOEUD, n, folded);
    Record* compaction = Node(net);
    RecInsertMember(R_NOEUD_NOEUD, compaction, n);
    Record* compaction_link = Link(net, nullptr, nullptr);
    RecInsertMember(R_ARC_NOEUD, compaction_link, n);
    Record* subnet = Keep(RecCreateSOUSRESEAU(net));
    RecInsertMember(R_SOUSRESEAU_NOEUD, subnet, n);
    ASSERT_EQ(Walk(), "");

    const std::size_t before = LiveCount();
    // Fetched before the destruction, as the node can no longer be asked for its owner afterwards.
    const Record* common = CommonOf(n, R_OBJAPP_NOEUD);
    RecDeleteNOEUD(n);
    // node + common, rerouter + common, trunk, relater + common
    EXPECT_EQ(before - LiveCount(), 7U);
    EXPECT_FALSE(Live(common) || Live(rerouter) || Live(trunk) || Live(relater));
    // Each link loses only the end that lay on N. The end on M must stay, which the next checks
    // confirm in both directions.
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, out), nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, in), nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_EXT, out), m);
    EXPECT_EQ(RecGetOwner(R_NOEUD_ARC_ORIG, in), m);
    EXPECT_EQ(RecGetOwner(R_NOEUD_HAMPE, pole), nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_NOEUD, folded), nullptr);
    EXPECT_EQ(RecFirstMember(R_NOEUD_NOEUD, compaction), nullptr);
    EXPECT_EQ(RecFirstMember(R_ARC_NOEUD, compaction_link), nullptr);
    EXPECT_EQ(RecFirstMember(R_SOUSRESEAU_NOEUD, subnet), nullptr);
    EXPECT_EQ(RecFirstMember(R_CLASSE_FAISCEAU, group), nullptr);
    EXPECT_EQ(RecFirstMember(R_NOEUD_TRAITUNION_1, m), nullptr);
    EXPECT_EQ(FindNameEntry(ObjectIndex::NodeName, u"N"), nullptr);
    EXPECT_EQ(FindNumberEntry(ObjectIndex::NodeNumber, 5), nullptr);
    EXPECT_EQ(GetObjectIndexStats(ObjectIndex::NodeName).entries, 1U); // M
    EXPECT_EQ(Walk(), "");

    RecDeleteHAMPE(pole); // a pole of no flag goes with nothing else
    RecDeleteCLASSE(group);
    RecDeleteRESEAU(net);
    EXPECT_EQ(Walk(), "");
}

// Parts of the link must go, while the sublink, the pole and the two links tied to it by
// link-to-link relations must stay and only lose their owner.
TEST_F(CascadeTest, LinkTakesItsPointsPatternsReroutersSectionAndRelaters) {
    Record* net = Keep(RecCreateRESEAU());
    Record* a = Node(net);
    Record* b = Node(net);
    Record* link = Link(net, a, b);
    InsertLinkNameEntry(u"L", link);
    InsertLinkNumberEntry(3, link);
    std::vector<Record*> points{Point(link), Point(link), Point(link)};
    Record* model = Keep(RecCreateTYPEMOTIF());
    Record* pattern = Keep(RecCreateMOTIF(Keep(RecCreateOBJAPP(net)), link, model));
    Keep(RecCreateINDIC(Keep(RecCreateOBJAPP(net)), nullptr, link, nullptr));
    // The two rerouters name the link through different owner arguments, the third and the fourth,
    // so both chains of the link have to be emptied.
    Keep(RecCreateINDIC(Keep(RecCreateOBJAPP(net)), nullptr, nullptr, link));
    Record* section = Keep(RecCreateTRONCON(link));
    Record* sublink = Link(net, a, b);
    // The sublink is a member of the section, not of the link. The section dies as a part of the
    // link, and its own destructor step must then let the sublink go.
    RecInsertMember(R_TRONCON_ARC, section, sublink);
    Record* relater = Keep(RecCreateTRAITUNION(Keep(RecCreateOBJAPP(net)), link, a));
    Record* pole = Keep(RecCreateHAMPE(Keep(RecCreateOBJAPP(net)), nullptr));
    RecInsertMember(R_ARC_HAMPE, link, pole);
    Record* folded = Link(net, a, b);
    // Two separate relations lead from a link to other links, so each gets its own member to show
    // that both chains are released.
    RecInsertMember(R_ARC_ARC_FOLDED, link, folded);
    Record* represented = Link(net, a, b);
    RecInsertMember(R_ARC_ARC_NODECOMP, link, represented);
    ASSERT_EQ(Walk(), "");

    const std::size_t before = LiveCount();
    RecDeleteARC(link);
    // link + common, 3 points, pattern + common, 2 x (rerouter + common), section,
    // relater + common
    EXPECT_EQ(before - LiveCount(), 14U);
    for (Record* p : points)
        EXPECT_FALSE(Live(p)) << "link points go with their link";
    EXPECT_FALSE(Live(pattern) || Live(section) || Live(relater));
    EXPECT_EQ(RecFirstMember(R_TYPEMOTIF_MOTIF, model), nullptr);
    EXPECT_EQ(RecGetOwner(R_TRONCON_ARC, sublink), nullptr);
    EXPECT_EQ(RecGetOwner(R_ARC_HAMPE, pole), nullptr);
    EXPECT_EQ(RecGetOwner(R_ARC_ARC_FOLDED, folded), nullptr);
    EXPECT_EQ(RecGetOwner(R_ARC_ARC_NODECOMP, represented), nullptr);
    // Four links started at `a`: the link, the sublink, the folded and the represented one.
    // Positions count from 1, so with one link gone there are three members left and no fourth.
    EXPECT_EQ(RecGetNthMember(R_NOEUD_ARC_ORIG, 4, a), nullptr);
    EXPECT_EQ(FindNameEntry(ObjectIndex::LinkName, u"L"), nullptr);
    EXPECT_EQ(GetObjectIndexStats(ObjectIndex::LinkNumber).entries, 0U);
    EXPECT_EQ(Walk(), "");

    RecDeleteHAMPE(pole);
    RecDeleteTYPEMOTIF(model);
    RecDeleteRESEAU(net);
}

// Either record of a common/specific pair takes the other with it, once.
TEST_F(CascadeTest, CommonAndSpecificRecordsGoTogetherFromEitherSide) {
    Record* net = Keep(RecCreateRESEAU());
    // Type 0 is what a dead record reports, so it has no destructor.
    EXPECT_EQ(kRecDestructors[0], nullptr);
    EXPECT_EQ(kRecDestructors[T_NOEUD], &RecDeleteNOEUD);
    for (int rel = R_OBJAPP_NOEUD; rel <= R_OBJAPP_TRAITUNION; ++rel) {
        const int type = g_relations[rel].member_type;
        for (bool from_common : {true, false}) {
            SCOPED_TRACE(::testing::Message()
                         << "type " << type << (from_common ? " by common" : ""));
            // Only the first argument, the common record, is filled in. With the other owners
            // null, the pair stands alone and exactly two records must disappear.
            std::vector<Record*> owners(RecOwnerArgumentCount(type) + 1, nullptr);
            owners[0] = Keep(RecCreateOBJAPP(net));
            Record* specific = Keep(RecCreateRecord(type, owners.data()));
            ASSERT_EQ(RecGetOwner(rel, specific), owners[0]);
            const std::size_t before = LiveCount();
            kRecDestructors[from_common ? T_OBJAPP : type](from_common ? owners[0] : specific);
            EXPECT_EQ(before - LiveCount(), 2U);
            EXPECT_FALSE(Live(owners[0]) || Live(specific));
            // The net must be empty again after each round, whichever record of the pair was
            // destroyed.
            EXPECT_EQ(RecFirstMember(R_RESEAU_OBJAPP, net), nullptr);
        }
    }
    EXPECT_EQ(Walk(), "");
    RecDeleteRESEAU(net);
}

// The four end types, flag, node, link and drawing, each appear once as first and once as second
// end, so the choice of relation is tried for every type on both sides.
TEST_F(CascadeTest, RelaterEndsFollowTheTypeOfTheirOwner) {
    Record* net = Keep(RecCreateRESEAU());
    Record* node = Node(net);
    Record* link = Link(net, nullptr, nullptr);
    Record* flag = Keep(RecCreateDRAPEAU(Keep(RecCreateOBJAPP(net))));
    Record* drawing = Keep(RecCreateHABILLAGE(Keep(RecCreateOBJAPP(net))));
    struct Case {
        Record* first;
        Record* second;
        int first_rel, second_rel;
    } cases[] = {
        {flag, link, R_DRAPEAU_TRAITUNION_1, R_ARC_TRAITUNION_2},
        {node, drawing, R_NOEUD_TRAITUNION_1, R_HABILLAGE_TRAITUNION_2},
        {link, node, R_ARC_TRAITUNION_1, R_NOEUD_TRAITUNION_2},
        {drawing, flag, R_HABILLAGE_TRAITUNION_1, R_DRAPEAU_TRAITUNION_2},
    };
    for (const Case& c : cases) {
        Record* common = Keep(RecCreateOBJAPP(net));
        Record* relater = Keep(RecCreateTRAITUNION(common, c.first, c.second));
        EXPECT_EQ(RecFirstMember(R_OBJAPP_TRAITUNION, common), relater);
        EXPECT_EQ(RecFirstMember(c.first_rel, c.first), relater);
        EXPECT_EQ(RecFirstMember(c.second_rel, c.second), relater);
        // One shared owner field per end, whichever relation of the group holds it.
        EXPECT_EQ(RecGetOwner(R_NOEUD_TRAITUNION_1, relater), c.first);
        EXPECT_EQ(RecGetOwner(R_NOEUD_TRAITUNION_2, relater), c.second);
        ASSERT_EQ(Walk(), "");
        // Destroying the relater takes its common record but leaves both ends alive, with their
        // chains empty for the next case.
        RecDeleteTRAITUNION(relater);
        EXPECT_FALSE(Live(common));
        EXPECT_EQ(RecFirstMember(c.first_rel, c.first), nullptr);
        EXPECT_EQ(RecFirstMember(c.second_rel, c.second), nullptr);
    }
    // An end of no end type is left out; the relater then belongs to its common record only.
    Record* loose = Keep(RecCreateTRAITUNION(Keep(RecCreateOBJAPP(net)), net, nullptr));
    EXPECT_EQ(RecGetOwner(R_NOEUD_TRAITUNION_1, loose), nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_TRAITUNION_2, loose), nullptr);
    EXPECT_EQ(Walk(), "");

    // Destroying an end destroys the relaters on it, from either end.
    Record* r1 = Keep(RecCreateTRAITUNION(Keep(RecCreateOBJAPP(net)), flag, node));
    Record* r2 = Keep(RecCreateTRAITUNION(Keep(RecCreateOBJAPP(net)), drawing, flag));
    const std::size_t before = LiveCount();
    RecDeleteDRAPEAU(flag);
    EXPECT_EQ(before - LiveCount(), 6U); // flag, relaters, and their common records
    EXPECT_FALSE(Live(r1) || Live(r2));
    // The ends that survive, the node and the drawing, must not keep the dead relaters in their
    // chains.
    EXPECT_EQ(RecFirstMember(R_NOEUD_TRAITUNION_2, node), nullptr);
    EXPECT_EQ(RecFirstMember(R_HABILLAGE_TRAITUNION_1, drawing), nullptr);
    EXPECT_EQ(Walk(), "");
    RecDeleteRESEAU(net);
}

// One owner argument serves several relations, and the constructor picks the relation from the
// type of the record passed in. Destroying the owner afterwards shows that the new record is also
// a part of it.
TEST_F(CascadeTest, SharedOwnerArgumentsChooseTheRelationByType) {
    struct Case {
        int type, owner_type, rel;
    } cases[] = {
        {T_EFFVAR, T_VARDIR, R_VARDIR_EFFVAR},         {T_EFFVAR, T_CODE, R_CODE_EFFVAR},
        {T_EFFVAR, T_PLAGE, R_PLAGE_EFFVAR},           {T_UDATA, T_OBJAPP, R_OBJAPP_UDATA},
        {T_UDATA, T_RESEAU, R_RESEAU_UDATA},           {T_UDATA, T_ESPACE, R_ESPACE_UDATA},
        {T_TRAITEMENT, T_ESPACE, R_ESPACE_TRAITEMENT}, {T_EVENEMENT, T_RESEAU, R_RESEAU_EVENEMENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " under " << c.owner_type);
        Record* owner = Keep(New(c.owner_type));
        Record* owners[] = {owner, nullptr};
        Record* x = Keep(RecCreateRecord(c.type, owners));
        EXPECT_EQ(RecFirstMember(c.rel, owner), x);
        EXPECT_EQ(RecGetOwner(c.rel, x), owner);
        ASSERT_EQ(Walk(), "");
        const std::size_t before = LiveCount();
        kRecDestructors[c.owner_type](owner);
        EXPECT_EQ(before - LiveCount(), 2U) << "the member is a part of its owner";
    }
    // An owner of no type of the group leaves the record unowned.
    Record* legend = Keep(RecCreateLEGENDE());
    Record* effect = Keep(RecCreateEFFVAR(legend));
    EXPECT_EQ(RecGetOwner(R_VARDIR_EFFVAR, effect), nullptr);
    EXPECT_EQ(RecFirstMember(R_LEGENDE_EFFVAR, legend), nullptr);
    RecDeleteEFFVAR(effect);
    RecDeleteLEGENDE(legend);
    EXPECT_EQ(Walk(), "");
}

// Both the drawing parts and the users are members of the symbol, so membership alone does not
// decide their fate: the parts are destroyed, the users only lose their symbol.
TEST_F(CascadeTest, SymbolTakesItsDrawingAndLeavesItsUsers) {
    Record* fig = Keep(RecCreateFIGURINE());
    RecSetString(fig, A_FIGURINE_NOM, u"sym");
    Record* polyline = Keep(RecCreatePOLYLINE(Keep(RecCreateITEM(fig))));
    Keep(RecCreatePTPL(polyline));
    Keep(RecCreatePTPL(polyline));
    Record* array = Keep(RecCreatePOLYLINE2(Keep(RecCreateITEM(fig))));
    // The table passes to the record, and the test never frees it itself.
    RecSetPointer(array, A_POLYLINE2_TABPOINTS, std::calloc(8, sizeof(double)));
    Record* contour = Keep(RecCreateCTPG(fig));
    for (int i = 0; i < 3; ++i)
        Keep(RecCreatePTCT(contour));
    Record* sub = Keep(RecCreateSOUSFIG(fig, Keep(RecCreateITEM(fig))));
    RecSetString(sub, A_SOUSFIG_NOM, u"inner");
    Record* space = Keep(RecCreateESPACE());
    // The vector image has the space as a second owner, and must leave the space's chain when the
    // symbol takes it away.
    Record* image = Keep(RecCreateFONDPLAN(space, fig));
    Keep(RecCreateCOUCHE(image, nullptr));
    Record* frame = Keep(RecCreateCADRE(fig));
    RecSetPointer(frame, A_CADRE_TABPOINTS, std::calloc(4, sizeof(double)));
    // A layer takes an image or a symbol as owner. The one above belongs to the image and goes
    // through it, this one directly with the symbol.
    Keep(RecCreateCOUCHE(nullptr, fig));

    Record* net = Keep(RecCreateRESEAU());
    Record* group = Keep(RecCreateCLASSE());
    RecInsertMember(R_FIGURINE_CLASSE, fig, group);
    Record* model = Keep(RecCreateTYPEMOTIF());
    RecInsertMember(R_FIGURINE_TYPEMOTIF, fig, model);
    Record* effect = Keep(RecCreateEFFVAR(nullptr));
    RecInsertMember(R_FIGURINE_EFFVAR, fig, effect);
    Record* graphic = Keep(RecCreateOBJGRAPH(Keep(RecCreateOBJAPP(net)), space));
    RecInsertMember(R_FIGURINE_OBJGRAPH, fig, graphic);
    // The applied effect is a part of the graphic and merely uses the symbol, so it outlives the
    // symbol and later goes with the net.
    Record* applied = Keep(RecCreateEFFDIR(graphic));
    RecInsertMember(R_FIGURINE_EFFDIR, fig, applied);
    ASSERT_EQ(Walk(), "");

    const std::size_t before = LiveCount();
    RecDeleteFIGURINE(fig);
    // symbol, 3 items, polyline + 2 points, point array, contour + 3 points, subsymbol,
    // vector image + its layer, frame, layer
    EXPECT_EQ(before - LiveCount(), 17U);
    EXPECT_FALSE(Live(image) || Live(frame) || Live(sub));
    for (Record* user : {group, model, effect, graphic, applied})
        EXPECT_TRUE(Live(user));
    EXPECT_EQ(RecGetOwner(R_FIGURINE_CLASSE, group), nullptr);
    EXPECT_EQ(RecGetOwner(R_FIGURINE_TYPEMOTIF, model), nullptr);
    EXPECT_EQ(RecGetOwner(R_FIGURINE_EFFVAR, effect), nullptr);
    EXPECT_EQ(GraphicSymbol(graphic), nullptr);
    EXPECT_EQ(RecGetOwner(R_FIGURINE_EFFDIR, applied), nullptr);
    EXPECT_EQ(RecFirstMember(R_ESPACE_FONDPLAN, space), nullptr);
    EXPECT_EQ(Walk(), "");

    RecDeleteRESEAU(net); // takes the graphic and its applied effect
    EXPECT_FALSE(Live(applied));
    RecDeleteESPACE(space);
    RecDeleteCLASSE(group);
    RecDeleteTYPEMOTIF(model);
    RecDeleteEFFVAR(effect);
    EXPECT_EQ(Walk(), "");
}

// The chain grows as c1, then c1 c2, then c3 c1 c2, then c4 c3 c1 c2.
TEST_F(CascadeTest, AfterFormsInsertBehindTheGivenMembers) {
    Record* property = Keep(RecCreateVARAPP(Keep(RecCreateCLASSE())));
    Record* filter = Keep(RecCreateVARCODEE(property));
    Record* c1 = Keep(RecCreateCODE(filter));
    Record* c2 = Keep(RecCreateCODEAfter(filter, c1));
    Record* c3 = Keep(RecCreateCODEAfter(filter, nullptr));
    // Giving the owner itself as the member to insert behind puts the new record at the front,
    // just as null does.
    Record* c4 = Keep(RecCreateCODEAfter(filter, filter));
    // Chain from the front: c4, c3, c1, c2; counted from the oldest end.
    EXPECT_EQ(RecFirstMember(R_VARCODEE_CODE, filter), c4);
    EXPECT_EQ(RecLastMember(R_VARCODEE_CODE, filter), c2);
    // The second from the oldest end: c2 is 1, c1 is 2, c3 is 3 and c4 is 4, the reverse of the
    // chain's order.
    EXPECT_EQ(RecGetNthMember(R_VARCODEE_CODE, 2, filter), c1);
    EXPECT_EQ(RecGetNthMember(R_VARCODEE_CODE, 3, filter), c3);

    // Each owner has its own position.
    Record* group = Keep(RecCreateCLASSE());
    Record* common = Keep(RecCreateOBJAPP(Keep(RecCreateRESEAU())));
    Record* e1 = Keep(RecCreateELTCLASSE(common, group));
    // Behind e1 for the common record but at the front for the group, so the two chains hold the
    // same pair in opposite orders: e1 e2 and e2 e1.
    Record* e2 = Keep(RecCreateELTCLASSEAfter(common, e1, group, nullptr));
    EXPECT_EQ(RecFirstMember(R_OBJAPP_ELTCLASSE, common), e1);
    EXPECT_EQ(RecFirstMember(R_CLASSE_ELTCLASSE, group), e2);
    EXPECT_EQ(Walk(), "");

    const std::size_t before = LiveCount();
    RecDeleteCLASSE(RecGetOwner(R_CLASSE_VARAPP, property));
    EXPECT_EQ(before - LiveCount(), 7U); // group, property, filter, 4 values
    // The memberships go with the group although their other owner, the common record, lives on;
    // its chain must end up empty.
    RecDeleteCLASSE(group);
    EXPECT_FALSE(Live(e1) || Live(e2));
    EXPECT_EQ(RecFirstMember(R_OBJAPP_ELTCLASSE, common), nullptr);
    RecDeleteRESEAU(RecGetOwner(R_RESEAU_OBJAPP, common));
    EXPECT_EQ(Walk(), "");
}

std::vector<void*> g_released;
// Only notes the pointer and frees nothing, so the address of any object can serve as a raster.
void ReleaseRaster(void* raster) {
    g_released.push_back(raster);
}

TEST_F(CascadeTest, DestructorsFreeTheMemoryRecordsOwn) {
    // Texts and the owned tables: the leak checker fails the test if one is kept.
    Record* event = RecCreateEVENEMENT(nullptr);
    Record* param = RecCreatePARAMEVT(event);
    RecSetPointer(param, A_PARAMEVT_VALSTR, CopyRecordText(u"value"));
    Record* range = RecCreatePLAGE(nullptr);
    for (int attr : {A_PLAGE_NOM, A_PLAGE_LIBELLE, A_PLAGE_INFSTR, A_PLAGE_SUPSTR})
        RecSetString(range, attr, u"text");
    RecDeleteEVENEMENT(event);
    RecDeletePLAGE(range);

    // The raster goes through the display code's release routine, once, when there is one.
    Record* space = RecCreateESPACE();
    Record* with = RecCreateIMAGE(space);
    Record* without = RecCreateIMAGE(space);
    // Only the address matters, as a value to recognise in the list of released rasters. Static
    // storage keeps it valid throughout.
    static int bitmap;
    RecSetPointer(with, A_IMAGE_RASTER, &bitmap);
    RecSetString(with, A_IMAGE_FICHIER, u"plan.bmp");
    SetImageRasterRelease(&ReleaseRaster);
    g_released.clear();
    RecDeleteESPACE(space);
    // The routine is set for the whole process, so it is taken out before the checks. The last
    // part of the test also needs it absent.
    SetImageRasterRelease(nullptr);
    // Exactly one entry: the image with a raster is released once, and the image without one
    // causes no call.
    EXPECT_EQ(g_released, std::vector<void*>{&bitmap});
    EXPECT_FALSE(Live(with) || Live(without));

    // Without one the pointer is left alone.
    Record* lone = RecCreateIMAGE(nullptr);
    RecSetPointer(lone, A_IMAGE_RASTER, &bitmap);
    RecDeleteIMAGE(lone);
    // Still the one entry from before, so the removed routine was not called for this image.
    EXPECT_EQ(g_released.size(), 1U);
}

} // namespace
} // namespace vesk::testing
