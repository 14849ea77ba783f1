// Stand-in until DXF files are read: the symbol of a DXF vector image stays empty.
#pragma once

#include <string_view>

#include "store/record.h"

namespace vesk {

// Reads the DXF file at path into the symbol.
void ReadDxfFile(std::u16string_view path, Record* symbol);

} // namespace vesk
