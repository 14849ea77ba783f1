// Writing symbols as clear-text CGM files: one picture per symbol, with the engine's own GDP
// numbers for the reference point, contour, frame, box, ports and subsymbols.
#pragma once

#include <span>
#include <string_view>

#include "store/record.h"

namespace vesk {

struct TextFile;

// Writes one file to the open stream; the caller closes it. With a drawing, its symbol is the
// only picture, named "Figurine", and every coordinate but the vectors is offset by the
// drawing's position (symbols is then ignored); without, each symbol is a picture under its own
// name. (x, y) is the reference point every picture carries.
void WriteCgmFile(Record* drawing, std::span<Record* const> symbols, std::u16string_view name,
                  TextFile& stream, double x, double y);

} // namespace vesk
