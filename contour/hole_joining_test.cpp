#include "contour/hole_joining.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "testsupport/zone_pictures.hpp"

namespace gw {
namespace {

using testing::as_points;
using testing::plain_join;
using testing::Points;
using testing::TestGrid;
using testing::trace;
using testing::Traced;

TEST(ZoneBoundaries, RingJoinsItsHoleThroughTheNearestCorner) {
    const Traced t = trace(TestGrid(5, 5), {".....", ".###.", ".#.#.", ".###.", "....."});
    ASSERT_EQ(t.zone.loops.size(), 2U);
    EXPECT_EQ(as_points(t.zone.loops.loop(1)),
              (Points{{30, 30}, {30, 20}, {20, 20}, {20, 30}, {30, 30}}));
    ASSERT_EQ(t.polygons.size(), 1U);
    // In from the start node to the hole's north-west corner, round the hole against the
    // outline's sense, and back out along the same segment.
    EXPECT_EQ(as_points(t.polygons.loop(0)), (Points{{20, 40},
                                                     {20, 30},
                                                     {20, 20},
                                                     {30, 20},
                                                     {30, 30},
                                                     {30, 30},
                                                     {20, 30},
                                                     {20, 40},
                                                     {40, 40},
                                                     {40, 10},
                                                     {10, 10},
                                                     {10, 40},
                                                     {20, 40}}));
}

TEST(ZoneBoundaries, IslandInsideAHoleIsItsOwnPolygon) {
    // An outer ring with a wide hole holding a single member cell: the island's loop is an
    // outline of its own, the ring keeps its hole.
    const Traced t = trace(TestGrid(7, 7), {".......", ".#####.", ".#...#.", ".#.#.#.", ".#...#.",
                                            ".#####.", "......."});
    ASSERT_EQ(t.zone.loops.size(), 3U);
    ASSERT_EQ(t.polygons.size(), 2U);
    EXPECT_EQ(t.polygons.loop(0).size(),
              t.zone.loops.loop(0).size() + t.zone.loops.loop(1).size() + 2);
    EXPECT_EQ(as_points(t.polygons.loop(1)),
              (Points{{40, 40}, {40, 30}, {30, 30}, {30, 40}, {40, 40}}));
}

TEST(ZoneBoundaries, NestedRingsEachKeepTheirOwnHole) {
    // Rings within rings: each ring is an outline with the hole just inside it; the holes
    // further in belong to the islands.
    const int n = 21;
    std::vector<std::string> picture(n, std::string(n, '.'));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int ring = std::min(std::min(r, c), std::min(n - 1 - r, n - 1 - c));
            if (ring % 2 == 1) picture[r][c] = '#';
        }
    }
    const Traced t = trace(TestGrid(n, n), picture);
    ASSERT_EQ(t.zone.loops.size(), 10U);
    ASSERT_EQ(t.polygons.size(), 5U);
    for (std::size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(t.polygons.loop(k).size(),
                  t.zone.loops.loop(2 * k).size() + t.zone.loops.loop(2 * k + 1).size() + 2)
            << k;
    }
}

TEST(JoinHoles, ChoosesThePairThePlainSearchChooses) {
    // The loops of random pictures, on even grids (many equally near pairs) and uneven ones:
    // the first loop stands for the outline, the others for its holes.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const int n = 8 + round % 25;
        TestGrid grid(n, n);
        if (round % 2 == 1) {
            std::uniform_real_distribution<float> width(0.5F, 30.0F);
            for (int i = 1; i <= n; ++i) grid.xedge[i] = grid.xedge[i - 1] + width(random);
            for (int r = n - 1; r >= 0; --r) grid.yedge[r] = grid.yedge[r + 1] + width(random);
        }
        const double density = 0.2 + 0.07 * (round % 10);
        std::bernoulli_distribution member(density);
        std::vector<std::string> picture(n, std::string(n, '.'));
        for (std::string& row : picture) {
            for (char& c : row) c = member(random) ? '#' : '.';
        }
        const Traced t = trace(grid, picture);
        if (t.zone.loops.size() < 2) continue;
        LoopList holes;
        for (std::size_t k = 1; k < t.zone.loops.size(); ++k) {
            holes.starts.push_back(holes.points.size());
            const std::span<const PolygonPoint> loop = t.zone.loops.loop(k);
            holes.points.insert(holes.points.end(), loop.begin(), loop.end());
        }
        Points joined;
        join_holes(t.zone.loops.loop(0), holes, joined);
        ASSERT_EQ(joined, plain_join(t.zone.loops.loop(0), holes)) << "round " << round;
    }
}

} // namespace
} // namespace gw
