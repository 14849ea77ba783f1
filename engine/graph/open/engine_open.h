// Bringing the engine from nothing to a working state: FOpenVesk.
#pragma once

namespace vesk {

// What FOpenVesk returns once the engine is open, and the version the file writers write.
inline constexpr int kEngineVersion = 610;

// The version stored by the last successful open; 0 before it.
int GetEngineVersion();

} // namespace vesk
