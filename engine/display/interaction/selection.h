// Selection: a graphic carries a mark while its object is selected in its space; the mark is
// drawn with the graphic and erased through the display's statuses.
#pragma once

#include "store/record.h"

namespace vesk {

// Nodes, links, flags, drawings, poles, relaters and rerouters: what can be selected, and shown.
bool IsSelectableKind(int tag);

// Selects the object (a selectable one) in the space, or on every graphic of it.
void SelectObjectGraphics(Record* object, Record* space);
void UnselectObjectGraphics(Record* object, Record* space);
void SelectGraphic(Record* graphic, Record* object);
// Unselects every object selected in the space.
void UnselectSpace(Record* space);

// The space last named by a selection export; none once that space goes.
Record* GetSelectionSpace();
void SetSelectionSpace(Record* space);
void ForgetSelectionSpace(const Record* space);

} // namespace vesk
