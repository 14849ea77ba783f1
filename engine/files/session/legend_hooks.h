// What the session files need of the legend files: one legend appended to a saved set, and the
// reader of a legend file.
#pragma once

#include "vesk/vesk.h"

extern "C" VESK_API void FSaveLegend(void* legend, const FChar* name, ...);

namespace vesk {

struct TextFile;

// Reads the whole stream: 0 when it was read to its end, 1 at the first token no rule allows.
// line is the line reached.
int ReadLegendFile(TextFile& file, long& line);

} // namespace vesk
