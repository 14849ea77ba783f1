// Calls by name on outside objects whose types the components never learn.
#pragma once

#include "platform/com/dispatch.h"

#include <string>
#include <string_view>

namespace vesk::tools {

// Calls the member with no arguments; the result, when the caller wants it.
com::HResult CallMember(com::IDispatch* object, std::u16string_view member,
                        com::Variant* result = nullptr);
// The member's answer read as true or false.
com::HResult CallForBool(com::IDispatch* object, std::u16string_view member, bool* out);
// The member's answer read as text.
com::HResult CallForText(com::IDispatch* object, std::u16string_view member, std::u16string* out);

} // namespace vesk::tools
