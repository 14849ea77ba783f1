// Relation chains: insertion, insertion after, removal, owner lookup and the n-th member on
// single and double chains, with stored and walked owner links, and on shared fields.
#include <deque>
#include <random>
#include <vector>

#include "store/destructors.h"
#include "store_support.h"

namespace vesk::testing {
namespace {

// Members from the owner's first field to the end of the chain (newest first).
std::vector<Record*> Chain(int rel, const Record* owner) {
    std::vector<Record*> out;
    Record* m = RecFirstMember(rel, owner);
    for (; m != nullptr && m != owner && out.size() < 10000; m = RecNextMember(rel, m))
        out.push_back(m);
    return out;
}

struct Shape {
    int rel;
    const char* name;
};

void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.name;
}

class ChainModelTest : public StoreTest, public ::testing::WithParamInterface<Shape> {};

// Random inserts, inserts after and removals over two owners, checked against a model after
// every step: order, n-th member from the oldest, owner lookup and the store invariants.
TEST_P(ChainModelTest, MatchesModel) {
    const int rel = GetParam().rel;
    const RelationInfo& ri = g_relations[rel];
    Record* owners[2] = {New(ri.owner_type), New(ri.owner_type)};
    std::deque<Record*> model[2]; // front = newest
    std::vector<Record*> pool;
    for (int i = 0; i < 24; ++i)
        pool.push_back(New(ri.member_type));
    std::vector<int> where(pool.size(), -1);
    std::mt19937 rng(1234 + rel);

    for (int step = 0; step < 400; ++step) {
        std::size_t i = rng() % pool.size();
        Record* m = pool[i];
        if (where[i] >= 0) {
            int o = where[i];
            RecRemoveMember(rel, owners[o], m);
            std::erase(model[o], m);
            where[i] = -1;
            EXPECT_EQ(RecGetOwner(rel, m), nullptr);
        } else {
            int o = static_cast<int>(rng() % 2);
            auto& chain = model[o];
            std::size_t pick = rng() % (chain.size() + 2);
            if (pick < chain.size()) {
                RecInsertMemberAfter(rel, owners[o], chain[pick], m);
                chain.insert(chain.begin() + static_cast<long>(pick) + 1, m);
            } else if (pick == chain.size()) {
                RecInsertMemberAfter(rel, owners[o], step % 2 ? nullptr : owners[o], m);
                chain.push_front(m);
            } else {
                RecInsertMember(rel, owners[o], m);
                chain.push_front(m);
            }
            where[i] = o;
        }
        for (int o = 0; o < 2; ++o) {
            const auto& chain = model[o];
            ASSERT_EQ(Chain(rel, owners[o]), std::vector<Record*>(chain.begin(), chain.end()))
                << "step " << step;
            const int n = static_cast<int>(chain.size());
            for (int k = 1; k <= n; ++k)
                ASSERT_EQ(RecGetNthMember(rel, k, owners[o]), chain[n - k]) << "n " << k;
            EXPECT_EQ(RecGetNthMember(rel, 0, owners[o]), nullptr);
            EXPECT_EQ(RecGetNthMember(rel, n + 1, owners[o]), nullptr);
            for (Record* member : chain)
                ASSERT_EQ(RecGetOwner(rel, member), owners[o]);
            if (n == 0) {
                EXPECT_EQ(RecFirstMember(rel, owners[o]), nullptr);
            }
            if (ri.doubly_linked) {
                EXPECT_EQ(RecLastMember(rel, owners[o]), n ? chain.back() : nullptr);
            }
        }
        ASSERT_EQ(Verify(), "") << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ChainModelTest,
                         ::testing::Values(Shape{R_RESEAU_OBJAPP, "DoubleStored"},
                                           Shape{R_RESEAU_SOUSRESEAU, "SingleStored"},
                                           Shape{R_RESEAU_RESESP, "SingleWalked"},
                                           Shape{R_ESPACE_NUMFEN, "DoubleWalked"},
                                           Shape{R_OBJGRAPH_EFFDIR, "DoubleStoredRare"},
                                           Shape{R_OBJGRAPH_TEXTEGRAPH, "SingleStoredRare"},
                                           Shape{R_OBJGRAPH_SELECTGRAPH, "SingleWalkedRare"},
                                           Shape{R_ARC_ARC_FOLDED, "SelfStoredRare"},
                                           Shape{R_SOUSRESEAU_NOEUD, "SingleWalkedRareMember"},
                                           Shape{R_FIGURINE_EFFDIR, "DoubleStoredRareMember"},
                                           Shape{R_TYPEMOTIF_EFFDIR, "SingleStoredRareMember"},
                                           Shape{R_OBJAPP_UDATA, "SharedMemberRare"}),
                         [](const auto& info) { return info.param.name; });

class RelationTest : public StoreTest {};

TEST_F(RelationTest, LastMemberFieldFollowsTheEnds) {
    Record* net = New(T_RESEAU);
    Record* a = New(T_OBJAPP);
    Record* b = New(T_OBJAPP);
    RecInsertMember(R_RESEAU_OBJAPP, net, a);
    EXPECT_EQ(RecLastMember(R_RESEAU_OBJAPP, net), a);
    RecInsertMemberAfter(R_RESEAU_OBJAPP, net, a, b); // after the last member
    EXPECT_EQ(RecLastMember(R_RESEAU_OBJAPP, net), b);
    EXPECT_EQ(RecPrevMember(R_RESEAU_OBJAPP, b), a);
    EXPECT_EQ(RecNextMember(R_RESEAU_OBJAPP, b), net);
    RecRemoveMember(R_RESEAU_OBJAPP, net, b);
    EXPECT_EQ(RecLastMember(R_RESEAU_OBJAPP, net), a);
    RecRemoveMember(R_RESEAU_OBJAPP, net, a); // the only member
    EXPECT_EQ(RecFirstMember(R_RESEAU_OBJAPP, net), nullptr);
    EXPECT_EQ(RecLastMember(R_RESEAU_OBJAPP, net), nullptr);
    EXPECT_EQ(RecGetNthMember(R_RESEAU_OBJAPP, 1, net), nullptr);
    EXPECT_EQ(Verify(), "");
}

// A graphic's effect, label and selection chains live in a block made on first need: one
// block for all of them, none for a graphic that never had such members, freed with the
// graphic and reused by the next graphic that needs one.
TEST_F(RelationTest, RareOwnerFieldsShareOneBlockMadeOnFirstNeed) {
    Record* plain = New(T_OBJGRAPH);
    Record* g = New(T_OBJGRAPH);
    EXPECT_EQ(RareBlockOf(g), nullptr);
    EXPECT_EQ(RecFirstMember(R_OBJGRAPH_EFFDIR, g), nullptr);
    EXPECT_EQ(RecLastMember(R_OBJGRAPH_EFFSSFIG, g), nullptr);

    Record* effect = New(T_EFFDIR);
    RecInsertMember(R_OBJGRAPH_EFFDIR, g, effect);
    Record* block = RareBlockOf(g);
    ASSERT_NE(block, nullptr);
    Record* label = New(T_TEXTEGRAPH);
    RecInsertMember(R_OBJGRAPH_TEXTEGRAPH, g, label);
    EXPECT_EQ(RareBlockOf(g), block);
    EXPECT_EQ(RecFirstMember(R_OBJGRAPH_EFFDIR, g), effect);
    EXPECT_EQ(RecLastMember(R_OBJGRAPH_EFFDIR, g), effect);
    EXPECT_EQ(RecGetOwner(R_OBJGRAPH_EFFDIR, effect), g);
    EXPECT_EQ(RecFirstMember(R_OBJGRAPH_TEXTEGRAPH, g), label);
    EXPECT_EQ(RecFirstMember(R_OBJGRAPH_EFFSSFIG, g), nullptr);
    EXPECT_EQ(RareBlockOf(plain), nullptr);
    EXPECT_EQ(Verify(), "");

    // Emptied chains keep the block; the graphic's deletion takes its members and the block.
    RecRemoveMember(R_OBJGRAPH_TEXTEGRAPH, g, label);
    EXPECT_EQ(RecFirstMember(R_OBJGRAPH_TEXTEGRAPH, g), nullptr);
    RecDeleteRecord(g);
    EXPECT_FALSE(IsRecordOfType(T_EFFDIR, effect));
    Record* next = New(T_OBJGRAPH);
    RecInsertMember(R_OBJGRAPH_SELECTGRAPH, next, New(T_SELECTGRAPH));
    EXPECT_EQ(RareBlockOf(next), block);
    EXPECT_EQ(RecFirstMember(R_OBJGRAPH_EFFDIR, next), nullptr); // zero-filled again
    EXPECT_EQ(Verify(), "");
}

// A member's fields of a rarely used relation live in the member's own block, made when it
// first joins such a chain; a member of the usual chains makes none.
TEST_F(RelationTest, RareMemberFieldsLiveInTheMembersBlock) {
    Record* carrier = New(T_ARC);
    Record* folded = New(T_ARC);
    Record* plain = New(T_ARC);
    EXPECT_EQ(RecGetOwner(R_ARC_ARC_FOLDED, folded), nullptr);
    RecInsertMember(R_NOEUD_ARC_ORIG, New(T_NOEUD), plain);
    EXPECT_EQ(RareBlockOf(plain), nullptr);

    RecInsertMember(R_ARC_ARC_FOLDED, carrier, folded);
    ASSERT_NE(RareBlockOf(folded), nullptr);
    EXPECT_NE(RareBlockOf(folded), RareBlockOf(carrier));
    EXPECT_EQ(RecGetOwner(R_ARC_ARC_FOLDED, folded), carrier);
    EXPECT_EQ(RecNextMember(R_ARC_ARC_FOLDED, folded), carrier);
    EXPECT_EQ(RecFirstMember(R_ARC_ARC_FOLDED, folded), nullptr) << "no chain of its own";
    EXPECT_EQ(Verify(), "");

    // The carrier's deletion takes the link out of its chain; the link lives on unlinked.
    RecDeleteRecord(carrier);
    EXPECT_TRUE(IsRecordOfType(T_ARC, folded));
    EXPECT_EQ(RecGetOwner(R_ARC_ARC_FOLDED, folded), nullptr);
    EXPECT_EQ(RecNextMember(R_ARC_ARC_FOLDED, folded), nullptr);
    EXPECT_EQ(Verify(), "");
}

// An effect entry's fields for its graphic fill the padding before its filter's and group's
// mixed chains, and its symbol's sit in its block: in all of them at once, each reads back.
TEST_F(RelationTest, EffectEntryJoinsEveryChainWithoutOverlap) {
    Record* graphic = New(T_OBJGRAPH);
    Record* filter = New(T_EFFVAR);
    Record* symbol = New(T_FIGURINE);
    Record* other = New(T_EFFDIR);
    RecInsertMember(R_OBJGRAPH_EFFDIR, graphic, other);
    EXPECT_EQ(RareBlockOf(other), nullptr);
    Record* entry = New(T_EFFDIR);
    RecInsertMember(R_OBJGRAPH_EFFDIR, graphic, entry);
    RecInsertMember(R_EFFVAR_EFFDIR, filter, entry);
    RecInsertMember(R_FIGURINE_EFFDIR, symbol, entry);
    RecSetInt(entry, A_EFFDIR_TYPEEFF, 1021);
    RecSetDouble(entry, A_EFFDIR_VALFLOAT, 2.5);
    ASSERT_NE(RareBlockOf(entry), nullptr);
    EXPECT_EQ(RecGetOwner(R_OBJGRAPH_EFFDIR, entry), graphic);
    EXPECT_EQ(RecNextMember(R_OBJGRAPH_EFFDIR, entry), other);
    EXPECT_EQ(RecGetOwner(R_EFFVAR_EFFDIR, entry), filter);
    EXPECT_EQ(RecGetOwner(R_EFFCLASSE_EFFDIR, entry), nullptr);
    EXPECT_EQ(RecGetOwner(R_FIGURINE_EFFDIR, entry), symbol);
    EXPECT_EQ(RecGetOwner(R_TYPEMOTIF_EFFDIR, entry), nullptr);
    EXPECT_EQ(RecGetInt(entry, A_EFFDIR_TYPEEFF), 1021);
    EXPECT_EQ(RecGetDouble(entry, A_EFFDIR_VALFLOAT), 2.5);
    EXPECT_EQ(Verify(), "");

    // The symbol's going takes the entry out of its chain only.
    RecDeleteRecord(symbol);
    EXPECT_EQ(RecGetOwner(R_FIGURINE_EFFDIR, entry), nullptr);
    EXPECT_EQ(RecGetOwner(R_OBJGRAPH_EFFDIR, entry), graphic);
    EXPECT_EQ(RecGetOwner(R_EFFVAR_EFFDIR, entry), filter);
    EXPECT_EQ(Verify(), "");
}

TEST_F(RelationTest, NullMemberHasNoOwner) {
    EXPECT_EQ(RecGetOwner(R_OBJAPP_NOEUD, nullptr), nullptr);
    EXPECT_EQ(RecGetOwner(R_RESEAU_OBJAPP, nullptr), nullptr);
}

// The common record's specific record: relations 11-19 share one first-member field.
TEST_F(RelationTest, SpecificRecordSharesOneField) {
    Record* obj = New(T_OBJAPP);
    Record* node = New(T_NOEUD);
    Record* link = New(T_ARC);
    RecInsertMember(R_OBJAPP_NOEUD, obj, node);
    EXPECT_EQ(RecFirstMember(R_OBJAPP_ARC, obj), node); // read through another relation
    EXPECT_EQ(RecGetOwner(R_OBJAPP_NOEUD, node), obj);  // walked: no owner field
    EXPECT_EQ(Verify(), "");
    RecRemoveMember(R_OBJAPP_NOEUD, obj, node);
    EXPECT_EQ(RecGetOwner(R_OBJAPP_NOEUD, node), nullptr);
    RecInsertMember(R_OBJAPP_ARC, obj, link);
    EXPECT_EQ(RecFirstMember(R_OBJAPP_NOEUD, obj), link);
    EXPECT_EQ(RecGetOwner(R_OBJAPP_ARC, link), obj);
    EXPECT_EQ(Verify(), "");
}

// A relater's first end sits in one chain among relations 55-58, by the owner's type.
TEST_F(RelationTest, RelaterEndsShareMemberFields) {
    Record* node = New(T_NOEUD);
    Record* link = New(T_ARC);
    Record* other = New(T_TRAITUNION);
    Record* rel = New(T_TRAITUNION);
    RecInsertMember(R_NOEUD_TRAITUNION_1, node, other);
    RecInsertMember(R_ARC_TRAITUNION_1, link, rel);
    RecInsertMember(R_NOEUD_TRAITUNION_2, node, rel); // second end: its own fields
    for (int r : {R_NOEUD_TRAITUNION_1, R_ARC_TRAITUNION_1, R_DRAPEAU_TRAITUNION_1,
                  R_HABILLAGE_TRAITUNION_1})
        EXPECT_EQ(RecGetOwner(r, rel), link) << r;
    EXPECT_EQ(RecGetOwner(R_ARC_TRAITUNION_2, rel), node);
    EXPECT_EQ(Chain(R_NOEUD_TRAITUNION_1, node), std::vector<Record*>{other});
    EXPECT_EQ(Chain(R_ARC_TRAITUNION_1, link), std::vector<Record*>{rel});
    EXPECT_EQ(Verify(), "");
    RecRemoveMember(R_ARC_TRAITUNION_1, link, rel);
    EXPECT_EQ(RecGetOwner(R_NOEUD_TRAITUNION_1, rel), nullptr);
    EXPECT_EQ(RecGetOwner(R_NOEUD_TRAITUNION_2, rel), node);
    EXPECT_EQ(Verify(), "");
}

// Direct and subsymbol effects of a filter effect form one chain told apart by their tags.
TEST_F(RelationTest, MixedChainHoldsBothMemberTypes) {
    Record* effect = New(T_EFFVAR);
    Record* d1 = New(T_EFFDIR);
    Record* s1 = New(T_EFFSSFIG);
    Record* d2 = New(T_EFFDIR);
    RecInsertMember(R_EFFVAR_EFFDIR, effect, d1);
    RecInsertMember(R_EFFVAR_EFFSSFIG, effect, s1);
    RecInsertMember(R_EFFVAR_EFFDIR, effect, d2);
    const std::vector<Record*> newest_first{d2, s1, d1};
    EXPECT_EQ(Chain(R_EFFVAR_EFFDIR, effect), newest_first);
    EXPECT_EQ(Chain(R_EFFVAR_EFFSSFIG, effect), newest_first);
    EXPECT_EQ(RecGetNthMember(R_EFFVAR_EFFDIR, 2, effect), s1);
    EXPECT_EQ(RecGetOwner(R_EFFVAR_EFFSSFIG, s1), effect);
    EXPECT_EQ(Verify(), "");
    RecRemoveMember(R_EFFVAR_EFFSSFIG, effect, s1);
    EXPECT_EQ(Chain(R_EFFVAR_EFFDIR, effect), (std::vector<Record*>{d2, d1}));
    EXPECT_EQ(RecPrevMember(R_EFFVAR_EFFDIR, d1), d2);
    EXPECT_EQ(Verify(), "");
}

// An event belongs to a space or a net through shared member fields of a double chain.
TEST_F(RelationTest, EventOwnerIsSpaceOrNet) {
    Record* space = New(T_ESPACE);
    Record* net = New(T_RESEAU);
    Record* e1 = New(T_EVENEMENT);
    Record* e2 = New(T_EVENEMENT);
    RecInsertMember(R_ESPACE_EVENEMENT, space, e1);
    RecInsertMember(R_RESEAU_EVENEMENT, net, e2);
    EXPECT_EQ(RecGetOwner(R_RESEAU_EVENEMENT, e1), space);
    EXPECT_EQ(RecGetOwner(R_ESPACE_EVENEMENT, e2), net);
    EXPECT_EQ(Verify(), "");
    RecRemoveMember(R_ESPACE_EVENEMENT, space, e1);
    RecInsertMemberAfter(R_RESEAU_EVENEMENT, net, e2, e1);
    EXPECT_EQ(RecGetNthMember(R_RESEAU_EVENEMENT, 1, net), e1); // placed behind e2: the oldest
    EXPECT_EQ(RecGetNthMember(R_RESEAU_EVENEMENT, 2, net), e2);
    EXPECT_EQ(RecLastMember(R_RESEAU_EVENEMENT, net), e1);
    EXPECT_EQ(RecLastMember(R_ESPACE_EVENEMENT, space), nullptr);
    EXPECT_EQ(Verify(), "");
}

} // namespace
} // namespace vesk::testing
