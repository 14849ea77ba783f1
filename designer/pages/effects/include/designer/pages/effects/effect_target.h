// The one face the pages see of anything with graphic settings: the workspace, its highlighting,
// a graphic type, a sub-symbol or flag-model pole of one, a property, a property filter, a flag
// or pattern model. Each object's adapter (cvo_targets.h) also says what an empty row does to it.
#pragma once

#include <cstdint>

#include "platform/com/variant.h"

namespace vesk::designer::pages::effects {

class EffectTarget {
  public:
    virtual ~EffectTarget() = default;
    virtual bool IsSet(std::int32_t effect) = 0;
    // Only asked for an effect that is set.
    virtual com::Variant Get(std::int32_t effect) = 0;
    virtual void Set(std::int32_t effect, const com::Variant& value) = 0;
    // What an empty row writes: removes the effect, sets it to the empty text, or nothing.
    // True when it changed something.
    virtual bool Clear(std::int32_t effect) = 0;
};

} // namespace vesk::designer::pages::effects

#include <functional>
#include <memory>

namespace vesk::designer::pages::effects {

// Wraps a target in another (a recorder); empty: the target as it is.
using TargetDecorator = std::function<std::unique_ptr<EffectTarget>(std::unique_ptr<EffectTarget>)>;

inline std::unique_ptr<EffectTarget> Decorated(const TargetDecorator& decorate,
                                               std::unique_ptr<EffectTarget> target) {
    return decorate ? decorate(std::move(target)) : std::move(target);
}

} // namespace vesk::designer::pages::effects
