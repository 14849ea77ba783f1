// Message boxes of the component: a failure is shown as its operation's prefix and the
// failure's description, under the component's title.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::spatial::docgen {

inline constexpr std::u16string_view kTitle = u"CvSpatialDocument";

// Shows prefix + description with an information icon.
void Report(std::u16string_view prefix, std::string_view description);
// Asks; the answer is the button's id (IDYES, IDNO, IDCANCEL).
int Ask(std::u16string_view text, std::uint32_t buttons, std::u16string_view title = kTitle);

} // namespace vesk::spatial::docgen
