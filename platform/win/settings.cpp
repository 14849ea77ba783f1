/*
 * Stores small named values for each application in an ini file in the user's configuration
 * folder. FileFor turns the application name into a path, and the three public calls hand that
 * path to the profile functions. With no application name or no usable folder, reading gives the
 * default and writing reports false. Only saving creates the folder.
 */
#include "platform/win/settings.h"

#include <cstdlib>

#include "platform/text/utf.h"
#include "platform/win/ini_file.h"

namespace vesk::win {
namespace {

// The application name becomes one file name and nothing more: anything
// but letters, digits, " ", "-" and "_" (and "." past the first place) is
// written as %XX, so no name can reach another folder.
std::string FileNameFor(std::u16string_view app) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string utf8 = text::ToUtf8(app);
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_' ||
                           (c == '.' && i > 0);
        // The name is escaped byte by byte in UTF-8: "A/B" gives "A%2FB.ini" and ".." gives
        // "%2E..ini". The percent sign is escaped as well, so a name that already contains "%2F"
        // cannot collide with one containing "/".
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xF]);
        }
    }
    return out + ".ini";
}

std::optional<std::u16string> FileFor(std::u16string_view app, bool create) {
    if (app.empty()) return std::nullopt;
    const auto folder = SettingsFolder();
    if (!folder) return std::nullopt;
    if (create) {
        std::error_code ec;
        // The return value is false when the folder already exists, so only the error code tells a
        // failure.
        std::filesystem::create_directories(*folder, ec);
        if (ec) return std::nullopt;
    }
    return text::FromUtf8((*folder / FileNameFor(app)).string());
}

// A view need not end in a zero, which the C-style profile call requires. The temporary string
// lives until the end of the full expression, so its c_str() holds for that call.
std::u16string Terminated(std::u16string_view s) {
    return std::u16string(s);
}

} // namespace

// XDG_CONFIG_HOME comes first, then .config under HOME, so HOME=/home/u gives
// /home/u/.config/vesk. A variable that is unset, empty or relative is passed over, which keeps
// the result independent of the current directory.
std::optional<std::filesystem::path> SettingsFolder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "vesk";
    const char* home = std::getenv("HOME");
    if (home && *home && std::filesystem::path(home).is_absolute())
        return std::filesystem::path(home) / ".config" / "vesk";
    return std::nullopt;
}

std::u16string GetSetting(std::u16string_view app, std::u16string_view section,
                          std::u16string_view key, std::u16string_view defaultValue) {
    const auto file = FileFor(app, false);
    if (!file || section.empty() || key.empty()) return std::u16string(defaultValue);
    // Values keep their blanks: they were stored quoted.
    return GetPrivateProfileString(section, key, defaultValue, *file);
}

bool SaveSetting(std::u16string_view app, std::u16string_view section, std::u16string_view key,
                 std::u16string_view value) {
    const auto file = FileFor(app, true);
    if (!file) return false;
    // The added quotes protect blanks at either end of the value, which reading a profile would
    // otherwise strip; the two extra characters in reserve are for them.
    std::u16string quoted;
    quoted.reserve(value.size() + 2);
    quoted.append(1, u'"').append(value).append(1, u'"');
    return WritePrivateProfileString(Terminated(section).c_str(), Terminated(key).c_str(),
                                     quoted.c_str(), *file);
}

bool DeleteSetting(std::u16string_view app, std::u16string_view section, std::u16string_view key) {
    const auto file = FileFor(app, false);
    if (!file || section.empty()) return false;
    // A null value deletes the key, and a null key deletes the whole section, so an empty key here
    // clears every setting in the section.
    return WritePrivateProfileString(Terminated(section).c_str(),
                                     key.empty() ? nullptr : Terminated(key).c_str(), nullptr,
                                     *file);
}

} // namespace vesk::win
