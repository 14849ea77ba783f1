// The object model's calls as exceptions, for the generator's code.
#pragma once

#include "spatial/common/cvo_calls.h"

namespace vesk::spatial::docgen {

using cvo_calls::Check;
using cvo_calls::New;

} // namespace vesk::spatial::docgen
