// Creation of the value classes, for the class table and for the library's
// own methods that hand values out. Each returns a new object with no
// reference taken, or null when memory runs out.
#pragma once

#include "cvo/values.h"

namespace vesk::cvo {

ICvPoint* NewPoint();
ICvUserData* NewUserData();
ICvName* NewName();
ICvParameter* NewParameter();
ICvValues* NewValues();

} // namespace vesk::cvo
