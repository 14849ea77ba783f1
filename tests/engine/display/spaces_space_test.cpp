/*
 * Follows spaces through their life in the store: creation from a world box and an attribute list,
 * changes and zooming, association with nets and subnets, and deletion. The tests act through the
 * public F calls and then look at the records underneath, so that a refused call can be shown to
 * leave no space, window binding or association behind. A net or subnet put into a space gives its
 * elements a graphic there, and FindObjectGraphic tells whether an element is shown. FErrorCode is
 * read straight after the call it belongs to, since a later call may set it anew.
 */
#include <vector>

#include "display/spaces/spaces.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "graph/query/object_list.h"
#include "spaces_support.h"
#include "store/event_dispatch.h"

namespace vesk::testing {
namespace {

// Adds one helper to the common fixture; the net, the headless host and the engine come from
// SpaceTest and are set up anew for each test.
class SpaceRecordTest : public SpaceTest {
  protected:
    // The default node symbol, given a box.
    static void DefaultNodeSymbolBox(double w, double h) {
        // The symbol belongs to the default node group, so the new box holds for spaces created or
        // changed afterwards. The box is centred on the origin: a width of 10 gives -5 to 5. A
        // failed assertion here leaves the helper, not the calling test.
        Record* symbol = RecGetOwner(R_FIGURINE_CLASSE, GetDefaultNodeGroup());
        ASSERT_NE(symbol, nullptr);
        RecSetDouble(symbol, A_FIGURINE_XMIN, -w / 2);
        RecSetDouble(symbol, A_FIGURINE_XMAX, w / 2);
        RecSetDouble(symbol, A_FIGURINE_YMIN, -h / 2);
        RecSetDouble(symbol, A_FIGURINE_YMAX, h / 2);
    }
};

TEST_F(SpaceRecordTest, PrecisionAndDimensionFollowTheExtent) {
    struct Case {
        double xmin, xmax, ymin, ymax;
        double precision, dimension;
    };
    // Dimension is the longer side of the extent and precision a hundredth of the shorter one: 200
    // by 50 gives 200 and 0.5. The last case has its y bounds reversed; its height still counts as
    // 100, so precision is 20 / 100 = 0.2, and the bounds read back in the order given.
    for (const Case& c : {Case{0, 100, 0, 100, 1.0, 100}, Case{0, 200, 0, 50, 0.5, 200},
                          Case{-10, 10, 100, 0, 0.2, 100}}) {
        void* space = FCreateSpace(c.xmin, c.xmax, c.ymin, c.ymax, 0);
        ASSERT_NE(space, nullptr);
        EXPECT_DOUBLE_EQ(RecGetDouble(R(space), A_ESPACE_PRECISION), c.precision);
        EXPECT_DOUBLE_EQ(RecGetDouble(R(space), A_ESPACE_DIMENSION), c.dimension);
        EXPECT_DOUBLE_EQ(Attribute(space, FXmin), c.xmin);
        EXPECT_DOUBLE_EQ(Attribute(space, FYmax), c.ymax);
        EXPECT_DOUBLE_EQ(Attribute(space, FSymbolScaling), 1.0);
        EXPECT_EQ(Attribute(space, FBackgroundColor), 7);
    }
}

TEST_F(SpaceRecordTest, RefusedCreationsLeaveNothingBehind) {
    struct Case {
        double xmin, xmax, ymin, ymax;
        int windowNumber;
        int code;
    };
    const int spaces = CountOfType(T_ESPACE);
    // A box without width or height gives 902, a window number outside the valid range 911. Number
    // 0 is refused here, although FCreateWindow takes it as a request for a free number.
    for (const Case& c : {Case{0, 0, 0, 100, 1, 902}, Case{0, 100, 5, 5, 1, 902},
                          Case{0, 100, 0, 100, 100, 911}, Case{0, 100, 0, 100, 0, 911}}) {
        EXPECT_EQ(FCreateSpace(c.xmin, c.xmax, c.ymin, c.ymax, FWindowNumber, c.windowNumber, 0),
                  nullptr);
        EXPECT_EQ(FErrorCode, c.code);
        EXPECT_EQ(CountOfType(T_ESPACE), spaces);
        EXPECT_EQ(CountOfType(T_NUMFEN), 0);
    }
    // Unchecked, a world without extent is still never made.
    FSetVeskDefault(1073, 0, 0);
    EXPECT_EQ(FCreateSpace(0.0, 0.0, 0.0, 1.0, 0), nullptr);
    // Argument checking goes back on before the test ends its work; the count then shows that the
    // unchecked attempt made no record either.
    FSetVeskDefault(1073, 1, 0);
    EXPECT_EQ(CountOfType(T_ESPACE), spaces);
}

TEST_F(SpaceRecordTest, SymbolRatioScalesTheDefaultNodeSymbol) {
    DefaultNodeSymbolBox(10, 5);
    // The ratio is the share of the world that the symbol should cover: 0.1 of 200 is 20, and 20 /
    // 10 gives a scaling of 2. The heights agree, as 0.1 of 100 over 5 is also 2.
    void* space = FCreateSpace(0.0, 200.0, 0.0, 100.0, 1198, 0.1, 0);
    EXPECT_DOUBLE_EQ(Attribute(space, FSymbolScaling), 2.0);
    FSetSpaceAttribute(space, 1198, 0.2, 0);
    EXPECT_DOUBLE_EQ(Attribute(space, FSymbolScaling), 4.0);
    // A symbol without width gives no ratio.
    DefaultNodeSymbolBox(0, 5);
    void* flat = FCreateSpace(0.0, 200.0, 0.0, 100.0, 1198, 0.1, 0);
    EXPECT_DOUBLE_EQ(Attribute(flat, FSymbolScaling), 1.0);
    // With no usable ratio a new space falls back to 1.0, but an existing one keeps the scaling it
    // had, here 4.0.
    FSetSpaceAttribute(space, 1198, 0.3, 0);
    EXPECT_DOUBLE_EQ(Attribute(space, FSymbolScaling), 4.0);
}

TEST_F(SpaceRecordTest, ListCodesAndAttributesReadBack) {
    // A code FCreateSpace does not read carries no value: the name after it still counts.
    void* space =
        FCreateSpace(0.0, 100.0, 0.0, 100.0, FLineColor, FObjectName, u"plan", FObjectNumber, 12,
                     FNotes, u"notes", FLabelScaling, 1.5, 1230, 250.0, FBackgroundColor, 3, 0);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(FGetObjectByName(F_SPACE_TYPE, u"plan"), space);
    FEventParameter v{};
    ASSERT_EQ(FGetSpaceAttribute(space, FObjectName, &v), 1);
    EXPECT_EQ(v.kind, 3);
    EXPECT_EQ(std::u16string(v.text), u"plan");
    EXPECT_EQ(Attribute(space, FObjectNumber), 12);
    EXPECT_EQ(Attribute(space, FBackgroundColor), 3);
    EXPECT_DOUBLE_EQ(Attribute(space, FLabelScaling), 1.5);
    EXPECT_DOUBLE_EQ(Attribute(space, 1230), 250.0);
    // Unset paper scales and unknown codes give nothing.
    for (int code : {1228, 1229, 1199}) {
        v = FEventParameter{};
        // The kind is set to 5 beforehand so that the -1 must come from the call. An unset scale
        // is no error, so only the return value and the kind tell the caller; the unknown code
        // 1199 also sets 801.
        v.kind = 5;
        EXPECT_EQ(FGetSpaceAttribute(space, code, &v), 0);
        EXPECT_EQ(v.kind, -1);
        EXPECT_EQ(FErrorCode, code == 1199 ? 801 : 0);
    }
}

TEST_F(SpaceRecordTest, NinetyNineSpacesAtMostAndDeletingFreesTheirSlot) {
    std::vector<void*> spaces;
    for (int i = 0; i < 99; ++i)
        spaces.push_back(FCreateSpace(0.0, 1.0, 0.0, 1.0, 0));
    for (void* s : spaces)
        ASSERT_NE(s, nullptr);
    const int records = CountOfType(T_ESPACE);
    // The limit counts the spaces made here, not the default space that the engine has already.
    // Hitting it sets no error code, so a caller has to test the result for null.
    EXPECT_EQ(FCreateSpace(0.0, 1.0, 0.0, 1.0, 0), nullptr);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(CountOfType(T_ESPACE), records);
    EXPECT_EQ(FDeleteSpace(spaces[40]), 1);
    EXPECT_NE(FCreateSpace(0.0, 1.0, 0.0, 1.0, 0), nullptr);
}

TEST_F(SpaceRecordTest, DeletingRefusesTheDefaultSpaceAndStaleHandles) {
    void* space = FCreateSpace(0.0, 1.0, 0.0, 1.0, 0);
    struct Case {
        void* space;
        int code;
    };
    // The space is deleted first so that its old pointer can serve as a stale handle below. Such a
    // handle gives the same code as a null pointer or a net.
    EXPECT_EQ(FDeleteSpace(space), 1);
    for (const Case& c :
         {Case{GetDefaultSpace(), 903}, Case{space, 901}, Case{net_, 901}, Case{nullptr, 901}}) {
        EXPECT_EQ(FDeleteSpace(c.space), 0);
        EXPECT_EQ(FErrorCode, c.code);
    }
    EXPECT_NE(GetDefaultSpace(), nullptr);
}

TEST_F(SpaceRecordTest, ZoomChangesTheWorldWindowNotTheExtent) {
    void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, 0);
    // The box asked for is 20 by 10, but the view keeps the square shape of the world: y grows
    // around its centre 15 to 5..25. The zoom factor is then 100 / 20 = 5.
    FZoomIn(space, 10.0, 30.0, 10.0, 20.0, 0);
    struct Case {
        int code;
        double value;
    };
    for (const Case& c : {Case{1200, 30}, Case{1201, 10}, Case{1202, 25}, Case{1203, 5},
                          Case{FXmax, 100}, Case{FXmin, 0}, Case{FYmax, 100}, Case{FYmin, 0}})
        EXPECT_DOUBLE_EQ(Attribute(space, c.code), c.value) << c.code;
    EXPECT_DOUBLE_EQ(RecGetDouble(R(space), A_ESPACE_ZOOMP), 5.0);
    // The extent of a zoomed space stays; the rest of the list still applies.
    FSetSpaceAttribute(space, FXmin, -50.0, FObjectNumber, 4, 0);
    // The refused FXmin leaves 914 standing even though the object number after it in the list was
    // applied, so an error here does not mean that nothing changed.
    EXPECT_EQ(FErrorCode, 914);
    EXPECT_DOUBLE_EQ(Attribute(space, FXmin), 0);
    EXPECT_EQ(Attribute(space, FObjectNumber), 4);
}

TEST_F(SpaceRecordTest, ANewExtentOfADrawnSpaceIsProjectedAgain) {
    void* space = DrawnSpace(0, 100, 0, 50, 200, 100);
    int px = 0, py = 0;
    FConvertPointToPixel(space, 100, 0, &px, &py);
    EXPECT_EQ(px, 199);
    FSetSpaceAttribute(space, FXmax, 200.0, 0);
    EXPECT_EQ(FErrorCode, 0);
    // There is no FDisplayNet between the change and this conversion: setting the extent must
    // itself renew the projection. The new right edge, 200, lands on column 199 just as 100 did
    // before.
    FConvertPointToPixel(space, 200, 0, &px, &py);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(px, 199);
    EXPECT_DOUBLE_EQ(RecGetDouble(R(space), A_ESPACE_PRECISION), 0.5);
    EXPECT_DOUBLE_EQ(RecGetDouble(R(space), A_ESPACE_DIMENSION), 200);
    // Deleting the space lets its backing go.
    EXPECT_EQ(CountBackingsInUse(), 1);
    FDeleteSpace(space);
    EXPECT_EQ(CountBackingsInUse(), 0);
}

TEST_F(SpaceRecordTest, AssociatingANetGivesEveryElementAGraphic) {
    void* a = Node(0, 0);
    void* b = Node(10, 0);
    void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    // At the default symbol scaling and at another one alike: nodes share their master's
    // symbol, a link's is built for the space.
    for (double scaling : {1.0, 2.0}) {
        SCOPED_TRACE(scaling);
        void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, FSymbolScaling, scaling, 0);
        // Nodes and link exist before the association, so their graphics in the space must be made
        // by this call. The net stays the same in both rounds, while the space is new.
        FAssociateNetWithSpace(net_, space);
        EXPECT_EQ(FErrorCode, 0);
        for (void* element : {a, b, link}) {
            Record* g = FindObjectGraphic(Common(element), R(space));
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), 2);
            Record* master = FindObjectGraphic(Common(element), GetDefaultSpace());
            const bool shared = GraphicSymbol(g) == GraphicSymbol(master);
            EXPECT_EQ(shared, element != link);
        }
        // A node created afterwards appears in the space too.
        void* c = Node(20, scaling);
        EXPECT_NE(FindObjectGraphic(Common(c), R(space)), nullptr);

        FAssociateNetWithSpace(net_, space);
        // A second association of the same net is refused with 207, and the list below still holds
        // the net once.
        EXPECT_EQ(FErrorCode, 207);
        EXPECT_EQ(Items(FGetObjectsAssociatedWithSpace(space, 2005)), std::vector<void*>{net_});
        // No subnet is shown, so 2016 gives a null list; 2000 is not a kind that can be asked for,
        // which is why 1108 follows.
        EXPECT_EQ(FGetObjectsAssociatedWithSpace(space, 2016), nullptr);
        EXPECT_EQ(FGetObjectsAssociatedWithSpace(space, 2000), nullptr);
        EXPECT_EQ(FErrorCode, 1108);
    }
}

