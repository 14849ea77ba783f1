// The common record of graph objects: reaching it from the specific record, an object's graphic
// in a space, the name and number setters that keep the four indexes true, and the test for a
// pattern model given to an object directly.
#include <string>
#include <vector>

#include "graph/object_record.h"
#include "open_support.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/object_index.h"
#include "store/store.h"

namespace vesk::testing {
namespace {

// Builds records straight in the store, without the calls that create nodes and links, so a test
// decides which keys, graphics and effects an object has.
class ObjectRecordTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        net_ = RecCreateRESEAU();
    }

    // A common record of the net joined to a new specific record of the type.
    Record* Object(int type) {
        // The common record comes first because it is the owner of the specific one. The type is
        // written into it as well, so both records describe the same kind of object.
        Record* common = RecCreateOBJAPP(net_);
        RecSetInt(common, A_OBJAPP_TYPEAPP, type);
        Record* const owners[] = {common, nullptr, nullptr, nullptr};
        return RecCreateRecord(type, owners);
    }

    Record* net_ = nullptr;
};

// Treats a missing name and an empty one alike, so the tests do not depend on which of the two a
// cleared name leaves in the record.
std::u16string NameOf(const Record* common) {
    const char16_t* s = RecGetString(common, A_OBJAPP_NOM);
    return s != nullptr ? s : u"";
}

TEST_F(ObjectRecordTest, CommonRecordOnlyOfSpecificRecords) {
    for (int type : {T_NOEUD, T_ARC, T_DRAPEAU, T_HABILLAGE, T_HAMPE, T_INDIC, T_MOTIF,
                     T_POINTOBJET, T_TRAITUNION}) {
        // Checked in both directions: the specific record leads to its common record, and that one
        // leads back to the same specific record.
        Record* specific = Object(type);
        Record* common = GetObjectCommonRecord(specific);
        ASSERT_NE(common, nullptr) << type;
        EXPECT_EQ(common->tag, T_OBJAPP);
        EXPECT_EQ(GetObjectSpecificRecord(common), specific) << type;
    }
    // A graphic hangs from a common record too, yet it is not an object's specific record and must
    // give null. So must a common record passed in itself.
    Record* graphic = RecCreateOBJGRAPH(GetObjectCommonRecord(Object(T_NOEUD)), GetDefaultSpace());
    for (const Record* other : {static_cast<Record*>(nullptr), net_, RecCreateCLASSE(), graphic,
                                GetObjectCommonRecord(Object(T_ARC))})
        EXPECT_EQ(GetObjectCommonRecord(other), nullptr);
}

// Pairs the two indexes of one kind of object with the setters that maintain them, so that the
// same tests run for nodes and for links.
struct IndexKind {
    const char* label;
    int type;
    ObjectIndex names;
    ObjectIndex numbers;
    void (*setName)(Record*, const char16_t*);
    void (*setNumber)(Record*, std::int32_t);
};

class IndexUpkeepTest : public ObjectRecordTest, public ::testing::WithParamInterface<IndexKind> {
  protected:
    std::size_t Entries(ObjectIndex index) { return GetObjectIndexStats(index).entries; }
    // Returns the object of the first matching entry, or null. The setters take the common record
    // but the index leads to the specific one, so results are compared with the object itself.
    Record* ByName(const char16_t* name) {
        const IndexEntry* e = FindNameEntry(GetParam().names, name);
        return e != nullptr ? e->Indexed() : nullptr;
    }
    Record* ByNumber(std::int32_t number) {
        const IndexEntry* e = FindNumberEntry(GetParam().numbers, number);
        return e != nullptr ? e->Indexed() : nullptr;
    }
};

