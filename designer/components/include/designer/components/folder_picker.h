// Choosing a folder of the file system through the UI services' folder browser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::designer {

// Special folders the browser can start at: 0 the desktop (the top), 5 the user's documents,
// 16 the user's desktop folder; any other number, or one that does not exist here, starts at
// the top as the desktop does.
inline constexpr std::int32_t kFolderDesktop = 0;
inline constexpr std::int32_t kFolderPersonal = 5;
inline constexpr std::int32_t kFolderDesktopDirectory = 16;

// Empties path, shows the browser under prompt and, when the user chose a folder, puts its full
// path (UTF-8 throughout, of any length) in path and returns non-zero. A cancel, or a choice
// that is no folder of the file system, returns 0 with path empty. flags are passed unchanged.
std::int32_t BrowseForFolder(std::u16string& path, std::int32_t root, std::u16string_view prompt,
                             std::uint32_t owner, std::uint32_t flags);

} // namespace vesk::designer
