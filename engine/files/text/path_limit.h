// Composed paths are cut at kMaxPathLength units.
#pragma once

#include "files/text/saved_files.h"

#include <string>

namespace vesk {

// Cuts the path at the limit, never between the two units of a pair.
inline void CutPath(std::u16string& path) {
    if (path.size() <= kMaxPathLength) return;
    std::size_t n = kMaxPathLength;
    const char16_t last = path[n - 1];
    if (last >= 0xD800 && last <= 0xDBFF) --n;
    path.resize(n);
}

} // namespace vesk
