/*
 * Checks how zone_shapes turns one written ring into an outline with holes. Each case wraps its
 * ring in a one-path layer, runs it through zone_shapes, and checks the sense of the outline, the
 * area of each hole, and that the net area equals that of the ring as written.
 */
#include "plotexport/zone_shapes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using gw::PlotVertex;

// A Polygon layer of one zone whose one ring is `ring`.
gw::PlotLayer one_ring(const std::vector<PlotVertex>& ring) {
    gw::PlotLayer layer;
    layer.kind = gw::PlotKind::Polygon;
    layer.vertices = ring;
    gw::PlotPath path;
    path.count = ring.size();
    path.has_range = true;
    layer.paths.push_back(path);
    return layer;
}

// Keeps the sign, which the checks below use to tell an anticlockwise outline from a clockwise
// hole.
double area(const gw::ShapeRing& ring) {
    return 0.5 * gw::twice_signed_area(ring);
}

TEST(ZoneShapes, ARingIsSplitIntoItsOutlineAndHoles) {
    // The ring must repeat its first point at the end, since area() adds no closing segment of its
    // own.
    struct Case {
        std::string what;
        std::vector<PlotVertex> ring;
        std::vector<double> hole_areas; // clockwise: negative
    };
    const std::vector<Case> cases = {
        // confill's form: clockwise outline, a cut in to the hole, round it and back out.
        {"a hole joined by a cut",
         {{0, 30},
          {30, 30},
          {30, 0},
          {0, 0},
          {0, 10},
          {10, 10},
          {20, 10},
          {20, 20},
          {10, 20},
          {10, 10},
          {0, 10},
          {0, 30}},
         {-100.0}},
        // The ring passes (10, 10) twice: the hole touches the outline at that corner only.
        {"a hole touching its outline at a corner",
         {{0, 30},
          {30, 30},
          {30, 0},
          {10, 0},
          {10, 10},
          {20, 10},
          {20, 20},
          {10, 20},
          {10, 10},
          {0, 10},
          {0, 30}},
         {-100.0}},
        {"a plain square", {{0, 10}, {10, 10}, {10, 0}, {0, 0}, {0, 10}}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<gw::ZoneShape> zones = gw::zone_shapes(one_ring(c.ring));
        // ASSERT rather than EXPECT, because the lines below index the first zone and its first
        // polygon.
        ASSERT_EQ(zones.size(), 1U) << c.what;
        ASSERT_EQ(zones[0].polygons.size(), 1U) << c.what;
        const gw::ShapePolygon& polygon = zones[0].polygons[0];
        EXPECT_GT(area(polygon.outline), 0.0) << c.what; // anticlockwise
        ASSERT_EQ(polygon.holes.size(), c.hole_areas.size()) << c.what;
        for (std::size_t k = 0; k < c.hole_areas.size(); ++k)
            EXPECT_DOUBLE_EQ(area(polygon.holes[k]), c.hole_areas[k]) << c.what;
        double total = area(polygon.outline);
        // Hole areas are negative, so adding them subtracts: in the first case 900 - 100 = 800.
        // The ring as written runs clockwise and gives -800, hence the fabs below.
        for (const gw::ShapeRing& hole : polygon.holes) total += area(hole);
        EXPECT_DOUBLE_EQ(total, std::fabs(area(c.ring))) << c.what;
    }
}

} // namespace
