#include "contour/zone_polygons.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace gw {
namespace {

// A grid of square cells (10 units wide unless told) whose south-west corner lies at (0, 0).
struct TestGrid {
    int ncol = 0;
    int nrow = 0;
    std::vector<float> xedge;
    std::vector<float> yedge;
    TestGrid(int columns, int rows, float width = 10.0F) : ncol(columns), nrow(rows) {
        for (int i = 0; i <= ncol; ++i) xedge.push_back(width * static_cast<float>(i));
        for (int r = 0; r <= nrow; ++r) yedge.push_back(width * static_cast<float>(nrow - r));
    }
    ZoneWindow whole() const { return ZoneWindow{1, ncol, 1, nrow}; }
};

// Member cells from a picture: one text per row, north first, '#' for a member.
void mark(ZoneCells& cells, const std::vector<std::string>& picture) {
    for (std::size_t r = 0; r < picture.size(); ++r) {
        for (std::size_t c = 0; c < picture[r].size(); ++c) {
            if (picture[r][c] == '#') {
                cells.member[cells.index(static_cast<int>(c) + 1, static_cast<int>(r) + 1)] = 1;
            }
        }
    }
}

using Points = std::vector<PolygonPoint>;

Points as_points(std::span<const PolygonPoint> loop) {
    return Points(loop.begin(), loop.end());
}

struct Traced {
    ZoneLoops zone;
    LoopList polygons;
};

Traced trace(const TestGrid& grid, const std::vector<std::string>& picture) {
    ZoneCells cells;
    prepare_zone_cells(cells, grid.ncol, grid.nrow, grid.whole());
    mark(cells, picture);
    Traced traced;
    WalkWork work;
    walk_boundaries(cells, grid.xedge, grid.yedge, traced.zone, work);
    merge_holes(traced.zone, traced.polygons);
    return traced;
}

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

TEST(ZoneBoundaries, CellsTouchingAtACornerGiveTwoLoops) {
    const Traced t = trace(TestGrid(4, 4), {"....", ".#..", "..#.", "...."});
    ASSERT_EQ(t.polygons.size(), 2U);
    EXPECT_EQ(as_points(t.polygons.loop(0)),
              (Points{{20, 30}, {20, 20}, {10, 20}, {10, 30}, {20, 30}}));
    EXPECT_EQ(as_points(t.polygons.loop(1)),
              (Points{{30, 20}, {30, 10}, {20, 10}, {20, 20}, {30, 20}}));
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

// Joining holes the plain way: every hole point against every merge-list point.
Points plain_join(std::span<const PolygonPoint> outline, const LoopList& holes) {
    Points merged(outline.begin(), outline.end());
    for (std::size_t k = 0; k < holes.size(); ++k) {
        const std::span<const PolygonPoint> original = holes.loop(k);
        const Points hole(original.rbegin(), original.rend());
        std::size_t best_s = 0, best_b = 0;
        double best = -1.0;
        for (std::size_t s = 0; s < hole.size(); ++s) {
            for (std::size_t b = 0; b < merged.size(); ++b) {
                const double dx = static_cast<double>(hole[s].x) - merged[b].x;
                const double dy = static_cast<double>(hole[s].y) - merged[b].y;
                const double d = dx * dx + dy * dy;
                if (best < 0.0 || d < best) best = d, best_s = s, best_b = b;
            }
        }
        Points next(merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(best_b) + 1);
        for (std::size_t t = 0; t < hole.size(); ++t)
            next.push_back(hole[(best_s + t) % hole.size()]);
        next.push_back(hole[best_s]);
        next.insert(next.end(), merged.begin() + static_cast<std::ptrdiff_t>(best_b), merged.end());
        merged.swap(next);
    }
    return merged;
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

// ---- Whole matrices ------------------------------------------------------------------------

struct ZoneRun {
    std::string console;
    std::string file;
    std::vector<std::string> writes;
};

ZoneRun run_zones(const TestGrid& grid, std::vector<float>& matrix, std::vector<float> levels,
                  int mode, const ColorTable* colors = nullptr) {
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    ZoneSettings settings;
    settings.levels = levels;
    settings.nlevs = static_cast<int>(levels.size());
    settings.zone_mode = mode;
    settings.retained_maximum = 1.0E16F;
    settings.colors = colors;
    ZoneRun run;
    contour_zones(console, matrix, grid.xedge, grid.yedge, grid.whole(), settings,
                  [&](std::string_view text) {
                      run.file += text;
                      run.writes.emplace_back(text);
                  });
    run.console = out.str();
    return run;
}

// The FillColor lines of a Polygon text, in order.
std::vector<std::string> fill_colors(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("\" FillColor:", 0) == 0) lines.push_back(line);
    }
    return lines;
}

std::string color_line(std::string_view text) {
    std::string line = "\" FillColor:" + std::string(text);
    line.resize(12 + 60, ' ');
    return line + " \"";
}

TEST(ContourZones, RangeModeWritesEachZoneWithItsBlueShade) {
    const TestGrid grid(3, 3);
    std::vector<float> matrix{15, 15, 25, //
                              20, 10, 25, //
                              5,  5,  5};
    const ZoneRun run = run_zones(grid, matrix, {10, 20, 30}, 1);
    EXPECT_EQ(run.console, "\" Range is   10.000     -    20.000    \"\n"
                           "\" Range is   20.000     -    30.000    \"\n");
    // A value of exactly 20 falls in the lower range, a value of exactly 10 in none.
    EXPECT_EQ(run.file, "\" FillColor:  0.000  0.000  0.500 \"\n"
                        "\" LineColor:  0.000  0.000  0.500 \"\n"
                        "\" Range is   10.000     -    20.000    \"\n"
                        "  10.000000      30.000000    \n"
                        "  20.000000      30.000000    \n"
                        "  20.000000      20.000000    \n"
                        "  10.000000      20.000000    \n"
                        "  10.000000      10.000000    \n"
                        "  0.0000000      10.000000    \n"
                        "  0.0000000      30.000000    \n"
                        "  10.000000      30.000000    \n"
                        "\" FillColor:  0.000  0.000  1.000 \"\n"
                        "\" LineColor:  0.000  0.000  1.000 \"\n"
                        "\" Range is   20.000     -    30.000    \"\n"
                        "  30.000000      30.000000    \n"
                        "  30.000000      10.000000    \n"
                        "  20.000000      10.000000    \n"
                        "  20.000000      30.000000    \n"
                        "  30.000000      30.000000    \n"
                        "\" END OF FILE        \"\n");
    // Member cells are taken out of later zones.
    EXPECT_EQ(matrix,
              (std::vector<float>{1.0E17F, 1.0E17F, 1.0E17F, 1.0E17F, 10, 1.0E17F, 5, 5, 5}));
}

TEST(ContourZones, CaptionsKeepTheLevelsAsListed) {
    const TestGrid grid(1, 1);
    std::vector<float> matrix{15};
    const ZoneRun run = run_zones(grid, matrix, {20, 10}, 1);
    EXPECT_EQ(run.console, "\" Range is   10.000     -    20.000    \"\n");
    EXPECT_NE(run.file.find("\" Range is   20.000     -    10.000    \"\n"), std::string::npos);
}

TEST(ContourZones, IntegerModeRoundsCellValuesToTheLevels) {
    const TestGrid grid(2, 1);
    std::vector<float> matrix{2.4F, 2.6F};
    const ZoneRun run = run_zones(grid, matrix, {1, 2, 3}, 0);
    EXPECT_EQ(run.console, "\" Zone is       1     \"\n"
                           "\" Zone is       2     \"\n"
                           "\" Zone is       3     \"\n");
    EXPECT_EQ(run.file, "\" FillColor:  0.000  0.000  0.667 \"\n"
                        "\" LineColor:  0.000  0.000  0.667 \"\n"
                        "\" Zone is       2     \"\n"
                        "  10.000000      10.000000    \n"
                        "  10.000000      0.0000000    \n"
                        "  0.0000000      0.0000000    \n"
                        "  0.0000000      10.000000    \n"
                        "  10.000000      10.000000    \n"
                        "\" FillColor:  0.000  0.000  1.000 \"\n"
                        "\" LineColor:  0.000  0.000  1.000 \"\n"
                        "\" Zone is       3     \"\n"
                        "  20.000000      10.000000    \n"
                        "  20.000000      0.0000000    \n"
                        "  10.000000      0.0000000    \n"
                        "  10.000000      10.000000    \n"
                        "  20.000000      10.000000    \n"
                        "\" END OF FILE        \"\n");
}

TEST(ContourZones, BlueShadesRunUpToOne) {
    const TestGrid grid(4, 1);
    std::vector<float> matrix{1.5F, 2.5F, 3.5F, 4.5F};
    const ZoneRun run = run_zones(grid, matrix, {1, 2, 3, 4, 5}, 1);
    const std::vector<std::string> colors = fill_colors(run.file);
    EXPECT_EQ(colors, (std::vector<std::string>{"\" FillColor:  0.000  0.000  0.250 \"",
                                                "\" FillColor:  0.000  0.000  0.500 \"",
                                                "\" FillColor:  0.000  0.000  0.750 \"",
                                                "\" FillColor:  0.000  0.000  1.000 \""}));
}

TEST(ContourZones, BuiltInColorsCycleByZoneNumber) {
    const ColorTable table = built_in_color_table();
    {
        // Range mode: zones 2..17, one cell each.
        const TestGrid grid(16, 1);
        std::vector<float> matrix, levels;
        for (int g = 1; g <= 17; ++g) levels.push_back(static_cast<float>(g));
        for (int g = 2; g <= 17; ++g) matrix.push_back(static_cast<float>(g) - 0.5F);
        const std::vector<std::string> colors =
            fill_colors(run_zones(grid, matrix, levels, 1, &table).file);
        ASSERT_EQ(colors.size(), 16U);
        EXPECT_EQ(colors[0], color_line(" 1.00 0.00 0.00 rgb"));  // zone 2: RED
        EXPECT_EQ(colors[13], color_line(" 0.50 0.50 0.50 rgb")); // zone 15: GRAY
        EXPECT_EQ(colors[14], color_line(" 0.00 0.00 0.00 rgb")); // zone 16: BLACK
        EXPECT_EQ(colors[15], color_line(" 1.00 0.00 0.00 rgb")); // zone 17: RED
    }
    {
        // Integer mode: zones 1..16.
        const TestGrid grid(16, 1);
        std::vector<float> matrix, levels;
        for (int g = 1; g <= 16; ++g) {
            levels.push_back(static_cast<float>(g));
            matrix.push_back(static_cast<float>(g));
        }
        const std::vector<std::string> colors =
            fill_colors(run_zones(grid, matrix, levels, 0, &table).file);
        ASSERT_EQ(colors.size(), 16U);
        EXPECT_EQ(colors[0], color_line(" 1.00 0.00 0.00 rgb"));  // zone 1: RED
        EXPECT_EQ(colors[14], color_line(" 0.00 0.00 0.00 rgb")); // zone 15: BLACK
        EXPECT_EQ(colors[15], color_line(" 1.00 0.00 0.00 rgb")); // zone 16: RED
    }
}

TEST(ContourZones, EmptyZonesAndTooFewLevels) {
    const TestGrid grid(2, 2);
    std::vector<float> matrix{0, 0, 0, 0};
    // No cell in any zone: the range lines on the console, only the end line in the file.
    ZoneRun run = run_zones(grid, matrix, {10, 20, 30}, 1);
    EXPECT_EQ(run.file, "\" END OF FILE        \"\n");
    EXPECT_EQ(run.console.size(),
              2 * std::string("\" Range is   10.000     -    20.000    \"\n").size());
    // Fewer than two levels: nothing at all, not even the end line.
    run = run_zones(grid, matrix, {10}, 1);
    EXPECT_EQ(run.file, "");
    EXPECT_EQ(run.console, "");
    // A zone mode at or beyond the last level leaves no zone, however large it is.
    for (const int mode : {3, std::numeric_limits<int>::max()}) {
        run = run_zones(grid, matrix, {10, 20, 30}, mode);
        EXPECT_EQ(run.file, "\" END OF FILE        \"\n") << mode;
        EXPECT_EQ(run.console, "") << mode;
    }
}

TEST(ContourZones, WindowLimitsTheCellsTaken) {
    const TestGrid grid(3, 1);
    std::vector<float> matrix{15, 15, 15};
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    const std::vector<float> levels{10, 20};
    ZoneSettings settings;
    settings.levels = levels;
    settings.nlevs = 2;
    settings.zone_mode = 1;
    settings.retained_maximum = 100.0F;
    std::string file;
    contour_zones(console, matrix, grid.xedge, grid.yedge, ZoneWindow{2, 3, 1, 1}, settings,
                  [&](std::string_view text) { file += text; });
    EXPECT_EQ(matrix, (std::vector<float>{15, 1000, 1000}));
    // Column 1 lies outside the window: no vertex on its west edge.
    EXPECT_EQ(file.find("\n  0.0000000"), std::string::npos);
    EXPECT_NE(file.find("\n  10.000000      0.0000000    \n"), std::string::npos);
}

TEST(ContourZones, ManyLoopsAreWrittenWhole) {
    // Isolated member cells, each a loop of its own: far beyond 9000 loops and 50000 points in
    // one zone.
    const int n = 220;
    const TestGrid grid(n, n);
    std::vector<float> matrix(static_cast<std::size_t>(n) * n, 0.0F);
    for (int r = 0; r < n; r += 2) {
        for (int c = 0; c < n; c += 2) matrix[static_cast<std::size_t>(r) * n + c] = 1.0F;
    }
    const ZoneRun run = run_zones(grid, matrix, {0.5F, 1.5F}, 1);
    std::size_t captions = 0;
    std::size_t vertices = 0;
    std::istringstream in(run.file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("\" Range is", 0) == 0) {
            ++captions;
        } else if (line[0] != '"') {
            ++vertices;
        }
    }
    const std::size_t cells = static_cast<std::size_t>(n / 2) * (n / 2);
    EXPECT_EQ(captions, cells);
    EXPECT_EQ(vertices, cells * 5);
    // The last cell (south-east) is written in full before the end line.
    EXPECT_NE(run.file.find("  2190.0000      20.000000    \n"
                            "  2190.0000      10.000000    \n"
                            "  2180.0000      10.000000    \n"
                            "  2180.0000      20.000000    \n"
                            "  2190.0000      20.000000    \n"
                            "\" END OF FILE        \"\n"),
              std::string::npos);
}

