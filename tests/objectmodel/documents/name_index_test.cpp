// The index of graphic objects by name against a plain map, through growth, removals that
// shift later slots back, and reinsertion: each step must leave every name found as the map
// says and nothing else; a walk keeps the order the objects were added in. Objects appended
// without a look are placed when first asked for, and must then behave as inserted ones.
#include "documents/graphic_object.h"
#include "documents/name_index.h"
#include "objectmodel/schema/model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vesk::documents::testing {
namespace {

class NameIndexTest : public ::testing::Test {
  protected:
    NodeObject& Make(const std::u16string& name) {
        objects_.push_back(std::make_unique<NodeObject>(*type_, name));
        return *objects_.back();
    }
    // The index holds exactly what the map says, found by name and walked.
    void ExpectSame(const NameIndex& index, const std::map<std::u16string, GraphicObject*>& map,
                    const std::vector<std::u16string>& names) {
        ASSERT_EQ(index.size(), map.size());
        for (const std::u16string& name : names) {
            const auto at = map.find(name);
            ASSERT_EQ(index.Find(name), at != map.end() ? at->second : nullptr);
        }
        std::vector<GraphicObject*> walked(index.begin(), index.end());
        std::vector<GraphicObject*> expected;
        for (const auto& [name, object] : map)
            expected.push_back(object);
        std::sort(walked.begin(), walked.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(walked, expected);
    }

    schema::Model model_;
    schema::GraphicType* type_ = model_.AddGraphicType(u"Node", nullptr, u"id", u"", u"CVGNode");
    std::vector<std::unique_ptr<NodeObject>> objects_;
};

TEST_F(NameIndexTest, FindsWhatAPlainMapHoldsThroughGrowthRemovalAndReinsertion) {
    // Sizes around the first growth and far past it; removals in a shuffled order break runs
    // of neighbouring slots in every way. The second round gets the large tables' slots that
    // the first gave up: they must come back empty.
    for (const int round : {1, 2})
        for (const int count : {5, 12, 13, 40, 2000}) {
            SCOPED_TRACE(::testing::Message() << "round " << round << ", " << count << " names");
            NameIndex index;
            std::map<std::u16string, GraphicObject*> map;
            std::vector<std::u16string> names;
            for (int i = 0; i < count; ++i)
                names.push_back(u"N" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                std::u16string(static_cast<std::size_t>(i / 26), u'x'));
            for (const std::u16string& name : names) {
                NodeObject& object = Make(name);
                ASSERT_EQ(index.Insert(object), &object);
                map[name] = &object;
            }
            ExpectSame(index, map, names);

            std::vector<std::u16string> order = names;
            std::mt19937 random(static_cast<unsigned>(count));
            std::shuffle(order.begin(), order.end(), random);
            for (std::size_t k = 0; k < order.size(); k += 2) {
                ASSERT_TRUE(index.Erase(*map[order[k]]));
                map.erase(order[k]);
            }
            ExpectSame(index, map, names);

            for (std::size_t k = 0; k < order.size(); k += 2) {
                NodeObject& object = Make(order[k]);
                ASSERT_EQ(index.Insert(object), &object);
                map[order[k]] = &object;
            }
            ExpectSame(index, map, names);
        }
}

TEST_F(NameIndexTest, ANameHoldsOneObjectAndOnlyThatObjectLeaves) {
    NameIndex index;
    NodeObject& first = Make(u"N1");
    NodeObject& twin = Make(u"N1");
    index.Reserve(100);
    EXPECT_EQ(index.Insert(first), &first);
    // Insert keeps the object held; Erase of another of that name removes nothing.
    EXPECT_EQ(index.Insert(twin), &first);
    EXPECT_FALSE(index.Erase(twin));
    EXPECT_EQ(index.Find(u"N1"), &first);
    // Assign replaces it.
    index.Assign(twin);
    EXPECT_EQ(index.size(), 1u);
    EXPECT_EQ(index.Find(u"N1"), &twin);
    EXPECT_FALSE(index.Erase(first));
    EXPECT_TRUE(index.Erase(twin));
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(index.Find(u"N1"), nullptr);
    EXPECT_EQ(index.begin(), index.end());
}

TEST_F(NameIndexTest, AWalkMeetsTheObjectsInTheOrderTheyWereAddedThroughRemovals) {
    NameIndex index;
    std::vector<GraphicObject*> added;
    for (int i = 0; i < 100; ++i) {
        std::u16string name = u"N";
        name.append(static_cast<std::size_t>(i + 1), u'x');
        NodeObject& object = Make(name);
        index.Insert(object);
        added.push_back(&object);
    }
    // Removing most of them drops the places they left, which moves the rest.
    std::vector<GraphicObject*> gone(added.begin(), added.begin() + 70);
    std::shuffle(gone.begin(), gone.end(), std::mt19937(7));
    for (GraphicObject* object : gone) {
        ASSERT_TRUE(index.Erase(*object));
        added.erase(std::find(added.begin(), added.end(), object));
        ASSERT_EQ(std::vector<GraphicObject*>(index.begin(), index.end()), added);
    }
    for (GraphicObject* object : added)
        EXPECT_EQ(index.Find(object->Name()), object);
    for (GraphicObject* object : gone)
        EXPECT_EQ(index.Find(object->Name()), nullptr);
}

TEST_F(NameIndexTest, ObjectsAppendedWithoutALookAreFoundWalkedAndRemovedAsIfInserted) {
    // Appends between inserts, in runs that cross the table's growth, then every kind of
    // access: each must see the appended objects placed, in the order they came.
    for (const int count : {3, 13, 40, 2000}) {
        SCOPED_TRACE(::testing::Message() << count << " names");
        NameIndex index;
        index.ReserveAppends(static_cast<std::size_t>(count));
        std::map<std::u16string, GraphicObject*> map;
        std::vector<std::u16string> names;
        std::vector<GraphicObject*> added;
        for (int i = 0; i < count; ++i) {
            std::u16string name = u"N" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                  std::u16string(static_cast<std::size_t>(i / 26), u'x');
            NodeObject& object = Make(name);
            // Every seventh is inserted, which places the appends before it.
            if (i % 7 == 6)
                ASSERT_EQ(index.Insert(object), &object);
            else
                index.Append(object);
            map[name] = &object;
            names.push_back(name);
            added.push_back(&object);
            ASSERT_EQ(index.size(), map.size());
        }
        ASSERT_EQ(std::vector<GraphicObject*>(index.begin(), index.end()), added);
        ExpectSame(index, map, names);

        // Appends after removals, then removals of appended objects not yet placed.
        for (std::size_t k = 0; k < names.size(); k += 3) {
            ASSERT_TRUE(index.Erase(*map[names[k]]));
            map.erase(names[k]);
        }
        for (std::size_t k = 0; k < names.size(); k += 3) {
            NodeObject& object = Make(names[k]);
            index.Append(object);
            map[names[k]] = &object;
        }
        for (std::size_t k = 0; k < names.size(); k += 6) {
            ASSERT_TRUE(index.Erase(*map[names[k]]));
            map.erase(names[k]);
        }
        ExpectSame(index, map, names);
    }
}

TEST_F(NameIndexTest, AnAppendedTwinTakesThePlaceOfTheObjectOfItsName) {
    // Callers append only names the index lacks; should one not, the index still holds one
    // object per name, the later one, where the earlier stood, as Assign would.
    NameIndex index;
    NodeObject& first = Make(u"N1");
    NodeObject& other = Make(u"N2");
    NodeObject& twin = Make(u"N1");
    index.Insert(first);
    index.Append(other);
    index.Append(twin);
    EXPECT_EQ(index.Find(u"N1"), &twin);
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(std::vector<GraphicObject*>(index.begin(), index.end()),
              (std::vector<GraphicObject*>{&twin, &other}));
}

} // namespace
} // namespace vesk::documents::testing
