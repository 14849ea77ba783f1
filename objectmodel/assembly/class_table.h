// The classes the library registers when it starts.
#pragma once

#include "platform/com/result.h"

namespace vesk::cvo {

com::HResult RegisterClasses();
void UnregisterClasses();

} // namespace vesk::cvo
