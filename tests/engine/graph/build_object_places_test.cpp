// Objects are named by their place among the live records of their type, the oldest being 1:
// in the journal and by the object-set helper, whatever was deleted before them.
#include "log_text.h"
#include "store/journal.h"
#include <fstream>
#include <iterator>
#include <map>

#include "build_support.h"
#include "graph/query/object_sets.h"

namespace vesk::testing {
namespace {

class ObjectPlaces : public BuildTest {
  protected:
    // The journal so far (UTF-16LE after its byte-order mark, all ASCII here).
    static std::string Journal() {
        const std::string bytes = testing::ReadLogBytes("vesk.log");
        std::string text;
        for (std::size_t i = 2; i < bytes.size(); i += 2)
            text.push_back(bytes[i]);
        return text;
    }
    // What a walk of the type list says: the newest of n records is n, the oldest 1.
    static std::map<Record*, int> PlacesByWalk(int type) {
        std::vector<Record*> list;
        for (Record* r = RecFirstOfType(type); r != nullptr && r != RecTypeHead(type);
             r = RecNextOfType(type, r))
            list.push_back(r);
        std::map<Record*, int> places;
        for (std::size_t i = 0; i < list.size(); ++i)
            places[list[i]] = static_cast<int>(list.size() - i);
        return places;
    }
};

TEST_F(ObjectPlaces, JournalNamesFollowDeletionsAnywhereInTheList) {
    // A chain of nine nodes; then one from the middle goes, the newest (the front of the list),
    // the oldest (its end), and a link alone.
    std::vector<void*> nodes, links;
    for (int i = 0; i < 9; ++i)
        nodes.push_back(FCreateNode(i * 10.0, 0.0, 0));
    for (int i = 0; i + 1 < 9; ++i)
        links.push_back(FCreateLink(FOriginNode, nodes[i], FExtremityNode, nodes[i + 1], 0));
    const std::vector<std::pair<int, void*>> deletions{
        {T_NOEUD, nodes[4]}, {T_NOEUD, nodes[8]}, {T_NOEUD, nodes[0]}, {T_ARC, links[2]}};
    for (const auto& [type, gone] : deletions) {
        if (type == T_NOEUD)
            FDeleteNode(gone);
        else
            FDeleteLink(gone);
        ASSERT_EQ(FErrorCode, 0);
        ASSERT_EQ(FGetObjectType(gone), 0);
        // Every object journaled by a call after the deletion, against the walk of its list.
        for (int t : {T_NOEUD, T_ARC})
            for (const auto& [record, place] : PlacesByWalk(t)) {
                EXPECT_EQ(GetObjectIndexInType(record), place);
                const std::string name = t == T_NOEUD ? "NOEUD" : "ARC";
                const std::size_t before = Journal().size();
                FSetUserData(record, u"k", 1, 5);
                const std::string expected =
                    "FSetUserData(" + name + "(" + std::to_string(place) + "),";
                EXPECT_EQ(Journal().substr(before, expected.size()), expected);
            }
    }
}

TEST_F(ObjectPlaces, IndexInTypeCountsFromTheOldestLiveRecord) {
    void* first = FCreateNode(0.0, 0.0, 0);
    void* second = FCreateNode(1.0, 0.0, 0);
    EXPECT_EQ(GetObjectIndexInType(first), 1);
    EXPECT_EQ(GetObjectIndexInType(second), 2);
    FDeleteNode(first);
    EXPECT_EQ(GetObjectIndexInType(second), 1);
    EXPECT_EQ(GetObjectIndexInType(first), 0);

    int local = 0;
    EXPECT_EQ(GetObjectIndexInType(nullptr), 0);
    EXPECT_EQ(GetObjectIndexInType(&local), 0);
    // A record of a type without a list, and a type list's head, have no place.
    EXPECT_EQ(GetObjectIndexInType(Graphics(second).front()), 0);
    EXPECT_EQ(GetObjectIndexInType(RecTypeHead(T_NOEUD)), 0);
}

} // namespace
} // namespace vesk::testing
