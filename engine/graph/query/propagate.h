// Passing the display states of an object (detectability, visibility, highlighting, priority)
// on to what hangs on it, and reading whether the object sets one of them itself.
#pragma once

#include "store/record.h"

namespace vesk {

// The object's own value of a behaviour code (an entry not set by a filter effect), or -1.
int GetOwnAttributeValue(Record* common, int code);
// The value a filter effect set for the code on the object, or -1.
int GetEffectAttributeValue(Record* common, int code);

// Each stores the value in the common record and passes it on to the dependants that do not
// set it themselves: ports of a node, link, flag or drawing; for highlighting and priority also
// the patterns of a link (priority one level higher at each step). Highlighting marks the
// object's drawn graphics for redraw; visibility hides or shows the graphics of the object and
// of everything that follows it.
void PropagateDetectability(Record* common, int value);
void PropagateVisibility(Record* common, int value);
void PropagateHighlighting(Record* common, int value);
void PropagatePriority(Record* common, int value);

} // namespace vesk
