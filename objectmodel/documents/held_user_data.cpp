#include "documents/held_user_data.h"

#include <string>

namespace vesk::documents {
namespace {

// Compared from the end: the keys of one object tend to share their first units.
bool SameKey(const FChar* name, std::size_t length, std::u16string_view key) {
    if (name == nullptr || length != key.size()) return false;
    for (std::size_t i = length; i-- > 0;)
        if (name[i] != key[i]) return false;
    return true;
}

HeldUserData* g_current = nullptr;

} // namespace

HeldUserData* CurrentHeld() {
    return g_current;
}

void SetCurrentHeld(HeldUserData* held) {
    g_current = held;
}

HeldUserData::HeldUserData(void* object) : object_(object) {
    none_.kind = -1;
    const int held = FGetAllUserData(object, kCapacity, names_, values_);
    complete_ = held >= 0 && held <= kCapacity;
    count_ = held < 0 ? 0 : (held < kCapacity ? held : kCapacity);
    for (int i = 0; i < count_; ++i)
        lengths_[i] = std::char_traits<char16_t>::length(names_[i]);
}

const FEventParameter* HeldUserData::Find(std::u16string_view key) const {
    // Names are unique on an object: the first that matches is the datum.
    for (int i = 0; i < count_; ++i)
        if (SameKey(names_[i], lengths_[i], key)) return &values_[i];
    return complete_ ? &none_ : nullptr;
}

void HeldUserData::Forget(std::u16string_view key) {
    // A deleted datum takes its name with it: the name is not read again either.
    for (int i = 0; i < count_; ++i)
        if (SameKey(names_[i], lengths_[i], key)) names_[i] = nullptr;
    complete_ = false;
}

} // namespace vesk::documents
