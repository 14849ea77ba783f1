// The readers of a net's saved files: the net file (.RES) and the dependency and property files
// (.DEP, .VAR). They rebuild the net through the engine's own operations as they read.
#pragma once

namespace vesk {

struct TextFile;

// What the load asked for; set by the caller before each read.
struct NetReadOptions {
    bool topology = false;
    bool drawings = false;
    bool rerouters = false;
    bool propertyValues = false;
    bool labels = false;
    void* net = nullptr;   // the net given with FNet, or null for a new one per block
    void* space = nullptr; // the space given with FSpace
};

// Each reads the whole stream: 0 when it was read to its end, 1 at the first token no rule
// allows (what was made before stays). line is the line reached.
int ReadNetFile(TextFile& file, const NetReadOptions& options, long& line);
int ReadDependencyFile(TextFile& file, const NetReadOptions& options, long& line);

} // namespace vesk
