// WAITING FOR THEIR OWNERS: the least of the services that engine close calls before the
// built-in tools exist. Each keeps its owner's name; the owners' versions replace
// these bodies without touching the callers.
#pragma once

namespace vesk {

// The built-in tools' preference table.
void FreeToolPreferences();

} // namespace vesk