TEST(ContourZones, CheckerboardTakesEveryCell) {
    // Diagonal neighbours join into walks that weave through the board; every cell still ends
    // in exactly one zone.
    const int n = 12;
    const TestGrid grid(n, n);
    std::vector<float> matrix(static_cast<std::size_t>(n) * n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) matrix[static_cast<std::size_t>(r) * n + c] = (r + c) % 2;
    }
    const ZoneRun run = run_zones(grid, matrix, {-0.5F, 0.5F, 1.5F}, 1);
    for (float v : matrix) EXPECT_EQ(v, 1.0E17F);
    EXPECT_EQ(fill_colors(run.file).size(), 2U);
}

TEST(ContourZones, RingIsWrittenWithoutItsRepeatedVertex) {
    const TestGrid grid(5, 5);
    std::vector<float> matrix{0, 0, 0, 0, 0, //
                              0, 1, 1, 1, 0, //
                              0, 1, 0, 1, 0, //
                              0, 1, 1, 1, 0, //
                              0, 0, 0, 0, 0};
    const ZoneRun run = run_zones(grid, matrix, {0.5F, 1.5F}, 1);
    // The joined polygon passes the hole's first corner twice in a row; it is written once.
    EXPECT_EQ(run.file, "\" FillColor:  0.000  0.000  1.000 \"\n"
                        "\" LineColor:  0.000  0.000  1.000 \"\n"
                        "\" Range is  0.50000     -    1.5000    \"\n"
                        "  20.000000      40.000000    \n"
                        "  20.000000      30.000000    \n"
                        "  20.000000      20.000000    \n"
                        "  30.000000      20.000000    \n"
                        "  30.000000      30.000000    \n"
                        "  20.000000      30.000000    \n"
                        "  20.000000      40.000000    \n"
                        "  40.000000      40.000000    \n"
                        "  40.000000      10.000000    \n"
                        "  10.000000      10.000000    \n"
                        "  10.000000      40.000000    \n"
                        "  20.000000      40.000000    \n"
                        "\" END OF FILE        \"\n");
}

