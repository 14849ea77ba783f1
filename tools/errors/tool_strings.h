// The component's texts in French and English, chosen by the user's language.
#pragma once

#include <optional>
#include <string_view>

namespace vesk::tools {

enum class Language { French, English };

// French when the locale's language (LC_ALL, LC_MESSAGES or LANG) is "fr", else English.
Language LanguageFromEnvironment();
// The language in force; tests set it. Returns the previous one.
Language SetLanguage(Language language);
Language CurrentLanguage();

// The text of string n in the current language; nullopt when there is none.
std::optional<std::u16string_view> ToolString(int n);

} // namespace vesk::tools
