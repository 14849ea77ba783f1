// printf-style formatting into UTF-16, with the meaning of the Windows wide
// printf family and the C locale always (the decimal point is ".").
//
// The format string is always a constant of the program, never data read from
// a file, a model or a caller: data goes in the arguments ("%s").
//
// Conversions: %d %i %u %x %X %o %f %F %e %E %g %G %c %s %S %%, with the flags
// "-", "0", "+", " ", "#", a width and a precision (either may be "*", taken
// from an integer argument). Length modifiers (h, l, ll, L, I64, z, ...) are
// accepted and ignored: the arguments carry their own types. %s takes a UTF-16
// string, %c one UTF-16 unit. Integers given to %u, %x, %X, %o are read as
// unsigned of their own width (-1 as an int prints ffffffff). An integer given
// to a floating conversion is converted, a floating value given to an integer
// conversion is truncated toward zero; a string given to a number conversion
// (or a number to %s) is written as it is. A conversion without an argument,
// or an unknown one, is written as it stands.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace vesk::text {

// One argument, with its type kept.
struct FormatArg {
    enum class Kind { Signed, Unsigned, Floating, Unit, String };
    Kind kind;
    int size = 0; // width in bytes of an integer argument
    long long i = 0;
    unsigned long long u = 0;
    double f = 0;
    std::u16string_view s;
};

namespace detail {

template <typename T> FormatArg MakeArg(const T& value) {
    using U = std::remove_cvref_t<T>;
    FormatArg a{};
    if constexpr (std::same_as<U, char16_t> || std::same_as<U, char>) {
        a.kind = FormatArg::Kind::Unit;
        a.u = static_cast<std::make_unsigned_t<U>>(value);
    } else if constexpr (std::same_as<U, bool>) {
        a.kind = FormatArg::Kind::Signed;
        a.size = sizeof(int);
        a.i = value ? 1 : 0;
    } else if constexpr (std::is_enum_v<U>) {
        return MakeArg(static_cast<std::underlying_type_t<U>>(value));
    } else if constexpr (std::signed_integral<U>) {
        a.kind = FormatArg::Kind::Signed;
        a.size = sizeof(U);
        a.i = value;
    } else if constexpr (std::unsigned_integral<U>) {
        a.kind = FormatArg::Kind::Unsigned;
        a.size = sizeof(U);
        a.u = value;
    } else if constexpr (std::floating_point<U>) {
        a.kind = FormatArg::Kind::Floating;
        a.f = static_cast<double>(value);
    } else if constexpr (std::is_convertible_v<const T&, std::u16string_view> &&
                         !std::is_pointer_v<U>) {
        a.kind = FormatArg::Kind::String;
        a.s = std::u16string_view(value);
    } else if constexpr (std::same_as<U, const char16_t*> || std::same_as<U, char16_t*>) {
        a.kind = FormatArg::Kind::String;
        a.s = value != nullptr ? std::u16string_view(value) : std::u16string_view(u"(null)");
    } else {
        static_assert(sizeof(U) == 0, "Format takes numbers, UTF-16 units and UTF-16 strings");
    }
    return a;
}

} // namespace detail

// "%d" and "%.<precision>f" appended to out, without parsing a format: for writers of many
// numbers, such as the call journal. The text is the one Format gives.
void AppendDecimal(std::u16string& out, long long value);
void AppendFixed(std::u16string& out, double value, int precision);

// The untyped worker behind Format.
std::u16string FormatArgs(std::u16string_view format, const FormatArg* args, std::size_t count);

template <typename... Args> std::u16string Format(std::u16string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
        return FormatArgs(format, nullptr, 0);
    } else {
        const FormatArg list[] = {detail::MakeArg(args)...};
        return FormatArgs(format, list, sizeof...(Args));
    }
}

} // namespace vesk::text
