// The effect family (GetEffect, SetEffect, RemoveEffect, IsEffectSet) of the classes that carry
// settings of their own engine object: nodes, links, drawings, flags and poles. The conversion
// and the checks are the effect table's; a missing target answers the class's "not found".
#pragma once

#include "cvo/graphics.h"
#include "effect_table.h"

#include <string_view>

namespace vesk::cvo {

struct EffectOwner {
    const com::Guid& clsid;
    std::int32_t notFound;
    void* target; // null when gone
};

com::HResult GetOwnEffect(const EffectOwner& owner, std::int32_t effect, com::Variant* out,
                          EffectTargetKind kind = EffectTargetKind::Object);
// A sub-symbol name writes that sub-symbol's setting.
com::HResult SetOwnEffect(const EffectOwner& owner, std::int32_t effect, const com::Variant& value,
                          std::u16string_view subSymbol = {});
com::HResult RemoveOwnEffect(const EffectOwner& owner, std::int32_t effect,
                             std::u16string_view subSymbol = {});
com::HResult IsOwnEffectSet(const EffectOwner& owner, std::int32_t effect, VariantBool* out);

// The four members over Derived::Owner().
template <typename Derived, typename Base> class OwnEffectMembers : public Base {
  public:
    using Base::Base;
    com::HResult GetEffect(std::int32_t effect, com::Variant* out) override {
        return GetOwnEffect(Self().Owner(), effect, out);
    }
    com::HResult SetEffect(std::int32_t effect, const com::Variant& value) override {
        return SetOwnEffect(Self().Owner(), effect, value);
    }
    com::HResult RemoveEffect(std::int32_t effect) override {
        return RemoveOwnEffect(Self().Owner(), effect);
    }
    com::HResult IsEffectSet(std::int32_t effect, VariantBool* out) override {
        return IsOwnEffectSet(Self().Owner(), effect, out);
    }

  private:
    Derived& Self() { return static_cast<Derived&>(*this); }
};

} // namespace vesk::cvo
