// Nodes, nodes on links and drawings: position, moves, effects, recorded geometry, binding.
#include "graphic_classes.h"
#include "graphics_fixture.h"

namespace vesk::cvo::testing {
namespace {

constexpr com::HResult NodeError(std::int32_t n) {
    return MessageResult(n);
}

// Adopts the list and releases it on return, so a caller passes the pointer from a getter straight
// in and must not use it again. The list must not be null; items are counted from 1.
std::vector<std::u16string> Names(ICvGraphics* raw) {
    const auto list = com::Ptr<ICvGraphics>::Adopt(raw);
    std::vector<std::u16string> names;
    std::int32_t count = 0;
    list->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        ICvGraphic* item = nullptr;
        list->GetItem(i, &item);
        std::u16string name;
        item->GetName(&name);
        item->Release();
        names.push_back(name);
    }
    return names;
}

// Copies a typed collection into a plain ICvGraphics list by querying each item for ICvGraphic,
// then leaves the reading to Names. Coll must name its element type as Item. The source list is
// released here, while Detach hands the reference to the new list over to Names, which releases
// it.
template <typename Coll> std::vector<std::u16string> NamesOf(Coll* raw) {
    const auto list = com::Ptr<Coll>::Adopt(raw);
    auto graphics = com::Ptr<ICvGraphics>(com::Make<com::Collection<ICvGraphics>>());
    std::int32_t count = 0;
    list->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        typename Coll::Item* item = nullptr;
        list->GetItem(i, &item);
        graphics->Add(com::Ptr<typename Coll::Item>::Adopt(item).template As<ICvGraphic>().Get());
    }
    return Names(graphics.Detach());
}

TEST_F(GraphicsTest, NodesMoveRelativelyOrAbsolutely) {
    const auto b = Graphic<ICvNode>(u"Station", u"B");
    double x = 0, y = 0;
    ASSERT_EQ(b->GetX(&x), com::S_OK);
    ASSERT_EQ(b->GetY(&y), com::S_OK);
    // With 2084 the two numbers are added to the present position.
    EXPECT_EQ(b->Move(10.0, 5.0, 2059, 2084), com::S_OK);
    double x1 = 0, y1 = 0;
    b->GetX(&x1);
    b->GetY(&y1);
    EXPECT_DOUBLE_EQ(x1, x + 10.0);
    EXPECT_DOUBLE_EQ(y1, y + 5.0);
    // With 2085 the same arguments are the new position itself: x becomes -7, whatever the first
    // move left there.
    EXPECT_EQ(b->Move(-7.0, 3.0, 2059, 2085), com::S_OK);
    b->GetX(&x1);
    EXPECT_DOUBLE_EQ(x1, -7.0);
}

