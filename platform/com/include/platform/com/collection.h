// Collections handed between hosts and libraries: an ordered list of object
// references (or values) reached by 1-based position, with Count, Add, Remove,
// Clear and an enumerator.
//
// Item takes any index of 1 or less as the first entry and answers E_FAIL past
// the end; Remove answers DISP_E_BADINDEX outside 1..Count. Collections set no
// error information. An enumerator holds a reference to its collection and a
// position that is checked at every step, so a collection changed during an
// enumeration is never read outside its entries.
#pragma once

#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vesk::com {

// A name usable as a template argument, for identifiers of generated
// interfaces.
template <std::size_t N> struct FixedName {
    constexpr FixedName(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view View() const { return {text, N - 1}; }
    char text[N];
};

struct IEnumVariant : IUnknown {
    using Base = IUnknown;
    static constexpr Guid kIid = Guid::FromName("vesk.com.IEnumVariant");
    // Copies up to count entries into items; S_FALSE when fewer remained.
    // fetched may be null only when count is 1.
    virtual HResult Next(std::uint32_t count, Variant* items, std::uint32_t* fetched) = 0;
    virtual HResult Skip(std::uint32_t count) = 0;
    virtual HResult Reset() = 0;
    virtual HResult Clone(IEnumVariant** out) = 0;
};

// What an enumerator reads: implemented by every collection object.
struct IEnumerable : IUnknown {
    using Base = IUnknown;
    static constexpr Guid kIid = Guid::FromName("vesk.com.IEnumerable");
    virtual std::size_t EnumCount() const = 0;
    virtual void EnumAt(std::size_t index, Variant& out) const = 0;
};

// A new enumerator over source, positioned before its first entry.
HResult NewEnumerator(IEnumerable* source, IUnknown** out);

// A collection interface of item interface ItemT; Name gives its identifier.
template <typename ItemT, FixedName Name> struct ICollection : IUnknown {
    using Base = IUnknown;
    using Item = ItemT;
    static constexpr Guid kIid = Guid::FromName(Name.View());
    virtual HResult NewEnum(IUnknown** out) = 0;
    virtual HResult GetItem(std::int32_t index, ItemT** out) = 0;
    virtual HResult Count(std::int32_t* out) = 0;
    virtual HResult Add(ItemT* item) = 0;
    virtual HResult Remove(std::int32_t index) = 0;
    virtual HResult Clear() = 0;
};

// The list behind every collection: entries as stored, null included.
template <typename Element> class ListCore {
  public:
    // The entry Item answers for index (any index of 1 or less is the first);
    // null past the end.
    const Element* At(std::int32_t index) const {
        if (entries_.empty()) return nullptr;
        if (index < 1) index = 1;
        if (static_cast<std::size_t>(index) > entries_.size()) return nullptr;
        return &entries_[static_cast<std::size_t>(index) - 1];
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }
    void Add(Element e) { entries_.push_back(std::move(e)); }
    HResult Remove(std::int32_t index) {
        if (index < 1 || index > Count()) return DISP_E_BADINDEX;
        entries_.erase(entries_.begin() + (index - 1));
        return S_OK;
    }
    void Clear() { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }
    const Element& operator[](std::size_t i) const { return entries_[i]; }

  private:
    std::vector<Element> entries_;
};

// The one implementation of collection interface Coll (an ICollection),
// answering also ISupportErrorInfo for Coll.
template <typename Coll>
class Collection final
    : public Object<Collection<Coll>, Coll, SupportsErrorInfoFor<Coll>, IEnumerable> {
  public:
    using ItemT = typename Coll::Item;

    HResult NewEnum(IUnknown** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        return NewEnumerator(this, out);
    }
    HResult GetItem(std::int32_t index, ItemT** out) override {
        if (out == nullptr) return E_POINTER;
        const Ptr<ItemT>* entry = list_.At(index);
        if (entry == nullptr) return E_FAIL;
        *out = Ptr<ItemT>(*entry).Detach();
        return S_OK;
    }
    HResult Count(std::int32_t* out) override {
        if (out == nullptr) return E_POINTER;
        *out = list_.Count();
        return S_OK;
    }
    HResult Add(ItemT* item) override {
        list_.Add(Ptr<ItemT>(item));
        return S_OK;
    }
    HResult Remove(std::int32_t index) override { return list_.Remove(index); }
    HResult Clear() override {
        list_.Clear();
        return S_OK;
    }
    std::size_t EnumCount() const override { return list_.Size(); }
    void EnumAt(std::size_t index, Variant& out) const override {
        out = Variant::Dispatch(Ptr<IUnknown>(list_[index].Get()));
    }

  private:
    ListCore<Ptr<ItemT>> list_;
};

} // namespace vesk::com
