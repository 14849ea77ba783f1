// A chosen folder as the workspace stores it: relative to the session's folder, worked out on
// whole path components.
#pragma once

#include <filesystem>
#include <string>

namespace vesk::designer::pages {

// "." for the base itself, "./x/y" below it, "../x" beside it, "../.." above it; the folder
// unchanged when it shares no root with the base or either path is not absolute.
std::u16string RelativeFolder(const std::filesystem::path& base,
                              const std::filesystem::path& folder);

} // namespace vesk::designer::pages
