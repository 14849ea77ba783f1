/*
 * Walks a collection by position, using only the count and entry access of its source. A new
 * enumerator starts at position 0 and a clone at the current position of its original; both share
 * the source, but each then advances on its own.
 */
#include "platform/com/collection.h"

#include <new>

namespace vesk::com {

namespace {

class Enumerator final : public Object<Enumerator, IEnumVariant> {
  public:
    Enumerator(Ptr<IEnumerable> source, std::size_t position)
        : source_(std::move(source)), position_(position) {}

    HResult Next(std::uint32_t count, Variant* items, std::uint32_t* fetched) override {
        if (items == nullptr || (count != 1 && fetched == nullptr)) return E_POINTER;
        if (!source_) return E_FAIL;
        std::uint32_t n = 0;
        // The count is read at every step: the collection may change between calls.
        while (n < count && position_ < source_->EnumCount()) {
            source_->EnumAt(position_, items[n]);
            ++position_;
            ++n;
        }
        if (fetched != nullptr) *fetched = n;
        // With two entries left, a request for three copies two and answers S_FALSE; a request for
        // none answers S_OK even at the end.
        return n < count ? S_FALSE : S_OK;
    }

    HResult Skip(std::uint32_t count) override {
        if (!source_) return E_FAIL;
        const std::size_t size = source_->EnumCount();
        // The collection may have shrunk below the position; with size 2 and position 3 a plain
        // subtraction would wrap round to a huge number.
        const std::size_t left = position_ < size ? size - position_ : 0;
        if (count > left) {
            position_ = size;
            return S_FALSE;
        }
        position_ += count;
        return S_OK;
    }

    HResult Reset() override {
        if (!source_) return E_FAIL;
        position_ = 0;
        return S_OK;
    }

    HResult Clone(IEnumVariant** out) override {
        if (out == nullptr) return E_POINTER;
        auto* copy = new (std::nothrow) Enumerator(source_, position_);
        if (copy == nullptr) return E_OUTOFMEMORY;
        *out = Ptr<IEnumVariant>(copy).Detach();
        return S_OK;
    }

  private:
    Ptr<IEnumerable> source_;
    std::size_t position_;
};

} // namespace

HResult NewEnumerator(IEnumerable* source, IUnknown** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    auto* e = new (std::nothrow) Enumerator(Ptr<IEnumerable>(source), 0);
    if (e == nullptr) return E_OUTOFMEMORY;
    // This reference keeps the enumerator alive during the query; when it is released, a failed
    // query leaves no other and the object goes.
    Ptr<IEnumVariant> hold(e);
    return e->QueryInterface(IUnknown::kIid, reinterpret_cast<void**>(out));
}

} // namespace vesk::com
