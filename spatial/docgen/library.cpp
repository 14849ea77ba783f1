// The shipped component registers its document builders when it is loaded, so that a session's
// procedure set of a builder's name, or a host, can create one.
#include "builders/cgm_builder.h"

namespace {

[[gnu::constructor]] void RegisterOnLoad() {
    vesk::spatial::docgen::RegisterBuilderClasses();
}

} // namespace
