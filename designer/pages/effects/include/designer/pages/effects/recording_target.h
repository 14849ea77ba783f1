// A target that passes every call on and writes the calls that change the object down, for the
// tools that show what an edit did and for tests: "Set(1001, I2 1)", "Clear(1007)".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "designer/pages/effects/effect_target.h"

namespace vesk::designer::pages::effects {

class RecordingTarget final : public EffectTarget {
  public:
    RecordingTarget(std::unique_ptr<EffectTarget> inner, std::vector<std::string>& log)
        : inner_(std::move(inner)), log_(log) {}
    bool IsSet(std::int32_t effect) override { return inner_->IsSet(effect); }
    com::Variant Get(std::int32_t effect) override { return inner_->Get(effect); }
    void Set(std::int32_t effect, const com::Variant& value) override;
    bool Clear(std::int32_t effect) override;

  private:
    std::unique_ptr<EffectTarget> inner_;
    std::vector<std::string>& log_;
};

// A value as "I2 1", "BSTR \"255\"", "R8 2.5".
std::string DescribeValue(const com::Variant& value);

} // namespace vesk::designer::pages::effects