TEST_F(SpaceRecordTest, ANewSpaceTakesItsWindowAndTheDefaultSpacesProcedures) {
    auto procedure = [](FEventBlock*, void*) { return 0; };
    // The registration comes before the creation: what is tested is that a new space takes over
    // the procedures the default space has at that moment, with their mask and priority.
    RegisterEventProcedure(GetDefaultSpace(), F_EVENT_BUTTON_PRESSED, 3, procedure, nullptr);
    // No window 12 was created beforehand; naming the number in the list is enough to have the
    // binding answer from both sides.
    void* space = FCreateSpace(0.0, 1.0, 0.0, 1.0, FWindowNumber, 12, 0);
    EXPECT_EQ(FGetWindowAssociatedWithSpace(space), 12);
    EXPECT_EQ(FGetSpaceAssociatedWithWindow(12), space);
    Record* inherited = FirstMemberOrNull(R_ESPACE_TRAITEMENT, R(space));
    ASSERT_NE(inherited, nullptr);
    EXPECT_EQ(RecGetInt(inherited, A_TRAITEMENT_MASQUEEVT), F_EVENT_BUTTON_PRESSED);
    EXPECT_EQ(RecGetInt(inherited, A_TRAITEMENT_PRIORITE), 3);
}

TEST_F(SpaceRecordTest, SpacesOfANetNeverListTheDefaultSpace) {
    // The net has no space of its own yet, so the result is null rather than a list holding the
    // default space.
    EXPECT_EQ(FGetSpacesAssociatedWithNet(net_), nullptr);
    void* first = FCreateSpace(0.0, 1.0, 0.0, 1.0, 0);
    void* second = FCreateSpace(0.0, 1.0, 0.0, 1.0, 0);
    FAssociateNetWithSpace(net_, first);
    FAssociateNetWithSpace(net_, second);
    EXPECT_EQ(Items(FGetSpacesAssociatedWithNet(net_)), (std::vector<void*>{first, second}));
    FGetSpacesAssociatedWithNet(first);
    EXPECT_EQ(FErrorCode, 201);
}