TEST_F(GraphicsTest, NodeEffectsAreCheckedBeforeTheyAreWritten) {
    const auto a = Graphic<ICvNode>(u"Station", u"A");
    // Starts as true (-1), so the 0 expected next proves that the call wrote its output.
    VariantBool set = -1;
    EXPECT_EQ(a->IsEffectSet(1000, &set), com::S_OK);
    EXPECT_EQ(set, 0);
    // The text "12" is accepted for a numeric effect and converted: it reads back below as the
    // integer 12, not as text.
    EXPECT_EQ(a->SetEffect(1000, com::Variant(std::u16string(u"12"))), com::S_OK);
    EXPECT_EQ(a->IsEffectSet(1000, &set), com::S_OK);
    EXPECT_EQ(set, -1);
    // One case for each kind of refusal: text that is no number for a numeric effect, a number
    // outside the permitted values, a text containing a double quote, and a code that is not
    // implemented. All four give the same result code, so the description is what tells them
    // apart.
    struct Case {
        std::int32_t code;
        com::Variant value;
        const char16_t* error;
    } refused[] = {
        {1000, com::Variant(std::u16string(u"red")), u"Type and value incompatible"},
        {1001, com::Variant(std::int32_t{6}), u"Invalid value"},
        {1021, com::Variant(std::u16string(u"a\"b")), u"Invalid value"},
        {2000, com::Variant(std::int32_t{1}), u"Effect not implemented"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(a->SetEffect(c.code, c.value), com::DISP_E_EXCEPTION) << c.code;
        EXPECT_EQ(LastDescription(), c.error);
    }
    // The refused "red" left effect 1000 alone, so the earlier 12 is still there.
    com::Variant value;
    EXPECT_EQ(a->GetEffect(1000, &value), com::S_OK);
    EXPECT_EQ(value, com::Variant(std::int32_t{12}));
    EXPECT_EQ(a->GetCurrentEffect(1000, &value), com::S_OK);
    EXPECT_EQ(value, com::Variant(std::int32_t{12}));
    EXPECT_EQ(a->RemoveEffect(1000), com::S_OK);
    EXPECT_EQ(a->IsEffectSet(1000, &set), com::S_OK);
    EXPECT_EQ(set, 0);
    // Reading an effect that is not set is an error, so IsEffectSet is the way to ask without
    // provoking one.
    EXPECT_EQ(a->GetEffect(1000, &value), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastDescription(), u"Effect not set");
    EXPECT_EQ(a->RemoveSubSymbolEffect(u"", 1000), com::S_OK);
    EXPECT_EQ(a->SetSubSymbolEffect(u"Ring", 1000, com::Variant(std::int32_t{3})), com::S_OK);
    // Effects of a sub-symbol pass the same kind of value check as those of the node itself.
    EXPECT_EQ(a->SetSubSymbolEffect(u"Ring", 1001, com::Variant(std::int32_t{9})),
              com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastDescription(), u"Invalid value");
    EXPECT_EQ(a->RemoveSubSymbolEffect(u"Ring", 1000), com::S_OK);
}

TEST_F(GraphicsTest, RecordedPositionAndRotationComeAndGo) {
    const auto a = Graphic<ICvNode>(u"Station", u"A");
    // The loader records where the data put the node.
    ICvPoint* point = nullptr;
    ASSERT_EQ(a->GetInitialPosition(&point), com::S_OK);
    ASSERT_NE(point, nullptr);
    point->Release();
    // Null removes the recorded position. Reading it afterwards still succeeds and hands out null.
    EXPECT_EQ(a->PutRefInitialPosition(nullptr), com::S_OK);
    // Cleared because the pointer still holds the address released above, which would make the
    // null check below meaningless.
    point = nullptr;
    EXPECT_EQ(a->GetInitialPosition(&point), com::S_OK);
    EXPECT_EQ(point, nullptr);
    EXPECT_EQ(a->PutRefInitialPosition(NewPointObject(3.0, 4.0).Get()), com::S_OK);
    ASSERT_EQ(a->GetInitialPosition(&point), com::S_OK);
    EXPECT_EQ(XY(point), std::pair(3.0, 4.0));
    point->Release();

    double angle = 0;
    // A rotation that was never recorded is reported as error 1236, where a missing position is a
    // success with null.
    EXPECT_EQ(a->GetInitialRotation(&angle), NodeError(1236));
    EXPECT_EQ(a->PutInitialRotation(30.0), com::S_OK);
    EXPECT_EQ(a->GetInitialRotation(&angle), com::S_OK);
    EXPECT_EQ(angle, 30.0);
}

// The node object survives the closing of its document. Members that need the engine's node then
// fail, while the name is still answered.
TEST_F(GraphicsTest, ANodeOfAClosedDocumentIsNotFound) {
    const auto a = Graphic<ICvNode>(u"Station", u"A");
    document->Close(true);
    double x = 0;
    EXPECT_EQ(a->GetX(&x), NodeError(1252));
    EXPECT_EQ(LastSource(), u"CVO.CvNode.2.2");
    EXPECT_EQ(a->Move(1, 1, 2059, 2084), NodeError(1252));
    ICvPoint* point = nullptr;
    // The recorded position reports a missing node as text.
    EXPECT_EQ(a->GetInitialPosition(&point), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastDescription(), u"Object not found");
    // The calls from here show the order of the checks. Missing output pointer and missing view
    // together give E_POINTER; with the output supplied, the missing view gives 1255; with a view
    // as well, the missing node finally gives 1252.
    EXPECT_EQ(a->GetPortPosition(nullptr, 1, 2027, &point, nullptr), com::E_POINTER);
    VariantBool found = 0;
    EXPECT_EQ(a->GetPortPosition(nullptr, 1, 2027, &point, &found), NodeError(1255));
    EXPECT_EQ(a->GetPortPosition(view.Get(), 1, 2027, &point, &found), NodeError(1252));
    std::u16string name;
    // The name still comes back with S_OK although the node can no longer be found.
    EXPECT_EQ(a->GetName(&name), com::S_OK);
    EXPECT_EQ(name, u"A");
}

TEST_F(GraphicsTest, PortsAreAskedForInAView) {
    const auto a = Graphic<ICvNode>(u"Station", u"A");
    ICvPoint* point = nullptr;
    VariantBool found = -1;
    EXPECT_EQ(a->GetPortPosition(Named<ICvView>(u"Nowhere").Get(), 1, 2027, &point, &found),
              NodeError(1255));
    // A port that does not exist is no error: the call succeeds, sets found to 0 and still hands
    // out a point, which the caller has to release.
    EXPECT_EQ(a->GetPortPosition(view.Get(), 99, 2027, &point, &found), com::S_OK);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(found, 0);
    point->Release();
}

TEST_F(GraphicsTest, IncidentLinksFollowTheEndAskedFor) {
    const auto b = Graphic<ICvNode>(u"Station", u"B");
    ICvLinks* links = nullptr;
    // 2045 selects links by their origin and 2044 by their extremity: AB ends at B, so it appears
    // under 2044. The value -1 asks for both, and there the test does not depend on the order.
    ASSERT_EQ(b->GetIncidentLinks(2045, &links), com::S_OK);
    EXPECT_THAT(NamesOf(links), ::testing::ElementsAre(u"BC"));
    ASSERT_EQ(b->GetIncidentLinks(2044, &links), com::S_OK);
    EXPECT_THAT(NamesOf(links), ::testing::ElementsAre(u"AB"));
    ASSERT_EQ(b->GetIncidentLinks(-1, &links), com::S_OK);
    EXPECT_THAT(NamesOf(links), ::testing::UnorderedElementsAre(u"AB", u"BC"));
}

// Gives the binding tests the three stations as nodes. None is bound at the start, so each test
// builds the chain it needs.
class BindingTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        a = Graphic<ICvNode>(u"Station", u"A");
        b = Graphic<ICvNode>(u"Station", u"B");
        c = Graphic<ICvNode>(u"Station", u"C");
    }
    // Reads the master's name and releases the master. The getter's result is not checked, so a
    // node without a master is recognised by the pointer staying null and reported as "-".
    std::u16string MasterName(ICvNode* node) {
        ICvGraphic* master = nullptr;
        node->GetGraphicMaster(&master);
        if (master == nullptr) return u"-";
        std::u16string name;
        master->GetName(&name);
        master->Release();
        return name;
    }
    com::Ptr<ICvNode> a, b, c;
};

