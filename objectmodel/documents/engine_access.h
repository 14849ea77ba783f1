// Small typed helpers over the engine's user data, attributes and lists.
#pragma once

#include "documents/held_user_data.h"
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

// A null-terminated copy of a text for the engine: short ones (keys, names, most values) on
// the stack, so that the many user data calls of a load allocate nothing.
class CText {
  public:
    explicit CText(std::u16string_view text) {
        if (text.size() < kSmall) {
            text.copy(small_, text.size());
            small_[text.size()] = u'\0';
            pointer_ = small_;
        } else {
            large_.assign(text);
            pointer_ = large_.c_str();
        }
    }
    CText(const CText&) = delete;
    CText& operator=(const CText&) = delete;
    const char16_t* get() const { return pointer_; }

  private:
    static constexpr std::size_t kSmall = 64;
    char16_t small_[kSmall];
    std::u16string large_;
    const char16_t* pointer_;
};

inline FEventParameter UserData(void* object, std::u16string_view key) {
    FEventParameter value{};
    value.kind = -1;
    FGetUserData(object, CText(key).get(), &value);
    return value;
}
inline bool HasIntegerData(void* object, std::u16string_view key) {
    return UserData(object, key).kind == 1;
}
inline void SetDoubleData(void* object, std::u16string_view key, double value) {
    ForgetHeld(object, key);
    FSetUserData(object, CText(key).get(), 2, value);
}
inline void SetTextData(void* object, std::u16string_view key, std::u16string_view value) {
    ForgetHeld(object, key);
    FSetUserData(object, CText(key).get(), 3, CText(value).get());
}
inline void SetPointerData(void* object, std::u16string_view key, void* value) {
    ForgetHeld(object, key);
    FSetUserData(object, CText(key).get(), 6, value);
}
inline void DeleteData(void* object, std::u16string_view key) {
    ForgetHeld(object, key);
    FDeleteUserData(object, CText(key).get());
}
// The datum, from the data read at once when they can tell (held may be null or another
// object's).
inline FEventParameter UserData(void* object, std::u16string_view key, const HeldUserData* held) {
    if (held != nullptr && held->Object() == object)
        if (const FEventParameter* value = held->Find(key)) return *value;
    return UserData(object, key);
}
// The same, reading first (from the data read at once when they can tell): a datum that
// already holds the value (or is already absent) is not written again.
inline void RenewDoubleData(void* object, std::u16string_view key, std::optional<double> value) {
    const FEventParameter held = UserData(object, key, CurrentHeld());
    if (!value) {
        if (held.kind != -1) DeleteData(object, key);
    } else if (held.kind != 2 || held.real != *value) {
        SetDoubleData(object, key, *value);
    }
}
inline void RenewTextData(void* object, std::u16string_view key, std::u16string_view value) {
    const FEventParameter held = UserData(object, key, CurrentHeld());
    if (held.kind != 3 || held.text == nullptr || value != held.text)
        SetTextData(object, key, value);
}
inline void* FindByName(int type, std::u16string_view name) {
    return FGetObjectByName(type, CText(name).get());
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
