// The labels of a property on an object: finding them and reading back their attributes.
#pragma once

#include "store/record.h"

namespace vesk {

// The value kind a label attribute code takes (1 integer, 2 double, 5 character); 0 for a code
// labels do not take.
int GetLabelAttributeKind(int code);

// The first label text (TEXTEVAR) of the object's common record for the property; null when
// none.
Record* FindObjectLabelText(Record* common, Record* property);
// That text's first label shown in the space: not obsolete, on a graphic of the space that is
// not obsolete either; null when none.
Record* FindLabelInSpace(Record* space, Record* common, Record* property);

// Moves the labels of the property onto the flags of the flag model (back onto the objects with
// a null model): the labels outside the default space are retired, the one in the default space
// serves as the template of the new labels and goes. A text without such a label gets its
// labels made afresh. Nothing happens when the property already shows on that model.
void RebuildObjectLabels(Record* property, Record* model);

} // namespace vesk
