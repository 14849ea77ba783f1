#include "designer/pages/types/identifier_list.h"

namespace vesk::designer::pages {

std::u16string JoinNames(const std::vector<std::u16string>& names) {
    std::u16string text;
    // Empty names before the first one leave no trace; later ones leave their comma.
    for (const std::u16string& name : names) {
        if (!text.empty()) text += u',';
        text += name;
    }
    return text;
}

std::vector<std::u16string> SplitNames(std::u16string_view text) {
    std::vector<std::u16string> names;
    std::size_t start = 0;
    for (std::size_t comma = text.find(u','); comma != std::u16string_view::npos;
         comma = text.find(u',', start)) {
        names.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    if (start < text.size()) names.emplace_back(text.substr(start));
    return names;
}

} // namespace vesk::designer::pages
