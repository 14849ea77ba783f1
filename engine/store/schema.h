// The store's schema as runtime tables, filled by the four builders at every engine open.
#pragma once

#include <cstdint>

#include "store/schema_ids.h"

namespace vesk {

struct Record;

// Value-type codes of attributes.
enum ValueKind : std::uint8_t { kInt = 1, kDouble = 2, kString = 3, kPointer = 6 };

enum class ListForm : std::uint8_t { None, Single, Double };
enum class RelationKind : std::uint8_t { Part, Reference, Core };
enum class Sharing : std::uint8_t { None, OwnerOne, OwnerChain, Member };

// Field positions are byte offsets into the record; 0 (the tag) means "no such field".
struct TypeInfo {
    const char16_t* name;
    int first_attribute; // 0 for a type without attributes
    int attribute_count;
    int size; // bytes, a multiple of 8
    ListForm list;
    int list_next;
    int list_prev;
    Record* head;   // static head record of the type list, null without a list
    int rare_link;  // link to the rare-fields block, 0 for a type without one
    int rare_bytes; // size of that block
};

struct AttributeInfo {
    const char16_t* name;
    int type;
    ValueKind kind;
    std::uint8_t width; // bytes in the record: a pointer that only holds 32 bits takes 4
    int offset;
};

struct RelationInfo {
    int owner_type;
    int member_type;
    bool owner_stored;
    bool doubly_linked;
    bool rare;        // first and last are offsets in the owner's rare-fields block
    bool member_rare; // next, prev and owner are offsets in the member's rare-fields block
    RelationKind kind;
    Sharing sharing;
    int group; // first relation of the sharing group (the relation itself when not shared)
    int first;
    int last;
    int next;
    int prev;
    int owner;
};

// Indexed by number: types 1..106 and attributes 1..418 (entry 0 unused), relations 0..166.
extern TypeInfo g_types[kTypeCount + 1];
extern AttributeInfo g_attributes[kAttributeCount + 1];
extern RelationInfo g_relations[kRelationCount];

void BuildSchemaValueTypes();
void BuildSchemaSlots();
void BuildSchemaRelationSlots();
void BuildSchemaNames();

// Runs the four builders in their order, as the engine open does.
void BuildSchema();

inline bool IsValidType(int type) {
    return type >= 1 && type <= kTypeCount;
}
inline bool IsValidAttribute(int attr) {
    return attr >= 1 && attr <= kAttributeCount;
}
inline bool IsValidRelation(int rel) {
    return rel >= 0 && rel < kRelationCount;
}

} // namespace vesk