TEST_F(SpaceRecordTest, DissociatingKeepsWhatAShownSubnetHolds) {
    void* a = Node(0, 0);
    void* b = Node(10, 0);
    void* subnet = FCreateSubnet(net_, 0);
    FInsertObjectInSubnet(subnet, a, 0);
    void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, 0);
    FAssociateNetWithSpace(net_, space);
    FAssociateSubnetWithSpace(subnet, space);
    // Node a is held by both the net and the subnet, b by the net alone. Taking the net out
    // therefore removes the graphic of b, while that of a lasts until the subnet goes too.
    FDissociateNetFromSpace(net_, space);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_NE(FindObjectGraphic(Common(a), R(space)), nullptr);
    EXPECT_EQ(FindObjectGraphic(Common(b), R(space)), nullptr);
    FDissociateNetFromSpace(net_, space);
    EXPECT_EQ(FErrorCode, 206);

    FDissociateSubnetFromSpace(subnet, space);
    EXPECT_EQ(FindObjectGraphic(Common(a), R(space)), nullptr);
    FDissociateSubnetFromSpace(subnet, space);
    EXPECT_EQ(FErrorCode, 208);
}

TEST_F(SpaceRecordTest, ASubnetAloneShowsOnlyItsMembers) {
    void* a = Node(0, 0);
    void* b = Node(10, 0);
    void* subnet = FCreateSubnet(net_, 0);
    FInsertObjectInSubnet(subnet, a, 0);
    void* space = FCreateSpace(0.0, 100.0, 0.0, 100.0, 0);
    FAssociateSubnetWithSpace(subnet, space);
    EXPECT_NE(FindObjectGraphic(Common(a), R(space)), nullptr);
    EXPECT_EQ(FindObjectGraphic(Common(b), R(space)), nullptr);
    FAssociateSubnetWithSpace(subnet, space);
    EXPECT_EQ(FErrorCode, 209);
    EXPECT_EQ(Items(FGetObjectsAssociatedWithSpace(space, 2016)), std::vector<void*>{subnet});
    // A member inserted later follows into the space.
    FInsertObjectInSubnet(subnet, b, 0);
    EXPECT_NE(FindObjectGraphic(Common(b), R(space)), nullptr);
}

