// Placement transforms: points carried both ways, composition, and the transform of an
// element's graphic from its position, its space and its entries in force.
#include <gtest/gtest.h>

#include <cmath>

#include "graph/geometry.h"
#include "graph/transform.h"
#include "graphics_support.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

constexpr double kTransformTol = 1e-9;

// Builds a counter-clockwise turn times a uniform scale, and keeps the per-axis factors sx and sy
// apart from that matrix. The fields are filled whatever the mode, so a test can show that a mode
// ignores those it does not use.
PlacementTransform Make(int mode, double angleDeg, double scale, double tx, double ty,
                        double sx = 1, double sy = 1) {
    const double a = angleDeg * 0.017453292519943295;
    PlacementTransform t;
    t.tx = tx, t.ty = ty;
    t.m11 = scale * std::cos(a), t.m12 = -scale * std::sin(a);
    t.m21 = scale * std::sin(a), t.m22 = scale * std::cos(a);
    t.mode = mode, t.sx = sx, t.sy = sy;
    return t;
}

TEST(GeometryTransform, InverseUndoesTransformInEveryMode) {
    const PlacementTransform cases[] = {
        Make(0, 30, 2, 5, 6), // identity whatever the fields hold
        Make(1, 30, 2, 5, 6), // translation only
        Make(3, 90, 2, 5, 6),        Make(3, -37.5, 0.25, -3, 100),
        Make(7, 30, 2, 5, 6, -1, 1), Make(7, 200, 1.5, 0, 0, 2, -0.5),
    };
    const Point points[] = {{0, 0}, {1, 0}, {-3.5, 2.25}, {1e3, -1e3}};
    for (const PlacementTransform& t : cases)
        for (Point p : points) {
            SCOPED_TRACE(::testing::Message()
                         << "mode " << t.mode << " (" << p.x << "," << p.y << ")");
            const Point q = InverseTransformPoint(TransformPoint(p.x, p.y, t), t);
            // The tolerance grows with the coordinate: for 1000 it is about 1e-6, since rounding
            // error in the round trip grows with the numbers carried.
            EXPECT_NEAR(q.x, p.x, 1e-9 * (1 + std::fabs(p.x)));
            EXPECT_NEAR(q.y, p.y, 1e-9 * (1 + std::fabs(p.y)));
        }
}

// The mode selects the fields that are read: none in 0, tx and ty in 1, the matrix as well in 3,
// and sx and sy on top of that in 7.
TEST(GeometryTransform, EachModeCarriesPointsItsOwnWay) {
    const PlacementTransform t1 = Make(1, 90, 2, 5, 6);
    Point p = TransformPoint(1, 1, t1);
    EXPECT_NEAR(p.x, 6, kTransformTol); // the linear part is not read in mode 1
    EXPECT_NEAR(p.y, 7, kTransformTol);
    // (1, 0) turned a quarter and doubled is (0, 2); the translation comes last and gives (5, 8).
    p = TransformPoint(1, 0, Make(3, 90, 2, 5, 6));
    EXPECT_NEAR(p.x, 5, kTransformTol);
    EXPECT_NEAR(p.y, 8, kTransformTol);
    // The uniform scale and the per-axis factors multiply: x = 1 * 2 * -1 = -2 and y = 1 * 2 * 3 =
    // 6.
    p = TransformPoint(1, 1, Make(7, 0, 2, 0, 0, -1, 3));
    EXPECT_NEAR(p.x, -2, kTransformTol);
    EXPECT_NEAR(p.y, 6, kTransformTol);

    // Unknown modes, and linear parts without an inverse, give the origin both ways.
    for (int mode : {2, 4, 5}) {
        PlacementTransform t = Make(mode, 0, 1, 5, 5);
        EXPECT_EQ(TransformPoint(3, 4, t).x, 0);
        EXPECT_EQ(InverseTransformPoint({3, 4}, t).y, 0);
    }
    // Scale 0 makes the determinant 0. The inverse must notice this before dividing, or the result
    // would be infinite or not a number. A per-axis factor of 0 in mode 7 is caught the same way.
    const Point q = InverseTransformPoint({3, 4}, Make(3, 0, 0, 1, 1));
    EXPECT_EQ(q.x, 0);
    EXPECT_TRUE(std::isfinite(q.y));
    EXPECT_EQ(InverseTransformPoint({3, 4}, Make(7, 0, 1, 0, 0, 0, 1)).x, 0);
}

