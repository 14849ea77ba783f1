// The lines of an exchange file, read whole but held within a fixed number of fields of a fixed
// length, so that any line costs bounded memory; and the forgiving number forms of its fields.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vesk {

struct TextFile;

inline constexpr std::size_t kMaxExchangeFields = 32;
inline constexpr std::size_t kMaxExchangeFieldLength = 123;

struct ExchangeLine {
    std::array<std::u16string, kMaxExchangeFields> fields;
    std::size_t count = 0; // fields held
    bool tooManyFields = false;
    long number = 0; // the line's number, from 1

    // The field, or the empty text past the fields held.
    std::u16string_view Field(std::size_t i) const {
        return i < count ? std::u16string_view(fields[i]) : std::u16string_view();
    }
    bool Given(std::size_t i) const { return !Field(i).empty(); }
};

class ExchangeLineReader {
  public:
    ExchangeLineReader(TextFile& file, char16_t separator, char16_t comment)
        : file_(file), separator_(separator), comment_(comment) {}

    // The next line that holds a record (skipped lines count in the numbering); false at the
    // end of the file.
    bool Next(ExchangeLine& line);

  private:
    TextFile& file_;
    char16_t separator_, comment_;
    long number_ = 0;
};

// The leading decimal integer of the field (blanks and a sign before it), 0 when none; a value
// beyond the int range is held at its limit.
int LeadingInt(std::u16string_view field);
// The leading decimal real (sign, digits, point, exponent), 0 when none.
double LeadingReal(std::u16string_view field);

} // namespace vesk
