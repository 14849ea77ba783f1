// Dialog fonts for the character set of the user's locale: on an English locale the fonts stay
// as designed; elsewhere the face is left to the font mapper, and East-Asian code pages get a
// face of their script and at least 9 points. The locale is handed in, so tests choose it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::plugin {

struct DialogFont {
    std::u16string face;
    double size = 8.25;
    int charset = 0;
};

struct LocaleInfo {
    std::uint32_t lcid = 0x0409;
    // The locale's default ANSI code page as the platform writes it (it may end in NULs).
    std::function<std::string(std::uint32_t lcid)> code_page_text;
};

// The locale of the process's environment (LC_ALL, LC_CTYPE, LANG), English when unknown.
LocaleInfo EnvironmentLocale();

bool IsEnglishLocale(std::uint32_t lcid);
// The part before the first NUL.
std::string_view TrimAtNull(std::string_view text);
// 0 when the locale gives none.
int AnsiCodePage(const LocaleInfo& locale);
void SetFontCharset(DialogFont& font, int code_page);

// The dialog's own font and each control's (null for a control without one).
void SetFormFont(const LocaleInfo& locale, DialogFont& form,
                 const std::vector<DialogFont*>& controls);

} // namespace vesk::plugin
