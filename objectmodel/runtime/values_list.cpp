/*
 * Keeps a list of variants for automation clients. The collection methods and the enumeration
 * methods work on the same list, so both see what Add, Remove and Clear have done.
 */
#include "value_classes.h"

#include <new>

namespace vesk::cvo {

namespace {

// A list of value copies with the indexing rules of every collection.
class Values final : public com::Object<Values, ICvValues, com::SupportsErrorInfoFor<ICvValues>,
                                        com::IEnumerable> {
  public:
    com::HResult NewEnum(com::IUnknown** out) override {
        if (out == nullptr) return com::E_POINTER;
        // The enumerator is made for this object itself, not for a copy of the list made here.
        return com::NewEnumerator(this, out);
    }
    com::HResult GetItem(std::int32_t index, com::Variant* out) override {
        if (out == nullptr) return com::E_POINTER;
        const com::Variant* value = list_.At(index);
        // At answers null for an index it does not accept; the caller's variant is then left as it
        // was.
        if (value == nullptr) return com::E_FAIL;
        *out = *value;
        return com::S_OK;
    }
    com::HResult Count(std::int32_t* out) override {
        if (out == nullptr) return com::E_POINTER;
        *out = list_.Count();
        return com::S_OK;
    }
    com::HResult Add(const com::Variant& value) override {
        list_.Add(value);
        return com::S_OK;
    }
    com::HResult Remove(std::int32_t index) override { return list_.Remove(index); }
    com::HResult Clear() override {
        list_.Clear();
        return com::S_OK;
    }
    std::size_t EnumCount() const override { return list_.Size(); }
    // The caller keeps the index below EnumCount: unlike GetItem, this method has no result with
    // which to report a bad one.
    void EnumAt(std::size_t index, com::Variant& out) const override { out = list_[index]; }

  private:
    com::ListCore<com::Variant> list_;
};

} // namespace

ICvValues* NewValues() {
    return new (std::nothrow) Values;
}

} // namespace vesk::cvo
