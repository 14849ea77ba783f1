#include "own_effects.h"

#include "graphic_members.h"

namespace vesk::cvo {
namespace {

com::HResult Answer(const EffectOwner& owner, const std::u16string& error) {
    return error.empty() ? com::S_OK : ReportErrorText(owner.clsid, error);
}

EffectTarget TargetOf(const EffectOwner& owner, std::u16string_view subSymbol) {
    if (subSymbol.empty()) return EffectTarget{EffectTargetKind::Object, owner.target};
    return EffectTarget{EffectTargetKind::ObjectSubSymbol, owner.target, 0,
                        std::u16string(subSymbol)};
}

} // namespace

com::HResult GetOwnEffect(const EffectOwner& owner, std::int32_t effect, com::Variant* out,
                          EffectTargetKind kind) {
    if (out == nullptr) return com::E_POINTER;
    if (owner.target == nullptr) return graphic::Fail(owner.clsid, owner.notFound);
    return Answer(owner, GetEngineEffect(EffectTarget{kind, owner.target}, effect, *out));
}

com::HResult SetOwnEffect(const EffectOwner& owner, std::int32_t effect, const com::Variant& value,
                          std::u16string_view subSymbol) {
    if (owner.target == nullptr) return graphic::Fail(owner.clsid, owner.notFound);
    return Answer(owner, SetEngineEffect(TargetOf(owner, subSymbol), effect, value));
}

com::HResult RemoveOwnEffect(const EffectOwner& owner, std::int32_t effect,
                             std::u16string_view subSymbol) {
    if (owner.target == nullptr) return graphic::Fail(owner.clsid, owner.notFound);
    UnsetEngineEffect(TargetOf(owner, subSymbol), effect);
    return com::S_OK;
}

com::HResult IsOwnEffectSet(const EffectOwner& owner, std::int32_t effect, VariantBool* out) {
    if (out == nullptr) return com::E_POINTER;
    if (owner.target == nullptr) return graphic::Fail(owner.clsid, owner.notFound);
    *out = AsBool(IsEngineEffectSet(TargetOf(owner, {}), effect));
    return com::S_OK;
}

} // namespace vesk::cvo
