/*
 * Works on the text of the paths alone, so the folder need not exist and links are not followed.
 */
#include "designer/pages/workspace/relative_folder.h"

#include "platform/text/utf.h"

namespace vesk::designer::pages {

namespace fs = std::filesystem;

std::u16string RelativeFolder(const fs::path& base, const fs::path& folder) {
    const std::u16string unchanged = text::FromUtf8(folder.string());
    if (!base.is_absolute() || !folder.is_absolute()) return unchanged;
    const fs::path relative = folder.lexically_normal().lexically_relative(base.lexically_normal());
    if (relative.empty()) return unchanged;
    std::string text = relative.generic_string();
    // Normalising keeps a final slash, so "x/" is cut to "x" to store one folder in one way.
    while (text.size() > 1 && text.ends_with('/'))
        text.pop_back();
    if (text == "." || text.starts_with("..")) return text::FromUtf8(text);
    return text::FromUtf8("./" + text);
}

} // namespace vesk::designer::pages
