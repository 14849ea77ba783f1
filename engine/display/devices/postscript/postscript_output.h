// What the PostScript device writes: 8-bit text whose numbers follow the C conventions
// whatever the process's locale, strings that no text can end, and font names that are names.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace vesk {

// One value for a PostScript format: an integer, a real or a text already in PostScript.
struct PsArg {
    enum Kind { Integer, Real, Text } kind;
    long long i = 0;
    double d = 0;
    std::string_view s;
    PsArg(int v) : kind(Integer), i(v) {}
    PsArg(long long v) : kind(Integer), i(v) {}
    PsArg(double v) : kind(Real), d(v) {}
    PsArg(const char* v) : kind(Text), s(v) {}
    PsArg(std::string_view v) : kind(Text), s(v) {}
    PsArg(const std::string& v) : kind(Text), s(v) {}
};

// Appends the format with %d, %.Nf and %s taken from the arguments in order; a real that is
// not finite is written as 0.
void PsFormat(std::string& out, std::string_view format, std::initializer_list<PsArg> args);

// The inside of a PostScript string: "\", "(" and ")" escaped, the other Latin-1 characters
// outside printable ASCII as octal escapes, anything beyond Latin-1 as "?".
std::string PsStringBody(std::u16string_view text);

// A real truncated toward zero into the int range (NaN gives 0).
int PsTrunc(double value);

// The PostScript font table's entry: 0 is "Times-Italic", 1 to 64 the names set for them; a
// name that is not a plain PostScript name, or an index outside 0..64, reads "Times-Roman".
std::string PsFontName(int index);

} // namespace vesk
