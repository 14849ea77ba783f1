// The relation kept in user data: the list rules, the finder, and both directions of the
// relation, over the fixture's map and graphics.
#include "feature_class_finder.h"
#include "link_fixture.h"
#include "messages.h"
#include "relation_lists.h"
#include "user_data_relation.h"

namespace vesk::spatial::link::testing {
namespace {

TEST(LinkLists, SplitMemberPositionCountAndExtend) {
    struct Case {
        std::u16string list;
        std::vector<std::u16string> items;
        std::size_t count;
    };
    // CountItems gives the separators plus one, while SplitList drops an empty last item. So 5-
    // counts 2 but splits into one item, and the empty list counts 1 but splits into none. Empty
    // items at the front or in the middle are kept, as they hold a place.
    const Case cases[] = {
        {u"", {}, 1},
        {u"17", {u"17"}, 1},
        {u"17-230-4", {u"17", u"230", u"4"}, 3},
        {u"-5", {u"", u"5"}, 2},
        {u"5-", {u"5"}, 2},
        {u"5--9", {u"5", u"", u"9"}, 3},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> items;
        for (auto i : SplitList(c.list, u'-'))
            items.emplace_back(i);
        EXPECT_EQ(items, c.items) << std::string(c.list.begin(), c.list.end());
        EXPECT_EQ(CountItems(c.list, u'-'), c.count);
    }
    // Whole items are compared, ignoring case. A plain text search would wrongly find 9 inside 19
    // or 59.
    EXPECT_TRUE(IsMember(u"5-9-14", u"9", u'-'));
    EXPECT_TRUE(IsMember(u"ab-Cd", u"cD", u'-'));
    EXPECT_FALSE(IsMember(u"5-19-14", u"9", u'-'));
    EXPECT_FALSE(IsMember(u"59", u"9", u'-'));
    // Positions count from 1 and the first match wins, so 0 is free to mean that the item is
    // absent.
    EXPECT_EQ(PositionOf(u"5-9-9", u"9", u'-'), 2u);
    EXPECT_EQ(PositionOf(u"5-9", u"7", u'-'), 0u);
    // The last item is repeated until the list has the wanted count: 12-30 extended to 4 becomes
    // 12-30-30-30. A list that is already longer is returned whole, never cut.
    EXPECT_EQ(ExtendList(u"12", 3, u'-'), u"12-12-12");
    EXPECT_EQ(ExtendList(u"12-30", 4, u'-'), u"12-30-30-30");
    EXPECT_EQ(ExtendList(u"12-30", 1, u'-'), u"12-30");
}

TEST(LinkLists, WholeNumbersAreReadAsTheListsWereAlwaysRead) {
    // Leading blanks and a sign are accepted and text after the number is ignored. A fraction is
    // rounded, not cut, so 12.6 gives 13. Text without a number, or a number beyond 32 bits, gives
    // no value; 2147483647 is the largest that fits.
    const std::pair<std::u16string, std::optional<std::int32_t>> cases[] = {
        {u"12", 12},
        {u"  12", 12},
        {u"12abc", 12},
        {u"12.6", 13},
        {u"-3", -3},
        {u"+7", 7},
        {u"x", std::nullopt},
        {u"", std::nullopt},
        {u"99999999999", std::nullopt},
        {u"2147483647", 2147483647},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ReadWholeNumber(text), expected) << std::string(text.begin(), text.end());
}

class LinkFinder : public LinkFixture {
  protected:
    LinkFinder() { finder_.Initialize(&App()); }
    FeatureClassFinder finder_;
};

TEST_F(LinkFinder, FindsLayersByIdAndNameEvenInNestedGroups) {
    // Hydrants stands two groups down, so a search of the map's top layers alone would miss it.
    const gis::Layer* hydrants = finder_.FindLayerByClassId(kHydrants);
    ASSERT_NE(hydrants, nullptr);
    EXPECT_EQ(hydrants->name, "Hydrants");
    EXPECT_EQ(finder_.FindLayerByClassName("vALVES"), finder_.FindLayerByClassName("Valves"));
    EXPECT_EQ(finder_.FindLayerByClassId(99), nullptr);
    // A finder that was never initialized raises. A null result therefore means one thing: no
    // layer shows the class.
    FeatureClassFinder lost;
    EXPECT_THROW(lost.FindLayerByClassId(kValves), ComponentError);
}

TEST_F(LinkFinder, ModelNamesListNamesJoinedByTheSeparator) {
    // The Valves class's model name is "VALVE:ISOLATION".
    finder_.useModelName = true;
    finder_.useExactModelName = false;
    struct Case {
        const char* name;
        bool found;
    };
    // A name matches when it equals one whole part of the model name between separators, ignoring
    // case. VAL and SOLATION are mere fragments. Valves is the class's own name, which does not
    // count while the class has a model name.
    const Case listed[] = {{"valve", true}, {"ISOLATION", true}, {"VALVE:ISOLATION", true},
                           {"VAL", false},  {"SOLATION", false}, {"Valves", false}};
    for (const Case& c : listed) {
        finder_.Initialize(&App());
        EXPECT_EQ(finder_.FindLayerByClassName(c.name) != nullptr, c.found) << c.name;
    }
    // In exact mode the model name is not split, so valve alone no longer matches. Case is still
    // ignored, as valve:isolation shows.
    finder_.useExactModelName = true;
    finder_.Initialize(&App());
    EXPECT_EQ(finder_.FindLayerByClassName("valve"), nullptr);
    EXPECT_NE(finder_.FindLayerByClassName("valve:isolation"), nullptr);
    // A class without model name is found by its own name.
    EXPECT_NE(finder_.FindLayerByClassName("mains"), nullptr);
}

// Both sources hold a class with id 12 and name Valves, so neither id nor name is enough as a key
// for what is remembered; the container has to be part of it.
TEST_F(LinkFinder, ClassesAreRememberedPerContainer) {
    gis::fake::Source other("other");
    gis::FeatureClass& foreign = other.AddClass({kValves,
                                                 "Valves",
                                                 "Valves",
                                                 "",
                                                 gis::FeatureType::Simple,
                                                 gis::GeometryType::Point,
                                                 "",
                                                 {}},
                                                {});
    EXPECT_EQ(finder_.FindClassById(kValves, &other), &foreign);
    // Without a container the document's own data is searched. Asking between two lookups in the
    // other source shows that neither answer displaces the other.
    EXPECT_EQ(finder_.FindClassById(kValves), &Class(kValves));
    EXPECT_EQ(finder_.FindClassById(kValves, &other), &foreign);
    EXPECT_EQ(finder_.FindClassByName("valves", &App().Document().Data()), &Class(kValves));
}

TEST_F(LinkFinder, AChangeOfTheDocumentEmptiesTheCachesAndIsTold) {
    int told = 0;
    finder_.onReInitialize = [&] { ++told; };
    ASSERT_NE(finder_.FindLayerByClassId(kMains), nullptr);
    // The new source has no map, so a layer found after this line could only come from the cache.
    // Layer pointers obtained before it belong to the replaced data.
    App().ReplaceData(std::make_unique<gis::fake::Source>("empty"));
    // The number of calls is left open: one replacement may be told more than once.
    EXPECT_GE(told, 1);
    EXPECT_EQ(finder_.FindLayerByClassId(kMains), nullptr);
}

class LinkRelation : public LinkFixture {
  protected:
    LinkRelation() { relation_.Initialize(Schem(), &App()); }
    // Reduces the result to pairs of class and object id, in the order the relation gives them, so
    // the tests check order and repeats as well. Each item must carry a feature, since it is
    // dereferenced unchecked.
    std::vector<std::pair<gis::ClassId, gis::ObjectId>> Features(const Graphic& g) {
        std::vector<std::pair<gis::ClassId, gis::ObjectId>> out;
        for (const MapLayerFeature& item : relation_.GetFeatures(&g))
            out.emplace_back(item.feature->class_id, item.feature->oid);
        return out;
    }
    // Puts the document in front of the name, as in A:p, because graphics in different documents
    // may share a name.
    std::vector<std::u16string> Names(const std::vector<GraphicPtr>& graphics) {
        std::vector<std::u16string> out;
        for (const GraphicPtr& g : graphics)
            out.push_back(g->DocumentName() + u":" + g->Name());
        return out;
    }
    UserDataRelation relation_;
};

TEST_F(LinkRelation, UserDataListsGiveTheirFeatures) {
    using F = std::vector<std::pair<gis::ClassId, gis::ObjectId>>;
    struct Case {
        std::u16string oids, classIds;
        F features;
    };
    // Each object id goes with the class at the same place, and the last class stands for the
    // places after it. So 5-9-14 with 12-30 gives valve 5, main 9 and main 14. The list -5 splits
    // into an empty item and 5, and the second still finds class 12. The classes hold features 1
    // to 20, so 900 is passed over.
    const Case cases[] = {
        {u"", u"12", {}},
        {u"5-9", u"12", {{kValves, 5}, {kValves, 9}}},
        {u"5-9-14", u"12-30", {{kValves, 5}, {kMains, 9}, {kMains, 14}}},
        {u"7", u"40", {{kHydrants, 7}}},
        // Items that name no number, and negative or missing ids, name no feature.
        {u"5-x-9", u"12", {{kValves, 5}, {kValves, 9}}},
        {u"-5", u"12", {{kValves, 5}}},
        {u"5-900", u"12", {{kValves, 5}}},
        // A class no layer shows: nothing, and no association either.
        {u"5", u"77", {}},
    };
    for (const Case& c : cases) {
        auto g = schematic_.Add(u"Node", u"n", u"A", c.oids, c.classIds);
        EXPECT_EQ(Features(*g), c.features) << std::string(c.oids.begin(), c.oids.end());
    }
    // A null graphic has no features; it is not an error.
    EXPECT_TRUE(relation_.GetFeatures(nullptr).empty());
}

TEST_F(LinkRelation, ClassNamesDecideWhereNoClassIdIsGiven) {
    relation_.classNameKey = u"FCNAME";
    // No class ids are passed, so FCID is absent and the names are the one source for the class.
    auto g = schematic_.Add(u"Node", u"n", u"A", u"3-4");
    // Names are paired with object ids by place, as class ids are, and case is ignored: 3 goes
    // with mains and 4 with Valves.
    g->data[u"FCNAME"] = u"mains-Valves";
    const std::vector<std::pair<gis::ClassId, gis::ObjectId>> expected = {{kMains, 3},
                                                                          {kValves, 4}};
    EXPECT_EQ(Features(*g), expected);
}

TEST_F(LinkRelation, AssociationsTieGraphicTypesToLayers) {
    auto g = schematic_.Add(u"Pipe", u"p", u"A", u"5-9");
    relation_.InitAssociation(u"Mains", u"Pipe");
    // The graphic type is matched without regard to case, so PIPE adds a second layer to Pipe
    // instead of starting another association.
    relation_.InitAssociation(u"Valves", u"PIPE");
    // Without a class list each id is looked up in both associated layers, in the order they were
    // associated, before the next id is taken.
    const std::vector<std::pair<gis::ClassId, gis::ObjectId>> expected = {
        {kMains, 5}, {kValves, 5}, {kMains, 9}, {kValves, 9}};
    EXPECT_EQ(Features(*g), expected);
    // FAIL is reached when the call returns normally, so the test demands both that it raises and
    // that the number is right.
    try {
        relation_.InitAssociation(u"Nowhere", u"Pipe");
        FAIL();
    } catch (const ComponentError& e) {
        EXPECT_EQ(e.Number(), kUnknownClassName);
    }
    // Going back: only the associated types are searched.
    schematic_.Add(u"Other", u"o", u"A", u"5", u"30");
    // Graphic p has no class list and is matched through the association of its type with Mains.
    // Graphic o names main 5 outright and is still left out, its type having no association.
    EXPECT_EQ(Names(relation_.GetGraphics(Feature(kMains, 5))),
              std::vector<std::u16string>{u"A:p"});
    EXPECT_TRUE(relation_.GetGraphics(Feature(kHydrants, 5)).empty());
}

TEST_F(LinkRelation, FeaturesFindTheirGraphicsAcrossDocuments) {
    schematic_.Add(u"Node", u"a", u"A", u"5-9", u"12-30");
    schematic_.Add(u"Node", u"b", u"B", u"9", u"12");
    schematic_.Add(u"Node", u"c", u"B", u"9-9", u"30-12");
    // Object id 19 contains the digit 9 and must not be taken for it in the lookups below.
    schematic_.Add(u"Node", u"d", u"A", u"19", u"12");
    // The single class covers both places, so 9 in second place is of class 12 and this graphic is
    // found for valve 9.
    schematic_.Add(u"Link", u"e", u"A", u"4-9", u"12");
    struct Case {
        gis::ClassId cls;
        gis::ObjectId oid;
        std::vector<std::u16string> graphics;
    };
    const Case cases[] = {
        // 9 of class 12 is not on "a", whose second item is of class 30; nor on "c", where
        // the first 9 is of class 30.
        {kValves, 9, {u"B:b", u"A:e"}},
        {kMains, 9, {u"A:a", u"B:c"}},
        {kValves, 5, {u"A:a"}},
        {kValves, 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(relation_.GetGraphics(Feature(c.cls, c.oid))), c.graphics) << c.oid;
    UserDataRelation lost;
    EXPECT_THROW(lost.GetGraphics(Feature(kValves, 9)), ComponentError);
}

TEST_F(LinkRelation, TheIndexIsReadOnceAndDroppedWhenDocumentsChange) {
    schematic_.Add(u"Node", u"a", u"A", u"5", u"12");
    relation_.GetGraphics(Feature(kValves, 5));
    // The count is taken after the first lookup, so the test does not fix how many reads building
    // the index takes, just that ten more lookups add none.
    const int reads = schematic_.typeReads;
    for (int i = 0; i < 10; ++i)
        relation_.GetGraphics(Feature(kValves, 5));
    EXPECT_EQ(schematic_.typeReads, reads);
    // Add raises the generation, which must make the next lookup build the index again; otherwise
    // b would stay unknown.
    schematic_.Add(u"Node", u"b", u"B", u"5", u"12"); // a document was read again
    EXPECT_EQ(Names(relation_.GetGraphics(Feature(kValves, 5))),
              (std::vector<std::u16string>{u"A:a", u"B:b"}));
}

TEST_F(LinkRelation, AddingARelationKeepsBothListsAligned) {
    struct Case {
        std::u16string oids, classes;
        gis::ClassId cls;
        gis::ObjectId oid;
        std::u16string newOids, newClasses;
    };
    // A short class list is filled up before the new class is appended: 5-9-14 with 12 becomes
    // 12-12-12-30 when main 20 is added. Appending at once would give 12-30 and turn 9 and 14 into
    // mains. The same object id with another class is a new pair, so valve 5 and main 5 both
    // stand.
    const Case cases[] = {
        {u"", u"", kValves, 5, u"5", u"12"},
        {u"5", u"12", kValves, 5, u"5", u"12"},
        {u"5", u"12", kMains, 5, u"5-5", u"12-30"},
        {u"5-9-14", u"12", kMains, 20, u"5-9-14-20", u"12-12-12-30"},
        // The pair is there only where id and class first stand at one place: 9 stands second,
        // class 12 first, so 9 of class 12 is added.
        {u"5-9", u"12", kValves, 9, u"5-9-9", u"12-12-12"},
        {u"9-5", u"12", kValves, 9, u"9-5", u"12"},
        {u"5-9", u"12-30", kMains, 9, u"5-9", u"12-30"},
        {u"5-9", u"12-30", kValves, 9, u"5-9-9", u"12-30-12"},
    };
    for (const Case& c : cases) {
        auto g = schematic_.Add(u"Node", u"n", u"A", c.oids, c.classes);
        relation_.AddRelation(*g, Feature(c.cls, c.oid));
        EXPECT_EQ(g->data[u"FOID"], c.newOids);
        EXPECT_EQ(g->data[u"FCID"], c.newClasses);
    }
    // The object ids cannot be stored: the class list goes back to what it was.
    auto g = schematic_.Add(u"Node", u"n", u"A", u"5", u"12");
    g->failWrites.insert(u"FOID");
    // The failed write does not reach the caller as an exception. Both lists must be as before,
    // since a class list that grew alone would no longer match the object ids.
    relation_.AddRelation(*g, Feature(kMains, 7));
    EXPECT_EQ(g->data[u"FOID"], u"5");
    EXPECT_EQ(g->data[u"FCID"], u"12");
}

TEST_F(LinkRelation, ClearingLeavesEmptyListsAndNoFeature) {
    auto g = schematic_.Add(u"Node", u"n", u"A", u"5", u"12");
    // This lookup comes before the clearing so that anything remembered for valve 5 is in place.
    // Clearing leaves the fake's generation unchanged, so the last check below cannot rely on it
    // to have the stale answer dropped.
    ASSERT_EQ(relation_.GetGraphics(Feature(kValves, 5)).size(), 1u);
    relation_.ClearRelation(*g);
    // Reading with at raises if the key is missing, so this also checks that the entries remain,
    // with empty text.
    EXPECT_EQ(g->data.at(u"FOID"), u"");
    EXPECT_EQ(g->data.at(u"FCID"), u"");
    EXPECT_TRUE(relation_.GetFeatures(g.get()).empty());
    EXPECT_TRUE(relation_.GetGraphics(Feature(kValves, 5)).empty());
}

TEST_F(LinkRelation, LongListsAreReadInOnePass) {
    std::u16string oids;
    for (int i = 0; i < 50000; ++i) {
        if (i) oids += u'-';
        // Every hundredth item is 3 and the others are 900, which names no feature: 50000 / 100 =
        // 500 hits. Repeats are kept, so the result holds feature 3 five hundred times. Searching
        // from the start of the list for each item would take over a thousand million steps.
        oids += i % 100 == 0 ? u"3" : u"900";
    }
    auto g = schematic_.Add(u"Node", u"n", u"A", oids, u"12");
    EXPECT_EQ(relation_.GetFeatures(g.get()).size(), 500u);
}

} // namespace
} // namespace vesk::spatial::link::testing
