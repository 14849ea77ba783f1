// The component's classes in the closed registry, under their programmatic identifiers
// ("CvToolsComp.CvPrint" and its versioned form), so that models and hosts can name them.
#pragma once

#include "platform/com/result.h"

#define VESK_TOOLS_API __attribute__((visibility("default")))

namespace vesk::tools {

// Registers every class; S_FALSE when they already are.
VESK_TOOLS_API com::HResult RegisterToolClasses();
VESK_TOOLS_API void UnregisterToolClasses();

} // namespace vesk::tools
