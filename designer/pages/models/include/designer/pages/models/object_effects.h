// The Effects of the object-model objects that hold graphic effects: an object with its own
// effect members (flag and pattern models), the pole of a graphic type for one flag model, and
// one sub-symbol of a graphic type or property filter.
#pragma once

#include <string>

#include "cvo/models.h"
#include "cvo/types.h"
#include "designer/pages/models/effect_rows.h"

namespace vesk::designer::pages::models {

// An object with GetEffect, SetEffect, RemoveEffect and IsEffectSet.
template <typename T> class OwnEffects final : public Effects {
  public:
    explicit OwnEffects(com::Ptr<T> object = {}) : object_(std::move(object)) {}
    void Bind(com::Ptr<T> object) { object_ = std::move(object); }
    T* Object() const { return object_.Get(); }
    bool IsSet(std::int32_t effect) override {
        std::int16_t set = 0;
        Check(object_->IsEffectSet(effect, &set), "IsEffectSet");
        return set != 0;
    }
    com::Variant Get(std::int32_t effect) override {
        com::Variant value;
        Check(object_->GetEffect(effect, &value), "GetEffect");
        return value;
    }
    void Set(std::int32_t effect, const com::Variant& value) override {
        Check(object_->SetEffect(effect, value), "SetEffect");
    }
    void Remove(std::int32_t effect) override {
        Check(object_->RemoveEffect(effect), "RemoveEffect");
    }

  private:
    com::Ptr<T> object_;
};

// The pole of a graphic type for the flag model of that name.
class PoleEffects final : public Effects {
  public:
    void Bind(com::Ptr<cvo::ICvGraphicType> type, std::u16string flagModel);
    cvo::ICvGraphicType* GraphicType() const { return type_.Get(); }
    const std::u16string& FlagModel() const { return flagModel_; }
    bool IsSet(std::int32_t effect) override;
    com::Variant Get(std::int32_t effect) override;
    void Set(std::int32_t effect, const com::Variant& value) override;
    void Remove(std::int32_t effect) override;

  private:
    com::Ptr<cvo::ICvGraphicType> type_;
    std::u16string flagModel_;
};

// A sub-symbol of a graphic type or of a property filter (found by what the owner answers).
class SubSymbolEffects final : public Effects {
  public:
    void Bind(com::Ptr<com::IUnknown> owner, std::u16string subSymbol);
    bool Bound() const { return type_ || filter_; }
    cvo::ICvGraphicType* GraphicType() const { return type_.Get(); }
    cvo::ICvPropertyFilter* Filter() const { return filter_.Get(); }
    bool IsSet(std::int32_t effect) override;
    com::Variant Get(std::int32_t effect) override;
    void Set(std::int32_t effect, const com::Variant& value) override;
    void Remove(std::int32_t effect) override;

  private:
    template <typename F> com::HResult Call(F&& f);
    com::Ptr<cvo::ICvGraphicType> type_;
    com::Ptr<cvo::ICvPropertyFilter> filter_;
    std::u16string subSymbol_;
};

} // namespace vesk::designer::pages::models
