// Texts the workspace shows and traces, as hosts know them.
#pragma once

#include <string_view>

namespace vesk::objectmodel::texts {

// Keeps the workspace's fixed display and trace texts in one place; those ending in a colon and a
// space leave room for a value to follow.
inline constexpr std::u16string_view kOpeningSession = u"Opening schematic session...";
inline constexpr std::u16string_view kReady = u"Ready...";
inline constexpr std::u16string_view kClosingSession = u"Closing schematic session...";
inline constexpr std::u16string_view kInitTrace = u"Init of CvWorkspace, session name : ";
inline constexpr std::u16string_view kOpenTrace = u"Open session file : ";
// Labels and file patterns alternate, separated by bars, and a double bar ends the list.
inline constexpr std::u16string_view kSessionFilter =
    u"Session Files (*.ini)|*.ini|All Files (*.*)|*.*||";
inline constexpr std::u16string_view kHelpFileName = u"CVOUser22.chm";
inline constexpr std::u16string_view kTypeUnknown = u" : Type unknown";

} // namespace vesk::objectmodel::texts