TEST_F(SpaceRecordTest, BadHandlesAreRefusedAndChangeNothing) {
    void* space = FCreateSpace(0.0, 1.0, 0.0, 1.0, 0);
    void* gone = FCreateSpace(0.0, 1.0, 0.0, 1.0, 0);
    FDeleteSpace(gone);
    void* subnet = FCreateSubnet(net_, 0);
    struct Case {
        void* net;
        void* space;
        int code;
    };
    // In these cases a bad space gives 901 and a bad net 201, and associating and dissociating
    // agree on the code.
    for (const Case& c : {Case{net_, gone, 901}, Case{space, space, 201}, Case{nullptr, space, 201},
                          Case{net_, net_, 901}}) {
        FAssociateNetWithSpace(c.net, c.space);
        EXPECT_EQ(FErrorCode, c.code);
        FDissociateNetFromSpace(c.net, c.space);
        EXPECT_EQ(FErrorCode, c.code);
    }
    FAssociateSubnetWithSpace(net_, space);
    EXPECT_EQ(FErrorCode, 205);
    FAssociateSubnetWithSpace(subnet, gone);
    EXPECT_EQ(FErrorCode, 901);
    FGetSpaceAttribute(gone, FXmin, nullptr);
    EXPECT_EQ(FErrorCode, 901);
    FSetSpaceAttribute(gone, FXmin, 1.0, 0);
    EXPECT_EQ(FErrorCode, 901);
    // Both association lists of the good space must still be empty, which shows that the refused
    // calls attached nothing before they failed.
    EXPECT_EQ(FirstMemberOrNull(R_ESPACE_RESESP, R(space)), nullptr);
    EXPECT_EQ(FirstMemberOrNull(R_ESPACE_SSRESESP, R(space)), nullptr);
}

} // namespace
} // namespace vesk::testing
