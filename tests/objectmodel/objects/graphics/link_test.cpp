// Links and sub-links: ends, points, recorded points, segments, objects on the link, patterns.
#include "graphic_classes.h"
#include "graphics_fixture.h"

namespace vesk::cvo::testing {
namespace {

constexpr com::HResult LinkError(std::int32_t n) {
    return MessageResult(n);
}

// Takes over the caller's reference: the name is read and the object released, so the pointer must
// not be used afterwards. Null gives "-", which lets a test compare a free end just as it compares
// a named one.
template <typename I> std::u16string NameOf(I* raw) {
    if (raw == nullptr) return u"-";
    std::u16string name;
    raw->GetName(&name);
    raw->Release();
    return name;
}

// Adopts the list, so it is released on return and the caller must neither release it nor read it
// again. Items are counted from 1, and each point handed out carries its own reference, released
// once its coordinates are copied.
std::vector<std::pair<double, double>> Coordinates(ICvPoints* raw) {
    const auto points = com::Ptr<ICvPoints>::Adopt(raw);
    std::vector<std::pair<double, double>> out;
    std::int32_t count = 0;
    points->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        ICvPoint* point = nullptr;
        points->GetItem(i, &point);
        out.push_back(XY(point));
        point->Release();
    }
    return out;
}

// An empty initializer gives an empty list object, not null. The recorded-points test needs that
// difference, because the link treats the two differently.
com::Ptr<ICvPoints> PointsOf(std::initializer_list<std::pair<double, double>> xy) {
    com::Ptr<ICvPoints> points = NewPointsObject();
    for (auto [x, y] : xy)
        points->Add(NewPointObject(x, y).Get());
    return points;
}

class LinkTest : public GraphicsTest {
  protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        ab = Graphic<ICvLink>(u"Pipe", u"AB");
    }
    // The node starts as null, so a free end comes back as "-". The reference obtained here is
    // given up inside NameOf.
    std::u16string End(bool origin) {
        ICvNode* node = nullptr;
        EXPECT_EQ(origin ? ab->GetFromNode(&node) : ab->GetToNode(&node), com::S_OK);
        return NameOf(node);
    }
    com::Ptr<ICvLink> ab;
};

TEST_F(LinkTest, EndsAreReadFreedAndAttachedByName) {
    EXPECT_EQ(End(true), u"A");
    EXPECT_EQ(End(false), u"B");
    // Null is a valid argument here: it frees the end, which then reads back as no node with S_OK.
    EXPECT_EQ(ab->PutRefFromNode(nullptr), com::S_OK);
    EXPECT_EQ(End(true), u"-");
    EXPECT_EQ(ab->PutRefFromNode(Graphic<ICvNode>(u"Station", u"C").Get()), com::S_OK);
    EXPECT_EQ(End(true), u"C");

    // Shares the name of node A but has the type Ghost, so a matching name alone is not enough to
    // attach it.
    const auto ghost =
        com::Ptr<ICvGraphic>(NewCvNode({NewGraphicTypeObject(u"Ghost"), u"A"}, false));
    EXPECT_EQ(ab->PutRefToNode(ghost.As<ICvNode>().Get()), LinkError(1229));
    // The object is fetched while its node still exists and outlives the removal below. Attaching
    // it then gives 1252, where the unknown type gave 1229.
    const auto c = Graphic<ICvNode>(u"Station", u"C");
    RemoveGraphic(u"Station", u"C");
    EXPECT_EQ(ab->PutRefToNode(c.Get()), LinkError(1252));
    // Neither refusal has touched the end: it is still attached to B.
    EXPECT_EQ(End(false), u"B");
    ICvNode** none = nullptr;
    EXPECT_EQ(ab->GetFromNode(none), com::E_POINTER);
}

