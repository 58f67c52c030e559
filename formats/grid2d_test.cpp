#include "formats/grid2d.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

using testing::TempDir;

// A grid of up to 550 x 550 cells, 598 numbers per line, read with tabs kept (a tab separates
// numbers all the same).
Grid2DOptions large_grid() {
    Grid2DOptions o;
    o.reader.tabs_to_blanks = false;
    o.default_file = "INPUT_WXLM.gr2.txt";
    o.max_columns = 550;
    o.max_rows = 550;
    o.max_values_per_line = 598;
    return o;
}

// A grid of up to 419 x 411 cells, 397 numbers per line.
Grid2DOptions small_grid() {
    Grid2DOptions o;
    o.default_file = "INPUT_HSKT.gr2.txt";
    o.max_columns = 419;
    o.max_rows = 411;
    o.max_values_per_line = 397;
    return o;
}

// Reads the grid file `name`; the reader's messages are kept in `messages`.
Grid2D read_named(const std::string& name, const Grid2DOptions& options,
                  std::string* messages = nullptr) {
    UnitTable units;
    UnitFile& file = open_unit_or_raise(units, options.unit, name, FileMode::ReadText);
    return read_grid2d_file(
        [messages](std::string_view text) {
            if (messages != nullptr) messages->append(text);
        },
        file, options);
}

Grid2D read_text(const TempDir& dir, const std::string& text,
                 const Grid2DOptions& options = large_grid()) {
    return read_named(dir.write("grid.txt", text), options);
}

gw::testing::Stop expect_stop(const TempDir& dir, const std::string& text,
                              const Grid2DOptions& options = large_grid()) {
    try {
        gw::testing::rethrow_as_stop([&] { read_text(dir, text, options); });
    } catch (const gw::testing::Stop& stop) {
        return stop;
    }
    ADD_FAILURE() << "expected a stop for:\n" << text;
    return {};
}

const std::string EXAMPLE = "# model grid\n"
                            "NCOL= 120  XREF= 5000.0  IREF= 1\n"
                            "DX= 250.0\n"
                            "NROW= 80\n"
                            "DY= 250.0\n";

TEST(ReadGrid2D, ExampleFileAndExtentReport) {
    TempDir dir;
    std::string messages;
    const Grid2D g = read_named(dir.write("grid.txt", EXAMPLE), large_grid(), &messages);
    ASSERT_EQ(g.NCOL, 120);
    ASSERT_EQ(g.NROW, 80);
    ASSERT_EQ(g.XEDGE.size(), 121u);
    ASSERT_EQ(g.YEDGE.size(), 81u);
    EXPECT_EQ(g.XEDGE[0], 4875.0f);
    EXPECT_EQ(g.XEDGE[120], 34875.0f);
    EXPECT_EQ(g.XCEN[0], 5000.0f);
    EXPECT_EQ(g.YEDGE[80], 0.0f);
    EXPECT_EQ(g.YEDGE[0], 20000.0f);
    EXPECT_EQ(g.YCEN[79], 125.0f);
    EXPECT_EQ(g.DX, std::vector<float>(120, 250.0f));
    EXPECT_EQ(messages, "");
    EXPECT_EQ(grid_extent_text(g), "  X-min =       4875.00,   X-max =      34875.00\n"
                                   "  Y-min =          0.00,   Y-max =      20000.00\n");
}

TEST(ParseGridAxisLine, TableOfCases) {
    struct Case {
        std::string line;
        bool upper;
        int count;
        float reference;
        int index;
        bool mult;
        bool given;
    };
    const std::vector<Case> cases = {
        {"100, 5000 1", false, 100, 5000.0f, 1, false, true},
        {"100 5000", false, 100, 0.0f, 0, false, true},
        {"NCOL= 10.4 MULT", false, 10, 0.0f, 0, true, true},
        {"NCOL= 10 mult", false, 10, 0.0f, 0, false, true},
        {"nrow= 10 mult", true, 10, 0.0f, 0, true, true},
        {"NCOL= 3 XREF= -2.5 IREF= 2.6", false, 3, -2.5f, 3, false, true},
        {"NCOL=", false, 0, 0.0f, 0, false, false},
    };
    for (const Case& c : cases) {
        const GridAxisLine a = parse_grid_axis_line(c.line, c.upper);
        EXPECT_EQ(a.count, c.count) << c.line;
        EXPECT_EQ(a.reference, c.reference) << c.line;
        EXPECT_EQ(a.reference_index, c.index) << c.line;
        EXPECT_EQ(a.mult, c.mult) << c.line;
        EXPECT_EQ(a.count_given, c.given) << c.line;
    }
}

