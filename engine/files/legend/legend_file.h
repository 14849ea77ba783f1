// Legend files (.LEG): per legend its number and name and, per property, the filter values and
// ranges that carry an effect of that legend, with those effects. The reader accepts the current
// keywords and the older spellings alike.
#pragma once

#include "store/record.h"

namespace vesk {

struct TextFile;

// Reads the whole stream, creating a legend per block and attaching its effects to the filter
// entries named. 0 when it was read to its end, 1 at the first token no rule allows (the legends
// made before stay). line is the line reached; last the last legend created (null for none).
int ReadLegendFile(TextFile& file, long& line, Record*& last);

} // namespace vesk
