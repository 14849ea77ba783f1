/*
 * Picks charset, face and size for dialog fonts from a locale. EnvironmentLocale turns the process
 * environment into an lcid and a code page lookup, AnsiCodePage reads that lookup's text as a
 * number, and SetFontCharset maps the number to font settings through kFonts. SetFormFont chains
 * these steps for a whole dialog and stops early on English locales.
 */
#include "spatial/plugin/font_setup.h"

#include <charconv>
#include <cstdlib>

namespace vesk::plugin {
namespace {

struct CodePageFont {
    int code_page;
    int charset;
    const char16_t* face; // null: left to the font mapper
};

constexpr CodePageFont kFonts[] = {
    {1250, 238, nullptr},
    {1251, 204, nullptr},
    {1252, 0, nullptr},
    {1253, 161, nullptr},
    {1254, 162, nullptr},
    {1255, 177, nullptr},
    {1256, 178, nullptr},
    {1257, 186, nullptr},
    {932, 128, u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF"},
    {936, 134, u"\u5B8B\u4F53"},
    {949, 129, u"\uAD74\uB9BC"},
    {950, 136, u"\u65B0\u7D30\u660E\u9AD4"},
};
constexpr int kOtherCharset = 1;
constexpr double kEastAsianMinimumSize = 9;

struct KnownLocale {
    const char* prefix; // language, or language and territory
    std::uint32_t lcid;
    const char* code_page;
};

// Longer prefixes first, so a territory wins over its language.
constexpr KnownLocale kLocales[] = {
    {"en_GB", 0x0809, "1252"}, {"en_AU", 0x0C09, "1252"}, {"en_CA", 0x1009, "1252"},
    {"zh_TW", 0x0404, "950"},  {"zh_HK", 0x0C04, "950"},  {"zh", 0x0804, "936"},
    {"en", 0x0409, "1252"},    {"fr", 0x040C, "1252"},    {"de", 0x0407, "1252"},
    {"es", 0x0C0A, "1252"},    {"it", 0x0410, "1252"},    {"nl", 0x0413, "1252"},
    {"pt", 0x0816, "1252"},    {"pl", 0x0415, "1250"},    {"cs", 0x0405, "1250"},
    {"hu", 0x040E, "1250"},    {"ru", 0x0419, "1251"},    {"uk", 0x0422, "1251"},
    {"el", 0x0408, "1253"},    {"tr", 0x041F, "1254"},    {"he", 0x040D, "1255"},
    {"ar", 0x0401, "1256"},    {"lt", 0x0427, "1257"},    {"lv", 0x0426, "1257"},
    {"ja", 0x0411, "932"},     {"ko", 0x0412, "949"},     {"th", 0x041E, "874"},
};

// The first matching prefix wins: "zh_TW.UTF-8" stops at "zh_TW" with 0x0404, while "zh_CN.UTF-8"
// falls through to "zh" with 0x0804. A name shorter than a prefix cannot match it.
const KnownLocale* FindLocale(std::string_view name) {
    for (const KnownLocale& l : kLocales)
        if (name.substr(0, std::char_traits<char>::length(l.prefix)) == l.prefix) return &l;
    return nullptr;
}

} // namespace

LocaleInfo EnvironmentLocale() {
    LocaleInfo info;
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        if (const KnownLocale* l = FindLocale(value)) info.lcid = l->lcid;
        // The first variable that is set and not empty decides, even if its locale is unknown:
        // LC_ALL=C keeps the default 0x0409 whatever LANG says.
        break;
    }
    info.code_page_text = [](std::uint32_t lcid) -> std::string {
        for (const KnownLocale& l : kLocales)
            if (l.lcid == lcid) return l.code_page;
        return {};
    };
    return info;
}

bool IsEnglishLocale(std::uint32_t lcid) {
    // Primary language English (0x09) with sublanguages 1 to 13.
    const std::uint32_t sublanguage = lcid >> 10;
    // The low ten bits hold the primary language and the rest the sublanguage: 0x0809 splits into
    // 0x09 and 2, so it is English.
    return (lcid & 0x3FF) == 0x09 && sublanguage >= 1 && sublanguage <= 13 && lcid <= 0xFFFF;
}

std::string_view TrimAtNull(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

int AnsiCodePage(const LocaleInfo& locale) {
    if (!locale.code_page_text) return 0;
    const std::string text = locale.code_page_text(locale.lcid);
    const std::string_view digits = TrimAtNull(text);
    int code_page = 0;
    // Reads the leading digits only; text that is empty or starts otherwise leaves code_page at 0.
    std::from_chars(digits.data(), digits.data() + digits.size(), code_page);
    return code_page;
}

// A code page outside the table, such as 874 for "th", gets kOtherCharset and no face, and its
// size is kept. For 932 a size of 8.25 is raised to 9, while 10 stays 10.
void SetFontCharset(DialogFont& font, int code_page) {
    for (const CodePageFont& f : kFonts) {
        if (f.code_page != code_page) continue;
        font.charset = f.charset;
        font.face = f.face ? f.face : u"";
        if (f.face && font.size < kEastAsianMinimumSize) font.size = kEastAsianMinimumSize;
        return;
    }
    font.charset = kOtherCharset;
    font.face.clear();
}

void SetFormFont(const LocaleInfo& locale, DialogFont& form,
                 const std::vector<DialogFont*>& controls) {
    if (IsEnglishLocale(locale.lcid)) return;
    const int code_page = AnsiCodePage(locale);
    // The form itself only loses its face; charset and size change on the controls alone.
    form.face.clear();
    for (DialogFont* font : controls)
        if (font != nullptr) SetFontCharset(*font, code_page);
}

} // namespace vesk::plugin
