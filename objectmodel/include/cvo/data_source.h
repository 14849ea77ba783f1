// A data source as hosts see it: a named database connection of the session's
// data-source table, read, renamed and given a new connection through its key.
#pragma once

#include "platform/com/unknown.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::cvo {

inline constexpr com::Guid kCvDataSourceClass = com::Guid::FromName("CVO.CvDataSource");

// Every member looks the object's key up in the table first: none there gives
// "Data source not found" (1243). An object made by class name has an empty key.
struct ICvDataSource : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvDataSource");
    virtual com::HResult GetName(std::u16string* out) = 0;
    // The entry's name only: the entry stays under its key.
    virtual com::HResult PutName(std::u16string_view name) = 0;
    virtual com::HResult GetType(std::int32_t* out) = 0;
    // The connection of the entry's kind; E_POINTER when it has none.
    virtual com::HResult GetObject(com::IUnknown** out) = 0;
    virtual com::HResult GetKeyName(std::u16string* out) = 0;
    virtual com::HResult GetFileName(std::u16string* out) = 0;
    virtual com::HResult PutFileName(std::u16string_view name) = 0;
    // Gives the entry a new kind and connection; an object that is no
    // connection leaves it without one.
    virtual com::HResult Change(com::IUnknown* connection, std::int32_t kind) = 0;
};

} // namespace vesk::cvo
