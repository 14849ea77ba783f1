// Every record type against the table of what its constructor links and what its destructor
// destroys, unlinks and leaves: one record of the type with an owner in each constructor
// group, a member in each chain it owns and an owner in each chain it is a member of.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "store/constructors.h"
#include "store/destructors.h"
#include "store/object_index.h"
#include "store_support.h"

namespace vesk::testing {
namespace {

using Groups = std::vector<std::vector<int>>;

// The numbers are relation numbers, used to index g_relations. An outer list holds groups, and a
// group holds the relations that are alternatives for one argument, field or chain. The test reads
// a group differently by column: constructor takes its last relation, destroys and unlinks go
// through it from last to first, and leaves looks up through the first but links through the last.
// The order inside a group therefore matters.
struct Row {
    int type;
    // Groups stand in the order of the constructor's owner arguments, and their number must equal
    // RecOwnerArgumentCount. T_TRAITUNION has three groups, so it is given owners of the owner
    // types of relations 19, 58 and 62.
    Groups constructor; // one owner argument per group; the owner's type picks the relation
    Groups destroys;    // members destroyed with the record
    // These members must still be live after the destructor has run, and they count among the
    // survivors.
    Groups unlinks;     // members only taken out of its chains
    Groups leaves;      // chains it leaves; a common record (11-19) goes with it
};

// The table's length is compared with kTypeCount, so a new record type needs a row here. Reading
// one row: T_SOUSRESEAU is built under an owner through relation 1, gets members through 5, 6 and
// 7 that must die with it, and one through 8 that must outlive it. Two records are then expected
// to remain, the member of 8 and the owner of 1.
const Row kRows[] = {
    {T_RESEAU, {}, {{0}, {1}, {2}, {114}, {116}, {161}}, {{3}, {4}}, {}},
    {T_SOUSRESEAU, {{1}}, {{5}, {6}, {7}}, {{8}}, {{1}}},
    {T_ELTSSRES, {{5}, {9}}, {}, {}, {{5}, {9}}},
    {T_OBJSSRES, {{6}, {10}}, {}, {}, {{6}, {10}}},
    {T_CLASSE, {}, {{27}, {28}, {29}, {31}, {32}, {33}, {34}}, {{30}}, {{80}, {101}}},
    {T_TYPEDRAPEAU, {{33}}, {}, {}, {{33}}},
    {T_FAISCEAU, {{34}, {40}, {41}}, {}, {}, {{34}, {40}, {41}}},
    {T_ELTCLASSE, {{22}, {27}}, {}, {}, {{22}, {27}}},
    {T_EFFCLASSE, {{28}}, {}, {{85}, {86}}, {{28}}},
    {T_OBJAPP,
     {{0}},
     {{9}, {10}, {11, 12, 13, 14, 15, 16, 17, 18, 19}, {20}, {22}, {23}, {24}, {25}, {26}, {160}},
     {{21}},
     {{0}, {21}}},
    {T_EFFOBJAPP, {{25}}, {}, {}, {{25}, {82}}},
    {T_NOEUD,
     {{11}},
     {{37}, {40}, {41}, {55}, {59}},
     {{35}, {36}, {38}, {39}},
     {{8}, {11}, {39}, {45}}},
    // A link's points (46) go with it: nothing else reaches them once unlinked.
    {T_ARC,
     {{12}},
     {{46}, {47}, {48}, {50}, {51}, {56}, {60}},
     {{42}, {43}, {44}, {45}, {49}},
     {{12}, {35}, {36}, {42}, {43}, {44}, {52}}},
    {T_TRONCON, {{51}}, {}, {{52}}, {{51}}},
    {T_POINTARC, {}, {}, {}, {{46}}},
    {T_MOTIF, {{17}, {50}, {77}}, {}, {}, {{17}, {50}, {77}}},
    {T_INDIC, {{16}, {37}, {47}, {48}}, {}, {}, {{16}, {37}, {47}, {48}}},
    {T_HAMPE, {{15}, {53}}, {}, {}, {{15}, {38}, {49}, {53}, {54}}},
    {T_DRAPEAU, {{13}}, {{53}, {57}, {61}}, {}, {{13}}},
    {T_HABILLAGE, {{14}}, {{58}, {62}}, {{54}}, {{14}}},
    {T_POINTOBJET, {{18}}, {}, {}, {{18}}},
    {T_TRAITUNION,
     {{19}, {55, 56, 57, 58}, {59, 60, 61, 62}},
     {},
     {},
     {{19}, {55, 56, 57, 58}, {59, 60, 61, 62}}},
    {T_VARAPP, {{29}}, {{63}, {64}, {65}, {67, 68, 69}}, {{66}}, {{29}, {30}}},
    {T_VALVAR, {{23}, {64}}, {}, {}, {{23}, {64}}},
    {T_TEXTEVAR, {{24}, {65}}, {}, {{70}}, {{24}, {65}}},
    {T_TEXTEGRAPH, {{89}}, {{91}}, {}, {{66}, {70}, {89}}},
    {T_EFFTEXTE, {{63}}, {}, {}, {{63}}},
    {T_EFFTEXTEGRAPH, {{91}}, {}, {}, {{91}}},
    {T_VARDIR, {{67}}, {{73}}, {}, {{67}}},
    {T_VARCODEE, {{68}}, {{71}}, {}, {{68}}},
    {T_VARBORNEE, {{69}}, {{72}}, {}, {{69}}},
    {T_CODE, {{71}}, {{74}}, {}, {{71}}},
    {T_PLAGE, {{72}}, {{75}}, {}, {{72}}},
    {T_TYPEMOTIF, {}, {{77}, {78}}, {{79}, {80}, {81}}, {{102}}},
    {T_EFFTYPEMOTIF, {{78}}, {}, {}, {{78}}},
    {T_EFFVAR, {{73, 74, 75}}, {}, {{82}, {83}, {84}}, {{73, 74, 75}, {76}, {79}, {103}}},
    {T_LEGENDE, {}, {}, {{76}}, {}},
    {T_OBJGRAPH, {{20}, {92}}, {{87}, {88}, {89}, {90}}, {}, {{20}, {92}, {108}}},
    {T_EFFDIR, {{87}}, {}, {}, {{81}, {83}, {85}, {87}, {110}}},
    {T_EFFSSFIG, {{88}}, {}, {}, {{84}, {86}, {88}}},
    {T_ESPACE, {}, {{92}, {93}, {94}, {95}, {96}, {97}, {98}, {113}, {115}, {162}}, {}, {{3}}},
    {T_RESESP, {{2}, {94}}, {}, {}, {{2}, {94}}},
    {T_SSRESESP, {{7}, {95}}, {}, {}, {{7}, {95}}},
    {T_NUMFEN, {{93}}, {}, {}, {{93}}},
    {T_IMAGE, {{98}}, {}, {}, {{98}}},
    {T_FONDPLAN, {{96}, {109}}, {{99}, {100}}, {}, {{96}, {109}}},
    {T_COUCHE, {{99}, {112}}, {}, {}, {{99}, {112}}},
    {T_EFFETFOND, {{100}}, {}, {}, {{100}}},
    {T_FIGURINE,
     {},
     {{104}, {105}, {106}, {107}, {109}, {111}, {112}},
     {{101}, {102}, {103}, {108}, {110}},
     {}},
    {T_CTPG, {{105}}, {{155}}, {}, {{105}}},
    {T_CTCL, {{106}}, {}, {}, {{106}}},
    {T_ITEM,
     {{104}},
     {{118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130,
       131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143,
       144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154}},
     {},
     {{104}}},
    {T_TEXTE, {{124}}, {}, {}, {{124}}},
    {T_SOUSFIG, {{107}, {118}}, {}, {}, {{107}, {118}}},
    {T_POLYLINE, {{119}}, {{156}}, {}, {{119}}},
    {T_SPLEEN, {{120}}, {}, {}, {{120}}},
    {T_POLYMARKER, {{121}}, {{157}}, {}, {{121}}},
    {T_POLYGONE, {{122}}, {{158}}, {}, {{122}}},
    {T_POLYLINE2, {{154}}, {}, {}, {{154}}},
    {T_MATRICE, {{123}}, {{159}}, {}, {{123}}},
    {T_RECTANGLE, {{125}}, {}, {}, {{125}}},
    {T_CERCLE, {{126}}, {}, {}, {{126}}},
    {T_ELLIPSE, {{127}}, {}, {}, {{127}}},
    {T_ARCCERCLE, {{128}}, {}, {}, {{128}}},
    {T_ARCCERCLEFERME, {{129}}, {}, {}, {{129}}},
    {T_PTATT, {{130}}, {}, {}, {{130}}},
    {T_PTCONN, {{132}}, {}, {}, {{132}}},
    {T_PTHAMPE, {{131}}, {}, {}, {{131}}},
    {T_PTINT, {{133}}, {}, {}, {{133}}},
    {T_PTEXTR, {{134}}, {}, {}, {{134}}},
    {T_PTPL, {{156}}, {}, {}, {{156}}},
    {T_PTSP, {}, {}, {}, {}},
    {T_PTPM, {{157}}, {}, {}, {{157}}},
    {T_PTPG, {{158}}, {}, {}, {{158}}},
    {T_PTCT, {{155}}, {}, {}, {{155}}},
    {T_CELL, {{159}}, {}, {}, {{159}}},
    {T_PLTYPE, {{135}}, {}, {}, {{135}}},
    {T_PLWIDTH, {{136}}, {}, {}, {{136}}},
    {T_PLCOLOR, {{137}}, {}, {}, {{137}}},
    {T_PMTYPE, {{138}}, {}, {}, {{138}}},
    {T_PMSIZE, {{139}}, {}, {}, {{139}}},
    {T_PMCOLOR, {{140}}, {}, {}, {{140}}},
    {T_PGINTSTYLE, {{141}}, {}, {}, {{141}}},
    {T_PGHATCHIND, {{142}}, {}, {}, {{142}}},
    {T_PGFILLCOLOR, {{143}}, {}, {}, {{143}}},
    {T_TEXTEHEIGHT, {{145}}, {}, {}, {{145}}},
    {T_TEXTECOLOR, {{144}}, {}, {}, {{144}}},
    {T_TEXTEORIENT, {{146}}, {}, {}, {{146}}},
    {T_TEXTEALIGN, {{147}}, {}, {}, {{147}}},
    {T_TEXTEESPAC, {{148}}, {}, {}, {{148}}},
    {T_TEXTEEXPAN, {{149}}, {}, {}, {{149}}},
    {T_TEXTEPATH, {{150}}, {}, {}, {{150}}},
    {T_TEXTEFONT, {{151}}, {}, {}, {{151}}},
    {T_TEXTEPREC, {{152}}, {}, {}, {{152}}},
    {T_PARAGRAPH, {{153}}, {}, {}, {{153}}},
    {T_ASSDRAP, {{31}, {32}}, {}, {}, {{31}, {32}}},
    {T_SELECTGRAPH, {{90}, {97}}, {}, {}, {{90}, {97}}},
    {T_TRAITEMENT, {{113, 114}}, {}, {}, {{113, 114}}},
    {T_EVENEMENT, {{115, 116}}, {{117}}, {}, {{115, 116}}},
    {T_PARAMEVT, {{117}}, {}, {}, {{117}}},
    {T_UDATA, {{160, 161, 162}}, {}, {}, {{160, 161, 162}}},
    {T_HIERARCHIE, {{26}}, {}, {}, {{4}, {26}}},
    {T_CADRE, {{111}}, {}, {}, {{111}}},
    {T_BDFRESEAU, {}, {{163}, {164}}, {}, {}},
    {T_BDFNOEUD, {{163}}, {}, {{165}, {166}}, {{163}}},
    {T_BDFARC, {{164}}, {}, {}, {{164}, {165}, {166}}},
};

class LifecycleTableTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        ResetObjectIndexes();
    }