TEST_P(IndexUpkeepTest, RenameRenumberAndClearKeepTheIndexesTrue) {
    const IndexKind& k = GetParam();
    Record* object = Object(k.type);
    Record* common = GetObjectCommonRecord(object);

    k.setName(common, u"A");
    EXPECT_EQ(ByName(u"A"), object);
    k.setName(common, u"A"); // the same name again: still one entry
    EXPECT_EQ(Entries(k.names), 1U);
    // A rename has to take out the entry under the old name as well as add the new one; otherwise
    // "A" would still be found and two entries would be counted.
    k.setName(common, u"B");
    EXPECT_EQ(ByName(u"A"), nullptr);
    EXPECT_EQ(ByName(u"B"), object);
    EXPECT_EQ(Entries(k.names), 1U);
    k.setName(common, u"");
    EXPECT_EQ(Entries(k.names), 0U);
    EXPECT_EQ(NameOf(common), u"");
    k.setName(common, u"C");
    k.setName(common, nullptr); // counts as no name
    EXPECT_EQ(Entries(k.names), 0U);
    EXPECT_EQ(NameOf(common), u"");

    k.setNumber(common, 5);
    EXPECT_EQ(ByNumber(5), object);
    k.setNumber(common, 7);
    EXPECT_EQ(ByNumber(5), nullptr);
    EXPECT_EQ(ByNumber(7), object);
    EXPECT_EQ(RecGetInt(common, A_OBJAPP_NUM), 7);
    k.setNumber(common, 0); // 0 is never indexed
    EXPECT_EQ(Entries(k.numbers), 0U);
    EXPECT_EQ(ByNumber(0), nullptr);

    // An object that lost its keys releases nothing more when it goes, and one that has them
    // takes its entries with it.
    RecDeleteRecord(object);
    // A second object that still has both keys when it is deleted. Its number -3 shows that
    // negative numbers are indexed and only 0 is left out.
    Record* keyed = Object(k.type);
    k.setName(GetObjectCommonRecord(keyed), u"D");
    k.setNumber(GetObjectCommonRecord(keyed), -3);
    EXPECT_EQ(ByNumber(-3), keyed);
    RecDeleteRecord(keyed);
    EXPECT_EQ(Entries(k.names), 0U);
    EXPECT_EQ(Entries(k.numbers), 0U);
}

TEST_P(IndexUpkeepTest, SharedKeysAreAllIndexedTheLastSetFirst) {
    const IndexKind& k = GetParam();
    Record* first = Object(k.type);
    Record* second = Object(k.type);
    k.setName(GetObjectCommonRecord(first), u"A");
    k.setName(GetObjectCommonRecord(second), u"A");
    // Since the two numbers share a bucket, a search must compare the number itself; otherwise
    // asking for 4000000 would find the object with 1, which was set later.
    k.setNumber(GetObjectCommonRecord(first), 4000000);
    k.setNumber(GetObjectCommonRecord(second), 1); // the same bucket as 4000000
    const IndexEntry* e = FindNameEntry(k.names, u"A");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Indexed(), second);
    ASSERT_NE(NextNameEntry(e, u"A"), nullptr);
    EXPECT_EQ(NextNameEntry(e, u"A")->Indexed(), first);
    // Setting a name again puts it back at the head of its bucket.
    k.setName(GetObjectCommonRecord(first), u"A");
    EXPECT_EQ(FindNameEntry(k.names, u"A")->Indexed(), first);
    EXPECT_EQ(ByNumber(4000000), first);
    EXPECT_EQ(ByNumber(1), second);
    // Three names were set but two entries remain, because setting the first object's name again
    // removed its earlier entry.
    EXPECT_EQ(Entries(k.names), 2U);
}

// The label becomes the last part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, IndexUpkeepTest,
    ::testing::Values(IndexKind{"node", T_NOEUD, ObjectIndex::NodeName, ObjectIndex::NodeNumber,
                                SetNodeName, SetNodeNumber},
                      IndexKind{"link", T_ARC, ObjectIndex::LinkName, ObjectIndex::LinkNumber,
                                SetLinkName, SetLinkNumber}),
    [](const auto& info) { return std::string(info.param.label); });

