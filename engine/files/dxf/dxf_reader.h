// The ASCII DXF reader: lines, polylines, solids, texts, circles, arcs, blocks and insertions
// of a drawing-exchange file, as items of symbols.
#pragma once

#include <string_view>

#include "store/record.h"

namespace vesk {

struct TextFile;

// Reads the file at path into the symbol (the image's or subsymbol's, made by the caller); each
// block definition goes into a symbol of its own, named by the block. 0 when the file was read to
// its end; 1 when it cannot be opened (error 1 with the path, nothing read); 2 when a group code
// or a number does not parse (error 2 with the path, after the line went to the error reporting),
// everything read before that line staying.
int ReadDxfFile(std::u16string_view path, Record* symbol);
// The same from a stream already open; path names it in the errors.
int ReadDxfStream(TextFile& file, std::u16string_view path, Record* symbol);

} // namespace vesk
