/*
 * Tells whether a path lies below the session's folder, by making both absolute and normal and
 * looking at the relative path between them.
 */
#include "platform/text/path.h"
#include "session/session_file.h"

#include <filesystem>

namespace vesk::objectmodel {

bool InSessionFolder(std::u16string_view folder, std::u16string_view path) {
    namespace fs = std::filesystem;
    // By the names alone: ".." parts climb, "." parts stay.
    std::error_code error;
    const fs::path base = fs::absolute(text::ToOsPath(folder.empty() ? u"." : folder), error);
    const fs::path file = fs::absolute(text::ToOsPath(path), error);
    if (error) return false;
    // With folder /w/s, /w/s/a/../b.udl gives "b.udl" and is inside; /w/s/../x.udl gives
    // "../x.udl" and is not. The folder itself gives "." and is refused too.
    const fs::path inside = file.lexically_normal().lexically_relative(base.lexically_normal());
    return !inside.empty() && *inside.begin() != ".." && inside != ".";
}

} // namespace vesk::objectmodel
