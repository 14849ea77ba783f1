// WAITING FOR THEIR OWNERS: the least of the services that engine open and close, and the
// magnifier, call before the display scratch buffers, the built-in tools, legends
// and the display cycle exist. Each keeps its owner's name; the owners' versions replace
// these bodies without touching the callers.
#pragma once

namespace vesk {

// The built-in tools' preference table.
void FreeToolPreferences();
// No legend is current.
void ResetCurrentLegend();

} // namespace vesk
