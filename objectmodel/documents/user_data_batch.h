// The user data one engine object is given at once: gathered, then set in one engine call, in
// the order they were added (an object's data keep their order, which its archive shows). A
// new object of a load gets its position and its type's data so, where each datum cost a call.
#pragma once

#include "documents/held_user_data.h"
#include "documents/scratch_text.h"
#include "vesk/vesk_private.h"

#include <cstddef>
#include <string_view>

namespace vesk::documents {

class UserDataBatch {
  public:
    explicit UserDataBatch(void* object) : object_(object) {}
    ~UserDataBatch() { Flush(); }
    UserDataBatch(const UserDataBatch&) = delete;
    UserDataBatch& operator=(const UserDataBatch&) = delete;

    // Keys are null-terminated and outlive the batch.
    void Double(std::u16string_view key, double value) { Next(key, 2).real = value; }
    void Pointer(std::u16string_view key, void* value) { Next(key, 6).pointer = value; }
    // A text that `read` puts into the EngineText it is given; added only once read returns.
    template <class Read> void Text(std::u16string_view key, Read&& read) {
        if (count_ == kMost) Flush();
        EngineText& text = texts_[count_];
        read(text);
        Next(key, 3).text = text.c_str();
    }
    // Sets what was gathered: before anything that may read the object's data.
    void Flush() {
        if (count_ == 0) return;
        FSetUserDataList(object_, static_cast<int>(count_), names_, values_);
        count_ = 0;
    }

  private:
    static constexpr std::size_t kMost = 4;
    FEventParameter& Next(std::u16string_view key, int kind) {
        if (count_ == kMost) Flush();
        ForgetHeld(object_, key);
        names_[count_] = key.data();
        FEventParameter& value = values_[count_++];
        value = FEventParameter{};
        value.kind = kind;
        return value;
    }

    void* object_;
    std::size_t count_ = 0;
    const FChar* names_[kMost];
    FEventParameter values_[kMost];
    EngineText texts_[kMost];
};

} // namespace vesk::documents
