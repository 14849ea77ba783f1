// Small typed helpers over the engine's user data, attributes and lists.
#pragma once

#include "vesk/vesk.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::documents {

// Engine attributes without keyword: the x and y of a node or drawing, a property's value
// type, a group's object type.
inline constexpr int kXAttribute = 1168;
inline constexpr int kYAttribute = 1169;
inline constexpr int kPropertyValueType = 1048;
inline constexpr int kGroupObjectType = 1172;
// Link points kept when a node moves.
inline constexpr int kKeepLinkPoints = 2059;

inline FEventParameter UserData(void* object, std::u16string_view key) {
    FEventParameter value{};
    value.kind = -1;
    const std::u16string name(key);
    FGetUserData(object, name.c_str(), &value);
    return value;
}
inline bool HasIntegerData(void* object, std::u16string_view key) {
    return UserData(object, key).kind == 1;
}
inline void SetDoubleData(void* object, std::u16string_view key, double value) {
    const std::u16string name(key);
    FSetUserData(object, name.c_str(), 2, value);
}
inline void SetTextData(void* object, std::u16string_view key, std::u16string_view value) {
    const std::u16string name(key), text(value);
    FSetUserData(object, name.c_str(), 3, text.c_str());
}
inline void DeleteData(void* object, std::u16string_view key) {
    const std::u16string name(key);
    FDeleteUserData(object, name.c_str());
}
inline void* FindByName(int type, std::u16string_view name) {
    const std::u16string text(name);
    return FGetObjectByName(type, text.c_str());
}
inline std::optional<double> DoubleAttribute(void* object, int code) {
    FEventParameter value{};
    value.kind = -1;
    if (FGetObjectAttribute(object, code, &value) == 0) return std::nullopt;
    if (value.kind == 2) return value.real;
    if (value.kind == 1) return value.integer;
    return std::nullopt;
}
// The list's objects; the list is released.
inline std::vector<void*> TakeList(FObjectList* list) {
    std::vector<void*> objects;
    if (list == nullptr) return objects;
    objects.reserve(static_cast<std::size_t>(list->count > 0 ? list->count : 0));
    for (FListCell* cell = list->first; cell != nullptr; cell = cell->next)
        objects.push_back(cell->value);
    FDeleteList(list);
    return objects;
}
// The last of the properties whose name equals the name, ignoring case; null when none.
void* FindNamedProperty(const std::vector<void*>& properties, std::u16string_view name);

// An engine value as the object layer shows it: integers with "%d", reals with "%f", texts as
// they are, a character as one character; empty otherwise.
std::u16string ValueText(const FEventParameter& value);

} // namespace vesk::documents