TEST(ReadGrid2D, WidthListsOverLinesAndComments) {
    TempDir dir;
    const Grid2D g = read_text(dir, "# top\n3 10.0 2\n# between\n1 2\n# within\n3\n"
                                    "# rows\nNROW 2 \n DY 5\t7\n<END> anything\n");
    EXPECT_EQ(g.DX, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(g.DY, (std::vector<float>{5, 7}));
    EXPECT_EQ(g.XCEN[1], 10.0f) << "column 2 centred at x = 10";
    EXPECT_EQ(g.XEDGE[0], 8.0f);
    EXPECT_EQ(g.XEDGE[3], 14.0f);
    EXPECT_EQ(g.YEDGE[0], 12.0f);
    EXPECT_EQ(g.YEDGE[1], 7.0f);
    EXPECT_EQ(g.YCEN[1], 3.5f);
}

TEST(ReadGrid2D, RowReferencePoint) {
    TempDir dir;
    const Grid2D g = read_text(dir, "NCOL 1\nDX 10\nNROW 3 YREF 100 JREF 3\nDY 10\n");
    EXPECT_EQ(g.YCEN[2], 100.0f);
    EXPECT_EQ(g.YEDGE[3], 95.0f);
    EXPECT_EQ(g.YEDGE[0], 125.0f);
}

TEST(ReadGrid2D, ListEndsAtTheStatusOfTheLine) {
    TempDir dir;
    // The end marker's line still adds its numbers; so does the stop marker's.
    const Grid2D g = read_text(dir, "NCOL 3\n1 2\n3 <END>\nNROW 2\n4 <STOP>\n5\n");
    EXPECT_EQ(g.DX, (std::vector<float>{1, 2, 3}));
    // The list {4} has one value: every row gets it.
    EXPECT_EQ(g.DY, (std::vector<float>{4, 4}));
}

TEST(ReadGrid2D, MoreNumbersThanALineTakes) {
    TempDir dir;
    std::string ones;
    for (int i = 0; i < 400; ++i) ones += "1 ";
    // The small grid takes 397 numbers from one line; the next line (the row line) is read as
    // further widths, and the count check fails.
    const gw::testing::Stop stop =
        expect_stop(dir, "NCOL 400\n" + ones + "\nNROW 2\nDY 1\n", small_grid());
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(stop.console_text, " Number of DX values was not = to 1 or NCOL.\n");
    // With MULT the first NCOL of a longer list are the widths.
    const Grid2D g = read_text(dir, "NCOL 2 MULT\n7 8 9\nNROW 1\n1\n");
    EXPECT_EQ(g.DX, (std::vector<float>{7, 8}));
}

TEST(ReadGrid2D, GradedWidths) {
    TempDir dir;
    const Grid2D g = read_text(dir, "NCOL= 10 MULT\nDX= 100 100 50 1000\nNROW= 1\nDY= 1\n");
    ASSERT_EQ(g.DX.size(), 10u);
    EXPECT_EQ(g.DX[0], 100.0f);
    EXPECT_EQ(g.DX[1], 100.0f);
    EXPECT_EQ(g.DX[2], 50.0f);
    const float r = g.DX[3] / g.DX[2];
    EXPECT_NEAR(r, 1.1917f, 1.0e-4);
    for (int i = 4; i < 10; ++i) EXPECT_NEAR(g.DX[i] / g.DX[i - 1], r, 1.0e-5);
    EXPECT_NEAR(g.XEDGE[10], 1000.0f, 0.01f);

    // Too short a total: every graded cell gets the width w0, and the total is not honoured.
    const Grid2D s = read_text(dir, "NCOL= 10 MULT\nDX 50 100\nNROW= 1\nDY= 1\n");
    EXPECT_EQ(s.DX, std::vector<float>(10, 50.0f));
    // A total of exactly n cells of w0 also gives equal cells (not 0/0).
    const Grid2D e = read_text(dir, "NCOL= 4 MULT\nDX 10 40\nNROW= 1\nDY= 1\n");
    EXPECT_EQ(e.DX, std::vector<float>(4, 10.0f));
}

TEST(ReadGrid2D, MultCaseOnColumnAndRowLines) {
    TempDir dir;
    // "mult" in small letters grades the rows ...
    const Grid2D g = read_text(dir, "NCOL 1\n5\nNROW 4 mult\n10 40\n");
    EXPECT_EQ(g.DY, std::vector<float>(4, 10.0f));
    // ... but is ignored on the column line.
    const gw::testing::Stop stop = expect_stop(dir, "NCOL 4 mult\nDX 10 40\nNROW 1\n1\n");
    EXPECT_EQ(stop.console_text, " Number of DX values was not = to 1 or NCOL.\n");
}

TEST(ReadGrid2D, FailureMessages) {
    TempDir dir;
    struct Case {
        std::string text;
        std::string message;
        std::string reason; // on standard error, after the file's name
    };
    const std::string NCOL = " NCOL dimension in grid array was not specified\n";
    const std::string NROW = " NROW dimension in grid array was not specified\n";
    const std::string DX = " Number of DX values was not = to 1 or NCOL.\n";
    const std::string DY = " Number of DY values was not = to 1 or NROW.\n";
    const std::string give3 = " for NCOL = 3; give 1 value, 3 values, or MULT on the NCOL line "
                              "for graded columns";
    const std::string give3_rows = " for NROW = 3; give 1 value, 3 values, or MULT on the NROW "
                                   "line for graded rows";
    const std::vector<Case> cases = {
        {"NCOL=\nDX 1\n", NCOL,
         ", line 1: no number on the NCOL line (NCOL, the number of columns)"},
        {"# only a comment\n", NCOL, ": the file ends before the NCOL line"},
        {"", NCOL, ": the file ends before the NCOL line"},
        // A blank line ends a list early; then the count check applies.
        {"NCOL 3\n1 2\n\nNROW 1\n", DX, ", line 2: the DX list ending here holds 2 values" + give3},
        {"NCOL 3\nDX 1 2\nNROW 1\nDY 1\n", DX,
         ", line 2: the DX list ending here holds 2 values" + give3},
        {"NCOL 2\nDX 1 2 3\nNROW 1\nDY 1\n", DX,
         ", line 2: the DX list ending here holds 3 values for NCOL = 2; give 1 value, 2 values, "
         "or MULT on the NCOL line for graded columns"},
        {"NCOL 3\nDX 1\nNROW\nDY 1\n", NROW,
         ", line 3: no number on the NROW line (NROW, the number of rows)"},
        {"NCOL 3\nDX 1\n", NROW, ": the file ends before the NROW line"},
        {"NCOL 3\nDX 1\nNROW 3\nDY 1 2\n", DY,
         ", line 4: the DY list ending here holds 2 values" + give3_rows},
        {"NCOL 3\nDX 1\nNROW 3\n", DY, ", line 3: no DY value follows the NROW line" + give3_rows},
        // A single plain number does not end the list: the row line is read as a width.
        {"NCOL 3\n1\nNROW 3\nDY 1\n", DX,
         ", line 3: the DX list ending here holds 2 values" + give3},
        // Comment lines count in the line numbers.
        {"# grid\n# columns\nNCOL 0\n", "",
         ", line 3: NCOL = 0: the grid needs at least one of its columns"},
    };
    const std::string file = (dir.path / "grid.txt").string();
    for (const Case& c : cases) {
        const gw::testing::Stop stop = expect_stop(dir, c.text);
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << c.text;
        EXPECT_EQ(stop.console_text, c.message) << c.text;
        EXPECT_EQ(stop.error_text, file + c.reason) << c.text;
    }
}

TEST(ReadGrid2D, RefusedGrids) {
    TempDir dir;
    struct Case {
        std::string text;
        std::string grid;  // "small" or "large"
        std::string words; // expected in the message
    };
    const std::vector<Case> cases = {
        {"NCOL 0\n1\nNROW 1\n1\n", "large", "NCOL = 0"},
        {"NCOL -3\n1\nNROW 1\n1\n", "large", "NCOL = -3"},
        {"NCOL 1\n1\nNROW 0\n1\n", "large", "NROW = 0"},
        {"NCOL 551\n1\nNROW 1\n1\n", "large", "550 columns"},
        {"NCOL 420\n1\nNROW 1\n1\n", "small", "419 columns"},
        {"NCOL 1\n1\nNROW 412\n1\n", "small", "411 rows"},
        {"NCOL 5 0 6\n1\nNROW 1\n1\n", "large", "reference index 6"},
        {"NCOL 1\n1\nNROW 2 0 3\n1\n", "large", "reference index 3"},
        {"NCOL 5 MULT\nDX=\nNROW 1\n1\n", "large", "no value"},
        {"NCOL 5 MULT\nDX 0 100\nNROW 1\n1\n", "large", "first graded DX"},
        // Counts are quoted as the file writes them, also beyond the integer range.
        {"NCOL= 2147483648\n1\nNROW 1\n1\n", "large", "NCOL = 2147483648 is more"},
        {"NCOL= 1e10\n1\nNROW 1\n1\n", "large", "NCOL = 1e10 is more"},
        {"NCOL= -3e9\n1\nNROW 1\n1\n", "large", "NCOL = -3e9:"},
        {"NCOL= 0.4\n1\nNROW 1\n1\n", "large", "NCOL = 0.4:"},
        {"NCOL 1\n1\nnrow= 4294967296.5e0\n1\n", "small", "NROW = 4294967296.5e0 is more"},
        {"NCOL 5 0 1e10\n1\nNROW 1\n1\n", "large", "reference index 1e10 lies"},
        {"NCOL 1\n1\nNROW 2,0,2147483648\n1\n", "large", "reference index 2147483648 lies"},
    };
    for (const Case& c : cases) {
        const gw::testing::Stop stop =
            expect_stop(dir, c.text, c.grid == "small" ? small_grid() : large_grid());
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << c.text;
        EXPECT_EQ(stop.console_text, "") << c.text;
        EXPECT_NE(stop.error_text.find(c.words), std::string::npos)
            << c.text << " -> " << stop.error_text;
    }
    // The largest grids of both forms are read.
    EXPECT_EQ(read_text(dir, "NCOL 550\nDX 1\nNROW 550\nDY 1\n").NROW, 550);
    EXPECT_EQ(read_text(dir, "NCOL 419\nDX 1\nNROW 411\nDY 1\n", small_grid()).NCOL, 419);
}

TEST(ReadGrid2D, CoordinatesBeyondSinglePrecisionAreRefused) {
    TempDir dir;
    struct Case {
        std::string text;
        std::string words; // expected in the message
    };
    const std::vector<Case> cases = {
        {"NCOL 2\nDX= 3e38\nNROW 1\nDY 1\n", "X (columns): the east edge of column 2 "},
        {"NCOL 1\nDX 1\nNROW 2\nDY= 3e38\n", "Y (rows): the north edge of row 1 "},
        // Finite edges whose centre overflows.
        {"NCOL 2\n1.6e38 1.7e38\nNROW 1\nDY 1\n", "X (columns): the centre of column 2 "},
        // Graded widths (here all of the first width, the total being too short).
        {"NCOL 5 MULT\nDX 2e38 3e38 3e38\nNROW 1\nDY 1\n", "the east edge of column 2 "},
        // The reference point shifts finite edges beyond the range.
        {"NCOL 1 3e38 1\nDX 3e38\nNROW 1\nDY 1\n", "the east edge of column 1 "},
        {"NCOL 1\nDX 1\nNROW 2 -2e38 1\nDY 3e38 -3e38\n", "Y (rows): the south edge of row 1 "},
    };
    for (const Case& c : cases) {
        const std::string name = dir.write("grid.txt", c.text);
        try {
            gw::testing::rethrow_as_stop([&] {
                read_named(name, large_grid());
                ADD_FAILURE() << "expected a stop for:\n" << c.text;
            });
        } catch (const gw::testing::Stop& stop) {
            EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << c.text;
            EXPECT_NE(stop.error_text.find(c.words), std::string::npos)
                << c.text << " -> " << stop.error_text;
            EXPECT_NE(stop.error_text.find("grid.txt"), std::string::npos) << stop.error_text;
        }
    }
    // The largest finite coordinates are kept.
    const Grid2D g = read_text(dir, "NCOL 2\nDX 1e38\nNROW 1\nDY 3e38\n");
    EXPECT_EQ(g.XEDGE[2], 2e38f);
    EXPECT_EQ(g.YEDGE[0], 3e38f);

    // An extent that overflows although every edge is finite.
    Grid2D wide;
    wide.XEDGE = {-3e38f, 3e38f};
    wide.XCEN = {0.0f};
    wide.YEDGE = {1.0f, 0.0f};
    wide.YCEN = {0.5f};
    try {
        gw::testing::rethrow_as_stop([&] {
            check_grid_coordinates(wide, "wide.txt");
            ADD_FAILURE() << "expected a stop";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_NE(stop.error_text.find("wide.txt: X (columns): the extent X-max - X-min"),
                  std::string::npos)
            << stop.error_text;
    }
}

TEST(ReadGrid2D, RedirectedWidthList) {
    TempDir dir;
    const std::string widths = dir.write("widths.txt", "1 2\n3\n");
    const Grid2D g = read_text(dir, "NCOL 3\nREDIRECT:" + widths + "\nNROW 1\n9\n", small_grid());
    EXPECT_EQ(g.DX, (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(g.DY, (std::vector<float>{9}));
}

} // namespace
} // namespace gw
