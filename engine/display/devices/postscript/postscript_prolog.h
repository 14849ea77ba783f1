// The fixed parts of a PostScript file.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

// The header comments (the title, the paper and a bounding box as the page is drawn: a landscape
// page is drawn on a landscape box, not turned on a portrait one) and the prolog procedures, up
// to and including "%%EndProlog".
void WritePostscriptHeader(std::string& out, std::u16string_view title, bool landscape, bool a3);
// From "showpage" to the last line, "%%Pages: 1", which has no line feed.
void WritePostscriptTrailer(std::string& out);

} // namespace vesk
