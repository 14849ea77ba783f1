// Which attribute codes each kind of object takes as its own values, and how.
#pragma once

#include "store/record.h"

namespace vesk {

enum class OwnCode {
    None,    // the kind does not take the code
    Integer, // an integer graphic entry
    Double,  // a double graphic entry
    Other,   // a code with work of its own (symbol, behaviour, number, name, ...)
};

// How FSetObjectAttribute treats the code on an object of the record type.
OwnCode SetCodeOf(int type, int code);
// How FUnsetObjectAttribute treats it: Integer for every graphic entry withdrawn.
OwnCode UnsetCodeOf(int type, int code);

// Whether FSetObjectAttribute, resp. FUnsetObjectAttribute, works on a group of that member
// type.
bool SetsGroupMembers(int memberType);
bool UnsetsGroupMembers(int memberType);

} // namespace vesk
