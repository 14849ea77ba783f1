// The name and number indexes of nodes and links: the published hashes, lookups newest first,
// renaming and renumbering, growth, and the entries that destructors and the open remove.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "store/constructors.h"
#include "store/destructors.h"
#include "store/object_index.h"
#include "store_support.h"

namespace vesk::testing {
namespace {

TEST(ObjectHash, NameExamples) {
    // `count` units of 1 followed by `last`.
    const auto ones = [](std::size_t count, char16_t last) {
        std::u16string text(count, u'\x01');
        text.push_back(last);
        return text;
    };
    struct Case {
        std::u16string text;
        int bucket;
    } cases[] = {
        {u"", 0},
        {u"a", 97},
        {u"abc", 689}, // 97 + 98 * 2 + 99 * 4
        // Units shifted by 0..31 sum to 0xFFFFFFFF, -1 as a signed sum: bucket 1, not 1295.
        {std::u16string(32, u'\x01'), 1},
        // The 33rd unit is added unshifted and the sum wraps: 0xFFFFFFFF + 5 = 4.
        {ones(32, u'\x05'), 4},
        // 0xFFFF + (0x8000 << 16) is negative: -2147418113 rem 2000 = -113.
        {ones(16, u'\x8000'), 113},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashObjectName(c.text.c_str()), c.bucket) << c.text.size() << " units";
}

TEST(ObjectHash, NumberExamples) {
    struct Case {
        std::int32_t number;
        int bucket;
    } cases[] = {
        {0, 0},  {1999, 1999},    {2000, 1},  {123456, 1517},  {4000000, 1},
        {-5, 5}, {-123456, 1517}, {-2000, 1}, {3999999, 1998}, // digits 1999 + 1999
    };
    for (const Case& c : cases)
        EXPECT_EQ(HashObjectNumber(c.number), c.bucket) << c.number;
    for (std::int32_t n :
         {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
        int b = HashObjectNumber(n);
        EXPECT_GE(b, 0);
        EXPECT_LT(b, 2000);
    }
}

class IndexTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ResetObjectIndexes();
        net_ = RecCreateRESEAU();
    }
    void TearDown() override {
        if (RecRegisteredType(net_) == T_RESEAU) RecDeleteRESEAU(net_);
        for (auto index : {ObjectIndex::NodeName, ObjectIndex::NodeNumber, ObjectIndex::LinkName,
                           ObjectIndex::LinkNumber})
            EXPECT_EQ(GetObjectIndexStats(index).entries, 0U) << "entries outlived their records";
        StoreTest::TearDown();
    }

    // A node of the net named and numbered as the name and number setters do it.
    Record* Node(const char16_t* name, std::int32_t number = 0, Record* net = nullptr) {
        Record* common = RecCreateOBJAPP(net != nullptr ? net : net_);
        Record* node = RecCreateNOEUD(common);
        Rename(node, name);
        Renumber(node, number);
        return node;
    }
    static void Rename(Record* node, const char16_t* name) {
        RecSetString(RecGetOwner(R_OBJAPP_NOEUD, node), A_OBJAPP_NOM, name);
        InsertNodeNameEntry(name, node);
    }
    static void Renumber(Record* node, std::int32_t number) {
        RecSetInt(RecGetOwner(R_OBJAPP_NOEUD, node), A_OBJAPP_NUM, number);
        InsertNodeNumberEntry(number, node);
    }

    static std::vector<Record*> ByName(const char16_t* name,
                                       ObjectIndex index = ObjectIndex::NodeName) {
        std::vector<Record*> found;
        for (IndexEntry* e = FindNameEntry(index, name); e != nullptr; e = NextNameEntry(e, name))
            found.push_back(e->Indexed());
        return found;
    }
    static std::vector<Record*> ByNumber(std::int32_t number,
                                         ObjectIndex index = ObjectIndex::NodeNumber) {
        std::vector<Record*> found;
        for (IndexEntry* e = FindNumberEntry(index, number); e != nullptr;
             e = NextNumberEntry(e, number))
            found.push_back(e->Indexed());
        return found;
    }

