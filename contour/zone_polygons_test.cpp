/*
 * Checks contour_zones first by the exact text it writes for small matrices, then by what its
 * polygons fill on random ones. run_zones drives most of the text tests and keeps console and file
 * output apart. For the fill tests random_matrix builds a ValueMatrix, fill_faults contours a copy
 * of it and reads the zones back from the text, and repeated_points looks at the traced loops.
 * plain_polygons is a second implementation that must match walk_boundaries and merge_holes point
 * for point once remove_corner_contacts has prepared the matrix. The random generators have fixed
 * seeds, so a failing round can be repeated.
 */
#include "contour/zone_polygons.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cli/console.hpp"
#include "testsupport/zone_fill_check.hpp"
#include "testsupport/zone_pictures.hpp"

namespace gw {
namespace {

using testing::as_points;
using testing::plain_join;
using testing::Points;
using testing::TestGrid;
using testing::trace;
using testing::Traced;

// ---- Whole matrices ------------------------------------------------------------------------

struct ZoneRun {
    std::string console;
    std::string file;
    std::vector<std::string> writes;
};

// Contours the whole grid and collects both outputs. The matrix is taken by reference because
// contour_zones overwrites member cells: tests look at the result, and a test that contours the
// same values again has to restore them first.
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
    contour_zones(shown_on(console), matrix, grid.xedge, grid.yedge, grid.whole(), settings,
                  [&](std::string_view text) {
                      run.file += text;
                      run.writes.emplace_back(text);
                  });
    run.console = out.str();
    return run;
}

// The FillColor lines of a Polygon text, in order.
std::vector<std::string> fill_colors(const std::string& text) {
    // Zones without cells write no colour line, so the number of lines is the number of zones
    // written.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("\" FillColor:", 0) == 0) lines.push_back(line);
    }
    return lines;
}

// Builds the expected line for a table colour: 12 characters for the label, the colour text padded
// to 60, then a blank and the closing quote, 74 in all.
std::string color_line(std::string_view text) {
    std::string line = "\" FillColor:" + std::string(text);
    line.resize(12 + 60, ' ');
    return line + " \"";
}

TEST(ContourZones, RangeModeWritesEachZoneWithItsBlueShade) {
    const TestGrid grid(3, 3);
    // The first zone takes 15, 15 and 20, an L of three cells; the second takes the two 25s. With
    // three levels and mode 1 the blue step is 1 / (3 - 1), giving 0.5 and 1.0.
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

// The cell is found although the levels fall, because membership and the console line use the
// sorted pair. The caption in the file keeps the order given.
TEST(ContourZones, CaptionsKeepTheLevelsAsListed) {
    const TestGrid grid(1, 1);
    std::vector<float> matrix{15};
    const ZoneRun run = run_zones(grid, matrix, {20, 10}, 1);
    EXPECT_EQ(run.console, "\" Range is   10.000     -    20.000    \"\n");
    EXPECT_NE(run.file.find("\" Range is   20.000     -    10.000    \"\n"), std::string::npos);
}

// 2.4 rounds to 2 and 2.6 to 3. Zone 1 has no cell, so it appears on the console and not in the
// file, yet it counts for the colours: zone 2 of 3 gets 2/3 blue.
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
        // g - 0.5 lies between levels g - 1 and g, so zone g has exactly one member: 1.5 belongs
        // to zone 2.
        for (int g = 2; g <= 17; ++g) matrix.push_back(static_cast<float>(g) - 0.5F);
        const std::vector<std::string> colors =
            fill_colors(run_zones(grid, matrix, levels, 1, &table).file);
        ASSERT_EQ(colors.size(), 16U);
        EXPECT_EQ(colors[0], color_line(" 1.00 0.00 0.00 rgb"));  // zone 2: RED
        EXPECT_EQ(colors[13], color_line(" 0.50 0.50 0.50 rgb")); // zone 15: GRAY
        // (16 - 1) % 15 is 0, which stands for the last colour, number 15; zone 17 starts over
        // with 16 % 15 = 1.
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
        // Mode 0 is even, so 1 is added to the remainder: zone 1 takes 0 + 1 = 1, zone 15 takes 14
        // + 1 = 15 and zone 16 is back at 0 + 1.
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
        // The largest int matters because mode + 1 would overflow; contour_zones compares the mode
        // with nlevs before it adds.
        run = run_zones(grid, matrix, {10, 20, 30}, mode);
        EXPECT_EQ(run.file, "\" END OF FILE        \"\n") << mode;
        EXPECT_EQ(run.console, "") << mode;
    }
}

