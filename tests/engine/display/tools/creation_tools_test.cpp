// The node, drawing-object, flag and rerouter tools driven by gestures: what a press creates,
// with which button, group and look, what it selects and reports, and what it refuses.
#include "creation_support.h"

namespace vesk::testing {
namespace {

// Installs a creation tool by its mask bit, sets its preferences, clicks, and then reads the
// outcome back from the posted actions, the selection and the attributes of the new object.
// Created() returns what has been reported since the last Install, so its counts add up over
// several clicks until the next installation clears them. The flag and rerouter fixtures build
// their own scene on top of the common one. WindowShowsBacking closes most gestures, to show that
// the window and its backing agree again.
constexpr int kObjectCreated = 8199;

double Coordinate(void* object, int code) {
    FEventParameter v{};
    FGetObjectAttribute(object, code, &v);
    return v.kind == F_EVENT_INT ? v.integer : v.real;
}

// The whole && expression is the condition, so -1 comes back both when the call does not return 1
// and when the value is not an integer. The tables below use that -1 for an object without a value
// of its own.
int OwnInt(void* object, int code) {
    FEventParameter v{};
    return FGetObjectAttribute(object, code, &v) == 1 && v.kind == F_EVENT_INT ? v.integer : -1;
}

class CreationToolTest : public CreationGestureTest {
  protected:
    // A node drawn with a symbol, so that a press finds it.
    void* Shown(double x, double y) { return FCreateNode(x, y, FSymbol, u"#79", 0); }
    // The list is copied before it is deleted, so the result stays usable afterwards. Called with
    // -1, it finds drawings, flags and rerouters alike, which lets a test show that nothing else
    // is selected.
    std::vector<void*> Selected(int type) {
        FObjectList* list = FGetSelectedObjects(space_, type);
        std::vector<void*> out = Items(list);
        FDeleteList(list);
        return out;
    }
    // The objects reported created, in order.
    std::vector<void*> Created() {
        std::vector<void*> out;
        for (const PostedAction& a : Actions(kObjectCreated)) {
            EXPECT_EQ(a.space, space_);
            EXPECT_EQ(a.params.size(), 1u);
            // A failed EXPECT does not leave the function, so this guard keeps params[0] from
            // being read on an empty list.
            if (!a.params.empty()) out.push_back(a.params[0].object);
        }
        return out;
    }
};

TEST_F(CreationToolTest, ANodeComesAtThePressOfTheToolsButtonWithItsGroupOrItsLook) {
    void* group = FCreateGroup(F_NODE_TYPE, 0);
    struct Case {
        const char* what;
        win::MouseButton button;
        int preferredButton; // 0: the engine default
        void* group;
        bool created;
        bool joinsGroup;
        int lineColor; // own value expected, -1 none
    };
    // The colour preference is 5 in all rows. A node that joins the chosen group gets no colour of
    // its own, hence -1 in the last row, while FDefaultNodeGroup counts as no group and leaves the
    // 5 in place.
    const Case cases[] = {
        {"left press", win::MouseButton::Left, 0, nullptr, true, false, 5},
        {"another button", win::MouseButton::Right, 0, nullptr, false, false, -1},
        {"the preferred button", win::MouseButton::Right, 3, nullptr, true, false, 5},
        {"the default group is no choice", win::MouseButton::Left, 0, FDefaultNodeGroup, true,
         false, 5},
        {"a group of its own instead of the look", win::MouseButton::Left, 0, group, true, true,
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Install(0x80);
        FSetEventProcedurePreference(0x80, FLineColor, 5);
        if (c.preferredButton != 0)
            FSetEventProcedurePreference(0x80, FMouseButton, c.preferredButton);
        if (c.group != nullptr) FSetEventProcedurePreference(0x80, FGroup, c.group);
        // Nodes made by earlier rows stay in the net, so the count is compared with its value just
        // before the click.
        const int before = CountOfType(T_NOEUD);

        Click({30, 40}, At(c.button));

        EXPECT_EQ(CountOfType(T_NOEUD), before + (c.created ? 1 : 0));
        const std::vector<void*> created = Created();
        ASSERT_EQ(created.size(), c.created ? 1u : 0u);
        if (c.created) {
            void* node = created[0];
            EXPECT_NEAR(Coordinate(node, 1168), 30, 0.5);
            EXPECT_NEAR(Coordinate(node, 1169), 40, 0.5);
            EXPECT_EQ(Selected(F_NODE_TYPE), std::vector<void*>{node});
            EXPECT_EQ(FIsGroupMember(node, group), c.joinsGroup ? 1 : 0);
            EXPECT_EQ(OwnInt(node, FLineColor), c.lineColor);
            EXPECT_EQ(FIsDisplayed(space_, node), 1);
        }
        EXPECT_TRUE(WindowShowsBacking());
        // Preferences outlive an Install. Without this reset the right button preferred in the
        // third row would still hold in the fourth, whose left press would then create nothing.
        FUnsetEventProcedurePreference(0x80, FMouseButton);
        FUnsetEventProcedurePreference(0x80, FGroup);
    }
}

TEST_F(CreationToolTest, ADrawingObjectIsCreatedAndSelectedAlone) {
    void* node = Node(70, 70);
    FSelectObject(node, space_);
    Install(0x4000000);
    FSetEventProcedurePreference(0x4000000, FLineColor, 3);
    Click({20, 20}, At());
    const std::vector<void*> created = Created();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(FGetObjectType(created[0]), F_DRAWING_TYPE);
    // The node selected beforehand must be gone from the selection, so the new drawing replaces it
    // and does not join it.
    EXPECT_EQ(Selected(-1), created);
    EXPECT_EQ(OwnInt(created[0], FLineColor), 3);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(CreationToolTest, ASpaceWithoutANetGetsNothing) {
    // Both tools are installed at once, so this single click gives either of them the chance to
    // create something. The counts are taken after the net has left the space and therefore
    // measure the click alone.
    Install(0x80 | 0x4000000);
    FDissociateNetFromSpace(net_, space_);
    const int nodes = CountOfType(T_NOEUD), drawings = CountOfType(T_HABILLAGE);
    Click({30, 40}, At());
    EXPECT_EQ(CountOfType(T_NOEUD), nodes);
    EXPECT_EQ(CountOfType(T_HABILLAGE), drawings);
    EXPECT_TRUE(Created().empty());
}

// Adds a scene with a target for each kind of press: node_ at (20, 80), other_ at (80, 80) and a
// link along y = 50, which a press at (50, 50) hits halfway between its ends. A press at (50, 20)
// meets none of them. The ends of the link are made with Node and not with Shown, and no case
// presses on them.
class FlagToolTest : public CreationToolTest {
  protected:
    // Two nodes alone above a link between two others.
    void SetUp() override {
        CreationToolTest::SetUp();
        node_ = Shown(20, 80);
        other_ = Shown(80, 80);
        link_ = FCreateLink(FOriginNode, Node(20, 50), FExtremityNode, Node(80, 50), 0);
        Redraw();
    }
    // A null list counts as no flags. The count is read before the list is deleted, because the
    // list is gone afterwards.
    int FlagCount(void* object) {
        FObjectList* flags = FGetObjectFlags(object);
        const int n = flags != nullptr ? flags->count : 0;
        FDeleteList(flags);
        return n;
    }
    void* node_ = nullptr;
    void* other_ = nullptr;
    void* link_ = nullptr;
};

TEST_F(FlagToolTest, EachFlagToolTakesItsKindOfObjectAndOneFlagPerModel) {
    enum Target { kNode, kOther, kLink };
    struct Case {
        const char* what;
        int bit;
        Point at;
        Target target;
        int flags; // flags on the target after one press
    };
    const Case cases[] = {
        {"any object: a node", 0x400, {20, 80}, kNode, 1},
        {"any object: a link", 0x400, {50, 50}, kLink, 1},
        {"nodes only: a node", 0x800, {80, 80}, kOther, 1},
        {"nodes only: not a link", 0x800, {50, 50}, kLink, 0},
        {"links only: a link", 0x1000, {50, 50}, kLink, 1},
        {"links only: not a node", 0x1000, {20, 80}, kNode, 0},
        {"nothing under the press", 0x400, {50, 20}, kNode, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Flags left by earlier rows have to go first: the link gets one in the second row, and
        // the fourth expects none on it.
        FDeleteFlag(nullptr, node_);
        FDeleteFlag(nullptr, other_);
        FDeleteFlag(nullptr, link_);
        Redraw();
        Install(c.bit);
        // Something is selected before the press, so that an empty selection afterwards proves it
        // was dropped, even by a press that hits nothing.
        FSelectObject(other_, space_);
        void* target = c.target == kNode ? node_ : c.target == kOther ? other_ : link_;

        Click(c.at, At());

        EXPECT_EQ(FlagCount(target), c.flags);
        const std::vector<void*> created = Created();
        // Stops the test on a wrong count, since created[0] is read below.
        ASSERT_EQ(created.size(), static_cast<std::size_t>(c.flags));
        if (c.flags == 1) {
            EXPECT_EQ(FGetFlagObject(created[0]), target);
            EXPECT_EQ(FGetFlagModel(created[0]), FDefaultFlagModel);
            EXPECT_EQ(Selected(-1), created);
        } else {
            EXPECT_TRUE(Selected(-1).empty()) << "the selection is dropped all the same";
        }
        EXPECT_TRUE(WindowShowsBacking());

        // A second press on the same object adds no flag of the same model.
        Click(c.at, At());
        EXPECT_EQ(FlagCount(target), c.flags);
        // Both presses are counted here, so an unchanged total means that the second one reported
        // nothing.
        EXPECT_EQ(Created().size(), static_cast<std::size_t>(c.flags));
    }
}

TEST_F(FlagToolTest, TheDefaultModelTakesShiftsAndLookAnotherModelItsOwn) {
    Install(0x800);
    FSetEventProcedurePreference(0x800, FXShift, 7.0);
    FSetEventProcedurePreference(0x800, FYShift, -3.0);
    FSetEventProcedurePreference(0x800, FLineColor, 4);
    Click({20, 80}, At());
    void* flag = FGetObjectFlag(node_, FDefaultFlagModel);
    ASSERT_NE(flag, nullptr);
    // The node stands at (20, 80); the shifts 7 and -3 put the flag at (27, 77).
    EXPECT_NEAR(Coordinate(flag, 1168), 27, 1e-9);
    EXPECT_NEAR(Coordinate(flag, 1169), 77, 1e-9);
    EXPECT_EQ(OwnInt(flag, FLineColor), 4);

    void* model = FCreateFlagModel(FLineColor, 6, 0);
    FSetEventProcedurePreference(0x800, FFlagModel, model);
    Click({80, 80}, At());
    void* modelled = FGetObjectFlag(other_, model);
    ASSERT_NE(modelled, nullptr);
    // The colour 4 is still set as a preference, but a flag made from another model does not
    // receive it. The model's 6 is not stored on the flag either, so no own value is found.
    EXPECT_EQ(OwnInt(modelled, FLineColor), -1);
    EXPECT_EQ(Created(), (std::vector<void*>{flag, modelled}));
    EXPECT_TRUE(WindowShowsBacking());
}

// Exercises a tool that keeps state between clicks: a first link, then a second one sharing a node
// with it, then the node itself if the two links share both. The clicks aim at the middle of a
// link: (30, 50) for ab_, (70, 50) for bc_, (50, 70) for bd_ and (50, 10) for ef_. Install comes
// last in SetUp, so each test begins with an idle tool and no reported actions.
class RerouterToolTest : public CreationToolTest {
  protected:
    // a - b - c on a line, d above b, and e - f apart from them.
    void SetUp() override {
        CreationToolTest::SetUp();
        a_ = Shown(10, 50);
        b_ = Shown(50, 50);
        c_ = Shown(90, 50);
        d_ = Shown(50, 90);
        e_ = Node(10, 10);
        f_ = Node(90, 10);
        ab_ = Link(a_, b_);
        bc_ = Link(b_, c_);
        bd_ = Link(b_, d_);
        ef_ = Link(e_, f_);
        Redraw();
        Install(0x2000);
    }
    void* Link(void* from, void* to) {
        return FCreateLink(FOriginNode, from, FExtremityNode, to, 0);
    }
    struct Made {
        void* node;
        void* first;
        void* second;
    };
    std::vector<Made> Rerouters() {
        std::vector<Made> out;
        for (void* r : Created()) {
            // Starts with null pointers, so an output the call does not fill cannot pass for a
            // real object.
            Made m{};
            FGetObjectsConnectedToRerouter(r, &m.node, &m.first, &m.second);
            out.push_back(m);
        }
        return out;
    }
    void *a_, *b_, *c_, *d_, *e_, *f_;
    void *ab_, *bc_, *bd_, *ef_;
};

TEST_F(RerouterToolTest, TwoLinksSharingANodeMakeARerouterThere) {
    FSetEventProcedurePreference(0x2000, FLineColor, 5);
    Click({30, 50}, At());
    EXPECT_EQ(Selected(F_LINK_TYPE), std::vector<void*>{ab_});
    Click({50, 70}, At());
    const std::vector<Made> made = Rerouters();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].node, b_);
    EXPECT_EQ(made[0].first, ab_);
    EXPECT_EQ(made[0].second, bd_);
    // A single selected object means that ab_, selected by the first click, was released when the
    // rerouter took its place.
    EXPECT_EQ(Selected(-1).size(), 1u);
    void* rerouter = Selected(-1)[0];
    EXPECT_EQ(FGetObjectType(rerouter), F_REROUTER_TYPE);
    EXPECT_EQ(OwnInt(rerouter, FLineColor), 5);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(RerouterToolTest, ALinkSharingNoNodeLeavesTheToolWaitingForTheSecond) {
    Click({30, 50}, At());
    Click({50, 10}, At()); // e - f shares nothing with a - b
    Click({70, 80}, At()); // nothing there
    EXPECT_TRUE(Rerouters().empty());
    // Neither the unrelated link nor the empty place replaces the first choice, so the next valid
    // link is still paired with ab_.
    EXPECT_EQ(Selected(F_LINK_TYPE), std::vector<void*>{ab_});
    Click({70, 50}, At());
    const std::vector<Made> made = Rerouters();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].node, b_);
    EXPECT_EQ(made[0].second, bc_);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(RerouterToolTest, TwoLinksBetweenTheSameNodesWaitForTheNode) {
    // This link bends at (30, 60) on its way from (50, 50) to (10, 50). The middle of its first
    // half is (40, 55), where the second click lands, clear of ab_ on y = 50. Both links end at a_
    // and b_, so the shared node is ambiguous until a third click names it.
    void* ba = FCreateLink(FOriginNode, b_, FExtremityNode, a_, FLinkPoint, 30.0, 60.0, 0);
    Redraw();
    Click({30, 50}, At());
    // The second link runs through (30, 60).
    Click({40, 55}, At());
    EXPECT_TRUE(Rerouters().empty());
    // c_ is refused without ending the gesture: the later click on a_ still completes the rerouter
    // with both links.
    Click({90, 50}, At()); // a node that is not an end of the first link
    EXPECT_TRUE(Rerouters().empty());
    Click({10, 50}, At());
    const std::vector<Made> made = Rerouters();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].node, a_);
    EXPECT_EQ(made[0].first, ab_);
    EXPECT_EQ(made[0].second, ba);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(RerouterToolTest, AbortAndReinstallationStartAfresh) {
    Click({30, 50}, At());
    TakeFocusAway();
    EXPECT_TRUE(Selected(-1).empty());
    Click({70, 50}, At()); // a first link again, not a second
    EXPECT_TRUE(Rerouters().empty());
    // Had ab_ survived the loss of focus, this click would have made a rerouter at b_, where both
    // links meet.
    EXPECT_EQ(Selected(F_LINK_TYPE), std::vector<void*>{bc_});

    Install(0x2000);
    Click({30, 50}, At()); // the first press after an installation chooses a first link
    // bc_ was waiting as a first link before the installation. Had it been kept, this press would
    // have paired it with ab_ and not started over.
    EXPECT_EQ(Selected(F_LINK_TYPE), std::vector<void*>{ab_});
    Click({50, 70}, At());
    ASSERT_EQ(Rerouters().size(), 1u);
    EXPECT_TRUE(WindowShowsBacking());
}

TEST_F(RerouterToolTest, ARefusedRerouterLeavesTheToolIdle) {
    Click({30, 50}, At());
    // The link is deleted while the tool holds it as its first choice, so the refusal comes at the
    // second press.
    FDeleteLink(ab_);
    Redraw();
    Click({50, 70}, At()); // the first link is gone: the rerouter is refused
    EXPECT_TRUE(Rerouters().empty());
    // The refused press does not turn bd_ into a new first link; the tool waits for a fresh
    // choice, which is bc_ below.
    EXPECT_TRUE(Selected(-1).empty());
    Click({70, 50}, At()); // a first link again
    Click({50, 70}, At());
    const std::vector<Made> made = Rerouters();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].first, bc_);
    EXPECT_EQ(made[0].second, bd_);
    EXPECT_TRUE(WindowShowsBacking());
}

} // namespace
} // namespace vesk::testing