TEST(ContourZones, EvenZoneModeShiftsTheColoursByOne) {
    // RE = 2: zones 3 to 5, one cell each.
    const TestGrid grid(3, 1);
    const std::vector<float> levels{1, 2, 3, 4, 5};
    const std::vector<float> values{2.5F, 3.5F, 4.5F};
    const ColorTable table = built_in_color_table();
    std::vector<float> matrix = values;
    // Colour ((g - 1) mod 15) + 1: GREEN, DARKGREEN, CYAN.
    EXPECT_EQ(fill_colors(run_zones(grid, matrix, levels, 2, &table).file),
              (std::vector<std::string>{color_line(" 0.00 1.00 0.00 rgb"),
                                        color_line(" 0.00 0.50 0.00 rgb"),
                                        color_line(" 0.00 1.00 1.00 rgb")}));
    // Without a table: (g - RE) / (nlevs - RE).
    matrix = values;
    EXPECT_EQ(fill_colors(run_zones(grid, matrix, levels, 2).file),
              (std::vector<std::string>{"\" FillColor:  0.000  0.000  0.333 \"",
                                        "\" FillColor:  0.000  0.000  0.667 \"",
                                        "\" FillColor:  0.000  0.000  1.000 \""}));
    // A table of one colour gives that colour to every zone, in either mode parity.
    ColorTable one;
    one.entries.push_back(built_in_color_table().entries[6]);
    for (const int mode : {1, 2}) {
        matrix = values;
        for (const std::string& line :
             fill_colors(run_zones(grid, matrix, levels, mode, &one).file))
            EXPECT_EQ(line, color_line(" 0.00 0.00 1.00 rgb")) << mode;
    }
}

