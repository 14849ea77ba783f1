// The box a fit frames: the objects' graphics in a space and the labels they show there.
#pragma once

#include "commands/engine_view.h"
#include "vesk/types.h"

#include <optional>

namespace vesk::objectmodel::commands {

// The engine's box of the objects widened by every label of theirs that shows text in the
// space; none when no object is drawn there.
std::optional<Area> FitBox(void* space, FObjectList* objects);

// Whether any property shows its labels: when none does, a box needs no label measured.
bool AnyLabelShows();

// The engine's box of the net's objects in the space, those hidden by their own visibility left
// out; none when no such object is drawn there. Labels are not measured.
std::optional<Area> NetBox(void* net, void* space);

} // namespace vesk::objectmodel::commands