// Calls contour_zones directly, as run_zones passes the whole grid. The window takes columns 2 and
// 3 of row 1, so the 15 in column 1 stays although it is in the range.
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
    contour_zones(shown_on(console), matrix, grid.xedge, grid.yedge, ZoneWindow{2, 3, 1, 1},
                  settings, [&](std::string_view text) { file += text; });
    EXPECT_EQ(matrix, (std::vector<float>{15, 1000, 1000}));
    // Column 1 lies outside the window: no vertex on its west edge.
    EXPECT_EQ(file.find("\n  0.0000000"), std::string::npos);
    // The window's west side at x = 10 closes the outline, even though the cell beyond it holds
    // the same value.
    EXPECT_NE(file.find("\n  10.000000      0.0000000    \n"), std::string::npos);
}

TEST(ContourZones, ManyLoopsAreWrittenWhole) {
    // Isolated member cells, each a loop of its own: far beyond 9000 loops and 50000 points in
    // one zone.
    const int n = 220;
    const TestGrid grid(n, n);
    std::vector<float> matrix(static_cast<std::size_t>(n) * n, 0.0F);
    // Members stand in even rows and columns counted from 0, so they do not touch each other even
    // at a corner and no two loops can merge.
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
    // 110 x 110 = 12100 cells. A ring has four corners and its first point again, so 5 x 12100 =
    // 60500 vertex lines are expected.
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
        // The 72 zeros fall between -0.5 and 0.5 and the 72 ones between 0.5 and 1.5, so two zones
        // take all 144 cells.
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
    // The outline starts at 20, 40, goes down to the hole's corner at 20, 30, round the hole and
    // back up the same line before it goes on round the outside. The cut is passed in both
    // directions and so encloses no area.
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
    // With one colour the remainder is 0 for each zone: an odd mode wraps it to 1, an even one
    // adds 1, so both end at the single entry.
    for (const int mode : {1, 2}) {
        // Restored for each mode, as the run before left all three cells at 1.0E17.
        matrix = values;
        for (const std::string& line :
             fill_colors(run_zones(grid, matrix, levels, mode, &one).file))
            EXPECT_EQ(line, color_line(" 0.00 0.00 1.00 rgb")) << mode;
    }
}