TEST(ContourZones, IntegerZonesRoundHalvesAwayFromZero) {
    const TestGrid grid(3, 1);
    std::vector<float> matrix{2.5F, -0.5F, -1.4F};
    const ZoneRun run = run_zones(grid, matrix, {-1, 3}, 0);
    // -0.5 and -1.4 round to -1, 2.5 to 3.
    EXPECT_EQ(run.file, "\" FillColor:  0.000  0.000  0.500 \"\n"
                        "\" LineColor:  0.000  0.000  0.500 \"\n"
                        "\" Zone is      -1     \"\n"
                        "  20.000000      10.000000    \n"
                        "  30.000000      10.000000    \n"
                        "  30.000000      0.0000000    \n"
                        "  10.000000      0.0000000    \n"
                        "  10.000000      10.000000    \n"
                        "  20.000000      10.000000    \n"
                        "\" FillColor:  0.000  0.000  1.000 \"\n"
                        "\" LineColor:  0.000  0.000  1.000 \"\n"
                        "\" Zone is       3     \"\n"
                        "  10.000000      10.000000    \n"
                        "  10.000000      0.0000000    \n"
                        "  0.0000000      0.0000000    \n"
                        "  0.0000000      10.000000    \n"
                        "  10.000000      10.000000    \n"
                        "\" END OF FILE        \"\n");
}

} // namespace
} // namespace gw
