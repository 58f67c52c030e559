#include "contour/polygon_geometry.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace gw {
namespace {

using Points = std::vector<PolygonPoint>;

TEST(PointInPolygon, InsideOutsideAndOnTheBox) {
    const Points square{{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}};
    EXPECT_TRUE(point_in_polygon(5, 5, square));
    EXPECT_FALSE(point_in_polygon(15, 5, square));
    EXPECT_FALSE(point_in_polygon(5, -1, square));
    EXPECT_FALSE(point_in_polygon(5, 10, square)); // on the north edge: not strictly inside
    // An L-shape: the notch is outside.
    const Points ell{{0, 20}, {10, 20}, {10, 10}, {20, 10}, {20, 0}, {0, 0}, {0, 20}};
    EXPECT_TRUE(point_in_polygon(5, 15, ell));
    EXPECT_TRUE(point_in_polygon(15, 5, ell));
    EXPECT_FALSE(point_in_polygon(15, 15, ell));
    EXPECT_FALSE(point_in_polygon(5, 5, Points{}));
}

} // namespace
} // namespace gw
