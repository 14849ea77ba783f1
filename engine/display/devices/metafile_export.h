// Writing what a space's window shows, and its legend's, as enhanced metafiles.
#pragma once

#include <string>
#include <string_view>

#include "store/record.h"

namespace vesk {

// The name of the space that shows a space's legend: the space's handle in decimal.
std::u16string LegendSpaceName(const Record* space);

// The legend file beside a metafile: its extension replaced by "_Legend.wmf", or that
// appended to a name without one; the folder part is kept as it stands.
std::u16string LegendFileName(std::u16string_view file);

// Records the visible area of the space into the file. 0 when it was written or the space has
// no window (nothing to write); else the error: FERR_CANNOT_OPEN_FILE when the file could not
// be made, FERR_IO when it could not be written whole. A failed file leaves the old one as it
// was.
int WriteSpaceMetafile(Record* space, std::u16string_view file);

} // namespace vesk
