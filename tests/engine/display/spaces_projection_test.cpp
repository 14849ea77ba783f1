/*
 * Checks the mapping between world coordinates and window pixels at two levels: the bare
 * computation of the coefficients, and the conversion calls on real spaces. The first tests hand
 * ComputeProjection literal boxes and need no engine. The later ones build a window and a space
 * and draw it, because the conversions depend on a projection that drawing sets up. World y grows
 * upwards while pixel rows grow downwards, so the y coefficient is negative. Refusals show in
 * FErrorCode, and whether the output arguments are then cleared or left alone depends on the call.
 */
#include <cmath>

#include "spaces_support.h"

namespace vesk::testing {
namespace {

TEST(Projection, WorkedExampleGivesItsCoefficientsAndClipRectangle) {
    Projection p;
    // The 200 units of x span the 400 steps between 401 columns, so a is 400 / 200 = 2.0. The clip
    // rectangle comes out one pixel larger than the window both ways, 402 by 202.
    ASSERT_TRUE(ComputeProjection({0, 200, 0, 100}, {}, {{}, {0, 1, 0, 1}, 401, 201}, &p));
    EXPECT_DOUBLE_EQ(p.a, 2.0);
    EXPECT_DOUBLE_EQ(p.c, -1.995);
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.top, 0);
    EXPECT_EQ(p.width, 402);
    EXPECT_EQ(p.height, 202);
}

TEST(Projection, NothingToProjectWithoutWorldOrDrawingArea) {
    Projection p;
    // The three calls have one degenerate input apiece: a world without width, a display area
    // without width, then a client size of 0 by 0.
    EXPECT_FALSE(ComputeProjection({0, 0, 0, 100}, {}, {{}, {0, 1, 0, 1}, 401, 201}, &p));
    EXPECT_FALSE(ComputeProjection({0, 10, 0, 10}, {}, {{}, {0.5, 0.5, 0, 1}, 401, 201}, &p));
    EXPECT_FALSE(ComputeProjection({0, 10, 0, 10}, {}, {{}, {0, 1, 0, 1}, 0, 0}, &p));
}

class ProjectionTest : public SpaceTest {};

TEST_F(ProjectionTest, WorldPointsLandOnTheWorkedExamplePixels) {
    void* space = DrawnSpace(0, 200, 0, 100, 401, 201);
    struct Case {
        double x, y;
        int px, py;
    };
    // The lowest line falls on row h, as callers expect.
    for (const Case& c : {Case{0, 0, 0, 201}, Case{200, 100, 400, 1}, Case{100, 50, 200, 101}}) {
        int px = -1, py = -1;
        FConvertPointToPixel(space, c.x, c.y, &px, &py);
        EXPECT_EQ(px, c.px) << c.x << "," << c.y;
        EXPECT_EQ(py, c.py) << c.x << "," << c.y;
    }
    EXPECT_EQ(FErrorCode, 0);
}

TEST_F(ProjectionTest, PointToPixelAndBackStaysWithinOnePixel) {
    struct Case {
        SpaceRect area;
        SpaceRect windowBox;
        SpaceRect spaceBox;
        int width, height;
    };
    const Case cases[] = {
        {{0, 1, 0, 1}, {}, {}, 401, 201},
        {{0.1, 0.9, 0.2, 0.8}, {}, {}, 300, 500},
        {{10, 290, 5, 150}, {}, {}, 300, 160}, // an area in pixels
        {{0, 1, 0, 1}, {0, 2, 0, 1}, {0.5, 1.5, 0.25, 0.75}, 640, 480},
        {{0, 1, 0, 1}, {}, {0, 1, 0, 1}, 97, 333},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " area " << c.area[0]);
        // Height comes before width in this call. Number 0 lets the engine pick a free number, and
        // 0 as the result means that no window was made.
        const int n =
            FCreateWindow(0, FVeskWindow, 0, 0, c.height, c.width, FEffectiveDisplayArea, c.area[0],
                          c.area[1], c.area[2], c.area[3], FWindowProjection, c.windowBox[0],
                          c.windowBox[1], c.windowBox[2], c.windowBox[3], 0);
        ASSERT_NE(n, 0);
        void* space = FCreateSpace(-50.0, 150.0, 10.0, 60.0, FWindowNumber, n, FSpaceProjection,
                                   c.spaceBox[0], c.spaceBox[1], c.spaceBox[2], c.spaceBox[3], 0);
        FDisplayNet(nullptr, space, 0);
        const Record* record = SpaceWindowRecord(R(space));
        // Pixels are whole numbers, so a round trip may lose up to one of them. In world units
        // that is 1 / a across and 1 / |c| down, and as the two scales can differ, x and y have
        // their own tolerances.
        const double a = RecGetDouble(record, A_NUMFEN_A);
        const double cy = std::fabs(RecGetDouble(record, A_NUMFEN_C));
        for (double x : {-50.0, -3.25, 0.0, 77.7, 150.0})
            for (double y : {10.0, 33.3, 60.0}) {
                int px, py;
                double bx, by;
                FConvertPointToPixel(space, x, y, &px, &py);
                FConvertPixelToPoint(space, px, py, &bx, &by);
                EXPECT_LE(std::fabs(bx - x), 1 / a) << x << "," << y;
                EXPECT_LE(std::fabs(by - y), 1 / cy) << x << "," << y;
            }
        EXPECT_EQ(FErrorCode, 0);
        FDeleteSpace(space);
        FDeleteWindow(n);
    }
}

