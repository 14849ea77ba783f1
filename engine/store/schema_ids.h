// Named numbers of the record types, attributes and relations, generated from the schema tables.
#pragma once

namespace vesk {

enum RecordTypeId : int {
    T_NONE = 0,
#define VESK_TYPE(no, name, list) T_##name = no,
#include "store/schema_types.def"
#undef VESK_TYPE
};

enum AttributeId : int {
    A_NONE = 0,
#define VESK_ATTR(no, type, name, kind) A_##type##_##name = no,
#include "store/schema_attributes.def"
#undef VESK_ATTR
};

enum RelationId : int {
#define VESK_REL(no, name, owner, member, chain, link, kind, sharing, leader) R_##name = no,
#include "store/schema_relations.def"
#undef VESK_REL
};

inline constexpr int kTypeCount = 106;      // types are numbered 1..kTypeCount
inline constexpr int kAttributeCount = 418; // attributes are numbered 1..kAttributeCount
inline constexpr int kRelationCount = 167;  // relations are numbered 0..kRelationCount-1

} // namespace vesk
