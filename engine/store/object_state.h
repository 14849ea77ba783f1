// The state mask of records (selectable, resizable, movable, being deleted), the public object
// type codes, and the handle tests that the call frame runs. Handles are judged through the
// live-record registry alone: nothing here reads memory the store does not own.
#pragma once

#include <cassert>

#include "store/record.h"

namespace vesk {

// Bits of MASQUEETAT.
inline constexpr int kStateSelectable = 1;
inline constexpr int kStateResizable = 2;
inline constexpr int kStateMovable = 4;
inline constexpr int kStateBeingDeleted = 8;
// What a new element's state codes may set.
inline constexpr int kStateBits = kStateSelectable | kStateMovable | kStateResizable;

// The record that carries an object's state mask: the common record OBJAPP of a graph object
// (node, link, rerouter, pole, flag, drawing, port, relater, pattern), the record itself for a
// net, subnet, group, property, pattern model, common record or flag assignment; else null.
Record* GetStateRecord(Record* object);

// The core relation (common record to specific record) of a graph object's type; 0 for a
// type that has no common record.
int GetCoreRelationOfType(int type);

// The common record of a specific record of the core relation's member type, null when it has
// none. A common record's chain of that group holds its one specific record alone, so the
// member's next field leads straight back to the owner: no walk, and the owner is not read.
inline Record* CommonOfCore(int rel, const Record* member) {
    Record* common = RecNextMember(rel, member);
    assert(common == nullptr || common->tag == T_OBJAPP);
    return common;
}

// 1 when p is a live record whose type is one of the public kinds, else 0.
int IsValidObjectHandle(const void* p);

// 1 for a null record; bit 8 of the mask for the types that carry it; 0 for any other type.
int IsBeingDeleted(const Record* r);
int IsSelectable(const Record* r);
int IsResizable(const Record* r);
int IsMovable(const Record* r);

// Set the bit when flag is 1 (selectable, resizable, movable) or non-zero (being deleted),
// clear it otherwise; records of a type without that bit are left as they are.
void SetSelectable(Record* r, int flag);
void SetResizable(Record* r, int flag);
void SetMovable(Record* r, int flag);
void SetBeingDeleted(Record* r, int flag);

// Whether an object reads as absent: not a live record, or its state record is being deleted.
bool IsObjectAbsent(const void* p);
// The same for a record the registry has already vouched for (RecRegisteredType not 0): the
// checks of a handle ask for its type first, and the registry need not be asked twice.
bool IsRegisteredObjectAbsent(const Record* r);

// The record type behind a public type code (2000 flag ... 2018 vector image); any other
// value comes back unchanged.
int GetRecordTypeOfPublicType(int code);

// The public type code of a live record of a public kind, -1 otherwise. Groups are told apart
// by their kind: a flag model (TYPECL 19), a trunk (TYPECL 7), else a group.
int GetPublicObjectType(const void* p);

} // namespace vesk
