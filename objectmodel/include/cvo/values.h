// Value classes: they hold data only and touch neither the engine nor the
// session. Hosts create them by class; the library creates them for the
// values it hands out.
#pragma once

#include "platform/com/collection.h"
#include "platform/com/error_info.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::cvo {

// An automation boolean: -1 true, 0 false.
using VariantBool = std::int16_t;

struct ICvPoint : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvPoint");
    virtual com::HResult GetX(double* out) = 0;
    virtual com::HResult PutX(double value) = 0;
    virtual com::HResult GetY(double* out) = 0;
    virtual com::HResult PutY(double value) = 0;
};

// A user data key: the name a value is stored under on an object.
struct ICvUserData : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvUserData");
    virtual com::HResult GetName(std::u16string* out) = 0;
    virtual com::HResult PutName(std::u16string_view name) = 0;
};

// A key field name of an element type or a parameter name of a function.
struct ICvName : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvName");
    virtual com::HResult GetName(std::u16string* out) = 0;
    virtual com::HResult PutName(std::u16string_view name) = 0;
};

// A query parameter: its name and whether its value is text.
struct ICvParameter : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvParameter");
    virtual com::HResult GetName(std::u16string* out) = 0;
    virtual com::HResult PutName(std::u16string_view name) = 0;
    // -1 when set, else 0.
    virtual com::HResult GetTextual(VariantBool* out) = 0;
    // Set only by -1; 0 and any other value clear it.
    virtual com::HResult PutTextual(VariantBool value) = 0;
};

// A list of values (copies), reached like a collection.
struct ICvValues : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvValues");
    virtual com::HResult NewEnum(com::IUnknown** out) = 0;
    // A copy of the value at index (any index of 1 or less is the first);
    // E_FAIL past the end.
    virtual com::HResult GetItem(std::int32_t index, com::Variant* out) = 0;
    virtual com::HResult Count(std::int32_t* out) = 0;
    virtual com::HResult Add(const com::Variant& value) = 0;
    // DISP_E_BADINDEX outside 1..Count.
    virtual com::HResult Remove(std::int32_t index) = 0;
    virtual com::HResult Clear() = 0;
};

inline constexpr com::Guid kCvPointClass = com::Guid::FromName("CVO.CvPoint");
inline constexpr com::Guid kCvUserDataClass = com::Guid::FromName("CVO.CvUserData");
inline constexpr com::Guid kCvNameClass = com::Guid::FromName("CVO.CvName");
inline constexpr com::Guid kCvParameterClass = com::Guid::FromName("CVO.CvParameter");
inline constexpr com::Guid kCvValuesClass = com::Guid::FromName("CVO.CvValues");

} // namespace vesk::cvo
