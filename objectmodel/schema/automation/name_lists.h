// Lists of names and query parameters as the model keeps them (texts; a parameter that is not
// text is kept as its name followed by ":") and as hosts pass them (collections).
#pragma once

#include "cvo/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk::cvo {

// Null when memory runs out.
com::Ptr<ICvNames> NamesCollection(const std::vector<std::u16string>& names);
com::Ptr<ICvParameters> ParametersCollection(const std::vector<std::u16string>& stored);

// The names of items 1 to Count in order (none for a null list); false when an item is
// missing, holds one of the refused units, or is empty unless empty names are allowed.
bool NamesOfCollection(ICvNames* names, std::u16string_view refused,
                       std::vector<std::u16string>& out, bool allowEmpty = false);
bool StoredParameters(ICvParameters* parameters, std::vector<std::u16string>& out);

} // namespace vesk::cvo
