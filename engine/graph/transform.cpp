#include "graph/transform.h"

#include <cmath>

#include "graph/graphic_status.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

namespace {

constexpr double kDegreesToRadians = 0.017453292519943295;

// Values of FSymmetry.
constexpr int kHorizontalSymmetry = 2039;
constexpr int kVerticalSymmetry = 2040;
constexpr int kCentredSymmetry = 2041;

void ApplyEntry(PlacementTransform& t, int code, int ivalue, double dvalue) {
    switch (code) {
    case FRotation: {
        const double a = dvalue * kDegreesToRadians;
        const double c = std::cos(a), s = std::sin(a);
        const double m11 = c * t.m11 - s * t.m21, m12 = c * t.m12 - s * t.m22;
        const double m21 = s * t.m11 + c * t.m21, m22 = s * t.m12 + c * t.m22;
        t.m11 = m11, t.m12 = m12, t.m21 = m21, t.m22 = m22;
        t.mode |= 3;
        break;
    }
    case FSymmetry:
        if (ivalue == kHorizontalSymmetry || ivalue == kCentredSymmetry) t.sy = -t.sy;
        if (ivalue == kVerticalSymmetry || ivalue == kCentredSymmetry) t.sx = -t.sx;
        t.mode = 7;
        break;
    case FXYScaling:
        t.m11 *= dvalue, t.m12 *= dvalue, t.m21 *= dvalue, t.m22 *= dvalue;
        t.mode |= 3;
        break;
    case FXScaling:
        t.sx *= dvalue;
        t.mode = 7;
        break;
    case FYScaling:
        t.sy *= dvalue;
        t.mode = 7;
        break;
    default:
        break;
    }
}

} // namespace

void ApplyPlacementEntry(PlacementTransform& t, int code, int ivalue, double dvalue) {
    ApplyEntry(t, code, ivalue, dvalue);
}

const PlacementTransform& IdentityTransform() {
    static const PlacementTransform identity{};
    return identity;
}

Point TransformPoint(double x, double y, const PlacementTransform& t) {
    switch (t.mode) {
    case 0:
        return {x, y};
    case 1:
        return {x + t.tx, y + t.ty};
    case 3:
        return {t.m11 * x + t.m12 * y + t.tx, t.m21 * x + t.m22 * y + t.ty};
    case 7:
        return {(t.m11 * x + t.m12 * y) * t.sx + t.tx, (t.m21 * x + t.m22 * y) * t.sy + t.ty};
    default:
        return {0, 0};
    }
}

Point InverseTransformPoint(Point p, const PlacementTransform& t) {
    const double d = t.m11 * t.m11 + t.m21 * t.m21;
    switch (t.mode) {
    case 0:
        return p;
    case 1:
        return {p.x - t.tx, p.y - t.ty};
    case 3: {
        if (d == 0) return {0, 0}; // a collapsed linear part has no inverse
        const double u = p.x - t.tx, v = p.y - t.ty;
        return {(u * t.m11 - v * t.m12) / d, (v * t.m22 - u * t.m21) / d};
    }
    case 7: {
        if (d == 0 || t.sx == 0 || t.sy == 0) return {0, 0};
        const double u = (p.x - t.tx) / t.sx, v = (p.y - t.ty) / t.sy;
        return {(t.m11 * u + t.m21 * v) / d, (t.m11 * v - t.m21 * u) / d};
    }
    default:
        return {0, 0};
    }
}

PlacementTransform GetElementPlacement(const Record* graphic) {
    PlacementTransform t;
    const Record* space = RecGetOwner(R_ESPACE_OBJGRAPH, graphic);
    const double size = space != nullptr ? RecGetDouble(space, A_ESPACE_TAILLEFIG) : 1.0;
    switch (RecGetInt(graphic, A_OBJGRAPH_TYPEGRAPH)) {
    case T_NOEUD:
    case T_DRAPEAU:
        t.tx = RecGetDouble(graphic, A_OBJGRAPH_NEWX);
        t.ty = RecGetDouble(graphic, A_OBJGRAPH_NEWY);
        t.m11 = t.m22 = size;
        t.mode = 3;
        break;
    case T_MOTIF:
        t.m11 = t.m22 = size;
        t.mode = 3;
        break;
    case T_HABILLAGE:
    case T_POINTOBJET:
        t.tx = RecGetDouble(graphic, A_OBJGRAPH_NEWX);
        t.ty = RecGetDouble(graphic, A_OBJGRAPH_NEWY);
        t.mode = 1;
        break;
    default:
        break;
    }
    return t;
}

PlacementTransform GetElementTransform(const Record* graphic) {
    PlacementTransform t = GetElementPlacement(graphic);
    if (t.mode == 0) return t;
    // Oldest entry first: the order in which they were added.
    Record* owner = const_cast<Record*>(graphic);
    for (Record* e = RecLastMember(R_OBJGRAPH_EFFDIR, owner); e != owner && e != nullptr;
         e = RecPrevMember(R_OBJGRAPH_EFFDIR, e)) {
        const int state = RecGetInt(e, A_EFFDIR_ETAT);
        if (state != kEntryInForce && state != kEntryPending) continue;
        ApplyEntry(t, RecGetInt(e, A_EFFDIR_TYPEEFF), RecGetInt(e, A_EFFDIR_VALINT),
                   RecGetDouble(e, A_EFFDIR_VALFLOAT));
    }
    return t;
}

PlacementTransform ComposeTransforms(const PlacementTransform& a, const PlacementTransform& b) {
    const int mode = a.mode | b.mode;
    PlacementTransform c;
    if (mode == 0) return a;
    if (mode == 1) {
        c.tx = a.tx + b.tx;
        c.ty = a.ty + b.ty;
        c.mode = 1;
        return c;
    }
    c.m11 = a.m11 * b.m11 + a.m12 * b.m21;
    c.m12 = a.m11 * b.m12 + a.m12 * b.m22;
    c.m21 = a.m21 * b.m11 + a.m22 * b.m21;
    c.m22 = a.m21 * b.m12 + a.m22 * b.m22;
    if (mode == 3) {
        c.tx = a.m11 * b.tx + a.m12 * b.ty + a.tx;
        c.ty = a.m21 * b.tx + a.m22 * b.ty + a.ty;
        c.mode = 3;
        return c;
    }
    c.tx = (a.m11 * b.tx + a.m12 * b.ty) * a.sx + a.tx;
    c.ty = (a.m21 * b.tx + a.m22 * b.ty) * a.sy + a.ty;
    c.sx = a.sx * b.sx;
    c.sy = a.sy * b.sy;
    c.mode = mode;
    return c;
}

} // namespace vesk
