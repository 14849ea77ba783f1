// Automation values: a tagged value of one of the automation types, and the
// conversion between them that hosts and the object model rely on.
//
// Conversion rules (ChangeType):
// - to an integer type, real values round half to even (2.5 gives 2, 3.5
//   gives 4); a value outside the target's range, or not finite, gives
//   DISP_E_OVERFLOW;
// - booleans are -1 (true) and 0; any non-zero number converts to true; a
//   boolean's text is "-1" or "0";
// - text is read and written in the C locale whatever the user's locale: blanks
//   around the number, an optional sign, "." as decimal point, an optional
//   exponent, no digit grouping; a text that is not a number gives
//   DISP_E_TYPEMISMATCH; a text to boolean also takes "True" and "False";
// - reals are written in at most 15 significant digits (7 for single
//   precision), without trailing zeros, exponent as "E+20";
// - empty converts to 0, false and ""; null converts to nothing but null;
// - objects convert only to objects (by interface query), never to numbers or
//   text; errors only to errors; dates to and from numbers, not to text.
// A failed conversion leaves the output as it was.
#pragma once

#include "platform/com/result.h"
#include "platform/com/unknown.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::com {

enum class VarType : std::uint16_t {
    Empty = 0,
    Null = 1,
    I2 = 2,
    I4 = 3,
    R4 = 4,
    R8 = 5,
    Date = 7,
    Bstr = 8,
    Dispatch = 9,
    Error = 10,
    Bool = 11,
    Unknown = 13,
    I1 = 16,
    UI1 = 17,
    UI2 = 18,
    UI4 = 19,
    Int = 22,
    UInt = 23,
};

inline constexpr std::int16_t kVariantTrue = -1;
inline constexpr std::int16_t kVariantFalse = 0;

class Variant {
  public:
    Variant() = default;
    Variant(std::int32_t value) : type_(VarType::I4), i_(value) {}
    Variant(double value) : type_(VarType::R8), d_(value) {}
    Variant(bool) = delete; // a boolean is Variant::Boolean: -1 or 0, not 1
    Variant(std::u16string text) : type_(VarType::Bstr), text_(std::move(text)) {}
    Variant(std::u16string_view text) : Variant(std::u16string(text)) {}
    Variant(const char16_t* text) : Variant(std::u16string(text != nullptr ? text : u"")) {}

    static Variant Null();
    static Variant Boolean(bool value);
    static Variant Error(HResult code);
    static Variant Date(double days);
    static Variant Single(float value);
    // An integer of one of the integer types (I1 ... UInt, Bool); the value
    // is wrapped to the type's width. Any other type gives I4.
    static Variant Integer(VarType type, std::int64_t value);
    // An object reference, as a dispatch or plain object value; null is allowed.
    static Variant Dispatch(Ptr<IUnknown> object);
    static Variant Unknown(Ptr<IUnknown> object);

    VarType Type() const { return type_; }
    bool IsEmpty() const { return type_ == VarType::Empty; }
    // The value of an integer, boolean (-1 or 0) or error variant.
    std::int64_t IntegerValue() const { return i_; }
    // The value of a real or date variant.
    double RealValue() const { return d_; }
    const std::u16string& Text() const { return text_; }
    IUnknown* Object() const { return object_.Get(); }

    friend bool operator==(const Variant& a, const Variant& b);

  private:
    Variant(VarType type, std::int64_t i, double d) : type_(type), i_(i), d_(d) {}

    VarType type_ = VarType::Empty;
    std::int64_t i_ = 0;
    double d_ = 0;
    std::u16string text_;
    Ptr<IUnknown> object_;
};

// Converts value to type `to` into out; see the rules above.
HResult ChangeType(const Variant& value, VarType to, Variant& out);

// Numbers as text, the way ChangeType writes and reads them.
std::u16string IntegerToText(std::int64_t value);
std::u16string RealToText(double value, int significantDigits = 15);
// False when the text is not a number in the form ChangeType accepts.
bool TextToReal(std::u16string_view text, double& value);

} // namespace vesk::com