TEST_F(BindingTest, SlavesFollowTheirMasterAndAreListed) {
    // A slave may be a node or a drawing; both are bound here and both appear in the list.
    EXPECT_EQ(a->AddGraphicSlave(Graphic(u"Station", u"B").Get()), com::S_OK);
    EXPECT_EQ(a->AddGraphicSlave(Graphic(u"Note", u"N1").Get()), com::S_OK);
    ICvGraphics* slaves = nullptr;
    ASSERT_EQ(a->GetGraphicSlaves(&slaves), com::S_OK);
    EXPECT_THAT(Names(slaves), ::testing::UnorderedElementsAre(u"B", u"N1"));
    EXPECT_EQ(MasterName(b.Get()), u"A");
    // Taking a slave away and giving another master moves the binding.
    EXPECT_EQ(c->AddGraphicSlave(Graphic(u"Station", u"B").Get()), com::S_OK);
    EXPECT_EQ(MasterName(b.Get()), u"C");
    EXPECT_EQ(c->RemoveGraphicSlave(Graphic(u"Station", u"B").Get()), com::S_OK);
    EXPECT_EQ(MasterName(b.Get()), u"-");
    EXPECT_EQ(a->AddGraphicSlave(nullptr), com::S_OK);
}

TEST_F(BindingTest, LinksNodesOnLinksAndLoopsAreRefusedAndTheBindingStays) {
    // Builds the chain that the loop cases rely on: B follows A, and C follows B.
    ASSERT_EQ(b->PutRefGraphicMaster(Graphic(u"Station", u"A").Get()), com::S_OK);
    ASSERT_EQ(c->PutRefGraphicMaster(Graphic(u"Station", u"B").Get()), com::S_OK);
    // Created by class alone and given neither type nor name, so it stands for no node.
    const com::Ptr<ICvGraphic> nameless = com::Create<ICvGraphic>(u"CVO.CvNode");
    struct Case {
        ICvNode* node;
        com::Ptr<ICvGraphic> master;
    } masters[] = {
        {b.Get(), Graphic(u"Pipe", u"AB")},   // a link
        {b.Get(), nameless},                  // no such node
        {a.Get(), Graphic(u"Station", u"C")}, // C follows B, which follows A
        {a.Get(), Graphic(u"Station", u"A")}, // itself
    };
    for (const Case& m : masters)
        EXPECT_EQ(m.node->PutRefGraphicMaster(m.master.Get()), NodeError(1256));
    // A refused master leaves the old binding in force: B still follows A, and A still has no
    // master.
    EXPECT_EQ(MasterName(b.Get()), u"A");
    EXPECT_EQ(MasterName(a.Get()), u"-");
    // The same rules seen from the master's side, with 1257 in place of 1256. Making A a slave of
    // C would close the loop A, C, B, A; a link and a node on a link cannot be slaves at all.
    EXPECT_EQ(c->AddGraphicSlave(Graphic(u"Station", u"A").Get()), NodeError(1257));
    EXPECT_EQ(a->AddGraphicSlave(Graphic(u"Pipe", u"AB").Get()), NodeError(1257));
    EXPECT_EQ(a->AddGraphicSlave(Graphic(u"Valve", u"V1").Get()), NodeError(1257));
    EXPECT_EQ(MasterName(a.Get()), u"-");
    // Nothing frees the node.
    EXPECT_EQ(b->PutRefGraphicMaster(nullptr), com::S_OK);
    EXPECT_EQ(MasterName(b.Get()), u"-");
}

