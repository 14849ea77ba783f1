// The clear-text CGM reader: builds the items of each picture of a file in a symbol.
#pragma once

#include <string_view>
#include <vector>

#include "display/render/symbol_drawing.h"
#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

struct TextFile;

struct CgmRead {
    // In: the symbol every picture goes into, or null for one new symbol per picture named by
    // its BEGPIC string. Out: the symbol of the last picture (null when there was none).
    Record* symbol = nullptr;
    // Out: symbols created for subsymbol references not in memory yet, in creation order; each
    // is still to be filled from its own file.
    std::vector<Record*> newSubsymbols;
    // Out: the line reached.
    int line = 1;
    // Direct mode: each primitive is drawn on the installed device with the transform and then
    // removed, attributes go to the device unless overridden; only subsymbol items stay in the
    // symbol, each drawing a new, unnamed-in-the-lookup symbol of the referenced name.
    bool direct = false;
    PlacementTransform transform;
    unsigned overrides = 0;
};

// Reads the whole stream. 0 when the file was accepted; 1 when not, after the line
// "CGM syntax error in line N at identifier 'T'" went to the error reporting (code 99).
// Everything built before the error stays.
int ParseCgmFile(TextFile& file, CgmRead& read);
// The same over text already in memory.
int ParseCgmText(std::u16string_view text, CgmRead& read);

} // namespace vesk
