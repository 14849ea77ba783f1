// Symbols named by DXF files: background plans and subsymbols read from the symbol folder.
#pragma once

#include <string_view>

#include "store/record.h"

namespace vesk {

// Whether the name is that of a DXF file (ending in ".dxf" or ".DXF").
bool IsDxfSymbolName(std::u16string_view name);

// The symbol of that name: one in memory, else a new symbol of the name read from the file in
// the symbol folder (found as LoadSymbol finds a file). Null when the file does not open (error 1
// with argument checking on); a file that does not parse keeps what was read before the line.
Record* LoadDxfSymbol(std::u16string_view name);

// Reads the file of the symbol's own name into it, as above. False when it does not open.
bool FillDxfSymbol(Record* symbol, std::u16string_view name);

} // namespace vesk
