// Calls of the object model for the plug-in: a failed call throws its description, so that a
// step that may fail is one try block; and the small conversions the calls need.
#pragma once

#include "cvo/values.h"
#include "platform/com/variant.h"
#include "platform/text/utf.h"
#include "spatial/common/cvo_calls.h"

#include <optional>
#include <string>

namespace vesk::plugin::cvo_calls {

using spatial::cvo_calls::Check;
using spatial::cvo_calls::New;

// A value as text; nothing for a value that has none.
inline std::optional<std::string> TextOf(const com::Variant& value) {
    if (value.IsEmpty() || value.Type() == com::VarType::Null) return std::nullopt;
    com::Variant text;
    if (com::Failed(com::ChangeType(value, com::VarType::Bstr, text))) return std::nullopt;
    return text::ToUtf8(text.Text());
}

} // namespace vesk::plugin::cvo_calls
