// The recent-sessions list: four paths, most recent first, no path twice.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vesk::designer::shell {

using RecentList = std::array<std::u16string, 4>;

// The list after closing the session `path`: it goes first; an equal entry among the first three
// (letter case counts) leaves its place, which the entries above it fill; the fourth falls off
// only when the three above it were all taken.
void UpdateRecent(RecentList& list, std::u16string_view path);

} // namespace vesk::designer::shell
