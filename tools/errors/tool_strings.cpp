/*
 * Looks a text up by number in a table built from strings.def and returns its French or English
 * column, by the language in force.
 */
#include "errors/tool_strings.h"

#include <cstdlib>
#include <string_view>

namespace vesk::tools {
namespace {

struct Row {
    int id;
    std::u16string_view french;
    std::u16string_view english;
};

constexpr Row kStrings[] = {
#define TOOLS_STRING(id, french, english) {id, french, english},
#include "errors/strings.def"
#undef TOOLS_STRING
};

Language& Current() {
    // The environment is read once, on the first call; afterwards only SetLanguage changes the
    // value.
    static Language language = LanguageFromEnvironment();
    return language;
}

} // namespace

Language LanguageFromEnvironment() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        // An empty variable counts as unset, and the first non-empty one decides: LC_ALL=en_US
        // with LANG=fr_FR gives English.
        if (value == nullptr || *value == '\0') continue;
        return std::string_view(value).starts_with("fr") ? Language::French : Language::English;
    }
    return Language::English;
}

Language SetLanguage(Language language) {
    const Language previous = Current();
    Current() = language;
    return previous;
}

Language CurrentLanguage() {
    return Current();
}

std::optional<std::u16string_view> ToolString(int n) {
    for (const Row& row : kStrings)
        if (row.id == n) return Current() == Language::French ? row.french : row.english;
    return std::nullopt;
}

} // namespace vesk::tools
