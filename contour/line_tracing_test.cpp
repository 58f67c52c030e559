#include "contour/line_tracing.hpp"

#include <gtest/gtest.h>

namespace gw {
namespace {

// A surface with centres at x = 0, 1, 2, ... and y = 0, 1, 2, ... (rows from the south);
// `rows` are given north first, as a matrix file holds them.
ContourSurface surface_of(std::vector<std::vector<float>> rows) {
    ContourSurface s;
    s.nrow = static_cast<int>(rows.size());
    s.ncol = static_cast<int>(rows[0].size());
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        s.z.insert(s.z.end(), it->begin(), it->end());
    for (int i = 0; i < s.ncol; ++i) s.xc.push_back(static_cast<float>(i));
    for (int j = 0; j < s.nrow; ++j) s.yc.push_back(static_cast<float>(j));
    return s;
}

MapWindow whole(const ContourSurface& s) {
    return MapWindow{1, s.ncol, 1, s.nrow};
}

struct Traced {
    int k;
    std::vector<std::pair<float, float>> points;
    bool operator==(const Traced&) const = default;
};

std::vector<Traced> trace(ContourSurface& s, const MapWindow& w, std::vector<float> levels,
                          float zret = 1.0e6f) {
    LineTracer tracer;
    mark_blocked_links(s, w, zret, tracer.blocked);
    std::vector<Traced> lines;
    trace_level_lines(s, w, levels, tracer, [&](int k, std::span<const LinePoint> points) {
        Traced t{k, {}};
        for (const LinePoint& p : points) t.points.emplace_back(p.x, p.y);
        lines.push_back(t);
    });
    return lines;
}

TEST(LineTracing, ClosedLineAroundLowCell) {
    ContourSurface s = surface_of({{10, 10, 10}, {10, 0, 10}, {10, 10, 10}});
    const auto lines = trace(s, whole(s), {5});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (Traced{1, {{1, 0.5f}, {0.5f, 1}, {1, 1.5f}, {1.5f, 1}, {1, 0.5f}}}));
}

TEST(LineTracing, ValueEqualToLevelIsRaised) {
    ContourSurface s = surface_of({{10, 10, 10}, {5, 5, 5}, {0, 0, 0}});
    const auto lines = trace(s, whole(s), {5});
    // The middle row becomes 5.000005: the line passes just on its low side, not through the
    // centres, and the raised values stay in the matrix.
    EXPECT_FLOAT_EQ(s.z[4], 5.0f + 5.0f * 1.0e-6f);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 3u);
    for (const auto& [x, y] : lines[0].points) {
        EXPECT_LT(y, 1.0f);
        EXPECT_NEAR(y, 1.0f, 1.0e-5f);
    }
    // A cell equal to the level 0 becomes 1.0E-6.
    ContourSurface zero = surface_of({{0, 1}, {1, 1}});
    trace(zero, whole(zero), {0});
    EXPECT_FLOAT_EQ(zero.z[2], 1.0e-6f);
}

TEST(LineTracing, BlockedCellStopsLines) {
    ContourSurface s = surface_of(
        {{0, 10, 20, 30}, {0, 10, 20, 30}, {0, 10, 1e7f, 30}, {0, 10, 20, 30}, {0, 10, 20, 30}});
    const auto lines = trace(s, whole(s), {15});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Traced{1, {{1.5f, 1}, {1.5f, 0}}}));
    EXPECT_EQ(lines[1], (Traced{1, {{1.5f, 4}, {1.5f, 3}}}));
}

TEST(LineTracing, SaddleTakesTheSouthSquareFirst) {
    // The square between rows 1 and 2 is a saddle. The line from the start link (vertical, at
    // column 1 row 1) reaches the horizontal link of row 2 through the square south of it and
    // takes the free east side of that square before any side of the square to the north.
    ContourSurface s = surface_of({{10, 10}, {10, 0}, {0, 10}});
    const auto lines = trace(s, whole(s), {5});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (Traced{1, {{0, 0.5f}, {0.5f, 0}, {0.5f, 1}, {1, 0.5f}, {0, 0.5f}}}));
}

TEST(LineTracing, LineOnlyOnTheNorthEastSidesIsNotDrawn) {
    // Only the north and east sides of the north-east square cross: no start position.
    ContourSurface s = surface_of({{10, 10, 0}, {10, 10, 10}, {10, 10, 10}});
    EXPECT_TRUE(trace(s, whole(s), {5}).empty());
    // An empty window and no levels give nothing.
    ContourSurface t = surface_of({{10, 10, 10}, {10, 0, 10}, {10, 10, 10}});
    EXPECT_TRUE(trace(t, MapWindow{2, 2, 1, 3}, {5}).empty());
    EXPECT_TRUE(trace(t, whole(t), {}).empty());
}

TEST(LineTracing, WindowLimitsTheLinks) {
    // Same low cell, window of rows 2..3 only: the south link is outside; the line is open.
    ContourSurface s = surface_of({{10, 10, 10}, {10, 0, 10}, {10, 10, 10}});
    const auto lines = trace(s, MapWindow{1, 3, 2, 3}, {5});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], (Traced{1, {{1.5f, 1}, {1, 1.5f}, {0.5f, 1}}}));
}

TEST(LineTracing, CrossingPoint) {
    ContourSurface s = surface_of({{4, 4}, {0, 8}});
    EXPECT_FLOAT_EQ(crossing_point(s, Link{LinkKind::Horizontal, 1, 1}, 2).x, 0.25f);
    EXPECT_FLOAT_EQ(crossing_point(s, Link{LinkKind::Vertical, 1, 1}, 1).y, 0.25f);
    // Equal ends: the middle of the link.
    EXPECT_FLOAT_EQ(crossing_point(s, Link{LinkKind::Horizontal, 1, 2}, 4).x, 0.5f);
}

} // namespace
} // namespace gw
