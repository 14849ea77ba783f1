#include "layout/algo.h"
#include "platform/win/headless_host.h"
#include "print_fakes.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vesk::tools {
namespace {

// A net of the engine shown in a space named as the object model names a view's, and the
// stand-in workspace whose active view is that one. A-B-C-A is a loop; D hangs off C.
class AlgoViewTest : public ::testing::Test {
  protected:
    // The host has to exist before the engine opens, and the net has to be current before nodes
    // and links are made. A failed ASSERT here keeps the test body from running, so no test works
    // on a null space.
    void SetUp() override {
        host_ = std::make_unique<win::HeadlessHost>();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        net_ = FCreateNet(FObjectName, u"Plan::#::North", 0);
        FSetCurrentNet(net_);
        a_ = FCreateNode(10.0, 10.0, 0);
        b_ = FCreateNode(30.0, 10.0, 0);
        c_ = FCreateNode(20.0, 30.0, 0);
        d_ = FCreateNode(20.0, 60.0, 0);
        ab_ = Link(a_, b_);
        bc_ = Link(b_, c_);
        ca_ = Link(c_, a_);
        cd_ = Link(c_, d_);
        const int window = FCreateWindow(0, FVeskWindow, 0, 0, 200, 200, 0);
        // The space's name is the net's name with the view's number added.
        space_ = FCreateSpace(0.0, 100.0, 0.0, 100.0, FWindowNumber, window, FObjectName,
                              u"Plan::#::North::1", 0);
        ASSERT_NE(space_, nullptr);
        FAssociateNetWithSpace(net_, space_);
        FDisplayNet(nullptr, space_, 0);
        algo_->PutWorkspace(world_.workspace);
    }
    // Takes things down in the reverse order: the algorithm object goes while the engine is still
    // open, and the host goes last.
    void TearDown() override {
        algo_ = nullptr;
        FCloseVesk();
        host_.reset();
    }
    static void* Link(void* from, void* to) {
        return FCreateLink(FOriginNode, from, FExtremityNode, to, 0);
    }
    // Sorted by address, because the order of the engine's list says nothing here; expected lists
    // go through Sorted to match. No list counts as no selection.
    std::vector<void*> Selected() {
        std::vector<void*> out;
        FObjectList* list = FGetSelectedObjects(space_, -1);
        for (FListCell* c = list != nullptr ? list->first : nullptr; c != nullptr; c = c->next)
            out.push_back(c->value);
        FDeleteList(list);
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<void*> Sorted(std::vector<void*> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
    static int Highlighting(void* object) {
        // The object's own value; 0 when it has none.
        FEventParameter value{};
        return FGetObjectAttribute(object, FHighlighting, &value) != 0 ? value.integer : 0;
    }
    // Parameters come first, since execution uses what the command holds by then. Each run asks
    // for its command afresh.
    com::HResult Run(algo::Kind kind) {
        auto command = algo_->Command(kind);
        command->InitParametersFromDialog();
        return command->ExecuteOnActiveView();
    }

    std::unique_ptr<win::HeadlessHost> host_;
    testing::World world_;
    com::Ptr<Algo> algo_ = com::Make<Algo>();
    void *net_ = nullptr, *space_ = nullptr;
    // Set in SetUp alone; they hold no usable value before it.
    void *a_, *b_, *c_, *d_, *ab_, *bc_, *ca_, *cd_;
};

TEST_F(AlgoViewTest, SearchesSelectAndHighlightWhatTheyFindUntilReset) {
    EXPECT_EQ(Run(algo::Kind::FindLoops), com::S_OK);
    EXPECT_EQ(Selected(), Sorted({a_, b_, c_, ab_, bc_, ca_}));
    EXPECT_EQ(Highlighting(ab_), 1);
    EXPECT_TRUE(algo_->ResetEnabled());

    // The path needs two selected nodes; with them it takes the fewest links.
    FUnselectAll(space_);
    EXPECT_FALSE(algo_->Command(algo::Kind::FindPath)->IsEnabled());
    FSelectObject(a_, space_);
    FSelectObject(d_, space_);
    EXPECT_TRUE(algo_->Command(algo::Kind::FindPath)->IsEnabled());
    EXPECT_EQ(Run(algo::Kind::FindPath), com::S_OK);
    // A to D takes two links, C-A walked backwards and then C-D; the way round by B would take
    // three.
    EXPECT_EQ(Selected(), Sorted({a_, c_, d_, ca_, cd_}));

    // The tree below a node follows links from origin to extremity.
    FUnselectAll(space_);
    FSelectObject(c_, space_);
    EXPECT_EQ(Run(algo::Kind::FindTree), com::S_OK);
    // From C the links lead to A and D, and from A to B. The link B-C leads back to the start and
    // is not part of the tree.
    EXPECT_EQ(Selected(), Sorted({a_, b_, c_, d_, ab_, ca_, cd_}));

    algo_->Reset();
    // The link was highlighted by the loop search and again by the tree search; one reset clears
    // both, and the selection too.
    EXPECT_EQ(Highlighting(ab_), 0);
    EXPECT_TRUE(Selected().empty());
    EXPECT_FALSE(algo_->ResetEnabled());
}

TEST_F(AlgoViewTest, LayoutsMoveTheNetAndNeedAView) {
    double before[4], after[4];
    FObjectList* nodes = FGetObjectsInNetByType(net_, F_NODE_TYPE);
    // The same node list is measured before and after, so only moved nodes can change the box. It
    // is freed after the second measurement.
    FGetObjectsBoundingBox(space_, nodes, &before[0], &before[1], &before[2], &before[3]);
    for (const algo::Kind kind :
         {algo::Kind::Hierarchical, algo::Kind::Grid, algo::Kind::Orthogonal, algo::Kind::Separate})
        EXPECT_EQ(Run(kind), com::S_OK);
    FGetObjectsBoundingBox(space_, nodes, &after[0], &after[1], &after[2], &after[3]);
    FDeleteList(nodes);
    EXPECT_FALSE(std::equal(before, before + 4, after));
    // One redraw for each of the four layouts, counted before the later commands run.
    EXPECT_EQ(std::count(world_.log.begin(), world_.log.end(), "redraw view 1"), 4);

    FSelectObject(c_, space_);
    EXPECT_EQ(Run(algo::Kind::Backbone), com::S_OK);
    EXPECT_EQ(Run(algo::Kind::Rotation), com::S_OK);

    world_.workspace->noView = true;
    EXPECT_FALSE(algo_->Command(algo::Kind::Orthogonal)->IsEnabled());
    // Without a view the command is disabled, yet running it anyway succeeds rather than fails.
    EXPECT_EQ(Run(algo::Kind::Orthogonal), com::S_OK);
}

} // namespace
} // namespace vesk::tools
