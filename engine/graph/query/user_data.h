// User data: named, typed values that belong to the caller, carried by graph objects.
#pragma once

#include "store/record.h"
#include "vesk/types.h"

namespace vesk {

// Value kinds of user data.
inline constexpr int kUserDataInt = 1;
inline constexpr int kUserDataDouble = 2;
inline constexpr int kUserDataString = 3;
inline constexpr int kUserDataPointer = 6;

// Sets the object's datum of that name to the value (kind and the field of that kind; a kind-6
// pointer in `pointer`). A datum of the name with another kind is left unchanged and reported
// (9999) under `reporter` while argument checking is on. Posts event 140 under bit 0x80.
void SetUserDatum(Record* common, const char16_t* name, const FEventParameter& value,
                  const char16_t* reporter = u"FSetUserData");
// Destroys the object's first datum of that name and posts event 141 under bit 0x80.
void DeleteUserDatum(Record* common, const char16_t* name);
// The object's first datum of that name, or null.
Record* FindUserDatum(Record* common, const char16_t* name);

} // namespace vesk