// ComposeTransforms takes the transform applied last as its first argument. With the turn first,
// (1, 0) goes to (0, 1) and then to (10, 2); with the shift first, the origin goes to (10, 1) and
// is then turned to (-1, 10).
TEST(GeometryTransform, CompositionAndBoxes) {
    PlacementTransform shift;
    shift.tx = 10, shift.ty = 1, shift.mode = 1;
    const PlacementTransform turn = Make(3, 90, 1, 0, 0);
    // A translation after a linear part: mode 3, the translation applied last.
    const PlacementTransform c = ComposeTransforms(shift, turn);
    EXPECT_EQ(c.mode, 3);
    Point p = TransformPoint(1, 0, c);
    EXPECT_NEAR(p.x, 10, kTransformTol);
    EXPECT_NEAR(p.y, 2, kTransformTol);
    // The linear part after a translation: the translation is turned too.
    const PlacementTransform d = ComposeTransforms(turn, shift);
    p = TransformPoint(0, 0, d);
    EXPECT_NEAR(p.x, -1, kTransformTol);
    EXPECT_NEAR(p.y, 10, kTransformTol);
    // Two translations add; the identity changes nothing.
    const PlacementTransform twice = ComposeTransforms(shift, shift);
    EXPECT_EQ(twice.mode, 1);
    EXPECT_EQ(twice.tx, 20);
    EXPECT_EQ(ComposeTransforms(IdentityTransform(), IdentityTransform()).mode, 0);
    // Mode 7 composes the scales and carries points as the two in turn.
    const PlacementTransform a = Make(7, 30, 2, 1, 2, -1, 2), b = Make(7, 60, 0.5, 3, -1, 1, 1);
    const PlacementTransform ab = ComposeTransforms(a, b);
    // The expected point is found by applying b and then a, so the check holds however the
    // composed transform divides its scaling between the matrix and sx, sy.
    const Point viaB = TransformPoint(2, 3, b);
    const Point direct = TransformPoint(viaB.x, viaB.y, a);
    const Point composed = TransformPoint(2, 3, ab);
    EXPECT_EQ(ab.mode, 7);
    EXPECT_NEAR(composed.x, direct.x, kTransformTol);
    EXPECT_NEAR(composed.y, direct.y, kTransformTol);

    // TransformBox works in place and returns the upright box around the turned corners. At 45
    // degrees the corners land on the axes, so the half side grows from 1 to the root of 2.
    Box box{-1, -1, 1, 1};
    TransformBox(Make(3, 45, 1, 0, 0), box);
    EXPECT_NEAR(box.xmax, std::sqrt(2.0), kTransformTol);
    EXPECT_NEAR(box.ymin, -std::sqrt(2.0), kTransformTol);
    Box moved{0, 0, 2, 3};
    EXPECT_EQ(TransformBox(shift, moved), 1);
    EXPECT_EQ(moved.xmin, 10);
    EXPECT_EQ(moved.ymax, 4);
}

using ElementTransformTest = testing::GraphicsTest;

// Attaches one entry to a graphic. Which value counts depends on the code: the symmetries below
// carry theirs in the integer, the rotations and scalings in the double, and the other is passed
// as 0.
Record* AddEntry(Record* graphic, int code, int state, int ivalue, double dvalue) {
    Record* e = RecCreateEFFDIR(graphic);
    RecSetInt(e, A_EFFDIR_TYPEEFF, code);
    RecSetInt(e, A_EFFDIR_ETAT, state);
    RecSetInt(e, A_EFFDIR_VALINT, ivalue);
    RecSetDouble(e, A_EFFDIR_VALFLOAT, dvalue);
    return e;
}

