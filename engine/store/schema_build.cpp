// The four schema builders: plain assignment of the compile-time tables, safe to run at every
// open. The type-list head records, taken from the record range once, live for the process.
#include <cstddef>
#include <iterator>

#include "store/record.h"
#include "store/record_arena.h"
#include "store/schema.h"
#include "store/schema_layout.h"

namespace vesk {

TypeInfo g_types[kTypeCount + 1];
AttributeInfo g_attributes[kAttributeCount + 1];
RelationInfo g_relations[kRelationCount];

namespace {

using schema_layout::kLayout;
using schema_source::kAttributes;
using schema_source::kRelations;
using schema_source::kTypes;

// The rows of the .def files must run 1, 2, 3, ... (0, 1, ... for relations) so that the
// position in each table is the number.
constexpr int kTypeNumbers[] = {
#define VESK_TYPE(no, name, list) no,
#include "store/schema_types.def"
#undef VESK_TYPE
};
constexpr int kAttributeNumbers[] = {
#define VESK_ATTR(no, type, name, kind) no,
#include "store/schema_attributes.def"
#undef VESK_ATTR
};
constexpr int kRelationNumbers[] = {
#define VESK_REL(no, ...) no,
#include "store/schema_relations.def"
#undef VESK_REL
};

template <std::size_t N> constexpr bool RunsFrom(const int (&numbers)[N], int first) {
    for (std::size_t i = 0; i < N; ++i)
        if (numbers[i] != first + static_cast<int>(i)) return false;
    return true;
}
static_assert(std::size(kTypeNumbers) == kTypeCount && RunsFrom(kTypeNumbers, 1));
static_assert(std::size(kAttributeNumbers) == kAttributeCount && RunsFrom(kAttributeNumbers, 1));
static_assert(std::size(kRelationNumbers) == kRelationCount && RunsFrom(kRelationNumbers, 0));

// Every relation of a sharing group must agree on what the shared fields mean.
constexpr bool GroupsAreConsistent() {
    for (int r = 0; r < kRelationCount; ++r) {
        const auto& row = kRelations[r];
        const auto& lead = kRelations[row.group];
        if (row.group > r || lead.sharing != row.sharing) return false;
        if (row.sharing == Sharing::None && row.group != r) return false;
        if (row.sharing == Sharing::Member &&
            (lead.member != row.member || lead.doubly_linked != row.doubly_linked ||
             lead.owner_stored != row.owner_stored))
            return false;
        if ((row.sharing == Sharing::OwnerOne || row.sharing == Sharing::OwnerChain) &&
            (lead.owner != row.owner || lead.doubly_linked != row.doubly_linked))
            return false;
        if (row.sharing == Sharing::OwnerChain && lead.owner_stored != row.owner_stored)
            return false;
        // The owner lookup walks the chain to the first record of the owner's type.
        if (!row.owner_stored && row.owner == row.member) return false;
    }
    return true;
}
static_assert(GroupsAreConsistent());

constexpr bool MixedChainsCoincide() {
    for (int r = 0; r < kRelationCount; ++r) {
        if (kRelations[r].sharing != Sharing::OwnerChain) continue;
        const auto& a = kLayout.relation[r];
        const auto& b = kLayout.relation[kRelations[r].group];
        if (a.next != b.next || a.prev != b.prev || a.owner != b.owner) return false;
    }
    return true;
}
static_assert(MixedChainsCoincide());

// Owner fields in a rare-fields block are nobody else's: no group shares them.
constexpr bool RareRelationsStandAlone() {
    for (int r = 0; r < kRelationCount; ++r)
        if (schema_layout::IsRareOwnerRelation(r) && (kRelations[r].sharing == Sharing::OwnerOne ||
                                                      kRelations[r].sharing == Sharing::OwnerChain))
            return false;
    return true;
}
static_assert(RareRelationsStandAlone());

// Member fields in a rare-fields block belong to one relation and one member type.
constexpr bool RareMemberRelationsStandAlone() {
    for (int r = 0; r < kRelationCount; ++r)
        if (schema_layout::IsRareMemberRelation(r) && kRelations[r].sharing != Sharing::None)
            return false;
    return true;
}
static_assert(RareMemberRelationsStandAlone());

// The allocator keeps a free-list link in a freed record's second word and puts at least a
// few records in each 64 KiB slab.
constexpr bool SizesFitTheAllocator() {
    for (int t = 1; t <= kTypeCount; ++t)
        if (kLayout.size[t] < 16 || kLayout.size[t] > 4096) return false;
    return true;
}
static_assert(SizesFitTheAllocator());

constexpr int HeadOffset(int type) {
    int off = 0;
    for (int t = 1; t < type; ++t)
        if (kTypes[t].list != ListForm::None) off += kLayout.size[t];
    return off;
}
constexpr int kHeadBytes = HeadOffset(kTypeCount + 1);

// Taken from the record range on first use, since type lists link to them; never freed or
// handed out.
std::byte* HeadStorage() {
    static std::byte* const storage = arena::Take(kHeadBytes, 64);
    return storage;
}

} // namespace

void BuildSchemaValueTypes() {
    for (int a = 1; a <= kAttributeCount; ++a)
        g_attributes[a].kind = kAttributes[a].kind;
    for (int t = 1; t <= kTypeCount; ++t) {
        TypeInfo& info = g_types[t];
        info.list = kTypes[t].list;
        info.head = nullptr;
        if (info.list == ListForm::None) continue;
        info.head = reinterpret_cast<Record*>(HeadStorage() + HeadOffset(t));
        info.head->tag = t;
    }
    for (int r = 0; r < kRelationCount; ++r) {
        RelationInfo& info = g_relations[r];
        const auto& row = kRelations[r];
        info.owner_type = row.owner;
        info.member_type = row.member;
        info.owner_stored = row.owner_stored;
        info.doubly_linked = row.doubly_linked;
        info.rare = schema_layout::IsRareOwnerRelation(r);
        info.member_rare = schema_layout::IsRareMemberRelation(r);
        info.kind = row.kind;
        info.sharing = row.sharing;
        info.group = row.group;
    }
}

void BuildSchemaSlots() {
    for (int a = 1; a <= kAttributeCount; ++a) {
        g_attributes[a].offset = kLayout.attribute_offset[a];
        g_attributes[a].width = static_cast<std::uint8_t>(schema_layout::StoredWidth(a));
    }
    for (int t = 1; t <= kTypeCount; ++t) {
        g_types[t].list_next = kLayout.list_next[t];
        g_types[t].list_prev = kLayout.list_prev[t];
    }
}

void BuildSchemaRelationSlots() {
    for (int r = 0; r < kRelationCount; ++r) {
        const auto& s = kLayout.relation[r];
        RelationInfo& info = g_relations[r];
        info.first = s.first;
        info.last = s.last;
        info.next = s.next;
        info.prev = s.prev;
        info.owner = s.owner;
    }
}

void BuildSchemaNames() {
    for (int t = 1; t <= kTypeCount; ++t) {
        TypeInfo& info = g_types[t];
        info.name = kTypes[t].name;
        info.first_attribute = kLayout.first_attribute[t];
        info.attribute_count = kLayout.attribute_count[t];
        info.size = kLayout.size[t];
        info.rare_link = kLayout.rare_link[t];
        info.rare_bytes = kLayout.rare_bytes[t];
    }
    for (int a = 1; a <= kAttributeCount; ++a) {
        g_attributes[a].name = kAttributes[a].name;
        g_attributes[a].type = kAttributes[a].type;
    }
}

void BuildSchema() {
    BuildSchemaValueTypes();
    BuildSchemaSlots();
    BuildSchemaRelationSlots();
    BuildSchemaNames();
}

} // namespace vesk
