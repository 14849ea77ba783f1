// The designer's own texts that the shell shows: captions of its menus and workspace buttons and
// the questions it asks, by their number in the designer's string table.
#pragma once

#include <cstdint>
#include <string_view>

namespace vesk::designer::shell {

// The program's title: message boxes carry it and the settings are kept under it.
inline constexpr std::u16string_view kProgramTitle = u"CvDesigner2.2";
inline constexpr std::u16string_view kMainCaption = u"Pallimor Varoroviro Designer";
inline constexpr std::u16string_view kSettingsSection = u"SettingsV1.0";
inline constexpr std::u16string_view kReady = u"Ready...";
inline constexpr std::u16string_view kStatusDesignText = u"État";
inline constexpr std::u16string_view kUnableToOpen = u"Unable to open session file : ";
inline constexpr std::int32_t kSaveWorkspaceQuestion = 11562;

// The text of a number; empty for a number the shell does not use.
std::u16string_view ShellText(std::int32_t id);

} // namespace vesk::designer::shell
