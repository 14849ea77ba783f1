/*
 * Calls a member by name with no arguments and, where asked, converts its answer to a truth value
 * or text; both readers go through CallMember and write the output only after call and conversion
 * succeed.
 */
#include "commands/late_calls.h"

namespace vesk::tools {

com::HResult CallMember(com::IDispatch* object, std::u16string_view member, com::Variant* result) {
    // A caller that wants no result still gives the call a place to write one.
    com::Variant ignored;
    return com::CallByName(object, member, {}, result != nullptr ? result : &ignored);
}

com::HResult CallForBool(com::IDispatch* object, std::u16string_view member, bool* out) {
    com::Variant value, converted;
    com::HResult hr = CallMember(object, member, &value);
    if (com::Failed(hr)) return hr;
    hr = com::ChangeType(value, com::VarType::Bool, converted);
    if (com::Failed(hr)) return hr;
    *out = converted.IntegerValue() != 0;
    return com::S_OK;
}

com::HResult CallForText(com::IDispatch* object, std::u16string_view member, std::u16string* out) {
    com::Variant value, converted;
    com::HResult hr = CallMember(object, member, &value);
    if (com::Failed(hr)) return hr;
    hr = com::ChangeType(value, com::VarType::Bstr, converted);
    if (com::Failed(hr)) return hr;
    *out = converted.Text();
    return com::S_OK;
}

} // namespace vesk::tools
