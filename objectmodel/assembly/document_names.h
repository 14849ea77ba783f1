// The documents a document type offers to open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel {

// With a query, the row keys of its data, each once (letter case ignored);
// without one, the archives in the session's graphic folder, then the type's
// own name. Nothing for an unknown type or data that cannot be read.
std::vector<std::u16string> DocumentNamesOf(std::u16string_view documentType);

} // namespace vesk::objectmodel
