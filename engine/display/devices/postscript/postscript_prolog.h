// The fixed parts of a PostScript file.
#pragma once

#include <string>

namespace vesk {

// The header comments and the prolog procedures, up to and including "%%EndProlog". The comments
// are the same for every page but the bounding box, which is the paper's: a landscape page is
// turned on the portrait paper.
void WritePostscriptHeader(std::string& out, bool a3);
// From "showpage" to the last line, "%%Pages: 1", which has no line feed.
void WritePostscriptTrailer(std::string& out);

} // namespace vesk
