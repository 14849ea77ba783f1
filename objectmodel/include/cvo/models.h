// Flag models and pattern models as automation objects: a name, the model's graphic effects and
// deletion. Each object holds its engine model; one whose model is gone (deleted, or never given)
// answers "Flag model not found" or "Pattern model not found".
#pragma once

#include "cvo/collections.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::cvo {

struct ICvFlagModel : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvFlagModel");
    virtual com::HResult GetName(std::u16string* out) = 0;
    virtual com::HResult PutName(std::u16string_view name) = 0;
    virtual com::HResult GetEffect(std::int32_t effect, com::Variant* out) = 0;
    virtual com::HResult SetEffect(std::int32_t effect, const com::Variant& value) = 0;
    virtual com::HResult RemoveEffect(std::int32_t effect) = 0;
    virtual com::HResult IsEffectSet(std::int32_t effect, std::int16_t* out) = 0;
    virtual com::HResult Delete() = 0;
};

struct ICvPatternModel : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvPatternModel");
    virtual com::HResult GetName(std::u16string* out) = 0;
    virtual com::HResult PutName(std::u16string_view name) = 0;
    // cvPatternText (1109) when the model draws a text, else cvPatternSymbol (1021).
    virtual com::HResult GetType(std::int32_t* out) = 0;
    virtual com::HResult GetEffect(std::int32_t effect, com::Variant* out) = 0;
    virtual com::HResult SetEffect(std::int32_t effect, const com::Variant& value) = 0;
    virtual com::HResult RemoveEffect(std::int32_t effect) = 0;
    virtual com::HResult IsEffectSet(std::int32_t effect, std::int16_t* out) = 0;
    virtual com::HResult Delete() = 0;
};

inline constexpr com::Guid kCvFlagModelClass = com::Guid::FromName("CVO.CvFlagModel");
inline constexpr com::Guid kCvPatternModelClass = com::Guid::FromName("CVO.CvPatternModel");

} // namespace vesk::cvo
