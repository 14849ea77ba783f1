// Placement transforms: how a symbol drawn in its own coordinates is carried into the world
// coordinates of a space, and back.
#pragma once

#include "store/record.h"

namespace vesk {

struct Point {
    double x = 0;
    double y = 0;
};

// Mode bits; the modes in use are 0, 1 (translation), 3 (linear part and translation) and 7.
inline constexpr int kTransformTranslation = 1;
inline constexpr int kTransformLinear = 2;
inline constexpr int kTransformScaling = 4;

struct PlacementTransform {
    double tx = 0, ty = 0;
    double m11 = 1, m12 = 0, m21 = 0, m22 = 1;
    int mode = 0;
    double sx = 1, sy = 1;
};

// The engine's one identity transform (mode 0, unit linear part and scales).
const PlacementTransform& IdentityTransform();

// Symbol coordinates to space coordinates; an unknown mode gives (0, 0).
Point TransformPoint(double x, double y, const PlacementTransform& t);
// Space coordinates back to symbol coordinates, for linear parts of the form rotation times
// uniform scale; an unknown mode, or a linear part or axis scale of zero, gives (0, 0).
Point InverseTransformPoint(Point p, const PlacementTransform& t);

// The transform of an element's graphic in its space: position, the space's symbol size and
// the rotation, symmetry and scaling entries in force; the identity for links, rerouters,
// poles and relaters, whose symbols are built in world coordinates.
PlacementTransform GetElementTransform(const Record* graphic);
// The same before the graphic's own placement entries.
PlacementTransform GetElementPlacement(const Record* graphic);

// Turns t by one rotation, symmetry or scaling entry (FRotation, FSymmetry, FXYScaling,
// FXScaling, FYScaling); other codes leave it alone.
void ApplyPlacementEntry(PlacementTransform& t, int code, int ivalue, double dvalue);

// C = A after B.
PlacementTransform ComposeTransforms(const PlacementTransform& a, const PlacementTransform& b);

} // namespace vesk
