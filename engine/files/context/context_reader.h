// The reader of the context file: it makes pattern models, groups, flag models, properties with
// their filters and effects, and flag creations through the engine's own operations as it reads.
#pragma once

namespace vesk {

struct TextFile;

// Reads the whole stream: 0 when it was read to its end, 1 at the first token no rule allows
// (what was made before stays). line is the line reached.
int ReadContextFile(TextFile& file, long& line);

} // namespace vesk
