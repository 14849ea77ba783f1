// Cursor ids as Qt cursor shapes.
#pragma once

#include <Qt>

namespace vesk::win::qt {

// System cursors keep their look; a tool's own cursor shows as a cross.
Qt::CursorShape CursorShapeOf(int cursorId);

} // namespace vesk::win::qt
