// The view layer's part of the workspace's object factories: views, legends
// and symbols.
#pragma once

namespace vesk::objectmodel {
struct WorkspaceObjects;
}

namespace vesk::objectmodel::views {

// Fills objects.view, objects.legend and objects.symbol.
void ProvideWorkspaceViewObjects(WorkspaceObjects& objects);

} // namespace vesk::objectmodel::views
