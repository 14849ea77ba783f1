// The shipped library registers its classes when it is loaded and revokes them when unloaded.
#include "automation.h"

namespace {

[[gnu::constructor]] void RegisterOnLoad() {
    vesk::spatial::link::RegisterLinkClasses();
}

[[gnu::destructor]] void UnregisterOnUnload() {
    vesk::spatial::link::UnregisterLinkClasses();
}

} // namespace