    Record* net_ = nullptr;
};

TEST_F(IndexTest, DuplicatesAcrossNetsAreFoundNewestFirst) {
    Record* other_net = RecCreateRESEAU();
    Record* a1 = Node(u"A", 7);
    Record* b = Node(u"B", 8);
    Record* a2 = Node(u"A", 7, other_net);
    Record* a3 = Node(u"A", 7);
    EXPECT_EQ(ByName(u"A"), (std::vector<Record*>{a3, a2, a1}));
    EXPECT_EQ(ByNumber(7), (std::vector<Record*>{a3, a2, a1}));
    EXPECT_EQ(ByName(u"B"), (std::vector<Record*>{b}));
    EXPECT_TRUE(ByName(u"a").empty()) << "names compare case included";
    EXPECT_TRUE(ByName(u"AB").empty());
    EXPECT_TRUE(ByName(u"").empty());
    EXPECT_TRUE(ByNumber(0).empty());

    // Removing the middle duplicate keeps the order of the others.
    RecDeleteRESEAU(other_net);
    EXPECT_EQ(ByName(u"A"), (std::vector<Record*>{a3, a1}));
    EXPECT_EQ(ByNumber(7), (std::vector<Record*>{a3, a1}));
    EXPECT_EQ(Verify(), "");
}

TEST_F(IndexTest, RenameAndRenumberMoveTheEntry) {
    Record* n = Node(u"old", 12);
    Rename(n, u"new");
    EXPECT_TRUE(ByName(u"old").empty());
    EXPECT_EQ(ByName(u"new"), (std::vector<Record*>{n}));
    EXPECT_EQ(GetObjectIndexStats(ObjectIndex::NodeName).entries, 1U);

    Rename(n, u"");
    EXPECT_EQ(RecGetPointer(n, A_NOEUD_PHASHNOM), nullptr);
    EXPECT_TRUE(ByName(u"new").empty());
    EXPECT_EQ(GetObjectIndexStats(ObjectIndex::NodeName).entries, 0U);

    Renumber(n, -5);
    EXPECT_EQ(ByNumber(-5), (std::vector<Record*>{n}));
    EXPECT_TRUE(ByNumber(5).empty()) << "-5 shares a published bucket with 5, not a key";
    Renumber(n, 0);
    EXPECT_EQ(RecGetPointer(n, A_NOEUD_PHASHNUM), nullptr);
    EXPECT_TRUE(ByNumber(-5).empty());

    // Destroying the unindexed node frees nothing more (the sanitizers would tell).
    RecDeleteNOEUD(n);
    EXPECT_EQ(Verify(), "");
}

TEST_F(IndexTest, RemovingTheOnlyEntryEmptiesTheIndexAndAnUnindexedRecordIsIgnored) {
    Record* n = Node(u"solo", 3);
    ASSERT_NE(RecGetPointer(n, A_NOEUD_PHASHNOM), nullptr);
    EXPECT_EQ(FindNameEntry(ObjectIndex::NodeName, u"solo")->Indexed(), n);
    RemoveNodeNameEntry(n);
    EXPECT_EQ(RecGetPointer(n, A_NOEUD_PHASHNOM), nullptr);
    EXPECT_EQ(FindNameEntry(ObjectIndex::NodeName, u"solo"), nullptr);
    RemoveNodeNameEntry(n);
    EXPECT_EQ(GetObjectIndexStats(ObjectIndex::NodeName).entries, 0U);
    InsertNodeNameEntry(u"solo", n);
    EXPECT_EQ(ByName(u"solo"), (std::vector<Record*>{n}));
}

TEST_F(IndexTest, NodesAndLinksHaveTheirOwnIndexes) {
    Record* n = Node(u"X", 4);
    Record* link = RecCreateARC(RecCreateOBJAPP(net_));
    Record* link_common = RecGetOwner(R_OBJAPP_ARC, link);
    RecSetString(link_common, A_OBJAPP_NOM, u"X");
    RecSetInt(link_common, A_OBJAPP_NUM, 4);
    InsertLinkNameEntry(u"X", link);
    InsertLinkNumberEntry(4, link);
    EXPECT_EQ(ByName(u"X"), (std::vector<Record*>{n}));
    EXPECT_EQ(ByName(u"X", ObjectIndex::LinkName), (std::vector<Record*>{link}));
    EXPECT_EQ(ByNumber(4, ObjectIndex::LinkNumber), (std::vector<Record*>{link}));

    // Both destructors drop both entries, whichever record of the pair is destroyed.
    RecDeleteOBJAPP(link_common);
    RecDeleteNOEUD(n);
    EXPECT_EQ(GetObjectIndexStats(ObjectIndex::LinkName).entries, 0U);
    EXPECT_EQ(GetObjectIndexStats(ObjectIndex::LinkNumber).entries, 0U);
    EXPECT_EQ(GetObjectIndexStats(ObjectIndex::NodeName).entries, 0U);
    EXPECT_EQ(GetObjectIndexStats(ObjectIndex::NodeNumber).entries, 0U);
    EXPECT_EQ(Verify(), "");
}

TEST_F(IndexTest, GrowthKeepsRunsShortAndTheOrderOfDuplicates) {
    const std::size_t initial = [&] {
        Node(u"first", 1);
        return GetObjectIndexStats(ObjectIndex::NodeName).slots;
    }();
    // Names of one prefix and a counter fall into few published buckets; they must still
    // spread over the growing table.
    std::vector<Record*> same_key;
    const int count = static_cast<int>(initial) * 3;
    for (int i = 0; i < count; ++i) {
        std::u16string name =
            u"node" + std::u16string(1, u'0' + i % 10) + std::u16string(1, u'0' + (i / 10) % 10) +
            std::u16string(1, u'0' + (i / 100) % 10) + std::u16string(1, u'0' + (i / 1000) % 10);
        Record* n = Node(name.c_str(), i + 2);
        if (i % 97 == 0) {
            Rename(n, u"dup");
            Renumber(n, -1);
            same_key.insert(same_key.begin(), n);
        }
    }
    ObjectIndexStats names = GetObjectIndexStats(ObjectIndex::NodeName);
    EXPECT_GT(names.slots, initial);
    EXPECT_EQ(names.slots & (names.slots - 1), 0U) << "a power of two";
    EXPECT_LE(names.entries * 8, names.slots * 5);
    EXPECT_EQ(ByName(u"dup"), same_key);
    EXPECT_EQ(ByNumber(-1), same_key);
    EXPECT_EQ(ByName(u"node3210").size(), 1U);
    EXPECT_EQ(ByNumber(2 + 123).size(), 1U);

    // The whole point of growing: no entry sits far from its home slot.
    EXPECT_LT(GetObjectIndexStats(ObjectIndex::NodeNumber).max_displacement, 64U);
    EXPECT_LT(names.max_displacement, 64U);
}

// A table doubles where it lies, its entries taken out and placed again one by one. Long runs
// of one key, some of them wrapping round the end of the table, must come through every
// doubling whole: each key found, its entries newest first.
TEST_F(IndexTest, EveryDoublingKeepsEachKeyAndTheOrderOfItsEntries) {
    constexpr std::int32_t kKeys = 240;
    std::vector<std::vector<Record*>> byKey(kKeys); // newest first
    std::size_t slots = 0;
    int doublings = 0;
    for (std::int32_t i = 0; i < 25 * kKeys; ++i) {
        // One key a block of eight numbers, so that the keys' home slots lie apart.
        const std::int32_t k = i % kKeys;
        std::vector<Record*>& entries = byKey[static_cast<std::size_t>(k)];
        entries.insert(entries.begin(), Node(u"", 1000 + 8 * k));
        const std::size_t now = GetObjectIndexStats(ObjectIndex::NodeNumber).slots;
        if (now == slots) continue;
        doublings += slots != 0;
        slots = now;
        for (std::int32_t key = 0; key < kKeys; ++key)
            ASSERT_EQ(ByNumber(1000 + 8 * key), byKey[static_cast<std::size_t>(key)])
                << "key " << key << " at " << slots << " slots";
    }
    EXPECT_GE(doublings, 3);
}

// Neighbouring keys share blocks of home slots; a counter's names and numbers must still
// spread over the table, not pile up behind one another.
TEST_F(IndexTest, CountersSpreadOverTheTable) {
    std::vector<Record*> nodes;
    for (int i = 0; i < 5000; ++i) {
        std::u16string name(u"P");
        for (const int digit : {i / 1000, (i / 100) % 10, (i / 10) % 10, i % 10})
            name.push_back(static_cast<char16_t>(u'0' + digit));
        nodes.push_back(Node(name.c_str(), i + 1));
    }
    // Blocks of neighbours fill groups of slots, so a few groups overflow into the next ones;
    // what must not happen is keys piling up behind one another across the table.
    for (auto index : {ObjectIndex::NodeName, ObjectIndex::NodeNumber}) {
        const ObjectIndexStats s = GetObjectIndexStats(index);
        EXPECT_LT(s.total_displacement, s.entries * 16) << static_cast<int>(index);
        EXPECT_LT(s.max_displacement, 512U) << static_cast<int>(index);
    }
    EXPECT_EQ(ByName(u"P4321"), (std::vector<Record*>{nodes[4321]}));
    EXPECT_EQ(ByNumber(4321 + 1), (std::vector<Record*>{nodes[4321]}));
    EXPECT_TRUE(ByName(u"P5000").empty());
    EXPECT_TRUE(ByNumber(5001).empty());
}

// Removal shifts later entries of a run back; lookups must still find every survivor, the
// duplicates of a key in their order, whichever entries go and in whatever order.
TEST_F(IndexTest, RemovalInAnyOrderKeepsEveryOtherEntryFindable) {
    std::vector<Record*> nodes;
    std::vector<Record*> dups; // newest first
    for (int i = 0; i < 3000; ++i) {
        const bool dup = i % 7 == 0;
        std::u16string name(dup ? u"dup" : u"n");
        if (!dup) {
            for (const int letter : {i % 26, (i / 26) % 26, i / 676})
                name.push_back(static_cast<char16_t>(u'a' + letter));
        }
        nodes.push_back(Node(name.c_str(), dup ? 5 : i + 10));
        if (dup) dups.insert(dups.begin(), nodes.back());
    }
    std::vector<std::size_t> order(nodes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = (i * 1237) % order.size(); // 1237 is prime to 3000: a permutation
    std::vector<bool> gone(nodes.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        const std::size_t victim = order[k];
        RecDeleteOBJAPP(RecGetOwner(R_OBJAPP_NOEUD, nodes[victim]));
        gone[victim] = true;
        std::erase(dups, nodes[victim]);
        if (k % 300 != 0) continue;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (gone[i] || i % 7 == 0) continue;
            ASSERT_EQ(ByNumber(static_cast<std::int32_t>(i) + 10), (std::vector<Record*>{nodes[i]}))
                << "after " << k + 1 << " removals";
        }
        ASSERT_EQ(ByNumber(5), dups);
        ASSERT_EQ(ByName(u"dup"), dups);
    }
    EXPECT_EQ(GetObjectIndexStats(ObjectIndex::NodeName).entries, 0U);
    EXPECT_EQ(Verify(), "");
}

TEST_F(IndexTest, ResetAtOpenDropsEntriesOfRecordsThatOutliveIt) {
    Record* n = Node(u"kept", 9);
    ResetObjectIndexes();
    EXPECT_EQ(RecGetPointer(n, A_NOEUD_PHASHNOM), nullptr);
    EXPECT_EQ(RecGetPointer(n, A_NOEUD_PHASHNUM), nullptr);
    EXPECT_TRUE(ByName(u"kept").empty());
    EXPECT_EQ(GetObjectIndexStats(ObjectIndex::NodeName).slots, 0U);
    Rename(n, u"again");
    EXPECT_EQ(ByName(u"again"), (std::vector<Record*>{n}));
}

} // namespace
} // namespace vesk::testing
