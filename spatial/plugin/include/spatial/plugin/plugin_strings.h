// The plug-in's own texts by number: captions and tips of its dialogs and its messages.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vesk::plugin {

// Empty for a number the table does not hold.
std::u16string PlugInString(int number);

// A resource library's answer for a number; none when it could not be asked.
using ResourceLibrary = std::function<std::optional<std::u16string>(std::int32_t number)>;
// The library of the plug-in object on this thread (empty: none); returns the previous one.
ResourceLibrary SetResourceLibrary(ResourceLibrary library);
// The text of a number: the library's answer when one is set, else the own table's. The
// library answers "# " and the number for a text it does not hold, and a library that cannot
// answer is passed over; both then give the own table's text. Empty when neither holds it.
std::u16string GetResourceString(std::int32_t number);

// The column headers of the stored-schema list, which the table does not hold.
inline constexpr char16_t kNameColumn[] = u"Document";
inline constexpr char16_t kVersionColumn[] = u"Workorder";

} // namespace vesk::plugin
