// The shipped library registers its classes when it is loaded and revokes them when unloaded.
#include "library/tool_classes.h"

namespace {

[[gnu::constructor]] void RegisterOnLoad() {
    vesk::tools::RegisterToolClasses();
}

[[gnu::destructor]] void UnregisterOnUnload() {
    vesk::tools::UnregisterToolClasses();
}

} // namespace
