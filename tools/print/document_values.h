// Values a title block takes from the printed view's document: its type's name, its name,
// today's date, or any attribute of the document.
#pragma once

#include "cvo/views.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::tools {

// The value for an attribute name (compared in upper case: "CVG_DOCUMENTTYPE",
// "CVG_DOCUMENTNAME", "DATE"; any other name is asked of the document); nullopt when the
// document has none or cannot be reached. Failures are not reported.
std::optional<std::u16string> DocumentValue(cvo::ICvView* view, std::u16string_view name);

// Today's date in the short form (day/month/year); tests replace the source of the date.
std::u16string Today();
std::function<std::u16string()> SetTodayForTesting(std::function<std::u16string()> today);

} // namespace vesk::tools
