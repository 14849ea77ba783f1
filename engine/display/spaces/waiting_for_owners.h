// WAITING FOR THEIR OWNERS: the least of the services that engine close calls before the
// built-in tools and legends exist. Each keeps its owner's name; the owners' versions replace
// these bodies without touching the callers.
#pragma once

namespace vesk {

// No legend is current.
void ResetCurrentLegend();

} // namespace vesk