TEST(ContourZones, IntegerZonesRoundHalvesAwayFromZero) {
    const TestGrid grid(3, 1);
    std::vector<float> matrix{2.5F, -0.5F, -1.4F};
    // Zone -1 holds the second and third cells. Its polygon begins at 20, 10, in the middle of the
    // north side: the walk starts there, and its start point is kept though it is no corner.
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

// ---- The fill of whole zones ---------------------------------------------------------------

// A matrix of whole values 0..kinds - 1, one per cell, row 1 first; contoured in range mode
// between the levels 0, 1, .., kinds with each value v stored as v + 0.5, so value v is the
// zone from v to v + 1.
struct ValueMatrix {
    TestGrid grid;
    int kinds = 2;
    std::vector<int> value;
    ZoneWindow window;

    // `grid` is declared before `window` and so is built first, which lets the window start out as
    // the whole grid.
    ValueMatrix(int columns, int rows) : grid(columns, rows), window(grid.whole()) {
        value.assign(static_cast<std::size_t>(columns) * rows, 0);
    }
    // Column and row count from 1: with 5 columns, at(1, 2) is element (2 - 1) * 5 + 1 - 1 = 5.
    int& at(int c, int r) { return value[static_cast<std::size_t>(r - 1) * grid.ncol + c - 1]; }
    int at(int c, int r) const {
        return value[static_cast<std::size_t>(r - 1) * grid.ncol + c - 1];
    }
    bool in_window(int c, int r) const {
        return c >= window.first_column && c <= window.last_column && r >= window.first_row &&
               r <= window.last_row;
    }
};

// Random matrices of four kinds, by round: binary cells of any density, several values at
// random, rings round a point (nested islands and holes, a few cells changed), and small
// binary squares where corner contacts abound. Some have cells of uneven widths, some a
// window smaller than the grid.
ValueMatrix random_matrix(std::mt19937& random, int round) {
    std::uniform_int_distribution<int> size(2, 13);
    // Kind, cell widths and window go by the round modulo 4, 3 and 5. These share no factor, so 60
    // rounds in a row meet each combination once. The draws come from one generator, so an added
    // draw changes the matrices after it.
    const int kind = round % 4;
    ValueMatrix m = kind == 3 ? ValueMatrix(6, 6) : ValueMatrix(size(random), size(random));
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    if (round % 3 == 1) {
        std::uniform_real_distribution<float> width(0.5F, 30.0F);
        for (int i = 1; i <= m.grid.ncol; ++i)
            m.grid.xedge[i] = m.grid.xedge[i - 1] + width(random);
        // y falls as the row number grows, so these edges are built upwards from the south edge,
        // yedge[nrow], to keep them in falling order.
        for (int r = m.grid.nrow - 1; r >= 0; --r) {
            m.grid.yedge[r] = m.grid.yedge[r + 1] + width(random);
        }
    }
    m.kinds = kind == 1 || kind == 2 ? 3 + static_cast<int>(random() % 3) : 2;
    const double density = 0.2 + 0.6 * unit(random);
    // Centre and ring width are counted in cells; the middle of cell c is at c - 0.5.
    const double cx = unit(random) * m.grid.ncol;
    const double cy = unit(random) * m.grid.nrow;
    const double ring = 1.0 + 2.0 * unit(random);
    for (int r = 1; r <= m.grid.nrow; ++r) {
        for (int c = 1; c <= m.grid.ncol; ++c) {
            int v = unit(random) < density ? 1 : 0;
            if (kind == 1) {
                v = static_cast<int>(random() % static_cast<unsigned>(m.kinds));
            } else if (kind == 2) {
                // Whole ring widths from the centre, taken modulo `kinds`, make bands that repeat:
                // with rings 2 cells wide and 3 values, a distance of 5 gives 2 and a distance of
                // 7 gives 3 % 3 = 0.
                v = static_cast<int>(std::hypot(c - 0.5 - cx, r - 0.5 - cy) / ring) % m.kinds;
                if (unit(random) < 0.1) v = static_cast<int>(random() % 2);
            }
            m.at(c, r) = v;
        }
    }
    if (round % 5 == 2) {
        std::uniform_int_distribution<int> column(1, m.grid.ncol);
        std::uniform_int_distribution<int> row(1, m.grid.nrow);
        const int c1 = column(random), c2 = column(random), r1 = row(random), r2 = row(random);
        // Two columns and two rows drawn at random are sorted into limits: 7 and 3 give columns 3
        // to 7, two equal draws a single column.
        m.window =
            ZoneWindow{std::min(c1, c2), std::max(c1, c2), std::min(r1, r2), std::max(r1, r2)};
    }
    return m;
}

// Whether cells of one value meet somewhere only at a corner.
bool has_corner_contact(const ValueMatrix& m) {
    for (int r = 1; r < m.grid.nrow; ++r) {
        for (int c = 1; c < m.grid.ncol; ++c) {
            const int nw = m.at(c, r), ne = m.at(c + 1, r);
            const int sw = m.at(c, r + 1), se = m.at(c + 1, r + 1);
            // A diagonal pair counts when neither of the other two cells has its value. 1 0 over 0
            // 1 is a contact; 1 1 over 0 1 is not, as the ones are joined by sides.
            if ((nw == se && ne != nw && sw != nw) || (ne == sw && nw != ne && se != ne)) {
                return true;
            }
        }
    }
    return false;
}

// Contours the matrix and checks the fill of every zone; returns what is wrong, or nothing.
std::string fill_faults(const ValueMatrix& m) {
    std::vector<float> matrix;
    // Half a unit above a whole value keeps clear of the levels: value 1 becomes 1.5, in the zone
    // from 1 to 2. contour_zones overwrites this copy, so `m` can still be asked for the members
    // afterwards.
    for (const int v : m.value) matrix.push_back(static_cast<float>(v) + 0.5F);
    std::vector<float> levels;
    for (int k = 0; k <= m.kinds; ++k) levels.push_back(static_cast<float>(k));
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    ZoneSettings settings;
    settings.levels = levels;
    settings.nlevs = static_cast<int>(levels.size());
    settings.zone_mode = 1;
    std::string file;
    contour_zones(shown_on(console), matrix, m.grid.xedge, m.grid.yedge, m.window, settings,
                  [&](std::string_view text) { file += text; });
    // The check works on the written text, so a vertex written wrongly counts as much as one
    // traced wrongly.
    const std::vector<testing::FilledZone> zones = testing::read_polygon_zones(file);
    std::string faults;
    std::size_t written = 0;
    for (int v = 0; v < m.kinds; ++v) {
        const auto member = [&](int c, int r) { return m.in_window(c, r) && m.at(c, r) == v; };
        bool any = false;
        for (int r = 1; r <= m.grid.nrow; ++r) {
            for (int c = 1; c <= m.grid.ncol; ++c) any = any || member(c, r);
        }
        // A value without cells writes no zone, so `written` moves on just for values that have
        // some: if value 1 of 0, 1 and 2 is absent, zones[1] is compared with value 2.
        if (!any) continue;
        if (written == zones.size()) return faults + " zone " + std::to_string(v) + " missing";
        const std::string zone =
            testing::zone_fill_faults(zones[written++], m.grid.xedge, m.grid.yedge, member);
        if (!zone.empty()) faults += " zone " + std::to_string(v) + ":" + zone;
    }
    if (written != zones.size()) faults += " more zones written than have cells";
    return faults;
}

// Drawn for failure messages, north row first, with a dash for cells outside the window. One digit
// per cell is enough because the matrices here hold at most five values.
std::string picture_of(const ValueMatrix& m) {
    std::string text;
    for (int r = 1; r <= m.grid.nrow; ++r) {
        text += "\n";
        for (int c = 1; c <= m.grid.ncol; ++c) {
            text += m.in_window(c, r) ? static_cast<char>('0' + m.at(c, r)) : '-';
        }
    }
    return text;
}

// Whether every loop of the cells of value v passes each of its points once.
std::string repeated_points(const ValueMatrix& m, int v) {
    // Marks cells of the whole grid; the window of the matrix plays no part in this check.
    std::vector<std::string> members;
    for (int r = 1; r <= m.grid.nrow; ++r) {
        members.emplace_back();
        for (int c = 1; c <= m.grid.ncol; ++c) members.back() += m.at(c, r) == v ? '#' : '.';
    }
    const Traced t = trace(m.grid, members);
    std::string faults;
    for (std::size_t k = 0; k < t.zone.loops.size(); ++k) {
        Points loop = as_points(t.zone.loops.loop(k));
        // A closed loop ends on its first point; that repeat is no fault, so it is taken off
        // before the search.
        loop.pop_back();
        std::sort(loop.begin(), loop.end(), [](const PolygonPoint& a, const PolygonPoint& b) {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        });
        if (std::adjacent_find(loop.begin(), loop.end()) != loop.end()) {
            faults += " loop " + std::to_string(k) + " of value " + std::to_string(v);
        }
    }
    return faults;
}

TEST(ZoneFill, EveryZonePaintsExactlyItsCellsUnderBothRules) {
    // Winding number and crossing parity of every cell centre, counted over every edge of the
    // written rings (the cuts to the holes too), and the ring areas against the cell areas.
    std::mt19937 random(2024);
    int with_contacts = 0;
    for (int round = 0; round < 1200; ++round) {
        const ValueMatrix m = random_matrix(random, round);
        if (has_corner_contact(m)) ++with_contacts;
        ASSERT_EQ(fill_faults(m), "") << "round " << round << picture_of(m);
        for (int v = 0; v < m.kinds; ++v) {
            ASSERT_EQ(repeated_points(m, v), "") << "round " << round << picture_of(m);
        }
    }
    // Guards the generator: more than half the rounds must have corner contacts, or the hard cases
    // could go untested unnoticed.
    EXPECT_GT(with_contacts, 600);
}

TEST(ZoneFill, TheSixBySixCaseAndCornerContactsInsideHoles) {
    // Each picture has member cells that meet only at a corner inside one walk: a walk from the
    // outline comes back to that node and would go round a hole in the outline's own sense.
    const std::vector<std::vector<std::string>> pictures = {
        {"010000", "101100", "111000", "101000", "010000", "010001"},
        {"11100", "10100", "11010", "00110", "00000"},
        {"0111110", "0100010", "0101010", "0110110", "0100010", "0111110", "0000000"},
        {"1111", "1001", "1011", "1111"},
        {"110", "101", "111"},
    };
    // In the last picture the ones at row 1, column 2 and row 2, column 3 meet at a node where the
    // hole in the middle also touches the open corner cell. fill_faults checks both values of a
    // picture, repeated_points the ones.
    for (const std::vector<std::string>& picture : pictures) {
        ValueMatrix m(static_cast<int>(picture[0].size()), static_cast<int>(picture.size()));
        for (int r = 1; r <= m.grid.nrow; ++r) {
            for (int c = 1; c <= m.grid.ncol; ++c) {
                m.at(c, r) = picture[static_cast<std::size_t>(r - 1)][c - 1] - '0';
            }
        }
        EXPECT_EQ(fill_faults(m), "") << picture_of(m);
        EXPECT_EQ(repeated_points(m, 1), "") << picture_of(m);
    }
}

// The plain design, for zones without corner contacts: walks from the nodes in row order, each
// kept to its corners, loops told apart by a test point one unit (at most half a cell) off
// their first point, and holes joined by the plain search over all pairs.
bool plain_inside(float px, float py, std::span<const PolygonPoint> polygon) {
    // Applies the rule of point_in_polygon by collecting and sorting the crossings instead of
    // counting them, so the reference does not lean on the code under test.
    std::vector<double> ys;
    for (std::size_t k = 0; k + 1 < polygon.size(); ++k) {
        const PolygonPoint& a = polygon[k];
        const PolygonPoint& b = polygon[k + 1];
        // Takes edges with one end west of px and the other not. A vertex exactly at px thus
        // counts for one side, and a vertical edge is left out, which also keeps the divisor from
        // being zero.
        if ((a.x < px) == (b.x < px)) continue;
        ys.push_back(a.y + (static_cast<double>(px) - a.x) * (static_cast<double>(b.y) - a.y) /
                               (static_cast<double>(b.x) - a.x));
    }
    std::sort(ys.rbegin(), ys.rend());
    // Crossings pair up from the north. With 30, 20, 10 and 0, a point at 25 is inside, one at 15
    // lies between the pairs and is outside, and one at 20 is on a crossing and outside.
    for (std::size_t k = 0; k + 1 < ys.size(); k += 2) {
        if (py < ys[k] && py > ys[k + 1]) return true;
    }
    return false;
}

LoopList plain_polygons(const TestGrid& grid, const std::vector<std::string>& picture,
                        const ZoneWindow& w) {
    // The window test comes first and protects the lookup: the walks ask for cells one beyond the
    // window, such as column 0.
    const auto member = [&](int c, int r) {
        return c >= w.first_column && c <= w.last_column && r >= w.first_row && r <= w.last_row &&
               picture[static_cast<std::size_t>(r - 1)][c - 1] == '#';
    };
    // The two cells a move from node (i, r) runs between, and the segment it passes.
    const int dx[4] = {-1, 0, 1, 0}; // west, south, east, north
    // Rows count southward, so south is +1. The four directions go round anticlockwise: adding 1
    // is a left turn, adding 3 a right turn.
    const int dr[4] = {0, 1, 0, -1};
    std::set<std::tuple<int, int, int>> passed; // (plane, i, r) of the segment's west/north node
    // Names a segment by its west or north end, so it is the same from both sides: west from node
    // (3, 2) and east from node (2, 2) both give (0, 2, 2).
    const auto segment = [&](int i, int r, int d) {
        return d % 2 == 0 ? std::tuple{0, std::min(i, i + dx[d]), r}
                          : std::tuple{1, i, std::min(r, r + dr[d])};
    };
    // A move is open along a segment that has a member on exactly one side and has not been walked
    // yet. Node (i, r) is the north-west corner of cell (i, r).
    const auto boundary = [&](int i, int r, int d) {
        bool a = false, b = false;
        if (d == 0) a = member(i - 1, r - 1), b = member(i - 1, r);
        if (d == 1) a = member(i - 1, r), b = member(i, r);
        if (d == 2) a = member(i, r), b = member(i, r - 1);
        if (d == 3) a = member(i, r - 1), b = member(i - 1, r - 1);
        return a != b && passed.count(segment(i, r, d)) == 0;
    };
    const auto point = [&](int i, int r) {
        return PolygonPoint{grid.xedge[static_cast<std::size_t>(i - 1)],
                            grid.yedge[static_cast<std::size_t>(r - 1)]};
    };
    LoopList loops;
    for (int r = w.first_row; r <= w.last_row + 1; ++r) {
        for (int i = w.first_column; i <= w.last_column + 1; ++i) {
            // The start conditions below look at just the segments north and west of the node;
            // with both walked there is nothing to start.
            if (passed.count(segment(i, r, 3)) != 0 && passed.count(segment(i, r, 0)) != 0) {
                continue;
            }
            // `last` is the direction the walk is taken to have arrived in: south when the segment
            // north of the node is a boundary, east when the one to the west is. It sets the first
            // turn tried.
            int last = 0;
            if (member(i - 1, r - 1) != member(i, r - 1)) {
                last = 1;
            } else if (member(i - 1, r - 1) != member(i - 1, r)) {
                last = 2;
            } else {
                continue;
            }
            Points walk{point(i, r)};
            for (int ci = i, cr = r;;) {
                int move = -1;
                // Right turn, straight on, left turn, in this order; turning back is not tried.
                // Arriving southward (1) gives west (0), south (1), east (2).
                for (const int d : {(last + 3) % 4, last, (last + 1) % 4}) {
                    if (boundary(ci, cr, d)) {
                        move = d;
                        break;
                    }
                }
                if (move < 0) break;
                passed.insert(segment(ci, cr, move));
                ci += dx[move];
                cr += dr[move];
                walk.push_back(point(ci, cr));
                last = move;
            }
            // The smallest closed walk goes round one cell and has 5 points, its start included
            // twice; shorter walks are dropped.
            if (walk.size() < 4) continue;
            loops.starts.push_back(loops.points.size());
            loops.points.push_back(walk.front());
            for (std::size_t k = 1; k + 1 < walk.size(); ++k) {
                // Both steps change x or both leave it, and likewise y, so the node lies within a
                // straight side. The first and last points are kept without this test.
                const bool straight =
                    (walk[k].x - walk[k - 1].x == 0) == (walk[k + 1].x - walk[k].x == 0) &&
                    (walk[k].y - walk[k - 1].y == 0) == (walk[k + 1].y - walk[k].y == 0);
                if (!straight) loops.points.push_back(walk[k]);
            }
            loops.points.push_back(walk.back());
        }
    }
    if (loops.size() < 2) return loops;
    // At most one unit and half the narrowest cell, so the test point falls in a cell that touches
    // the loop's first node.
    float offset = 1.0F;
    for (const std::vector<float>* edges : {&grid.xedge, &grid.yedge}) {
        for (std::size_t k = 1; k < edges->size(); ++k) {
            offset = std::min(offset, 0.5F * std::fabs((*edges)[k] - (*edges)[k - 1]));
        }
    }
    std::vector<bool> outline;
    for (std::size_t k = 0; k < loops.size(); ++k) {
        const std::span<const PolygonPoint> loop = loops.loop(k);
        PolygonPoint test{};
        // Tries south-east, north-east, north-west and south-west of the first point until one
        // lies inside the loop. Just inside an outline there is a member cell, just inside a hole
        // there is none.
        for (const auto& [ox, oy] : {std::pair{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}) {
            test = PolygonPoint{loop[0].x + ox * offset, loop[0].y + oy * offset};
            if (plain_inside(test.x, test.y, loop)) break;
        }
        bool is_member = false;
        for (int c = 1; c <= grid.ncol; ++c) {
            if (!(grid.xedge[c - 1] <= test.x && test.x <= grid.xedge[c])) continue;
            for (int r = 1; r <= grid.nrow; ++r) {
                if (grid.yedge[r] <= test.y && test.y < grid.yedge[r - 1]) {
                    is_member = member(c, r);
                }
            }
            break;
        }
        outline.push_back(is_member);
    }
    LoopList polygons;
    std::vector<bool> joined(loops.size(), false);
    for (std::size_t o = 0; o < loops.size(); ++o) {
        if (!outline[o]) continue;
        std::vector<std::size_t> candidates;
        for (std::size_t h = 0; h < loops.size(); ++h) {
            if (!outline[h] && !joined[h] &&
                plain_inside(loops.loop(h)[0].x, loops.loop(h)[0].y, loops.loop(o))) {
                candidates.push_back(h);
            }
        }
        // Strikes holes that lie inside another candidate. With a ring, an island in its hole and
        // a hole in the island, the ring's outline encloses both holes; the inner one is struck
        // and stays free for the island's outline.
        std::vector<bool> struck(candidates.size(), false);
        for (std::size_t a = 0; candidates.size() >= 2 && a < candidates.size(); ++a) {
            for (std::size_t b = 0; b < candidates.size(); ++b) {
                const PolygonPoint first = loops.loop(candidates[a])[0];
                if (b != a && !struck[b] &&
                    plain_inside(first.x, first.y, loops.loop(candidates[b]))) {
                    struck[a] = true;
                    break;
                }
            }
        }
        LoopList holes;
        for (std::size_t a = 0; a < candidates.size(); ++a) {
            if (struck[a]) continue;
            const std::span<const PolygonPoint> hole = loops.loop(candidates[a]);
            holes.starts.push_back(holes.points.size());
            holes.points.insert(holes.points.end(), hole.begin(), hole.end());
            joined[candidates[a]] = true;
        }
        // Holes are passed in loop order. The results are compared point by point, so the order
        // matters as much as the shape.
        const Points merged = plain_join(loops.loop(o), holes);
        polygons.starts.push_back(polygons.points.size());
        polygons.points.insert(polygons.points.end(), merged.begin(), merged.end());
    }
    return polygons;
}

// Changes cells until no two cells of one value meet only at a corner; false when that takes
// too long.
bool remove_corner_contacts(ValueMatrix& m) {
    for (int pass = 0; pass < 50; ++pass) {
        bool changed = false;
        for (int r = 1; r < m.grid.nrow; ++r) {
            for (int c = 1; c < m.grid.ncol; ++c) {
                const int nw = m.at(c, r), ne = m.at(c + 1, r);
                const int sw = m.at(c, r + 1), se = m.at(c + 1, r + 1);
                if ((nw == se && ne != nw && sw != nw) || (ne == sw && nw != ne && se != ne)) {
                    // The north-east cell takes the north-west value, which mends either diagonal:
                    // 1 0 over 0 1 becomes 1 1 over 0 1. This can create a contact in a block
                    // already passed, so passes repeat until one changes nothing.
                    m.at(c + 1, r) = nw;
                    changed = true;
                }
            }
        }
        if (!changed) return true;
    }
    return false;
}

TEST(ZoneFill, WithoutCornerContactsThePolygonsAreThoseOfThePlainDesign) {
    std::mt19937 random(99);
    int compared = 0;
    for (int round = 0; round < 600; ++round) {
        ValueMatrix m = random_matrix(random, round);
        if (!remove_corner_contacts(m)) continue;
        ++compared;
        for (int v = 0; v < m.kinds; ++v) {
            std::vector<std::string> picture;
            for (int r = 1; r <= m.grid.nrow; ++r) {
                picture.emplace_back();
                for (int c = 1; c <= m.grid.ncol; ++c)
                    picture.back() += m.at(c, r) == v ? '#' : '.';
            }
            // Does by hand what contour_zones does for one zone: prepare the cells, mark the
            // members, walk, then merge. Just the window's cells are marked, while the picture
            // holds the whole grid and the plain design applies the window itself.
            ZoneCells cells;
            prepare_zone_cells(cells, m.grid.ncol, m.grid.nrow, m.window);
            for (int r = m.window.first_row; r <= m.window.last_row; ++r) {
                for (int c = m.window.first_column; c <= m.window.last_column; ++c) {
                    if (m.at(c, r) == v) cells.member[cells.index(c, r)] = 1;
                }
            }
            ZoneLoops zone;
            WalkWork work;
            LoopList polygons;
            walk_boundaries(cells, m.grid.xedge, m.grid.yedge, zone, work);
            merge_holes(zone, polygons);
            const LoopList plain = plain_polygons(m.grid, picture, m.window);
            // Starts are compared as well as points, so the polygons must also come in the same
            // order and begin at the same node.
            ASSERT_EQ(polygons.starts, plain.starts) << "round " << round << picture_of(m);
            ASSERT_EQ(polygons.points, plain.points) << "round " << round << picture_of(m);
        }
    }
    // Guards against a generator whose matrices are mostly skipped, which would pass without
    // comparing much.
    EXPECT_GT(compared, 500);
}

} // namespace
} // namespace gw