// The setters do not choose an index by the object's type. A node setter used on a link still
// stores the name in the record, but none of the four indexes gains an entry, so the link could
// not be found by it.
TEST_F(ObjectRecordTest, NodeSettersLeaveLinkIndexesAlone) {
    Record* link = Object(T_ARC);
    SetNodeName(GetObjectCommonRecord(link), u"A");
    SetNodeNumber(GetObjectCommonRecord(link), 3);
    EXPECT_EQ(NameOf(GetObjectCommonRecord(link)), u"A");
    for (ObjectIndex index : {ObjectIndex::NodeName, ObjectIndex::NodeNumber, ObjectIndex::LinkName,
                              ObjectIndex::LinkNumber})
        EXPECT_EQ(GetObjectIndexStats(index).entries, 0U);
}

TEST_F(ObjectRecordTest, GraphicInASpaceSkipsThoseBeingErased) {
    Record* common = GetObjectCommonRecord(Object(T_NOEUD));
    Record* space = GetDefaultSpace();
    Record* other = RecCreateESPACE();
    EXPECT_EQ(FindObjectGraphic(common, space), nullptr);
    // Status 4 marks a graphic as being erased. It stays attached to the object and the space, so
    // the search has to pass over it and go on to the one with status 3 made later.
    Record* erasing = RecCreateOBJGRAPH(common, space);
    RecSetInt(erasing, A_OBJGRAPH_STATUT, 4);
    Record* elsewhere = RecCreateOBJGRAPH(common, other);
    EXPECT_EQ(FindObjectGraphic(common, space), nullptr) << "only a graphic being erased";
    EXPECT_EQ(FindObjectGraphic(common, other), elsewhere);
    Record* shown = RecCreateOBJGRAPH(common, space);
    RecSetInt(shown, A_OBJGRAPH_STATUT, 3);
    EXPECT_EQ(FindObjectGraphic(common, space), shown);
}

TEST_F(ObjectRecordTest, PatternModelEffectCountsOnlyWhenGivenDirectly) {
    Record* common = GetObjectCommonRecord(Object(T_ARC));
    Record* model = RecCreateTYPEMOTIF();
    Record* otherModel = RecCreateTYPEMOTIF();
    EXPECT_EQ(HasPatternModelEffect(common, model), 0) << "no graphic in the default space";
    Record* graphic = RecCreateOBJGRAPH(common, GetDefaultSpace());
    // Every effect made here hangs from the object's graphic in the default space and from its
    // model. Those meant to come through a group or a filter are additionally attached to it, and
    // that extra owner is what stops them from counting.
    auto effect = [&](int code, Record* of) {
        Record* e = RecCreateEFFDIR(graphic);
        RecSetInt(e, A_EFFDIR_TYPEEFF, code);
        RecInsertMember(R_TYPEMOTIF_EFFDIR, of, e);
        return e;
    };
    // Through a group and through a filter only.
    Record* group = RecCreateCLASSE();
    RecInsertMember(R_EFFCLASSE_EFFDIR, RecCreateEFFCLASSE(group), effect(1030, model));
    Record* filter = RecCreateEFFVAR(nullptr);
    RecInsertMember(R_EFFVAR_EFFDIR, filter, effect(1030, model));
    // These two come near without counting for model: the first is direct but belongs to the other
    // model, the second has the right model but code 1000 in place of 1030.
    effect(1030, otherModel);
    effect(1000, model);
    EXPECT_EQ(HasPatternModelEffect(common, model), 0);
    EXPECT_EQ(HasPatternModelEffect(common, otherModel), 1);
    // Now the code, the model and the direct attachment all hold, and the result turns to 1
    // although the effects that do not count are still there.
    effect(1030, model);
    EXPECT_EQ(HasPatternModelEffect(common, model), 1);
    RecDeleteEFFVAR(filter); // it has no owner that the close would reach
}

} // namespace
} // namespace vesk::testing
