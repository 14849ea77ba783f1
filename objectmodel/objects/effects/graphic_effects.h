// The effect family (GetEffect, SetEffect, RemoveEffect, IsEffectSet) as every automation class
// with graphic settings offers it. The class says where one call goes; these do the rest: the
// code must belong to the class's enumeration, values are converted and checked by the effect
// code table, and a failure leaves the engine and the out value as they were.
#pragma once

#include "automation/effect_table.h"
#include "platform/com/guid.h"
#include "platform/com/result.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <functional>

namespace vesk::cvo {

// Where one call reaches: the target, or the message number that says why there is none
// (object not found, closed document, deleted engine object).
struct EffectReach {
    std::int32_t error = 0;
    EffectTarget target{EffectTargetKind::Object};

    static EffectReach Fail(std::int32_t number) { return {number, {EffectTargetKind::Object}}; }
};
using FindEffectTarget = std::function<EffectReach()>;

// The class's error identity and the enumeration its effect argument is taken from.
struct EffectFamily {
    com::Guid clsid;
    EffectSet set;
};

com::HResult GetEffectOn(const EffectFamily& family, const FindEffectTarget& find,
                         std::int32_t effect, com::Variant* out);
com::HResult SetEffectOn(const EffectFamily& family, const FindEffectTarget& find,
                         std::int32_t effect, const com::Variant& value);
// Removing a setting that is not there succeeds and changes nothing.
com::HResult RemoveEffectOn(const EffectFamily& family, const FindEffectTarget& find,
                            std::int32_t effect);
// -1 when the target has its own setting of the code, else 0.
com::HResult IsEffectSetOn(const EffectFamily& family, const FindEffectTarget& find,
                           std::int32_t effect, std::int16_t* out);

} // namespace vesk::cvo
