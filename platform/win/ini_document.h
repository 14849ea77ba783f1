// An ini file held as its lines, so that writing one value keeps every other
// line (comments, odd lines) as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::win::detail {

class IniDocument {
  public:
    static IniDocument Parse(std::u16string_view text);
    std::u16string Serialize() const;

    std::vector<std::u16string> Sections() const; // first spelling of each, in file order
    std::vector<std::u16string> Keys(std::u16string_view section) const;
    // The raw value (trimmed, quotes kept) of the first matching key of the
    // first matching section.
    std::optional<std::u16string> Value(std::u16string_view section, std::u16string_view key) const;

    void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);
    void DeleteKey(std::u16string_view section, std::u16string_view key);
    void DeleteSection(std::u16string_view section);

  private:
    enum class Kind { Other, Section, Key };
    struct Line {
        Kind kind = Kind::Other;
        std::u16string raw;
        std::u16string name; // section or key name, trimmed
        std::u16string value;
    };
    static Line ParseLine(std::u16string raw);
    // Index of the first header line of the section, and one past its body.
    std::optional<std::pair<std::size_t, std::size_t>> Find(std::u16string_view section) const;

    std::vector<Line> lines_;
};

bool IniNameEqual(std::u16string_view a, std::u16string_view b);
std::u16string_view TrimBlanks(std::u16string_view s);

} // namespace vesk::win::detail
