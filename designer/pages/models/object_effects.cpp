/*
 * Reads, writes and removes effects whose holder is addressed by a name as well as by an effect
 * number: a flag model's name for a pole, a sub-symbol's name for a graphic type or filter. Bind
 * stores the object and the name, and the other methods pass both on, so it must come first.
 * Results go through Check, so a failed call throws instead of returning a default.
 */
#include "designer/pages/models/object_effects.h"

#include <stdexcept>

namespace vesk::designer::pages::models {

void PoleEffects::Bind(com::Ptr<cvo::ICvGraphicType> type, std::u16string flagModel) {
    type_ = std::move(type);
    flagModel_ = std::move(flagModel);
}

bool PoleEffects::IsSet(std::int32_t effect) {
    std::int16_t set = 0;
    Check(type_->IsPoleEffectSet(flagModel_, effect, &set), "IsPoleEffectSet");
    // Any nonzero flag counts as set, including -1, the usual COM value for true.
    return set != 0;
}

com::Variant PoleEffects::Get(std::int32_t effect) {
    com::Variant value;
    Check(type_->GetPoleEffect(flagModel_, effect, &value), "GetPoleEffect");
    return value;
}

void PoleEffects::Set(std::int32_t effect, const com::Variant& value) {
    Check(type_->SetPoleEffect(flagModel_, effect, value), "SetPoleEffect");
}

void PoleEffects::Remove(std::int32_t effect) {
    Check(type_->RemovePoleEffect(flagModel_, effect), "RemovePoleEffect");
}

void SubSymbolEffects::Bind(com::Ptr<com::IUnknown> owner, std::u16string subSymbol) {
    type_ = owner.As<cvo::ICvGraphicType>();
    // The filter is looked for only when the owner is not a graphic type, so at most one pointer
    // is set and rebinding drops the previous owner. An owner that is neither leaves Bound()
    // false.
    filter_ = type_ ? com::Ptr<cvo::ICvPropertyFilter>() : owner.As<cvo::ICvPropertyFilter>();
    subSymbol_ = std::move(subSymbol);
}

// The callers' generic lambdas are compiled for both interfaces, so each must offer the sub-symbol
// calls under the same names and with matching arguments.
template <typename F> com::HResult SubSymbolEffects::Call(F&& f) {
    if (type_) return f(*type_);
    if (filter_) return f(*filter_);
    throw std::logic_error("the sub-symbol has no owner");
}

bool SubSymbolEffects::IsSet(std::int32_t effect) {
    std::int16_t set = 0;
    Check(Call([&](auto& o) { return o.IsSubSymbolEffectSet(subSymbol_, effect, &set); }),
          "IsSubSymbolEffectSet");
    return set != 0;
}

com::Variant SubSymbolEffects::Get(std::int32_t effect) {
    com::Variant value;
    Check(Call([&](auto& o) { return o.GetSubSymbolEffect(subSymbol_, effect, &value); }),
          "GetSubSymbolEffect");
    return value;
}

void SubSymbolEffects::Set(std::int32_t effect, const com::Variant& value) {
    Check(Call([&](auto& o) { return o.SetSubSymbolEffect(subSymbol_, effect, value); }),
          "SetSubSymbolEffect");
}

void SubSymbolEffects::Remove(std::int32_t effect) {
    Check(Call([&](auto& o) { return o.RemoveSubSymbolEffect(subSymbol_, effect); }),
          "RemoveSubSymbolEffect");
}

} // namespace vesk::designer::pages::models
