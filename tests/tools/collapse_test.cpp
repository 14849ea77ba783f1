/*
 * Checks how nodes are collapsed onto a target node: their links are moved to the target, links
 * with both ends there are hidden, and then the nodes are hidden. The fakes form a tiny net that
 * behaves enough like a drawing for this, since moving a link's end changes which links a node
 * reports next. Nodes, links and the test share one log in Net, and its order is what the tests
 * compare.
 */
#include "collapse/collapse.h"
#include "cvo/enums.h"
#include "print_fakes.h"

#include <gtest/gtest.h>

namespace vesk::tools {
namespace {

using testing::Log;
using testing::Utf8;

// Declared ahead because nodes and links refer to the net; their members that use it are defined
// after it is complete.
struct Net;

struct Node final : com::Object<Node, cvo::testing::StubNode, cvo::testing::StubGraphic> {
    Node(Net& net, std::u16string name) : net(net), name(std::move(name)) {}
    com::HResult GetName(std::u16string* out) override { return *out = name, com::S_OK; }
    com::HResult GetType(cvo::ICvGraphicType** out) override;
    com::HResult GetGraphicClass(std::int32_t* out) override {
        return *out = cvo::cvGraphicNode, com::S_OK;
    }
    com::HResult GetIncidentLinks(std::int32_t side, cvo::ICvLinks** out) override;
    com::HResult Undisplay(cvo::VariantBool redraw) override;
    // The net owns its nodes, so the reference holds as long as no test keeps a node beyond the
    // net.
    Net& net;
    std::u16string name;
};

struct Link final : com::Object<Link, cvo::testing::StubLink, cvo::testing::StubGraphic> {
    Link(Net& net, std::u16string name, Node* from, Node* to)
        : net(net), name(std::move(name)), from(from), to(to) {}
    com::HResult GetName(std::u16string* out) override { return *out = name, com::S_OK; }
    com::HResult GetGraphicClass(std::int32_t* out) override {
        return *out = cvo::cvGraphicLink, com::S_OK;
    }
    com::HResult GetFromNode(cvo::ICvNode** out) override {
        *out = from;
        // The caller receives a counted reference and releases it; without the extra count that
        // release would eat into the net's own.
        if (from != nullptr) from->AddRef();
        return com::S_OK;
    }
    com::HResult GetToNode(cvo::ICvNode** out) override {
        *out = to;
        if (to != nullptr) to->AddRef();
        return com::S_OK;
    }
    com::HResult PutRefFromNode(cvo::ICvNode* n) override;
    com::HResult PutRefToNode(cvo::ICvNode* n) override;
    com::HResult Undisplay(cvo::VariantBool redraw) override;
    Net& net;
    std::u16string name;
    // Not counted: the net's node list keeps both ends alive.
    Node* from;
    Node* to;
    // Makes both end setters fail without changing the link or logging anything.
    bool refuse = false;
};

// A graphic that is neither node nor link, for checking that such items are passed over.
struct Drawing final : com::Object<Drawing, cvo::testing::StubGraphic> {
    com::HResult GetGraphicClass(std::int32_t* out) override {
        return *out = cvo::cvGraphicDrawing, com::S_OK;
    }
};

struct Net {
    Log log;
    testing::World world;
    // Comes after world, which it is made from; members are initialised in the order they are
    // declared.
    com::Ptr<testing::FakeType> type = world.AddType(u"Station");
    std::vector<com::Ptr<Node>> nodes;
    std::vector<com::Ptr<Link>> links;
    Node* AddNode(std::u16string n) {
        nodes.push_back(com::Make<Node>(*this, std::move(n)));
        // The plain pointer stays good when the vector grows, because only the counted pointers
        // move and not the nodes.
        return nodes.back().Get();
    }
    Link* AddLink(std::u16string n, Node* a, Node* b) {
        links.push_back(com::Make<Link>(*this, std::move(n), a, b));
        return links.back().Get();
    }
};

com::HResult Node::GetType(cvo::ICvGraphicType** out) {
    *out = com::Ptr<cvo::ICvGraphicType>(net.type).Detach();
    return com::S_OK;
}
com::HResult Node::GetIncidentLinks(std::int32_t side, cvo::ICvLinks** out) {
    // A new list for each call, so moving links while walking it does not disturb the walk. Any
    // side other than the origin is taken as the far end.
    auto list = com::Ptr<cvo::ICvLinks>(new com::Collection<cvo::ICvLinks>);
    for (const auto& l : net.links)
        if ((side == cvo::cvOriginNode ? l->from : l->to) == this)
            list->Add(static_cast<cvo::ICvLink*>(l.Get()));
    *out = list.Detach();
    return com::S_OK;
}
com::HResult Node::Undisplay(cvo::VariantBool redraw) {
    // The log tells whether a redraw was asked for; the expected logs hold none.
    net.log.push_back("hide " + Utf8(name) + (redraw ? " redraw" : ""));
    return com::S_OK;
}
com::HResult Link::PutRefFromNode(cvo::ICvNode* n) {
    if (refuse) return com::ReportError(u"CVO", u"Refused", com::E_FAIL);
    // Accepts just this test's own nodes, and not null, since the name is read straight after.
    from = static_cast<Node*>(n);
    net.log.push_back(Utf8(name) + " from " + Utf8(from->name));
    return com::S_OK;
}
com::HResult Link::PutRefToNode(cvo::ICvNode* n) {
    if (refuse) return com::ReportError(u"CVO", u"Refused", com::E_FAIL);
    to = static_cast<Node*>(n);
    net.log.push_back(Utf8(name) + " to " + Utf8(to->name));
    return com::S_OK;
}
com::HResult Link::Undisplay(cvo::VariantBool redraw) {
    net.log.push_back("hide " + Utf8(name) + (redraw ? " redraw" : ""));
    return com::S_OK;
}

class CollapseTest : public ::testing::Test {
  protected:
    // Runs after the member initialisers, so the net and the collapse object both exist.
    CollapseTest() { collapse_->Initialize(net_.world.workspace); }
    static com::Ptr<cvo::ICvGraphics> Set(std::initializer_list<cvo::ICvGraphic*> items) {
        auto list = com::Ptr<cvo::ICvGraphics>(new com::Collection<cvo::ICvGraphics>);
        for (auto* g : items)
            list->Add(g);
        return list;
    }
    Net net_;
    Node* r_ = net_.AddNode(u"R");
    Node* n1_ = net_.AddNode(u"N1");
    Node* n2_ = net_.AddNode(u"N2");
    Link* k_ = net_.AddLink(u"K", n1_, n2_);
    Link* toR_ = net_.AddLink(u"L", n2_, r_);
    com::Ptr<Collapse> collapse_ = com::Make<Collapse>();
};

TEST_F(CollapseTest, NodesOneByOne) {
    EXPECT_EQ(collapse_->CollapseOnNode(Set({n1_, n2_}).Get(), r_), 0);
    // K runs from N1 to N2 and L from N2 to R. Moving N1's end makes K run from R to N2, so it
    // stays shown. With N2, L becomes R to R and is hidden, then K's other end moves and K is
    // hidden as well.
    EXPECT_EQ(net_.log,
              (Log{"K from R", "hide N1", "L from R", "hide L", "K to R", "hide K", "hide N2"}));
}

TEST_F(CollapseTest, ALinkStandsForItsEndsAndOthersAreLeftAlone) {
    auto drawing = com::Make<Drawing>();
    // K brings in N1 and N2, the drawing is ignored, and R, being the target, is not hidden. The
    // log is therefore the same as for the two nodes given directly.
    EXPECT_EQ(collapse_->CollapseOnNode(Set({drawing.Get(), k_, r_}).Get(), r_), 0);
    EXPECT_EQ(net_.log,
              (Log{"K from R", "hide N1", "L from R", "hide L", "K to R", "hide K", "hide N2"}));
}

TEST_F(CollapseTest, FailuresAreCountedAndTheRestGoesOn) {
    k_->refuse = true;
    // The one refused move is counted, and N1 is hidden all the same.
    EXPECT_EQ(collapse_->CollapseOnNode(Set({n1_}).Get(), r_), 1);
    // K keeps its end; judged by its other end (N2), it stays shown.
    EXPECT_EQ(net_.log, Log{"hide N1"});
    auto bare = com::Make<Collapse>();
    net_.log.clear();
    // Without Initialize nothing is moved or hidden, and that does not count as a failure.
    EXPECT_EQ(bare->CollapseOnNode(Set({n2_}).Get(), r_), 0);
    EXPECT_TRUE(net_.log.empty());
}

} // namespace
} // namespace vesk::tools
