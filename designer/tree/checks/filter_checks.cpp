/*
 * Decides whether a discrete value or a bounded range may be stored beside the filters a property
 * already has. Both checks ask the property for its specialised interface and its value type, then
 * walk the existing filters, pass over the one with the given number and compare name and value
 * with the rest. The value type picks the comparison: types 1 and 2 go by number, the others by
 * text. A ModelError raised during a check ends as a refusal.
 */
#include "filter_checks.h"

#include "designer/tree/model/object_model.h"
#include "platform/com/variant.h"
#include "platform/forms/numbers.h"

#include <cmath>
#include <string>

namespace vesk::designer::tree {

namespace {

constexpr std::int32_t kValueType = 1048;
constexpr std::int32_t kDiscreteValue = 1060;
constexpr std::int32_t kLowerValue = 1061;
constexpr std::int32_t kUpperValue = 1062;

std::u16string TextOf(const com::Variant& value) {
    com::Variant text;
    Check(com::ChangeType(value, com::VarType::Bstr, text));
    return text.Text();
}

// Text goes through forms::Val, the parser also used for typed input, so both sides of a
// comparison are read by the same rules.
double NumberOf(const com::Variant& value) {
    if (value.Type() == com::VarType::Bstr) return forms::Val(value.Text());
    com::Variant number;
    Check(com::ChangeType(value, com::VarType::R8, number));
    return number.RealValue();
}

// The number a typed value is stored as: a whole number, rounded half to even, on an integer
// property.
double StoredNumber(std::u16string_view text, std::int32_t type) {
    const double number = forms::Val(text);
    // nearbyint follows the current rounding mode, by default nearest with ties to even: 2.5
    // becomes 2 and 3.5 becomes 4.
    return type == 1 ? std::nearbyint(number) : number;
}

std::int32_t ValueType(cvo::ICvProperty* property) {
    com::Variant type;
    Check(property->GetEffect(kValueType, &type));
    return static_cast<std::int32_t>(NumberOf(type));
}

com::Variant Effect(cvo::ICvPropertyFilter* filter, std::int32_t effect) {
    com::Variant value;
    Check(filter->GetEffect(effect, &value));
    return value;
}

// Half-open ranges [lo, up) and [fl, fu) collide; closed ones share any value.
template <typename T>
bool Collide(const T& lo, const T& up, const T& fl, const T& fu, bool closed) {
    // The first two tests look for an end of the new range inside the other; the third catches a
    // new range that encloses it, such as 1 to 10 around 3 to 5.
    if (closed) return (fl <= lo && lo <= fu) || (fl <= up && up <= fu) || (lo <= fl && up >= fu);
    // With [0, 5) and [5, 10) the second test is 5 < 5, so ranges that only touch pass.
    return lo < fu && fl < up;
}

} // namespace

bool CheckDiscreteFilter(cvo::ICvProperty* property, std::u16string_view name,
                         std::u16string_view value, std::int32_t number) {
    if (property == nullptr) return false;
    try {
        const auto discrete = com::Ptr<cvo::ICvProperty>(property).As<cvo::ICvDiscreteProperty>();
        if (!discrete) return false;
        const std::int32_t type = ValueType(property);
        const bool numeric = type == 1 || type == 2;
        bool ok = true;
        com::Ptr<cvo::ICvDiscreteFilters> filters;
        Check(discrete->GetFilters(filters.Put()));
        for (const auto& f : Items(filters.Get())) {
            std::int32_t n = 0;
            Check(f->GetNumber(&n));
            if (n == number) continue;
            if (NameOf(f.Get()) == name) ok = false;
            const com::Variant v = Effect(f.Get(), kDiscreteValue);
            // Typed "12.4" clashes with a stored 12 on type 1, where it rounds to 12, but not on
            // type 2.
            if (numeric ? NumberOf(v) == StoredNumber(value, type) : TextOf(v) == value) ok = false;
        }
        return ok;
    } catch (const ModelError&) {
        // Takes the error information away, so the refusal is told by the return value alone.
        com::TakeErrorInfo();
        return false;
    }
}

bool CheckBoundedFilter(cvo::ICvProperty* property, std::u16string_view name,
                        std::u16string_view lower, std::u16string_view upper, std::int32_t number) {
    if (property == nullptr) return false;
    try {
        const auto bounded = com::Ptr<cvo::ICvProperty>(property).As<cvo::ICvBoundedProperty>();
        if (!bounded) return false;
        const std::int32_t type = ValueType(property);
        bool ok = true;
        const double lo = forms::Val(lower);
        const double up = forms::Val(upper);
        // Equal ends make a half-open range empty, so 5 to 5 is refused here, while type 1 accepts
        // it as the single value 5. Text ends compare by code units, so "10" to "9" is a valid
        // text range.
        if (type == 2 && !(lo < up)) ok = false;
        if (type == 1 && lo > up) ok = false;
        if (type != 1 && type != 2 && !(upper > lower)) ok = false;
        com::Ptr<cvo::ICvBoundedFilters> filters;
        Check(bounded->GetFilters(filters.Put()));
        for (const auto& f : Items(filters.Get())) {
            std::int32_t n = 0;
            Check(f->GetNumber(&n));
            if (n == number) continue;
            if (NameOf(f.Get()) == name) ok = false;
            const com::Variant fl = Effect(f.Get(), kLowerValue);
            const com::Variant fu = Effect(f.Get(), kUpperValue);
            if (type == 1 || type == 2) {
                if (Collide(lo, up, NumberOf(fl), NumberOf(fu), type == 1)) ok = false;
            } else {
                // Collide deduces one type for all four ends and TextOf returns std::u16string, so
                // the views are copied first.
                const std::u16string l(lower);
                const std::u16string u(upper);
                if (Collide(l, u, TextOf(fl), TextOf(fu), false)) ok = false;
            }
        }
        return ok;
    } catch (const ModelError&) {
        com::TakeErrorInfo();
        return false;
    }
}

} // namespace vesk::designer::tree
