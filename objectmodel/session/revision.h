// Change stamps. One counter serves the whole process, so a stamp taken later is larger than
// every stamp taken before, across sessions and reloaded models alike: a reader that kept the
// stamp it saw knows something moved when the stamp differs.
#pragma once

#include <cstdint>

namespace vesk::objectmodel {

std::int64_t NewRevision();

} // namespace vesk::objectmodel
