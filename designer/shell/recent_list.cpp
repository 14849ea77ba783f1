#include "designer/shell/recent_list.h"

#include <utility>

namespace vesk::designer::shell {

void UpdateRecent(RecentList& list, std::u16string_view path) {
    for (std::size_t i = 0; i < 3; ++i)
        if (list[i] == path) list[i].clear();
    // Each entry moves down one place until the first free one takes it.
    std::u16string moving = std::exchange(list[0], std::u16string(path));
    for (std::size_t i = 1; i < list.size() && !moving.empty(); ++i)
        moving = std::exchange(list[i], std::move(moving));
}

} // namespace vesk::designer::shell
