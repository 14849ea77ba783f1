// Drawing a CGM vector image: its file read in direct mode onto the installed device, then the
// subsymbol files it names, from its own folder.
#pragma once

#include <string_view>

#include "graph/transform.h"
#include "store/record.h"

namespace vesk {

// Draws the file at path with the transform, keeping in `symbol` (the image's own) the subsymbol
// items met, then draws each of them from "<folder of path><name>.CGM" and removes it. A file
// already being drawn is not drawn again inside itself. Returns 0 when drawn, 1 when the file
// cannot be opened, 2 when it is not valid (reported as errors 1 and 2 with the path).
int LoadCgmVectorImage(std::u16string_view path, Record* symbol, const PlacementTransform& t,
                       unsigned overrides);

} // namespace vesk
