// The per-user settings store: text values by application, section and key,
// kept in one ini file per application under the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::win {

// The folder the store uses, or nullopt when neither variable gives an
// absolute path.
std::optional<std::filesystem::path> SettingsFolder();

std::u16string GetSetting(std::u16string_view app, std::u16string_view section,
                          std::u16string_view key, std::u16string_view defaultValue = {});
bool SaveSetting(std::u16string_view app, std::u16string_view section, std::u16string_view key,
                 std::u16string_view value);
// An empty key deletes the whole section.
bool DeleteSetting(std::u16string_view app, std::u16string_view section,
                   std::u16string_view key = {});

} // namespace vesk::win
