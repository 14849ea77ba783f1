// The schema tables: counts, spot checks against the published numbers, and the layout
// invariants every record type must keep.
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "store_support.h"

namespace vesk::testing {
namespace {

// Checks the tables g_types, g_attributes and g_relations, which the fixture fills through
// BuildSchema before each test. Some tests compare chosen rows with fixed numbers; others loop
// over a whole table and check rules that tie the three together, such as attribute ranges that
// follow on from each other and field offsets that do not overlap. Types and attributes are
// numbered from 1 and relations from 0, so the loops have different bounds. The last test builds
// the schema a second time, with a record already in a type list, and expects no change.
static_assert(A_OBJAPP_NOM == 42 && A_NOEUD_ASSERVISSEMENT == 55 && A_BDFARC_UTIL3 == 418);
static_assert(T_NOEUD == 12 && T_BDFARC == 106 && R_NOEUD_ARC_EXT == 36 &&
              R_BDFNOEUD_BDFARC_EXT == 166);

class SchemaTest : public StoreTest {};

// A null name becomes readable text, so a missing name fails the comparison instead of building a
// string from a null pointer, which is undefined.
std::u16string Name(const char16_t* s) {
    return s != nullptr ? std::u16string(s) : u"(null)";
}

// Gives the natural width of a kind: every kind but kInt takes 8 bytes. The index hashes that are
// stored narrower are handled by the caller.
int Width(ValueKind k) {
    return k == kInt ? 4 : 8;
}

TEST_F(SchemaTest, CountsAndContiguousAttributes) {
    int with_attributes = 0, next_attribute = 1;
    std::vector<int> without;
    for (int t = 1; t <= kTypeCount; ++t) {
        const TypeInfo& info = g_types[t];
        if (info.attribute_count == 0) {
            without.push_back(t);
            // With 0 for both start and count, a loop over the type's attribute range runs zero
            // times.
            EXPECT_EQ(info.first_attribute, 0) << t;
            continue;
        }
        ++with_attributes;
        // Each range must start where the previous type's range ended. T_NOEUD starts at 55 and
        // has 4 attributes, so T_ARC must start at 59.
        EXPECT_EQ(info.first_attribute, next_attribute) << "attributes of type " << t;
        for (int a = info.first_attribute; a < info.first_attribute + info.attribute_count; ++a)
            EXPECT_EQ(g_attributes[a].type, t) << "attribute " << a;
        next_attribute = info.first_attribute + info.attribute_count;
    }
    // next_attribute is now one past the last range, so this catches attributes left over at the
    // end that belong to no type.
    EXPECT_EQ(next_attribute - 1, kAttributeCount);
    EXPECT_EQ(with_attributes + static_cast<int>(without.size()), kTypeCount);
    // The types were collected in rising number order, so the expected list has to keep that order
    // too.
    EXPECT_EQ(without, (std::vector<int>{T_ELTSSRES, T_OBJSSRES, T_ELTCLASSE, T_HABILLAGE, T_VARDIR,
                                         T_VARCODEE, T_VARBORNEE, T_RESESP, T_SSRESESP}));
    for (int a = 1; a <= kAttributeCount; ++a) {
        ValueKind k = g_attributes[a].kind;
        EXPECT_TRUE(k == kInt || k == kDouble || k == kString || k == kPointer) << a;
    }
    EXPECT_EQ(g_relations[kRelationCount - 1].member_type, T_BDFARC);
}

TEST_F(SchemaTest, AttributeSpotChecks) {
    struct Case {
        int number, type;
        const char16_t* name;
        ValueKind kind;
    };
    // A name alone does not fix the kind: VALSTR is text in T_VALVAR but a pointer in T_PARAMEVT.
    // The two PHASHNUM rows keep the kind kPointer although their fields are only 4 bytes wide.
    const Case cases[] = {
        {1, T_RESEAU, u"NUM", kInt},
        {42, T_OBJAPP, u"NOM", kString},
        {43, T_OBJAPP, u"X", kDouble},
        {51, T_OBJAPP, u"DUPLIQUE", kPointer},
        {55, T_NOEUD, u"ASSERVISSEMENT", kInt},
        {58, T_NOEUD, u"PHASHNUM", kPointer},
        {59, T_ARC, u"PORIG", kInt},
        {69, T_ARC, u"PHASHNUM", kPointer},
        {114, T_VALVAR, u"VALSTR", kString},
        {219, T_ESPACE, u"MASQUETRAITDEF", kPointer},
        {262, T_ITEM, u"CODE", kInt},
        {385, T_TRAITEMENT, u"FONCTION", kPointer},
        {392, T_PARAMEVT, u"VALSTR", kPointer},
        {418, T_BDFARC, u"UTIL3", kString},
    };
    for (const Case& c : cases) {
        const AttributeInfo& a = g_attributes[c.number];
        EXPECT_EQ(a.type, c.type) << c.number;
        EXPECT_EQ(Name(a.name), c.name) << c.number;
        EXPECT_EQ(a.kind, c.kind) << c.number;
    }
    EXPECT_EQ(g_types[T_NOEUD].first_attribute, 55);
    EXPECT_EQ(g_types[T_NOEUD].attribute_count, 4);
    EXPECT_EQ(g_types[T_ARC].first_attribute, 59);
    EXPECT_EQ(g_types[T_ARC].attribute_count, 11);
    EXPECT_EQ(Name(g_types[T_TRAITUNION].name), u"TRAITUNION");
}

TEST_F(SchemaTest, RelationSpotChecks) {
    struct Case {
        int rel, owner, member;
        bool doubly, stored;
        RelationKind kind;
    };
    const Case cases[] = {
        {0, T_RESEAU, T_OBJAPP, true, true, RelationKind::Part},
        {11, T_OBJAPP, T_NOEUD, false, false, RelationKind::Core},
        {21, T_OBJAPP, T_OBJAPP, false, true, RelationKind::Reference},
        {46, T_ARC, T_POINTARC, true, true, RelationKind::Reference},
        {93, T_ESPACE, T_NUMFEN, true, false, RelationKind::Part},
        {154, T_ITEM, T_POLYLINE2, false, false, RelationKind::Part},
        {166, T_BDFNOEUD, T_BDFARC, false, true, RelationKind::Reference},
    };
    for (const Case& c : cases) {
        const RelationInfo& r = g_relations[c.rel];
        EXPECT_EQ(r.owner_type, c.owner) << c.rel;
        EXPECT_EQ(r.member_type, c.member) << c.rel;
        EXPECT_EQ(r.doubly_linked, c.doubly) << c.rel;
        EXPECT_EQ(r.owner_stored, c.stored) << c.rel;
        EXPECT_EQ(r.kind, c.kind) << c.rel;
    }
}

// Distinct link fields of a type's record, by offset.
std::set<int> LinkFields(int type) {
    // Using a set means that a field shared by several relations counts once. The rare relations
    // are skipped below because their offsets refer to a separate block; the record itself holds
    // only rare_link, which leads there.
    std::set<int> fields{g_types[type].rare_link};
    for (int r = 0; r < kRelationCount; ++r) {
        const RelationInfo& ri = g_relations[r];
        if (ri.owner_type == type && !ri.rare) fields.insert({ri.first, ri.last});
        if (ri.member_type == type && !ri.member_rare) fields.insert({ri.next, ri.prev, ri.owner});
    }
    fields.insert({g_types[type].list_next, g_types[type].list_prev});
    // Offset 0 holds the tag, so in a link offset it means that the type has no such field.
    fields.erase(0);
    return fields;
}

TEST_F(SchemaTest, RecordSizesAndFieldCounts) {
    // Sizes on a 64-bit build: int and link 4 bytes, double, text and pointer 8, natural
    // alignment, at least 16 bytes.
    struct Case {
        int type, size, links;
        ListForm list;
    };
    // T_HABILLAGE has no attributes, so its size can be worked out by hand: 4 bytes of tag and 6
    // links of 4 make 28, rounded up to 32. For T_ELTSSRES, 4 and 4 times 4 make 20, rounded up to
    // 24.
    const Case cases[] = {
        {T_RESEAU, 80, 13, ListForm::Single},   {T_OBJAPP, 104, 9, ListForm::Double},
        {T_NOEUD, 48, 6, ListForm::Double},     {T_ARC, 104, 10, ListForm::Double},
        {T_OBJGRAPH, 136, 10, ListForm::None},  {T_TRAITUNION, 48, 7, ListForm::Double},
        {T_HABILLAGE, 32, 6, ListForm::Double}, {T_ELTSSRES, 24, 4, ListForm::None},
        {T_PTSP, 24, 0, ListForm::None},        {T_EFFDIR, 64, 10, ListForm::None},
        {T_EFFSSFIG, 80, 9, ListForm::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g_types[c.type].size, c.size) << c.type;
        EXPECT_EQ(LinkFields(c.type).size(), static_cast<std::size_t>(c.links)) << c.type;
        EXPECT_EQ(g_types[c.type].list, c.list) << c.type;
    }
}

// For every type: tag, attributes (packed: a 4-byte one may fill an earlier alignment gap),
// owned relations' fields, member fields, type-list fields, each aligned, inside the record,
// and never overlapping; in that order, except that a member's fields may fill the padding
// before a mixed chain's.
TEST_F(SchemaTest, FieldOrderAndAlignmentForEveryType) {
    for (int t = 1; t <= kTypeCount; ++t) {
        const TypeInfo& info = g_types[t];
        std::vector<std::pair<int, int>> fields; // offset, width, in the required order
        fields.push_back({0, 4});
        int attribute_bytes = 4;
        for (int a = info.first_attribute; a < info.first_attribute + info.attribute_count; ++a) {
            const AttributeInfo& ai = g_attributes[a];
            // Only the index hashes are narrowed: any other pointer would lose its top half.
            const bool narrow = a == A_NOEUD_PHASHNOM || a == A_NOEUD_PHASHNUM ||
                                a == A_ARC_PHASHNOM || a == A_ARC_PHASHNUM;
            EXPECT_EQ(ai.width, narrow ? 4 : Width(ai.kind)) << a;
            fields.push_back({ai.offset, ai.width});
            attribute_bytes += ai.width;
        }
        // A 4-byte attribute may sit in a gap before an earlier-numbered one, so number order is
        // not offset order. Sorting puts the attribute that ends last at the back.
        std::sort(fields.begin(), fields.end());
        const int attributes_end = fields.back().first + fields.back().second;
        // Compares the end of the attributes with the bytes they and the tag really use. A tag
        // followed by one double at offset 8 ends at 16 and uses 12, a gap of 4, which passes; 8
        // or more lost bytes fail.
        EXPECT_LT(attributes_end - attribute_bytes, 8) << "type " << t << " wastes bytes";
        std::set<int> placed;
        // Skips absent fields and offsets already placed. Without the second check, relations that
        // share a field would add it twice and the overlap test below would fail.
        auto add = [&](int offset) {
            if (offset != 0 && placed.insert(offset).second) fields.push_back({offset, 4});
        };
        add(info.rare_link);
        for (int r = 0; r < kRelationCount; ++r)
            if (g_relations[r].owner_type == t && !g_relations[r].rare)
                add(g_relations[r].first), add(g_relations[r].last);
        for (int r = 0; r < kRelationCount; ++r)
            if (g_relations[r].member_type == t && !g_relations[r].member_rare)
                add(g_relations[r].next), add(g_relations[r].prev), add(g_relations[r].owner);
        add(info.list_next);
        add(info.list_prev);
        // Once the fields are sorted by offset, comparing each with its neighbour before it is
        // enough to rule out any overlap.
        std::sort(fields.begin(), fields.end());
        for (std::size_t i = 0; i < fields.size(); ++i) {
            auto [offset, width] = fields[i];
            EXPECT_EQ(offset % width, 0) << "type " << t << " field " << i;
            EXPECT_LE(offset + width, info.size) << "type " << t << " field " << i;
            if (i > 0) {
                EXPECT_GE(offset, fields[i - 1].first + fields[i - 1].second)
                    << "type " << t << " field " << i;
            }
        }
        EXPECT_EQ(info.size % 8, 0) << t;
        const int end = fields.back().first + fields.back().second;
        // Records at the 16-byte minimum may end in more padding than alignment needs, so the
        // limit on trailing padding applies only to larger ones.
        if (info.size > 16) {
            EXPECT_LT(info.size - end, 8) << t;
        }
    }
}

TEST_F(SchemaTest, SharedFieldGroupsResolveToOneSlot) {
    struct Group {
        int from, to;
        bool owner_side;
    };
    // Each row is a run of relation numbers that share fields: the first and last links in the
    // owner when owner_side is true, otherwise the member's next, previous and owner links.
    const Group groups[] = {{11, 19, true},    {67, 69, true},    {83, 84, true},
                            {85, 86, true},    {105, 106, true},  {118, 154, true},
                            {55, 58, false},   {59, 62, false},   {73, 75, false},
                            {113, 114, false}, {115, 116, false}, {160, 162, false}};
    for (const Group& g : groups) {
        const RelationInfo& lead = g_relations[g.from];
        for (int r = g.from; r <= g.to; ++r) {
            const RelationInfo& ri = g_relations[r];
            // A group is named by its lowest relation number, so 11 to 19 all carry 11.
            // VerifyStore relies on this to visit a shared owner field once.
            EXPECT_EQ(ri.group, g.from) << r;
            if (g.owner_side) {
                EXPECT_EQ(ri.first, lead.first) << r;
                EXPECT_EQ(ri.last, lead.last) << r;
            } else {
                EXPECT_EQ(ri.next, lead.next) << r;
                EXPECT_EQ(ri.prev, lead.prev) << r;
                EXPECT_EQ(ri.owner, lead.owner) << r;
            }
        }
    }
    // One chain mixes the two member types, so their member fields coincide.
    for (auto [a, b] : {std::pair{R_EFFVAR_EFFDIR, R_EFFVAR_EFFSSFIG},
                        std::pair{R_EFFCLASSE_EFFDIR, R_EFFCLASSE_EFFSSFIG}}) {
        EXPECT_EQ(g_relations[a].next, g_relations[b].next);
        EXPECT_EQ(g_relations[a].prev, g_relations[b].prev);
        EXPECT_EQ(g_relations[a].owner, g_relations[b].owner);
    }
    // Unshared relations of one owner type never share a field, in the record or in its
    // rare-fields block.
    std::map<std::tuple<int, int, bool>, int> owner_fields;
    for (int r = 0; r < kRelationCount; ++r) {
        const RelationInfo& ri = g_relations[r];
        // insert leaves an existing entry alone and returns it, so the first relation to use an
        // offset records its group and later ones must match it. The rare flag is part of the key
        // because equal offsets in the record and in the rare block are different fields.
        auto [it, fresh] = owner_fields.insert({{ri.owner_type, ri.first, ri.rare}, ri.group});
        EXPECT_TRUE(fresh || it->second == ri.group) << "relation " << r;
    }
}

TEST_F(SchemaTest, HeadRecordsAndUnlinkedTypes) {
    for (int t = 1; t <= kTypeCount; ++t) {
        const TypeInfo& info = g_types[t];
        if (info.list == ListForm::None) {
            EXPECT_EQ(info.head, nullptr) << t;
            EXPECT_EQ(info.list_next, 0) << t;
            continue;
        }
        // This is an ASSERT because the next lines read through head, and a null there would crash
        // the test program.
        ASSERT_NE(info.head, nullptr) << t;
        EXPECT_EQ(info.head->tag, t);
        EXPECT_FALSE(IsRecordOfType(t, info.head)) << "a head record is never a handle";
        // A single list has no previous field in the record; VerifyStore reads that link from a
        // side word instead.
        EXPECT_EQ(info.list_prev != 0, info.list == ListForm::Double) << t;
    }
    // T_PTSP is on neither side of any relation and has no type list, so its record must come out
    // with no link fields at all.
    for (int r = 0; r < kRelationCount; ++r) {
        EXPECT_NE(g_relations[r].member_type, T_PTSP);
        EXPECT_NE(g_relations[r].owner_type, T_PTSP);
    }
    EXPECT_TRUE(LinkFields(T_PTSP).empty());
}

TEST_F(SchemaTest, BuildersAreIdempotentAndKeepTypeLists) {
    // The record is made before the rebuild so that a type list is in use; a rebuild that reset
    // the head records would lose it.
    Record* net = New(T_RESEAU);
    std::vector<TypeInfo> types(std::begin(g_types), std::end(g_types));
    std::vector<AttributeInfo> attributes(std::begin(g_attributes), std::end(g_attributes));
    std::vector<RelationInfo> relations(std::begin(g_relations), std::end(g_relations));
    BuildSchema();
    // Comparing bytes also compares the name and head pointers themselves, so a rebuild must store
    // the same addresses and not just equal text.
    EXPECT_EQ(std::memcmp(types.data(), g_types, sizeof g_types), 0);
    EXPECT_EQ(std::memcmp(attributes.data(), g_attributes, sizeof g_attributes), 0);
    EXPECT_EQ(std::memcmp(relations.data(), g_relations, sizeof g_relations), 0);
    // The list links live in the head record, outside the three tables, so the byte comparisons
    // cannot show that they survived.
    EXPECT_EQ(RecFirstOfType(T_RESEAU), net);
}

} // namespace
} // namespace vesk::testing
