// The event procedures the object layer registers on every view: they fill
// the command context, run the behaviours bound to clicks, keys and legend
// entries, raise the workspace's events, and handle the navigation keys.
#pragma once

#include <string_view>

namespace vesk::objectmodel::commands {

// The priority of the procedures: after the built-in tools.
inline constexpr int kViewProcedurePriority = 50;

// Registers the eleven procedures on the space of that view name; nothing
// when no such space exists.
void RegisterSpaceEventProcedures(std::u16string_view viewName);

// Zoom factors and pan keep-fractions of the navigation keys, normal and fine.
struct NavigationSettings {
    double zoom = 0.5;
    double fineZoom = 0.98;
    double pan = 0.75;
    double finePan = 0.99;
};
NavigationSettings& Navigation();

// Zooms the space's visible area about its centre: factor f shrinks each
// range to f times its length, zooming out uses 1 / f.
void ZoomSpace(void* space, double factor, bool in);
// Moves the visible area by (1 - keep) of its size: direction 0 right,
// 1 left, 2 up, 3 down.
void PanSpace(void* space, double keep, int direction);

} // namespace vesk::objectmodel::commands
