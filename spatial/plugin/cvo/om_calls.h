// Calls of the object model for the plug-in: a failed call throws its description, so that a
// step that may fail is one try block; and the small conversions the calls need.
#pragma once

#include "cvo/values.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/com/variant.h"
#include "platform/text/utf.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace vesk::plugin::cvo_calls {

inline void Check(com::HResult hr, const char* what) {
    if (!com::Failed(hr)) return;
    std::optional<com::ErrorInfo> info = com::TakeErrorInfo();
    throw std::runtime_error(info && !info->description.empty() ? text::ToUtf8(info->description)
                                                                : std::string(what));
}

template <typename I> com::Ptr<I> New(const com::Guid& clsid) {
    com::Ptr<I> object;
    Check(com::CreateInstance(clsid, I::kIid, reinterpret_cast<void**>(object.Put())),
          "an object of the schematic model cannot be made");
    return object;
}

// A value as text; nothing for a value that has none.
inline std::optional<std::string> TextOf(const com::Variant& value) {
    if (value.IsEmpty() || value.Type() == com::VarType::Null) return std::nullopt;
    com::Variant text;
    if (com::Failed(com::ChangeType(value, com::VarType::Bstr, text))) return std::nullopt;
    return text::ToUtf8(text.Text());
}

} // namespace vesk::plugin::cvo_calls
