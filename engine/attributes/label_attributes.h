// The labels of a property on an object: finding them and reading back their attributes.
#pragma once

#include "store/record.h"

namespace vesk {

// The first label text (TEXTEVAR) of the object's common record for the property; null when
// none.
Record* FindObjectLabelText(Record* common, Record* property);
// That text's first label shown in the space: not obsolete, on a graphic of the space that is
// not obsolete either; null when none.
Record* FindLabelInSpace(Record* space, Record* common, Record* property);

} // namespace vesk
