// The rule every name written into a model file keeps, shared by the model and
// the data sources its types name.
#pragma once

#include <string_view>

namespace vesk::objectmodel {

// False when the name holds ":", "#", "-", "//", the double quote or the
// backslash: each has a role in the model's texts.
bool IsValidModelName(std::u16string_view name);

} // namespace vesk::objectmodel