    // Asks the registry instead of reading the record, so it can be called on a handle whose
    // record was destroyed. The answer holds only while no record is created in between, because a
    // freed slot can be handed out again.
    static bool Live(const Record* r) { return RecRegisteredType(r) != 0; }
    // Tells whether the owner's field is shared by several relations and holds a single member, in
    // which case one insertion fills it for the whole group.
    static bool OwnerFieldShared(int rel) { return g_relations[rel].sharing == Sharing::OwnerOne; }
};

// Each row goes through the same cycle: build the record with its owners, hang members on it, link
// the owners still lacking, verify the store, run the destructor, then compare who is left with
// the row. The survivors are destroyed at the end, so that the next row starts from the same live
// count.
TEST_F(LifecycleTableTest, EveryTypeBuildsAndCascadesAsTabled) {
    ASSERT_EQ(std::size(kRows), static_cast<std::size_t>(kTypeCount));
    for (const Row& row : kRows) {
        SCOPED_TRACE(std::string("type ") + std::to_string(row.type));
        const std::size_t before = GetStoreMemory().live_records;
        // Collects the records made for the row as starting points for VerifyStore. It is not
        // pruned after the destructor, so the second verification also receives the handles of
        // destroyed records.
        std::vector<Record*> roots;

        // One owner per constructor group, of the type of the group's last relation.
        ASSERT_EQ(RecOwnerArgumentCount(row.type), static_cast<int>(row.constructor.size()));
        std::vector<Record*> owners;
        for (const auto& group : row.constructor)
            owners.push_back(New(g_relations[group.back()].owner_type));
        // With this last entry data() points at an element even for a type without owner groups.
        // It is not an owner: the copy into roots stops before it, and so does the later loop over
        // owners.
        owners.push_back(nullptr);
        Record* x = RecCreateRecord(row.type, owners.data());
        ASSERT_EQ(RecRegisteredType(x), row.type);
        roots.insert(roots.end(), owners.begin(), owners.end() - 1);
        roots.push_back(x);
        for (std::size_t k = 0; k < row.constructor.size(); ++k)
            EXPECT_EQ(RecGetOwner(row.constructor[k].back(), x), owners[k])
                << "constructor relation " << row.constructor[k].back();

        // Members of every chain it owns; a field shared by several relations that holds one
        // member takes the group's last relation.
        auto add_members = [&](const Groups& groups, std::vector<Record*>& into) {
            for (const auto& group : groups) {
                // Going backwards lets the group's last relation fill a shared field first. For
                // relations 11 to 19 of T_OBJAPP, 19 gets the member, and 18 down to 11 then find
                // the common field taken and are skipped. Where the field is not of that kind,
                // each relation of the group gets its own member.
                for (auto it = group.rbegin(); it != group.rend(); ++it) {
                    const int rel = *it;
                    if (OwnerFieldShared(rel) && RecFirstMember(rel, x) != nullptr) continue;
                    Record* m = New(g_relations[rel].member_type);
                    RecInsertMember(rel, x, m);
                    into.push_back(m);
                    roots.push_back(m);
                }
            }
        };
        std::vector<Record*> doomed, spared;
        add_members(row.destroys, doomed);
        // A relation can link two records of one type, so a row may name it twice. T_NOEUD has 39
        // under both unlinks and leaves: here x receives a member through it, and below x becomes
        // a member of another T_NOEUD.
        add_members(row.unlinks, spared);

        // An owner in every chain it is a member of and the constructor did not link.
        std::vector<Record*> left_owners, core_owners;
        for (const auto& group : row.leaves) {
            // Relations of one group share the member's owner link, so the first finds an owner
            // linked through another. T_EFFVAR is built through 75 and looked up here through 73.
            // T_EFFOBJAPP shows the other case: 25 was linked by the constructor, while 82 has no
            // owner yet and gets a new one.
            Record* owner = RecGetOwner(group.front(), x);
            if (owner == nullptr) {
                owner = New(g_relations[group.back()].owner_type);
                RecInsertMember(group.back(), owner, x);
                // Only owners made here are added, since those from the constructor are in roots
                // already.
                roots.push_back(owner);
            }
            (g_relations[group.front()].kind == RelationKind::Core ? core_owners : left_owners)
                .push_back(owner);
        }
        // Verifying before the destructor runs separates a fault in building or linking from one
        // in the cascade.
        EXPECT_EQ(VerifyStore(roots), "");

        // Calls the type's own destructor through the table indexed by type number, so a row tests
        // exactly that entry.
        kRecDestructors[row.type](x);

        EXPECT_FALSE(Live(x));
        // The tag in the message is read only when the check fails, which means the member is
        // still live.
        for (Record* m : doomed)
            EXPECT_FALSE(Live(m)) << "member of type " << m->tag;
        for (Record* o : core_owners)
            EXPECT_FALSE(Live(o)) << "common record";
        // Its size enters the live count below, so a record may appear only once. The owner of
        // T_EFFOBJAPP through 25 is already among left_owners, and the search in the last loop
        // keeps it from being added again.
        std::vector<Record*> survivors;
        for (Record* m : spared) {
            EXPECT_TRUE(Live(m));
            survivors.push_back(m);
        }
        for (Record* o : left_owners) {
            EXPECT_TRUE(Live(o));
            survivors.push_back(o);
        }
        // Owners given to the constructor but not left through a core relation survive too.
        for (std::size_t k = 0; k + 1 < owners.size(); ++k)
            if (Live(owners[k]) &&
                std::find(survivors.begin(), survivors.end(), owners[k]) == survivors.end())
                survivors.push_back(owners[k]);
        EXPECT_EQ(VerifyStore(roots), "");
        // The count also catches records the lists do not name: one left behind makes it too high,
        // one destroyed in excess too low.
        EXPECT_EQ(GetStoreMemory().live_records, before + survivors.size());

        // The tag selects the survivor's destructor and is read only after Live has confirmed the
        // record.
        for (Record* s : survivors) {
            // Survivors hold no link to the destroyed record: each is alone now.
            if (Live(s)) kRecDestructors[s->tag](s);
        }
        EXPECT_EQ(GetStoreMemory().live_records, before);
    }
}

} // namespace
} // namespace vesk::testing
