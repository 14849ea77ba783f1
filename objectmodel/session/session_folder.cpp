#include "platform/text/path.h"
#include "session/session_file.h"

#include <algorithm>

namespace vesk::objectmodel {

bool LeavesSessionFolder(std::u16string_view name) {
    const std::u16string normal = text::NormalizeSeparators(name);
    if (normal.starts_with(u'/')) return true;
    int depth = 0;
    for (std::size_t start = 0; start <= normal.size();) {
        const std::size_t end = std::min(normal.find(u'/', start), normal.size());
        const std::u16string_view part = std::u16string_view(normal).substr(start, end - start);
        if (part == u"..") {
            if (--depth < 0) return true;
        } else if (!part.empty() && part != u".") {
            ++depth;
        }
        start = end + 1;
    }
    return false;
}

} // namespace vesk::objectmodel
