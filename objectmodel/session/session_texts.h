// The texts the session shows and traces, as hosts know them.
#pragma once

#include <string_view>

namespace vesk::objectmodel::texts {

// Each text is one object shared by all sources that include this header, in the UTF-16 units that
// Trace takes.
inline constexpr std::u16string_view kCaption = u"Varoroviro";
inline constexpr std::u16string_view kReadingConfiguration = u"Reading configuration files...";
inline constexpr std::u16string_view kOpeningGraphicSession = u"Opening graphic session...";
inline constexpr std::u16string_view kReadingLegend = u"Reading legend file...";
inline constexpr std::u16string_view kReadingModel = u"Reading model file...";
inline constexpr std::u16string_view kSaveDocument = u"Do you want to save the document?";
inline constexpr std::u16string_view kSaveSession = u"Do you want to save the session?";
// The line feed and the space after it are part of the text.
inline constexpr std::u16string_view kOlderVersion =
    u"The workpsace file is an older version.\n Save it with the current version format ?";
// The failure texts have no placeholder, so a cause has to be added by the code that uses them.
inline constexpr std::u16string_view kFailStatus = u"Fail to set status";
inline constexpr std::u16string_view kFailWaitCursor = u"Fail to set wait cursor";
inline constexpr std::u16string_view kFailUnsetWaitCursor = u"Fail to unset wait cursor";

} // namespace vesk::objectmodel::texts