TEST_F(ElementTransformTest, NodeRotationSymmetryAndSize) {
    RecSetDouble(space_, A_ESPACE_TAILLEFIG, 2.0);
    Record* g = AddGraphic(NewCommon(T_NOEUD), space_, kGraphicNew, 10, 20);
    AddEntry(g, FRotation, kEntryInForce, 0, 90);
    // The space's symbol size of 2 comes in besides the entry: (1, 0) becomes (2, 0), is turned to
    // (0, 2) and moved by (10, 20) to (10, 22).
    Point p = TransformPoint(1, 0, GetElementTransform(g));
    EXPECT_NEAR(p.x, 10, kTransformTol);
    EXPECT_NEAR(p.y, 22, kTransformTol);

    // Entries withdrawn or pending removal do not count; pending ones do.
    Record* h = AddGraphic(NewCommon(T_NOEUD), space_, kGraphicNew, 10, 20);
    AddEntry(h, FRotation, kEntryWithdrawn, 0, 45);
    AddEntry(h, FRotation, kEntryPendingRemoval, 0, 45);
    AddEntry(h, FSymmetry, kEntryPending, 2039, 0);
    // Just the pending symmetry acts: (0, 1) at size 2 is turned over to (0, -2), which gives (10,
    // 18). Either of the 45 degree entries would have moved x away from 10.
    p = TransformPoint(0, 1, GetElementTransform(h));
    EXPECT_NEAR(p.x, 10, kTransformTol);
    EXPECT_NEAR(p.y, 18, kTransformTol);
    AddEntry(h, FSymmetry, kEntryInForce, 2040, 0);
    const PlacementTransform both = GetElementTransform(h);
    EXPECT_EQ(both.mode, 7);
    // With the second symmetry both coordinates change sign: (1, 1) becomes (-2, -2) and lands on
    // (8, 18).
    p = TransformPoint(1, 1, both);
    EXPECT_NEAR(p.x, 8, kTransformTol);
    EXPECT_NEAR(p.y, 18, kTransformTol);
    const Point back = InverseTransformPoint(p, both);
    EXPECT_NEAR(back.x, 1, kTransformTol);
    EXPECT_NEAR(back.y, 1, kTransformTol);

    // Rotations add, scalings multiply.
    Record* k = AddGraphic(NewCommon(T_DRAPEAU), space_, kGraphicNew, 0, 0);
    AddEntry(k, FRotation, kEntryInForce, 0, 30);
    AddEntry(k, FRotation, kEntryInForce, 0, 60);
    AddEntry(k, FXYScaling, kEntryInForce, 0, 1.5);
    AddEntry(k, FXScaling, kEntryInForce, 0, 2);
    // The per-axis scale acts after the turn: (1, 0) grows to (3, 0) and turns to (0, 3), where
    // doubling x changes nothing. Scaling x before the turn would give y = 6.
    p = TransformPoint(1, 0, GetElementTransform(k));
    EXPECT_NEAR(p.x, 0, kTransformTol);
    EXPECT_NEAR(p.y, 3, kTransformTol); // size 2 times 1.5, turned a quarter; the x scale leaves y
}

TEST_F(ElementTransformTest, KindsDecideTheStartingTransform) {
    Record* drawing = AddGraphic(NewCommon(T_HABILLAGE), space_, kGraphicNew, 3, 4);
    EXPECT_EQ(GetElementTransform(drawing).mode, 1);
    // One scaling entry lifts the plain translation from mode 1 to mode 7: x = 1 * 2 + 3 = 5,
    // while y is moved only, 1 + 4 = 5.
    AddEntry(drawing, FXScaling, kEntryInForce, 0, 2);
    const PlacementTransform t = GetElementTransform(drawing);
    EXPECT_EQ(t.mode, 7);
    Point p = TransformPoint(1, 1, t);
    EXPECT_NEAR(p.x, 5, kTransformTol);
    EXPECT_NEAR(p.y, 5, kTransformTol);

    Record* pattern = AddGraphic(NewCommon(T_MOTIF), space_, kGraphicNew, 3, 4);
    p = TransformPoint(1, 1, GetElementTransform(pattern));
    EXPECT_NEAR(p.x, 1, kTransformTol); // no translation for patterns

    for (int type : {T_ARC, T_INDIC, T_HAMPE, T_TRAITUNION}) {
        Record* g = AddGraphic(NewCommon(type), space_, kGraphicNew, 3, 4);
        // The rotation and the position (3, 4) are there to be ignored: for these kinds the
        // transform stays the identity, entries or not.
        AddEntry(g, FRotation, kEntryInForce, 0, 90);
        EXPECT_EQ(GetElementTransform(g).mode, 0) << type;
    }
}

} // namespace
} // namespace vesk
