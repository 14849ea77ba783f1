// Taking the engine down: what FCloseVesk does after its checks, and what a failed FOpenVesk
// undoes.
#pragma once

namespace vesk {

// Closes the error and journal streams, the engine windows and the window class, deletes every
// record of the store, forgets the predefined records and symbol names, sets argument checking
// and journal recording back to 1 and marks the engine closed. FErrorCode is left as it is.
// Safe to call on a closed or half-opened engine.
void ReleaseEngine();

// Called when an open succeeds. A program may close the engine from an exit handler of its
// own; one registered before the engine first opened runs after the statics the open made are
// destroyed, and such a close then only ends the logs and marks the engine closed.
void WatchProcessEnd();

} // namespace vesk
