// The schema tables as compile-time constants; only the builders and the layout read them.
#pragma once

#include "store/schema.h"

namespace vesk::schema_source {

struct TypeRow {
    const char16_t* name;
    ListForm list;
};

struct AttributeRow {
    int type;
    const char16_t* name;
    ValueKind kind;
};

struct RelationRow {
    int owner;
    int member;
    bool doubly_linked;
    // False leaves the member without an owner field. With doubly_linked false as well, a member
    // has 4 bytes of link fields; with both true it has 12.
    bool owner_stored;
    RelationKind kind;
    Sharing sharing;
    // For a shared row, the relation whose field offsets it takes over. ComputeLayout copies them
    // while walking relations in rising order, so this must not exceed the row's own number.
    int group;
};

// The three tables give the same words different values: DOUBLE is a list form here, an attribute
// kind in the next table and true among the relations. Each set is therefore undefined right after
// its table.
#define NONE ListForm::None
#define SINGLE ListForm::Single
#define DOUBLE ListForm::Double
// Rows land by position and the number is dropped, so the types must be listed in number order
// without gaps, after the filler row 0.
inline constexpr TypeRow kTypes[kTypeCount + 1] = {
    {nullptr, ListForm::None},
#define VESK_TYPE(no, name, list) {u## #name, list},
#include "store/schema_types.def"
#undef VESK_TYPE
};
#undef NONE
#undef SINGLE
#undef DOUBLE

#define INT kInt
#define DOUBLE kDouble
#define STRING kString
#define POINTER kPointer
inline constexpr AttributeRow kAttributes[kAttributeCount + 1] = {
    {0, nullptr, kInt},
#define VESK_ATTR(no, type, name, kind) {T_##type, u## #name, kind},
#include "store/schema_attributes.def"
#undef VESK_ATTR
};
#undef INT
#undef DOUBLE
#undef STRING
#undef POINTER

#define SINGLE false
#define DOUBLE true
#define STORED true
#define WALKED false
#define PART RelationKind::Part
#define REFERENCE RelationKind::Reference
#define CORE RelationKind::Core
#define NONE Sharing::None
#define OWNER_ONE Sharing::OwnerOne
#define OWNER_CHAIN Sharing::OwnerChain
#define MEMBER Sharing::Member
inline constexpr RelationRow kRelations[kRelationCount] = {
#define VESK_REL(no, name, owner, member, chain, link, kind, sharing, group)                       \
    {T_##owner, T_##member, chain, link, kind, sharing, group},
#include "store/schema_relations.def"
#undef VESK_REL
};
#undef SINGLE
#undef DOUBLE
#undef STORED
#undef WALKED
#undef PART
#undef REFERENCE
#undef CORE
#undef NONE
#undef OWNER_ONE
#undef OWNER_CHAIN
#undef MEMBER

} // namespace vesk::schema_source
