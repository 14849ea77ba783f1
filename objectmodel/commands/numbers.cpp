/*
 * Parses a whole number strictly: after trimming, the entire text has to be consumed, so "12"
 * gives 12 while "12px" and an empty text give none.
 */
#include "commands/numbers.h"

#include "session/split.h"

#include <charconv>
#include <string>

namespace vesk::objectmodel::commands {

std::optional<int> ParseInteger(std::u16string_view text) {
    text = TrimBlanks(text);
    std::string narrow;
    for (char16_t c : text) {
        if (c > 0x7F) return std::nullopt;
        narrow += static_cast<char>(c);
    }
    // from_chars accepts a leading minus but not a plus.
    if (!narrow.empty() && narrow.front() == '+') narrow.erase(0, 1);
    int value = 0;
    const char* end = narrow.data() + narrow.size();
    const auto [stop, error] = std::from_chars(narrow.data(), end, value);
    if (narrow.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

} // namespace vesk::objectmodel::commands