TEST_F(LinkTest, PointsAreAddedReadInAViewAndRemoved) {
    // Position 0 appends: 30, 50 and 70 read back below in the order they were added.
    for (auto [n, x] : {std::pair{0, 30.0}, std::pair{0, 50.0}, std::pair{0, 70.0}})
        ASSERT_EQ(ab->AddPoint(n, NewPointObject(x, 40.0).Get()), com::S_OK);
    EXPECT_EQ(ab->AddPoint(0, nullptr), com::E_POINTER);
    std::int32_t count = 0;
    EXPECT_EQ(ab->GetNumberOfPoints(&count), com::S_OK);
    EXPECT_EQ(count, 3);
    ICvPoints* points = nullptr;
    ASSERT_EQ(ab->GetPoints(nullptr, &points), com::S_OK);
    EXPECT_THAT(Coordinates(points),
                ::testing::ElementsAre(std::pair(30.0, 40.0), std::pair(50.0, 40.0),
                                       std::pair(70.0, 40.0)));
    // A null view is accepted by GetPoints, but a view object whose name matches no view is
    // refused.
    EXPECT_EQ(ab->GetPoints(Named<ICvView>(u"Nowhere").Get(), &points), LinkError(1255));
    // With 2084 the values are offsets: point 2 goes from (50, 40) to (50, 50). Points are
    // numbered from 1 here, so it is element 1 of the vector read next.
    EXPECT_EQ(ab->MovePoint(2, 0.0, 10.0, 2084), com::S_OK);
    ASSERT_EQ(ab->GetPoints(view.Get(), &points), com::S_OK);
    EXPECT_EQ(Coordinates(points)[1], std::pair(50.0, 50.0));
    ICvPoint* end = nullptr;
    // Unlike GetPoints, the end point cannot be asked for without a view.
    EXPECT_EQ(ab->GetToPoint(nullptr, &end), LinkError(1255));
    ASSERT_EQ(ab->GetToPoint(view.Get(), &end), com::S_OK);
    EXPECT_EQ(XY(end), std::pair(100.0, 0.0));
    end->Release();
    EXPECT_EQ(ab->RemoveAllPoints(), com::S_OK);
    ab->GetNumberOfPoints(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(LinkTest, RecordedPointsAreWrittenAsTextAndReadBack) {
    ICvPoints* points = nullptr;
    // With nothing recorded the getter fails with 1236, which is not the same as a recorded list
    // that is empty.
    EXPECT_EQ(ab->GetInitialPoints(&points), LinkError(1236));
    ASSERT_EQ(ab->PutRefInitialPoints(PointsOf({{10.5, 20.0}, {30.0, 20.0}}).Get()), com::S_OK);
    void* link = Engine(u"Pipe", u"AB");
    // The text holds the number of points, then x and y of each with six decimals, separated by
    // semicolons: two points give "2" and four numbers.
    EXPECT_EQ(TextOfValue(documents::UserData(link, u"CVG_PTS")),
              u"2;10.500000;20.000000;30.000000;20.000000");
    ASSERT_EQ(ab->GetInitialPoints(&points), com::S_OK);
    EXPECT_THAT(Coordinates(points),
                ::testing::ElementsAre(std::pair(10.5, 20.0), std::pair(30.0, 20.0)));

    // An empty list is still a record: it is stored as a count of 0 and reads back with S_OK as no
    // points. Passing null, at the end of this test, takes the record away, and 1236 returns.
    ASSERT_EQ(ab->PutRefInitialPoints(PointsOf({}).Get()), com::S_OK);
    EXPECT_EQ(TextOfValue(documents::UserData(link, u"CVG_PTS")), u"0;");
    ASSERT_EQ(ab->GetInitialPoints(&points), com::S_OK);
    EXPECT_TRUE(Coordinates(points).empty());

    // A text announcing more points than it holds gives the complete ones.
    documents::SetTextData(link, u"CVG_PTS", u"3;1;2;3;4");
    ASSERT_EQ(ab->GetInitialPoints(&points), com::S_OK);
    EXPECT_THAT(Coordinates(points),
                ::testing::ElementsAre(std::pair(1.0, 2.0), std::pair(3.0, 4.0)));

    EXPECT_EQ(ab->PutRefInitialPoints(nullptr), com::S_OK);
    EXPECT_EQ(ab->GetInitialPoints(&points), LinkError(1236));
}

// Ends and link points answer with zero or a negative number, segments with a positive one. With
// two link points the origin is 0, the points are -1 and -2, and the extremity is -3, one past the
// last point. The stretch between the two points is segment 2.
TEST_F(LinkTest, TheSegmentUnderAPointCountsEndsPointsAndSegments) {
    for (double x : {20.0, 80.0})
        ASSERT_EQ(ab->AddPoint(0, NewPointObject(x, 40.0).Get()), com::S_OK);
    struct Case {
        double x, y;
        std::int32_t expected;
    } cases[] = {
        {0.0, 0.0, 0},    // the origin node
        {20.0, 40.0, -1}, // link point 1
        {50.0, 40.0, 2},  // between the two link points
        {100.0, 0.0, -3}, // the extremity node
    };
    for (const Case& c : cases) {
        // 99 is none of the expected answers, so a call that leaves the output unwritten is
        // caught.
        std::int32_t segment = 99;
        EXPECT_EQ(ab->GetNumSegmentAtPoint(view.Get(), NewPointObject(c.x, c.y).Get(), &segment),
                  com::S_OK);
        EXPECT_EQ(segment, c.expected) << c.x << "," << c.y;
    }
    std::int32_t segment = 0;
    // The view is checked before the point: a missing point alone gives 1225, but with both
    // missing the answer is 1255.
    EXPECT_EQ(ab->GetNumSegmentAtPoint(view.Get(), nullptr, &segment), LinkError(1225));
    EXPECT_EQ(ab->GetNumSegmentAtPoint(nullptr, nullptr, &segment), LinkError(1255));
}

TEST_F(LinkTest, ObjectsOnTheLinkAndTheLinkOfASubLink) {
    ICvNodes* nodes = nullptr;
    ASSERT_EQ(ab->GetNodesOnLink(&nodes), com::S_OK);
    std::int32_t count = 0;
    nodes->Count(&count);
    ASSERT_EQ(count, 1);
    ICvNode* v1 = nullptr;
    nodes->GetItem(1, &v1);
    EXPECT_EQ(NameOf(v1), u"V1");
    nodes->Release();

    ICvLinks* subLinks = nullptr;
    ASSERT_EQ(ab->GetSubLinks(&subLinks), com::S_OK);
    subLinks->Count(&count);
    ASSERT_EQ(count, 1);
    ICvLink* s1 = nullptr;
    subLinks->GetItem(1, &s1);
    subLinks->Release();
    // The temporary pointer adopts the reference from GetItem and releases it at the end of the
    // statement, leaving sub with the reference it got from As.
    const auto sub = com::Ptr<ICvLink>::Adopt(s1).As<ICvSubLink>();
    ASSERT_TRUE(sub);
    ICvLink* reference = nullptr;
    ASSERT_EQ(sub->GetReferenceLink(&reference), com::S_OK);
    EXPECT_EQ(NameOf(reference), u"AB");
    // A sub-link's points are its link's: moving one does nothing.
    EXPECT_EQ(sub.As<ICvLink>()->MovePoint(1, 5.0, 5.0, 2084), com::S_OK);

    // The link object stays usable after its link is gone, but its calls now fail with 1253 and
    // name the link class as the error's source.
    RemoveGraphic(u"Pipe", u"AB");
    EXPECT_EQ(ab->GetNodesOnLink(&nodes), LinkError(1253));
    EXPECT_EQ(LastSource(), u"CVO.CvLink.2.2");
}

TEST_F(LinkTest, PatternModelsAreAddedAndRemovedByName) {
    // The model has to exist in the engine first, since the objects passed below only carry a
    // name.
    ASSERT_NE(FCreatePatternModel(FText, u"x", FObjectName, u"Arrow", 0), nullptr);
    // Fetches a new list on each call, so it shows the link's present state and not an earlier
    // copy.
    const auto count = [this] {
        ICvPatternModels* models = nullptr;
        EXPECT_EQ(ab->GetPatternModels(&models), com::S_OK);
        std::int32_t n = -1;
        models->Count(&n);
        models->Release();
        return n;
    };
    // An unknown model is ignored without an error, so only the count tells whether anything was
    // added.
    EXPECT_EQ(ab->AddPatternModel(Named<ICvPatternModel>(u"Unknown").Get()), com::S_OK);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(ab->AddPatternModel(Named<ICvPatternModel>(u"Arrow").Get()), com::S_OK);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(ab->RemovePatternModel(Named<ICvPatternModel>(u"Arrow").Get()), com::S_OK);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(ab->AddPatternModel(nullptr), com::S_OK);
}

TEST_F(LinkTest, LinkEffectsRefuseValuesOutsideTheirSet) {
    EXPECT_EQ(ab->SetEffect(1031, com::Variant(std::int32_t{2047})), com::S_OK);
    // The refused 5 does not replace the earlier value: 2047 is read back below.
    EXPECT_EQ(ab->SetEffect(1031, com::Variant(std::int32_t{5})), com::DISP_E_EXCEPTION);
    EXPECT_EQ(LastDescription(), u"Invalid value");
    com::Variant value;
    EXPECT_EQ(ab->GetEffect(1031, &value), com::S_OK);
    EXPECT_EQ(value, com::Variant(std::int32_t{2047}));
    VariantBool set = 0;
    // Written as an integer, this effect reads back through GetCurrentEffect as the double 2.0, so
    // the comparison has to use that type.
    EXPECT_EQ(ab->SetEffect(1002, com::Variant(std::int32_t{2})), com::S_OK);
    EXPECT_EQ(ab->GetCurrentEffect(1002, &value), com::S_OK);
    EXPECT_EQ(value, com::Variant(2.0));
    EXPECT_EQ(ab->RemoveEffect(1002), com::S_OK);
    EXPECT_EQ(ab->IsEffectSet(1002, &set), com::S_OK);
    EXPECT_EQ(set, 0);
}

} // namespace
} // namespace vesk::cvo::testing
