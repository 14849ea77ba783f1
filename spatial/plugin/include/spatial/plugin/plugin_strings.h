// The plug-in's own texts by number: captions and tips of its dialogs and its messages.
#pragma once

#include <string>

namespace vesk::plugin {

// Empty for a number the table does not hold.
std::u16string PlugInString(int number);

// The column headers of the stored-schema list, which the table does not hold.
inline constexpr char16_t kNameColumn[] = u"Document";
inline constexpr char16_t kVersionColumn[] = u"Workorder";

} // namespace vesk::plugin
