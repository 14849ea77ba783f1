/*
 * Runs the four effect calls along one path: the class's finder yields a target or an error
 * number, the code is checked against the family's set, and only then does the engine operation
 * run. Failures are reported under the family's class id. The two calls with an out pointer refuse
 * null before the finder is asked.
 */
#include "graphic_effects.h"

#include "cvo/errors.h"
#include "platform/com/variant.h"

#include <string>

namespace vesk::cvo {
namespace {

constexpr std::int32_t kEffectNotImplemented = 1226;

// Errors of the conversion carry their text; errors of finding the target their number.
com::HResult Text(const EffectFamily& family, const std::u16string& text) {
    // Empty text is how the conversion signals success.
    return text.empty() ? com::S_OK : ReportErrorText(family.clsid, text);
}

com::HResult NotImplemented(const EffectFamily& family) {
    return ReportErrorText(family.clsid, *OwnMessageText(kEffectNotImplemented));
}

// Runs then on the target the call reaches, after the code's membership is checked.
template <typename Then>
com::HResult OnTarget(const EffectFamily& family, const FindEffectTarget& find, std::int32_t effect,
                      Then then) {
    // The finder runs anew for each call, so the target is as current as the call itself. A family
    // without a finder ends with message 1226.
    const EffectReach reach = find ? find() : EffectReach::Fail(kEffectNotImplemented);
    // A missing target is reported before the code is looked at, so a wrong code on a deleted
    // object gives the object's error.
    if (reach.error != 0) return ReportError(family.clsid, reach.error);
    if (!EffectSetHas(family.set, effect)) return NotImplemented(family);
    return then(reach.target);
}

} // namespace

com::HResult GetEffectOn(const EffectFamily& family, const FindEffectTarget& find,
                         std::int32_t effect, com::Variant* out) {
    if (!out) return com::E_POINTER;
    return OnTarget(family, find, effect, [&](const EffectTarget& target) {
        com::Variant value;
        const std::u16string error = GetEngineEffect(target, effect, value);
        // The value is read into a local and moved out only on success, which keeps the caller's
        // variant unchanged after a failure.
        if (error.empty()) *out = std::move(value);
        return Text(family, error);
    });
}

com::HResult SetEffectOn(const EffectFamily& family, const FindEffectTarget& find,
                         std::int32_t effect, const com::Variant& value) {
    return OnTarget(family, find, effect, [&](const EffectTarget& target) {
        return Text(family, SetEngineEffect(target, effect, value));
    });
}

com::HResult RemoveEffectOn(const EffectFamily& family, const FindEffectTarget& find,
                            std::int32_t effect) {
    return OnTarget(family, find, effect, [&](const EffectTarget& target) {
        UnsetEngineEffect(target, effect);
        return com::S_OK;
    });
}

com::HResult IsEffectSetOn(const EffectFamily& family, const FindEffectTarget& find,
                           std::int32_t effect, std::int16_t* out) {
    if (!out) return com::E_POINTER;
    return OnTarget(family, find, effect, [&](const EffectTarget& target) {
        *out = IsEngineEffectSet(target, effect) ? com::kVariantTrue : com::kVariantFalse;
        return com::S_OK;
    });
}

} // namespace vesk::cvo
