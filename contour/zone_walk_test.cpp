#include "contour/zone_walk.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/zone_pictures.hpp"

namespace gw {
namespace {

using testing::as_points;
using testing::Points;
using testing::TestGrid;
using testing::trace;
using testing::Traced;

TEST(ZoneBoundaries, SingleCellRunsClockwiseFromItsNorthEastCorner) {
    const Traced t = trace(TestGrid(3, 3), {"...", ".#.", "..."});
    ASSERT_EQ(t.zone.loops.size(), 1U);
    EXPECT_EQ(as_points(t.zone.loops.loop(0)),
              (Points{{20, 20}, {20, 10}, {10, 10}, {10, 20}, {20, 20}}));
    ASSERT_EQ(t.polygons.size(), 1U);
    EXPECT_EQ(as_points(t.polygons.loop(0)), as_points(t.zone.loops.loop(0)));
}

TEST(ZoneBoundaries, SquareBlockKeepsOnlyItsCornersAndStartNode) {
    const Traced t = trace(TestGrid(5, 5), {".....", ".###.", ".###.", ".###.", "....."});
    ASSERT_EQ(t.polygons.size(), 1U);
    // Start on the north edge one column east of the north-west corner.
    EXPECT_EQ(as_points(t.polygons.loop(0)),
              (Points{{20, 40}, {40, 40}, {40, 10}, {10, 10}, {10, 40}, {20, 40}}));
}

TEST(ZoneBoundaries, CellsTouchingAtACornerGiveTwoLoops) {
    const Traced t = trace(TestGrid(4, 4), {"....", ".#..", "..#.", "...."});
    ASSERT_EQ(t.polygons.size(), 2U);
    EXPECT_EQ(as_points(t.polygons.loop(0)),
              (Points{{20, 30}, {20, 20}, {10, 20}, {10, 30}, {20, 30}}));
    EXPECT_EQ(as_points(t.polygons.loop(1)),
              (Points{{30, 20}, {30, 10}, {20, 10}, {20, 20}, {30, 20}}));
}

TEST(ZoneBoundaries, OutlinesAndHolesAreToldApartOnCellsOfAnySize) {
    // Cells of one model unit or less: the test point beside a loop's first point must still
    // fall inside a cell next to it, or outlines are taken for holes and dropped, and holes
    // filled as outlines.
    for (const float width : {10.0F, 1.0F, 0.5F, 0.01F}) {
        const Traced ring =
            trace(TestGrid(5, 5, width), {".....", ".###.", ".#.#.", ".###.", "....."});
        ASSERT_EQ(ring.polygons.size(), 1U) << width;
        EXPECT_EQ(ring.polygons.loop(0).size(), 13U) << width;
        const Traced apart = trace(TestGrid(3, 3, width), {"#..", "...", "..#"});
        EXPECT_EQ(apart.polygons.size(), 2U) << width;
        const Traced corner = trace(TestGrid(2, 2, width), {".#", "#."});
        EXPECT_EQ(corner.polygons.size(), 2U) << width;
    }
}

TEST(ZoneBoundaries, NoMemberCellsGiveNoLoops) {
    const Traced t = trace(TestGrid(3, 3), {"...", "...", "..."});
    EXPECT_EQ(t.zone.loops.size(), 0U);
    EXPECT_EQ(t.polygons.size(), 0U);
}

TEST(ZoneBoundaries, WindowEdgeCellsAreOutlinedAgainstTheMargin) {
    const Traced t = trace(TestGrid(2, 1), {"##"});
    ASSERT_EQ(t.polygons.size(), 1U);
    EXPECT_EQ(as_points(t.polygons.loop(0)),
              (Points{{10, 10}, {20, 10}, {20, 0}, {0, 0}, {0, 10}, {10, 10}}));
}

TEST(SimplifyLoop, DropsPointsOnStraightRunsAndKeepsTheEnds) {
    const Points loop{{0, 0}, {10, 0}, {20, 0}, {20, -10}, {20, -20}, {10, -20}, {0, -20}, {0, 0}};
    Points kept;
    simplify_loop(loop, kept);
    EXPECT_EQ(kept, (Points{{0, 0}, {20, 0}, {20, -20}, {0, -20}, {0, 0}}));

    kept.clear();
    const Points shortLoop{{0, 0}, {10, 0}};
    simplify_loop(shortLoop, kept);
    EXPECT_EQ(kept, shortLoop);
}

TEST(SimplifyLoop, KeepsAShallowBendWhenThePointsStrayFromTheChord) {
    // Each turn is small, but the point between the kept ones lies off the straight line.
    const Points path{{0, 0}, {10, 0}, {20, 1}, {30, 3}};
    Points kept;
    simplify_loop(path, kept);
    EXPECT_EQ(kept, (Points{{0, 0}, {20, 1}, {30, 3}}));
}

} // namespace
} // namespace gw
