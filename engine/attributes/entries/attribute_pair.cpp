/*
 * Turns one variable argument into a typed value and wraps such a value in a one-entry list. Both
 * functions take the form from the code's table entry, so value and layout agree when the same
 * code is passed to both.
 */
#include "attributes/entries/attribute_pair.h"

#include "vesk/codes.h"

namespace vesk {

// The argument must have been passed in the type read here, else the behaviour is undefined; an
// unknown code is read as int.
AttrListValue ReadAttributeValue(int code, va_list args) {
    AttrListValue v{};
    v.type = AttrValueType::Int;
    v.i = 0;
    const AttrCodeInfo* info = FindAttributeCode(code);
    const AttrForm form = info != nullptr ? info->form : AttrForm::INT;
    if (form == AttrForm::STRING || form == AttrForm::TEXT) {
        v.type = AttrValueType::String;
        v.s = va_arg(args, const char16_t*);
    } else if (form == AttrForm::OBJECT) {
        v.type = AttrValueType::Pointer;
        v.p = va_arg(args, const void*);
    } else if (form == AttrForm::DOUBLE || form == AttrForm::DOUBLE6) {
        v.type = AttrValueType::Double;
        v.d = va_arg(args, double);
    } else {
        v.i = va_arg(args, int);
    }
    return v;
}

AttrList OneAttributePair(int code, const AttrListValue& value) {
    AttrEntry e{};
    e.code = code;
    const AttrCodeInfo* info = FindAttributeCode(code);
    // An unknown code still gives one entry, not accepted and without layout or value.
    e.accepted = info != nullptr;
    if (e.accepted) {
        e.layout = &ResolveAttrLayout(info->form, {});
        e.count = e.layout->count > 0 ? 1 : 0;
        e.values[0] = value;
    }
    AttrList list;
    list.entries.push_back(e);
    return list;
}

} // namespace vesk
