// Calls into the object model from the designer's windows and dialogs: a failing call becomes
// an exception carrying the object model's description, so a procedure stops at its first
// failure and its caller decides what the user sees.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/error_info.h"
#include "platform/com/result.h"
#include "platform/com/unknown.h"
#include "platform/text/utf.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace vesk::designer::panel {

class ModelFailure : public std::exception {
  public:
    ModelFailure(com::HResult code, std::u16string text)
        : hr(code), description(std::move(text)), utf8_(text::ToUtf8(description)) {}
    const char* what() const noexcept override { return utf8_.c_str(); }

    com::HResult hr;
    std::u16string description;

  private:
    std::string utf8_;
};

inline void Check(com::HResult hr) {
    if (com::Failed(hr)) {
        auto info = com::TakeErrorInfo();
        throw ModelFailure{hr,
                           info ? std::move(info->description) : std::u16string(u"Unknown error")};
    }
}

// An object that must be there (the caller's own object, a look-up just made).
template <typename T> T* Need(const com::Ptr<T>& p) {
    if (!p) throw ModelFailure{com::E_POINTER, u"Object not found"};
    return p.Get();
}

template <typename T> std::u16string NameOf(T* object) {
    if (object == nullptr) throw ModelFailure{com::E_POINTER, u"Object not found"};
    std::u16string name;
    Check(object->GetName(&name));
    return name;
}

template <typename T> std::int32_t TypeOf(T* object) {
    if (object == nullptr) throw ModelFailure{com::E_POINTER, u"Object not found"};
    std::int32_t type = 0;
    Check(object->GetType(&type));
    return type;
}

// The entries of a collection, in its order; none for a null collection.
template <typename Coll> std::vector<com::Ptr<typename Coll::Item>> Items(Coll* collection) {
    std::vector<com::Ptr<typename Coll::Item>> items;
    if (collection == nullptr) return items;
    std::int32_t count = 0;
    Check(collection->Count(&count));
    items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<typename Coll::Item> item;
        Check(collection->GetItem(i, item.Put()));
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace vesk::designer::panel
