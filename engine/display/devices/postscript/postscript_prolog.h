// The fixed parts of a PostScript file.
#pragma once

#include <string>

namespace vesk {

// The header comments (with the true paper and orientation) and the prolog procedures, up to
// and including "%%EndProlog".
void WritePostscriptHeader(std::string& out, bool landscape, bool a3);
// From "showpage" to the last line, "%%Pages: 1", which has no line feed.
void WritePostscriptTrailer(std::string& out);

} // namespace vesk
