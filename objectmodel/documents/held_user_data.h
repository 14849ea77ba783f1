// An engine object's user data read in one engine call, for a renew that compares several of
// them with its row: each lookup here saves a call of its own.
#pragma once

#include "vesk/vesk_private.h"

#include <cstddef>
#include <string_view>

namespace vesk::documents {

class HeldUserData {
  public:
    explicit HeldUserData(void* object);
    HeldUserData(const HeldUserData&) = delete;
    HeldUserData& operator=(const HeldUserData&) = delete;

    void* Object() const { return object_; }
    // The datum of that name (kind -1 when the object has none), or null when only the engine
    // can tell: the object held more data than were read, or the datum was written since.
    const FEventParameter* Find(std::u16string_view key) const;
    // The datum was written, made or deleted: from now on the engine is asked about it.
    void Forget(std::u16string_view key);

  private:
    static constexpr int kCapacity = 12;
    void* object_;
    int count_ = 0;
    // Every datum the object holds was read.
    bool complete_ = false;
    const FChar* names_[kCapacity];
    // Measured once: most keys differ from the others in length or in a few units.
    std::size_t lengths_[kCapacity];
    FEventParameter values_[kCapacity];
    // Answered for a key the object does not hold.
    FEventParameter none_{};
};

// The data read for the renew under way (null when none): the helpers that write user data
// make it forget what they write.
HeldUserData* CurrentHeld();
void SetCurrentHeld(HeldUserData* held);
inline void ForgetHeld(void* object, std::u16string_view key) {
    if (HeldUserData* held = CurrentHeld(); held != nullptr && held->Object() == object)
        held->Forget(key);
}

} // namespace vesk::documents