TEST_F(ProjectionTest, ConversionsNeedADrawnSpaceOnAWindow) {
    const int n = FCreateWindow(0, 0);
    void* space = FCreateSpace(0.0, 10.0, 0.0, 10.0, FWindowNumber, n, 0);
    void* unbound = FCreateSpace(0.0, 10.0, 0.0, 10.0, 0);
    struct Case {
        void* space;
        int code;
    };
    // A space is refused with 1701 both when it has no window and when it has one but was not
    // drawn yet; a handle that is no space gives 901.
    for (const Case& c :
         {Case{space, 1701}, Case{unbound, 1701}, Case{net_, 901}, Case{nullptr, 901}}) {
        // Starting from 9 proves that a refused conversion writes zeros into its outputs.
        double x = 9, y = 9;
        int px = 9, py = 9;
        FConvertPixelToPoint(c.space, 3, 4, &x, &y);
        EXPECT_EQ(FErrorCode, c.code);
        FConvertPointToPixel(c.space, 3, 4, &px, &py);
        EXPECT_EQ(FErrorCode, c.code);
        EXPECT_EQ(x, 0);
        EXPECT_EQ(y, 0);
        EXPECT_EQ(px, 0);
        EXPECT_EQ(py, 0);
    }
    FDisplayNet(nullptr, space, 0);
    int px, py;
    FConvertPointToPixel(space, 5, 5, &px, &py);
    EXPECT_EQ(FErrorCode, 0);
    // Dissociated, the space has no window, and no backing is left behind.
    FDissociateSpaceFromWindow(space, n);
    FConvertPointToPixel(space, 5, 5, &px, &py);
    EXPECT_EQ(FErrorCode, 1701);
    EXPECT_EQ(CountOfType(T_NUMFEN), 0);
}

TEST_F(ProjectionTest, EffectiveDisplayAreaInPixelsIsNormalisedFirst) {
    struct Case {
        SpaceRect area;
        int width, height;
    };
    // Fractions are taken of the 400 by 200 client, so 0.25 to 1 of 200 rows gives 150. Bounds
    // such as 10 to 300 count as pixels already and give 290.
    for (const Case& c : {Case{{0, 1, 0, 1}, 400, 200}, Case{{0, 0.5, 0.25, 1}, 200, 150},
                          Case{{10, 300, 5, 150}, 290, 145}}) {
        const int n = FCreateWindow(0, FVeskWindow, 0, 0, 200, 400, FEffectiveDisplayArea,
                                    c.area[0], c.area[1], c.area[2], c.area[3], 0);
        int w = -1, h = -1;
        FGetEffectiveDisplayArea(n, &w, &h);
        const WindowEntry* window = FindWindowEntry(n);
        ASSERT_EQ(window->width, 400);
        ASSERT_EQ(window->height, 200);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        FDeleteWindow(n);
    }
    int w = 7, h = 7;
    // Unlike the conversions, this query leaves its outputs as they were when the number is out of
    // range.
    FGetEffectiveDisplayArea(100, &w, &h);
    EXPECT_EQ(FErrorCode, 911);
    EXPECT_EQ(w, 7);
}

} // namespace
} // namespace vesk::testing
