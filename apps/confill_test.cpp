// Program tests of confill: the answers go on standard input, the Polygon files it writes are
// compared byte for byte.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testsupport/expected_text.hpp"
#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_folder.hpp"
#include "testsupport/terminal_runner.hpp"
#include "testsupport/zone_fill_check.hpp"

namespace {

using gw::testing::general_fixed_text;
using gw::testing::head_file_bytes;
using gw::testing::HeadRecord;
using gw::testing::Point;

// Three columns by two rows of 10 by 10: x from 0 to 30, y from 0 to 20.
const std::string GRID_3X2 = "# three by two\nNCOL= 3\nDX= 10.0\nNROW= 2\nDY= 10.0\n";

const std::string POLYGON_HEAD = "     DataType:Polygon     \n"
                                 "     FillPattern:SOLID\n"
                                 "      LineWeight:  0.050  PTS\n";
const std::string POLYGON_END = "\" END OF FILE        \"\n";

// A number written G15.8 whose fixed form is `digits` (F11.x and four blanks).
std::string g15(const std::string& digits) {
    return general_fixed_text(digits, 15);
}

std::string vertices(const std::vector<Point>& points) {
    std::string text;
    for (const Point& p : points) text += g15(p.x) + g15(p.y) + "\n";
    return text;
}

// The two colour lines of a zone from a colour text.
std::string colour_text_lines(const std::string& colour) {
    std::string padded = colour;
    padded.resize(60, ' ');
    return "\" FillColor:" + padded + " \"\n\" LineColor:" + padded + " \"\n";
}

// The two colour lines of a zone without a colour table.
std::string blue_lines(const std::string& blue) {
    const std::string components = "  0.000  0.000" + std::string(7 - blue.size(), ' ') + blue;
    return "\" FillColor:" + components + " \"\n\" LineColor:" + components + " \"\n";
}

std::string range_caption(const std::string& low, const std::string& high) {
    return "\" Range is" + std::string(9 - low.size(), ' ') + low + "     - " +
           std::string(9 - high.size(), ' ') + high + "    \"\n";
}

std::string zone_caption(int zone) {
    const std::string number = std::to_string(zone);
    return "\" Zone is" + std::string(8 - number.size(), ' ') + number + "     \"\n";
}

// Cell outlines on GRID_3X2, from the cell's north-east corner, clockwise.
const std::vector<Point> CELL_3_1 = {{"30.000000", "20.000000"},
                                     {"30.000000", "10.000000"},
                                     {"20.000000", "10.000000"},
                                     {"20.000000", "20.000000"},
                                     {"30.000000", "20.000000"}};
const std::vector<Point> CELL_1_2 = {{"10.000000", "10.000000"},
                                     {"10.000000", "0.0000000"},
                                     {"0.0000000", "0.0000000"},
                                     {"0.0000000", "10.000000"},
                                     {"10.000000", "10.000000"}};
const std::vector<Point> CELL_2_1 = {{"20.000000", "20.000000"},
                                     {"20.000000", "10.000000"},
                                     {"10.000000", "10.000000"},
                                     {"10.000000", "20.000000"},
                                     {"20.000000", "20.000000"}};
// Cells 2 and 3 of row 2, from the start node on their north edge.
const std::vector<Point> ROW_2_EAST = {{"20.000000", "10.000000"}, {"30.000000", "10.000000"},
                                       {"30.000000", "0.0000000"}, {"10.000000", "0.0000000"},
                                       {"10.000000", "10.000000"}, {"20.000000", "10.000000"}};

struct ConfillRun : gw::testing::ProgramFolder {
    ConfillRun() : ProgramFolder(TOOLKIT_PROGRAM) {}
    // The map files written.
    std::set<std::string> outputs() const { return files_ending(".ci"); }
};

const std::vector<float> RISING = {1, 2, 3, 4, 5, 6};
const std::vector<float> FALLING = {6, 5, 4, 3, 2, 1};

// Integer zones 1 to 3 on a free-format matrix whose first row runs over two lines.
const std::string INTEGER_DEF = "[]\nRE = 0\nCO = 1 2 3\nSH = DOT\nLI = 0.01 IN\n";
const std::string INTEGER_MATRIX = "heads of layer one\n1.2 2.4\n2.6\n0.6, 3.4, 9\n";

std::string integer_zones(const std::string& colour_1, const std::string& colour_2,
                          const std::string& colour_3) {
    const std::vector<Point> column_1 = {{"10.000000", "20.000000"},
                                         {"10.000000", "0.0000000"},
                                         {"0.0000000", "0.0000000"},
                                         {"0.0000000", "20.000000"},
                                         {"10.000000", "20.000000"}};
    const std::vector<Point> cell_2_2 = {{"20.000000", "10.000000"},
                                         {"10.000000", "10.000000"},
                                         {"10.000000", "0.0000000"},
                                         {"20.000000", "0.0000000"},
                                         {"20.000000", "10.000000"}};
    return "     DataType:Polygon     \n"
           "     FillPattern:DOT  \n"
           "      LineWeight:  0.720  PTS\n" +
           colour_1 + zone_caption(1) + vertices(column_1) + colour_2 + zone_caption(2) +
           vertices(CELL_2_1) + colour_3 +
           // Two cells touching at a corner: two polygons of the zone.
           zone_caption(3) + vertices(CELL_3_1) + zone_caption(3) + vertices(cell_2_2) +
           POLYGON_END;
}

TEST(Confill, FreeFormatIntegerZonesWithAColourFile) {
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    r.file("contour.def", INTEGER_DEF);
    r.file("WXLM.dat", INTEGER_MATRIX);
    r.file("colors.txt", "# sand and sea\nsand: 1 0.9 0.6\nsea=0 0 128 256RGB\n");
    r.run("\nfree\ndat\ncolors.txt\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_NE(r.result.out.find("\n            2 colors were defined.\n"), std::string::npos);
    EXPECT_NE(r.result.out.find("\n  open :heads_dat.ci "), std::string::npos);
    EXPECT_TRUE(r.result.out.ends_with("\n   End of Free Format file reached ......\n"));
    // With RE = 0 zone g takes colour ((g - 1) mod 2) + 1: sand, sea, sand.
    const std::string sand = colour_text_lines(" 1.00 0.90 0.60 rgb");
    const std::string sea = colour_text_lines(" 0.00 0.00 0.50 rgb");
    EXPECT_EQ(r.outputs(), std::set<std::string>{"heads_dat.ci"});
    EXPECT_EQ(r.read("heads_dat.ci"), integer_zones(sand, sea, sand));
}

TEST(Confill, WithoutAColourTableZonesAreShadesOfBlue) {
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    r.file("contour.def", INTEGER_DEF);
    r.file("WXLM.dat", INTEGER_MATRIX);
    // No line of this file defines a colour: the table is empty.
    r.file("none.txt", "RED = 1 0 0\nGREEN: 0 2 0\n");
    r.run("\nfree\ndat\nnone.txt\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_NE(r.result.out.find("\n            0 colors were defined.\n"), std::string::npos);
    EXPECT_EQ(r.read("heads_dat.ci"),
              integer_zones(blue_lines("0.333"), blue_lines("0.667"), blue_lines("1.000")));
}

const std::string SELECTION_FILE = "first matrix\n1 2 3\n4 5 6\n"
                                   "second has a bad row\n1 2 3\n4 five 6\n"
                                   "third\n6 5 4\n3 2 1\n";

TEST(Confill, SelectiveModeShowsTheListAgainAfterEachMatrix) {
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    r.file("WXLM.dat", SELECTION_FILE);
    r.run("\nfree\ndat\n\nn\n2\nFIRST matrix\n\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    const std::string list = "   Select one of the following matrices: \n"
                             " FIRST MATRIX    , THIRD           , \n";
    std::size_t shown = 0;
    for (std::size_t at = r.result.out.find(list); at != std::string::npos;
         at = r.result.out.find(list, at + 1)) {
        ++shown;
    }
    EXPECT_EQ(shown, 3U) << r.result.out;
    EXPECT_TRUE(r.result.out.ends_with("\n   End con_line .........\n"));
    EXPECT_EQ(r.outputs(), (std::set<std::string>{"first_dat.ci", "third_dat.ci"}));
    // The levels come from the first matrix processed (third): 2.25, 3.5, 4.75, 6.
    EXPECT_EQ(r.read("first_dat.ci"),
              POLYGON_HEAD + colour_text_lines(" 1.00 0.00 0.00 rgb") +
                  range_caption("2.2500", "3.5000") + vertices(CELL_3_1) +
                  colour_text_lines(" 0.60 0.00 0.00 rgb") + range_caption("3.5000", "4.7500") +
                  vertices(CELL_1_2) + colour_text_lines(" 0.00 1.00 0.00 rgb") +
                  range_caption("4.7500", "6.0000") + vertices(ROW_2_EAST) + POLYGON_END);
}

TEST(Confill, SelectiveEnds) {
    struct Case {
        std::string data;
        std::string answers;
        int status;
        std::string last_line;
        std::set<std::string> outputs;
    };
    const std::vector<Case> cases = {
        // Nothing processed before the list was left.
        {SELECTION_FILE, "3\n", 1, "   End con_line .........\n", {}},
        {SELECTION_FILE, "\n", 1, "   End con_line .........\n", {}},
        {SELECTION_FILE, "fourth\n", 1, "   End con_line .........\n", {}},
        {SELECTION_FILE, "-1\n", 1, "   End con_line .........\n", {}},
        {"no numbers here\n", "", 1, "  There is nothing to contour.\n", {}},
        // The only complete matrix is processed and the run ends; it is named by its header.
        {"only one\n1 2 3\n4 5 6\nrest\n1 2 3\n4 x 6\n",
         "",
         0,
         "      Contours are in file t.cnt   ........\n",
         {"only_dat.ci"}},
    };
    for (const Case& c : cases) {
        ConfillRun r;
        r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
        r.file("WXLM.dat", c.data);
        r.run("\nfree\ndat\n\n\n" + c.answers);
        EXPECT_EQ(r.result.status, c.status) << c.answers << r.result.err;
        EXPECT_TRUE(r.result.out.ends_with("\n" + c.last_line)) << r.result.out;
        EXPECT_EQ(r.outputs(), c.outputs);
    }
}

TEST(Confill, IncompleteMatricesAreSkipped) {
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    r.file("contour.def", "[]\nCO = 2.5 3.5\n");
    // A comment line between header and values is read as the first row and holds words, so
    // that matrix is incomplete; the search goes on after the comment line, which then stands
    // just before a data line and is the header of the values that follow it. A row with a word
    // is incomplete too.
    r.file("WXLM.dat", "commented\n# a remark\n1 2 3\n4 5 6\n"
                       "worded\n1 2 3\n4 x 6\n"
                       "good\n1 2 3\n4 5 6\n");
    r.run("\nfree\ndat\n\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.outputs(), (std::set<std::string>{"#_dat.ci", "good_dat.ci"}));
    EXPECT_EQ(r.read("good_dat.ci"), POLYGON_HEAD + colour_text_lines(" 1.00 0.00 0.00 rgb") +
                                         range_caption("2.5000", "3.5000") + vertices(CELL_3_1) +
                                         POLYGON_END);
    // Each skipped matrix is said once, with the line at which its reading stopped, also when
    // the selection list is shown again and the file read anew for every choice.
    const std::string said =
        "confill: warning: WXLM.dat, line 2: the matrix under the header \"commented\" stops "
        "after 0 of its 2 rows at a line that is not all numbers; it is skipped\n"
        "confill: warning: WXLM.dat, line 7: the matrix under the header \"worded\" stops after "
        "1 of its 2 rows at a line that is not all numbers; it is skipped\n";
    EXPECT_EQ(r.result.err, said);
    ConfillRun chosen;
    chosen.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    chosen.file("contour.def", "[]\nCO = 2.5 3.5\n");
    chosen.file("WXLM.dat", r.read("WXLM.dat"));
    chosen.run("\nfree\ndat\n\nn\n1\n2\n\n");
    ASSERT_EQ(chosen.result.status, 0) << chosen.result.err;
    EXPECT_EQ(chosen.outputs(), (std::set<std::string>{"#_dat.ci", "good_dat.ci"}));
    EXPECT_EQ(chosen.result.err, said);
}

TEST(Confill, ValuesFromARedirectedFile) {
    // Automatically, and chosen from the list (then the list again and a blank answer).
    for (const std::string mode : {"y\n", "n\n1\n\n"}) {
        ConfillRun r;
        r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
        r.file("contour.def", "[]\nCO = 2.5 3.5\n");
        r.file("WXLM.dat", "m\nREDIRECT:values.txt\nother\n6 5 4\n3 2 1\n");
        r.file("values.txt", "1 2 3\n4 5 6\n");
        r.run("\nfree\ndat\n\n" + mode);
        ASSERT_EQ(r.result.status, 0) << mode << r.result.err;
        EXPECT_EQ(r.read("m_dat.ci"), POLYGON_HEAD + colour_text_lines(" 1.00 0.00 0.00 rgb") +
                                          range_caption("2.5000", "3.5000") + vertices(CELL_3_1) +
                                          POLYGON_END)
            << mode;
    }
}

TEST(Confill, EndOfFileInsideAMatrixRowIsARunTimeError) {
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    r.file("WXLM.dat", "first\n1 2 3\n4 5 6\nsecond\n1 2 3\n4 5\n");
    r.run("\nfree\ndat\n\nn\n");
    EXPECT_EQ(r.result.status, 2);
    EXPECT_NE(r.result.err.find("WXLM.dat"), std::string::npos) << r.result.err;
    EXPECT_TRUE(r.outputs().empty());
}

TEST(Confill, BinarySelectiveTakesEveryMatchingRecord) {
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    r.file("contour.def", "[]\nCO = 2.5 3.5\n");
    r.file("model.hds",
           head_file_bytes({{3, 2, 2, FALLING}, {3, 2, 1, RISING}, {3, 2, 2, RISING}}));
    r.run("\nunformatted\nmodel.hds\n\n2\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_TRUE(r.result.out.ends_with("\n   End of BINARY file reached ......... \n"));
    EXPECT_EQ(r.outputs(), std::set<std::string>{"l002_sp0001_ts0001_hds.ci"});
    // The later record of the same identifier is written last.
    EXPECT_EQ(r.read("l002_sp0001_ts0001_hds.ci"),
              POLYGON_HEAD + colour_text_lines(" 1.00 0.00 0.00 rgb") +
                  range_caption("2.5000", "3.5000") + vertices(CELL_3_1) + POLYGON_END);
}

TEST(Confill, FewerThanTwoLevelsLeaveOnlyTheHeader) {
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    r.file("contour.def", "[]\nCO = 3\n");
    r.file("WXLM.dat", "m\n1 2 3\n4 5 6\n");
    r.run("\nfree\ndat\n\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.read("m_dat.ci"), POLYGON_HEAD);
}

TEST(Confill, RefusedInput) {
    {
        // A negative zone mode has no zones to start from.
        ConfillRun r;
        r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
        r.file("contour.def", "[]\nRE = -1\n");
        r.file("WXLM.dat", "m\n1 2 3\n4 5 6\n");
        r.run("\nfree\ndat\n\ny\n");
        EXPECT_EQ(r.result.status, 1);
        EXPECT_NE(r.result.err.find("RE"), std::string::npos) << r.result.err;
        EXPECT_TRUE(r.outputs().empty());
    }
    {
        // More complete matrices than the selection list holds.
        std::string data;
        for (int i = 0; i < 36; ++i) data += "m" + std::to_string(i) + "\n1 2 3\n4 5 6\n";
        ConfillRun r;
        r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
        r.file("WXLM.dat", data);
        r.run("\nfree\ndat\n\nn\n1\n");
        EXPECT_EQ(r.result.status, 1);
        EXPECT_NE(r.result.err.find("35"), std::string::npos) << r.result.err;
        EXPECT_EQ(r.result.out.find("Select one"), std::string::npos);
        EXPECT_TRUE(r.outputs().empty());
    }
    {
        // A grid beyond the capacity of 550 by 550, and a record beyond the matrix.
        ConfillRun r;
        r.file("INPUT_WXLM.gr2.txt", "NCOL= 551\nDX= 10.0\nNROW= 2\nDY= 10.0\n");
        r.run("\nfree\ndat\n\ny\n");
        EXPECT_EQ(r.result.status, 1);
        EXPECT_FALSE(r.result.err.empty());
    }
    {
        ConfillRun r;
        r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
        r.file("WXLM.hds", head_file_bytes({{551, 551, 1, std::vector<float>(551 * 551)}}));
        r.run("\nb\nhds\n\n\n");
        EXPECT_EQ(r.result.status, 1);
        EXPECT_FALSE(r.result.err.empty());
        EXPECT_TRUE(r.outputs().empty());
    }
}

TEST(Confill, RetainedMaximumBoundsTheLargestValueOnly) {
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    r.file("contour.def", "[]\nMA = 5\nCO = 0 10\n");
    r.file("WXLM.dat", "m\n1 2 3\n4 5 6\n");
    r.run("\nfree\ndat\n\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    // The largest value below 5 is 4; the smallest value is taken from every cell.
    EXPECT_NE(r.result.out.find("\n   zn, zm   1.000000       4.000000    \n"), std::string::npos)
        << r.result.out;
    // The zone takes every cell in its range, also those at or above the retained maximum.
    const std::vector<Point> whole = {{"10.000000", "20.000000"}, {"30.000000", "20.000000"},
                                      {"30.000000", "0.0000000"}, {"0.0000000", "0.0000000"},
                                      {"0.0000000", "20.000000"}, {"10.000000", "20.000000"}};
    EXPECT_EQ(r.read("m_dat.ci"), POLYGON_HEAD + colour_text_lines(" 1.00 0.00 0.00 rgb") +
                                      range_caption("0.0000", "10.000") + vertices(whole) +
                                      POLYGON_END);
}

TEST(Confill, RowsAreFreeFormReads) {
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    r.file("contour.def", "[]\nCO = 1.5 5\n");
    // Row 1 ignores the values beyond its three; row 2 starts on the blank line and takes a
    // repeat count.
    r.file("WXLM.dat", "m\n6 6 6 9 9\n\n2*2,\n1\n");
    r.run("\nfree\ndat\n\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_NE(r.result.out.find("\n   zn, zm   1.000000       6.000000    \n"), std::string::npos)
        << r.result.out;
    const std::vector<Point> row_2_west = {{"10.000000", "10.000000"}, {"20.000000", "10.000000"},
                                           {"20.000000", "0.0000000"}, {"0.0000000", "0.0000000"},
                                           {"0.0000000", "10.000000"}, {"10.000000", "10.000000"}};
    EXPECT_EQ(r.read("m_dat.ci"), POLYGON_HEAD + colour_text_lines(" 1.00 0.00 0.00 rgb") +
                                      range_caption("1.5000", "5.0000") + vertices(row_2_west) +
                                      POLYGON_END);
}

TEST(Confill, SelectionListFiveNamesToALine) {
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    std::string data;
    for (const std::string name : {"alpha", "Bravo", "charlie", "delta",
                                   "echo_a_very_long_name_beyond_sixteen", "foxtrot"}) {
        data += name + " x\n1 2 3\n4 5 6\n";
    }
    r.file("WXLM.dat", data);
    r.run("\nfree\ndat\n\nn\n5\nbravo x\n7\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    // Names cut to 16 characters, in capitals; the blank of the next group's 1X stands after
    // the last name of a short line.
    const std::string list =
        "   Select one of the following matrices: \n"
        " ALPHA X         , BRAVO X         , CHARLIE X       , DELTA X         , "
        "ECHO_A_VERY_LONG,\n"
        " FOXTROT X       , \n";
    EXPECT_NE(r.result.out.find(list), std::string::npos) << r.result.out;
    EXPECT_TRUE(r.result.out.ends_with(list + "   End con_line .........\n"));
    // The map files are named by the header's first word as written.
    EXPECT_EQ(r.outputs(), (std::set<std::string>{"echo_a_very_long_name_beyond_sixteen_dat.ci",
                                                  "Bravo_dat.ci"}));
    EXPECT_NE(r.result.out.find("\n  zdata| File:WXLM.dat  Matrix:Bravo$             1.00000"),
              std::string::npos);
}

TEST(Confill, BinaryFileEnds) {
    const std::string two = head_file_bytes({{3, 2, 1, RISING}, {3, 2, 2, FALLING, 3, 1}});
    struct Case {
        std::string bytes;
        std::string record_answer;
        int status;
        std::set<std::string> outputs;
    };
    const std::vector<Case> cases = {
        // Layer 2, stress period 3, time step 1 by default.
        {two, "2 3", 0, {"l002_sp0003_ts0001_hds.ci"}},
        {two, "1.6, 2.6", 0, {"l002_sp0003_ts0001_hds.ci"}},
        // A record asked for and not in the file.
        {two, "2 3 2", 1, {}},
        {"", "", 0, {}},
        // The values of the last record end 4 bytes short, or a header is cut after 20 bytes:
        // the maps of the complete records are there.
        {two.substr(0, two.size() - 4), "", 0, {"l001_sp0001_ts0001_hds.ci"}},
        {two.substr(0, two.size() / 2 + 20), "", 0, {"l001_sp0001_ts0001_hds.ci"}},
    };
    for (const Case& c : cases) {
        ConfillRun r;
        r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
        r.file("WXLM.hds", c.bytes);
        r.run("\nb\nhds\n\n" + c.record_answer + "\n");
        EXPECT_EQ(r.result.status, c.status) << c.record_answer << r.result.err;
        EXPECT_TRUE(r.result.out.ends_with("\n   End of BINARY file reached ......... \n"))
            << r.result.out;
        EXPECT_EQ(r.outputs(), c.outputs) << c.record_answer;
    }
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    r.file("WXLM.hds", two);
    r.run("\nb\nhds\n\n2 3\n");
    EXPECT_NE(r.result.out.find("\n  zdata| File:WXLM.hds  Matrix:l002_sp0003_ts000  1.00000"),
              std::string::npos)
        << r.result.out;
    EXPECT_EQ(r.read("l002_sp0003_ts0001_hds.ci").substr(0, POLYGON_HEAD.size()), POLYGON_HEAD);
}

TEST(Confill, DataSourceAnswers) {
    {
        // Blanks around the answers; the project file is tried before the name as typed.
        ConfillRun r;
        r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
        r.file("WXLM.dat", "m\n1 2 3\n4 5 6\n");
        r.file("x.dat", "n\n1 2 3\n4 5 6\n");
        r.run("\n  fReE  \n  x.dat\n\nokay\n");
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_NE(r.result.out.find("\n   io =          66\n"), std::string::npos);
        EXPECT_NE(r.result.out.find("zdata| File:WXLM.dat  Matrix:m$"), std::string::npos);
        // Any answer holding a Y processes the file automatically.
        EXPECT_TRUE(r.result.out.ends_with("\n   End of Free Format file reached ......\n"));
        EXPECT_EQ(r.outputs(), std::set<std::string>{"m_dat.ci"});
    }
    {
        // A name that opens nothing is asked for again when it is typed ...
        ConfillRun r;
        r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
        r.file("x.dat", "n\n1 2 3\n4 5 6\n");
        const gw::testing::TerminalRun typed = gw::testing::run_program_at_terminal(
            r.dir.path, r.program, "\nfree\nnope\nx.dat\n\ny\n");
        ASSERT_EQ(typed.status, 0) << typed.screen;
        EXPECT_NE(typed.screen.find("   Enter data type or name of file with data .....\n"
                                    "   Enter data type or name of file with data .....\n"
                                    "  Enter file w/ color table \n"),
                  std::string::npos)
            << typed.screen;
        EXPECT_NE(typed.screen.find("zdata| File:x.dat  Matrix:n$"), std::string::npos);
        EXPECT_EQ(r.outputs(), std::set<std::string>{"n_dat.ci"});
    }
    {
        // ... and stops the run when the answers are piped; an empty answer names the
        // project file it tried.
        for (const std::string& answer : {std::string("nope"), std::string("")}) {
            ConfillRun r;
            r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
            r.file("x.dat", "n\n1 2 3\n4 5 6\n");
            r.run("\nfree\n" + answer + "\nx.dat\n\ny\n");
            EXPECT_EQ(r.result.status, 1);
            EXPECT_EQ(r.result.err, answer.empty()
                                        ? "confill: WXLM.: cannot be opened (No such file or "
                                          "directory)\n"
                                        : "confill: nope: cannot be opened (No such file or "
                                          "directory), nor can the project file WXLM.nope\n");
            EXPECT_TRUE(r.outputs().empty());
        }
    }
    {
        // The end of the answers at the data file question.
        ConfillRun r;
        r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
        r.run("\nfree\n");
        EXPECT_EQ(r.result.status, 2);
        EXPECT_FALSE(r.result.err.empty());
    }
}

TEST(Confill, EveryListedMatrixCanBeChosen) {
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", GRID_3X2);
    r.file("contour.def", "[]\nCO = 2.5 3.5\n");
    // The first matrix is listed under the comment line at which its first row read stopped.
    r.file("WXLM.dat", "commented\n# a remark\n1 2 3\n4 5 6\ngood\n6 5 4\n3 2 1\n");
    r.run("\nfree\ndat\n\nn\n1\n# A remark\ngood\n\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    const std::string list = "   Select one of the following matrices: \n"
                             " # A REMARK      , GOOD            , \n";
    EXPECT_NE(r.result.out.find(list + "   zn, zm"), std::string::npos) << r.result.out;
    EXPECT_EQ(r.outputs(), (std::set<std::string>{"#_dat.ci", "good_dat.ci"}));
    EXPECT_EQ(r.read("#_dat.ci"), POLYGON_HEAD + colour_text_lines(" 1.00 0.00 0.00 rgb") +
                                      range_caption("2.5000", "3.5000") + vertices(CELL_3_1) +
                                      POLYGON_END);
    EXPECT_EQ(r.read("good_dat.ci"), POLYGON_HEAD + colour_text_lines(" 1.00 0.00 0.00 rgb") +
                                         range_caption("2.5000", "3.5000") + vertices(CELL_1_2) +
                                         POLYGON_END);
}

TEST(Confill, CellsMeetingAtACornerAreFilledExactlyUnderBothFillRules) {
    // Zone 10 to 20 (the 1s) has cells that meet only at a corner inside its walks, round the
    // 0s of rows 2 and 4: every cell centre must lie inside the rings of its own zone and of
    // no other, by winding number and by crossing parity alike.
    const std::vector<std::string> picture = {"010000", "101100", "111000",
                                              "101000", "010000", "010001"};
    std::string data = "m\n";
    for (const std::string& row : picture) {
        for (const char cell : row) data += cell == '1' ? " 15" : " 5";
        data += "\n";
    }
    ConfillRun r;
    r.file("INPUT_WXLM.gr2.txt", "NCOL= 6\nDX= 10.0\nNROW= 6\nDY= 10.0\n");
    r.file("contour.def", "[]\nCO = 0 10 20\n");
    r.file("WXLM.dat", data);
    r.run("\nfree\ndat\n\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    const std::string file = r.read("m_dat.ci");
    EXPECT_TRUE(file.starts_with(POLYGON_HEAD));
    EXPECT_TRUE(file.ends_with(POLYGON_END));
    const std::vector<gw::testing::FilledZone> zones = gw::testing::read_polygon_zones(file);
    ASSERT_EQ(zones.size(), 2U) << file;
    const std::vector<float> xedge = {0, 10, 20, 30, 40, 50, 60};
    const std::vector<float> yedge = {60, 50, 40, 30, 20, 10, 0};
    for (const char value : {'0', '1'}) {
        const auto member = [&](int c, int r) {
            return picture[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] ==
                   value;
        };
        EXPECT_EQ(gw::testing::zone_fill_faults(zones[value - '0'], xedge, yedge, member), "")
            << "zone of the " << value << "s\n"
            << file;
    }
}

} // namespace
