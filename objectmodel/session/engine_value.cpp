/*
 * Converts automation variants to the engine's tagged values and back, with text carried beside
 * the value in a string of its own. The two ways are not mirror images: a character (kind 5)
 * becomes a one-character text, which would come back as kind 3.
 */
#include "session/engine_value.h"

namespace vesk::objectmodel {

using com::VarType;

bool AttributeValueFromVariant(const com::Variant& variant, EngineValue& value,
                               std::u16string& text) {
    value.kind = -1;
    switch (variant.Type()) {
    // The variant already holds each integer type's value sign- or
    // zero-extended; a signed byte is an integer like the others.
    case VarType::I1:
    case VarType::I2:
    case VarType::Bool:
    case VarType::I4:
    case VarType::Error:
    case VarType::UI1:
    case VarType::UI2:
    case VarType::UI4:
    case VarType::UInt:
        value.kind = 1;
        // Keeps the low 32 bits: an unsigned 4294967295 is stored as -1 and goes back to a variant
        // as -1.
        value.integer = static_cast<std::int32_t>(variant.IntegerValue());
        return true;
    case VarType::R4:
    case VarType::R8:
        value.kind = 2;
        value.real = variant.RealValue();
        return true;
    case VarType::Bstr:
        value.kind = 3;
        // The one case that writes text; after the others it still holds what the caller had in
        // it.
        text = variant.Text();
        return true;
    default:
        return false;
    }
}

bool VariantFromAttributeValue(const EngineValue& value, const std::u16string& text,
                               com::Variant& variant) {
    switch (value.kind) {
    case 1:
        variant = com::Variant(value.integer);
        return true;
    case 2:
        variant = com::Variant(value.real);
        return true;
    case 3:
        variant = com::Variant(text);
        return true;
    case 5:
        variant = com::Variant(std::u16string(1, value.character));
        return true;
    default:
        return false;
    }
}

} // namespace vesk::objectmodel
