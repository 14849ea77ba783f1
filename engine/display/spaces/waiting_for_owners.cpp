// WAITING FOR THEIR OWNERS; see the header.
#include "display/spaces/waiting_for_owners.h"

namespace vesk {

void ResetCurrentLegend() {}

} // namespace vesk
