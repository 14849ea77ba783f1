// The legend window of a space: found by its space's name, and grown to show every row.
#pragma once

namespace sample {

// The legend space of a space, or null when its legend is not shown.
void* LegendSpaceOf(void* space);

// A legend window opens at most 160 x 100 pixels and scrolls the rest; grown to the area its
// rows take, as a user would drag it, it shows every row.
void GrowToRows(int legendWindow);

} // namespace sample