TEST_F(GraphicsTest, ANodeOnLinkKnowsItsLinkAndPlace) {
    const auto v1 = Graphic<ICvNodeOnLink>(u"Valve", u"V1");
    ICvLink* link = nullptr;
    ASSERT_EQ(v1->GetReferenceLink(&link), com::S_OK);
    std::u16string name;
    link->GetName(&name);
    link->Release();
    EXPECT_EQ(name, u"AB");
    double position = 0;
    EXPECT_EQ(v1->GetPositionOnLink(&position), com::S_OK);
    EXPECT_DOUBLE_EQ(position, 0.5);
    // Only the present position changes. The recorded one, read next, is still 0.5.
    EXPECT_EQ(v1->PutPositionOnLink(0.25), com::S_OK);
    v1->GetPositionOnLink(&position);
    EXPECT_DOUBLE_EQ(position, 0.25);
    EXPECT_EQ(v1->GetInitialPositionOnLink(&position), com::S_OK);
    EXPECT_DOUBLE_EQ(position, 0.5);
    // Without the recorded value the getter still succeeds and answers -1, so callers must test
    // for that number and not for an error.
    documents::DeleteData(Engine(u"Valve", u"V1"), documents::kPositionOnLinkKey);
    EXPECT_EQ(v1->GetInitialPositionOnLink(&position), com::S_OK);
    EXPECT_DOUBLE_EQ(position, -1.0);
    // Its node members answer as a node's.
    double x = 0;
    EXPECT_EQ(v1.As<ICvNode>()->GetX(&x), com::S_OK);
    // The object outlives its node here too. The error number is that of a plain node, but the
    // source names the node-on-link class.
    RemoveGraphic(u"Valve", u"V1");
    EXPECT_EQ(v1->GetPositionOnLink(&position), NodeError(1252));
    EXPECT_EQ(LastSource(), u"CVO.CvNodeOnLink.2.2");
}

TEST_F(GraphicsTest, DrawingsArePlacedAndRestoredWithoutAView) {
    const auto n1 = Graphic<ICvDrawing>(u"Note", u"N1");
    double x = 0, x1 = 0;
    ASSERT_EQ(n1->GetX(&x), com::S_OK);
    EXPECT_DOUBLE_EQ(x, 20.0);
    EXPECT_EQ(n1->Move(5.0, 0.0, 2084), com::S_OK);
    n1->GetX(&x1);
    EXPECT_DOUBLE_EQ(x1, 25.0);
    // cvDB for drawings without a recorded position, cvNothing for those with one.
    EXPECT_EQ(n1->RestoreInitialPosition(0, 2), com::S_OK);
    // The pair holds the two arguments in reverse order: the call with 0 and 2 is recorded as (2,
    // 0).
    EXPECT_EQ(restored, std::pair(2, 0));

    // A drawing object named after a node finds no drawing.
    const auto wrong = com::Ptr<ICvGraphic>(NewCvDrawing({NewGraphicTypeObject(u"Station"), u"A"}))
                           .As<ICvDrawing>();
    // Station A exists, but as a node. The lookup accepts drawings only, so the answer is 1254,
    // the number for a missing drawing.
    EXPECT_EQ(wrong->GetX(&x), NodeError(1254));
    RemoveGraphic(u"Note", u"N1");
    ICvPoint* point = nullptr;
    VariantBool found = 0;
    // A null view is no obstacle for a drawing: the error is about the missing drawing, where a
    // node in the same situation complains about the view with 1255.
    EXPECT_EQ(n1->GetPortPosition(nullptr, 1, 2027, &point, &found), NodeError(1254));
    EXPECT_EQ(n1->GetInitialPosition(&point), NodeError(1254));
    EXPECT_EQ(LastSource(), u"CVO.CvDrawing.2.2");
}

} // namespace
} // namespace vesk::cvo::testing
