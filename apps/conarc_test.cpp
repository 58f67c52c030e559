// Program tests of conarc: the answers go on standard input, the Arc and label files it writes
// are compared byte for byte.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "contour/matrix_source.hpp"
#include "testsupport/expected_text.hpp"
#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_folder.hpp"
#include "testsupport/terminal_runner.hpp"

namespace {

using gw::testing::general_fixed_text;
using gw::testing::head_file_bytes;
using gw::testing::HeadRecord;
using gw::testing::Point;

const std::string GRID_3X3 = "# three by three\nNCOL= 3\nDX= 100.0\nNROW= 3\nDY= 100.0\n";
const std::string LOW_CELL = "10 10 10\n10 0 10\n10 10 10\n";

// A number written G18.8 whose fixed form is `digits` (F14.x and four blanks).
std::string g18(const std::string& digits) {
    return general_fixed_text(digits, 18);
}

std::string arc_points(const std::vector<Point>& points) {
    std::string text;
    for (const Point& p : points) text += "     " + g18(p.x) + g18(p.y) + "\n";
    return text;
}

std::string label_points(const std::vector<Point>& points) {
    std::string text;
    for (const Point& p : points) text += g18(p.x) + "," + g18(p.y) + "\n";
    return text;
}

// The label field as the files show it: the label, 13 blanks, the hatch text, padded to 40.
std::string label_field(const std::string& label) {
    std::string field = label + std::string(13, ' ') + "LineHatch:  0 pts" + std::string(6, ' ');
    if (field.size() < 40) field.resize(40, ' ');
    return field;
}

std::string arc_line(const std::string& label, const std::vector<Point>& points) {
    return "\"BREAK   LineLabel:" + label_field(label).substr(0, 40) + "\"\n" + arc_points(points);
}

std::string label_line(const std::string& label, const std::vector<Point>& points) {
    return label_field(label).substr(0, 12) + "\n" + label_points(points) + "end\n";
}

const std::string ARC_HEAD = "     DataType:Arc   \n";
const std::string ARC_END = "\" END OF FILE        \"\n";

// The closed line of level 5 around the low cell of LOW_CELL: south, west, north, east, first.
const std::vector<Point> LOW_CELL_LINE = {{"150.00000", "100.00000"},
                                          {"100.00000", "150.00000"},
                                          {"150.00000", "200.00000"},
                                          {"200.00000", "150.00000"},
                                          {"150.00000", "100.00000"}};

// Low cell in the north-west corner (file row 1, column 1).
const std::vector<float> NORTH_WEST_LOW = {0, 10, 10, 10, 10, 10, 10, 10, 10};
// The open line of level 5 cutting that corner: grown from its start back to its other end.
const std::vector<Point> NORTH_WEST_LINE = {{"100.00000", "250.00000"}, {"50.000000", "200.00000"}};

struct ConarcRun : gw::testing::ProgramFolder {
    ConarcRun() : ProgramFolder(TOOLKIT_PROGRAM) {}
    // The map files written.
    std::set<std::string> outputs() const { return files_ending(".ci"); }
};

TEST(Conarc, OpenLinesStopAtCellsAtOrAboveRetainedMaximum) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", "NCOL= 4\nDX= 100.0\nNROW= 5\nDY= 100.0\n");
    r.file("contour.def", "[]\nCO = 15\n");
    // 1E7 is above the default retained maximum 1E6: every link around that cell is blocked.
    r.file("HSKT.dat", "ramp\n0 10 20 30\n0 10 20 30\n0 10 1E7 30\n0 10 20 30\n0 10 20 30\n");
    r.run("\nfree\ndat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_NE(r.result.out.find("   zn, zm   0.000000       30.00000    \n"), std::string::npos);
    const std::vector<Point> south = {{"200.00000", "150.00000"}, {"200.00000", "50.000000"}};
    const std::vector<Point> north = {{"200.00000", "450.00000"}, {"200.00000", "350.00000"}};
    EXPECT_EQ(r.read("ramp_dat.ci"),
              ARC_HEAD + arc_line("15", south) + arc_line("15", north) + ARC_END);
    EXPECT_EQ(r.read("ramp_dat.ARC.ci"),
              label_line("15", south) + label_line("15", north) + "end\n");
}

TEST(Conarc, SaddleIsConnectedInCandidateOrderAndLineOutgrowsTheGrid) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", "NCOL= 2\nDX= 100.0\nNROW= 2\nDY= 100.0\n");
    r.file("contour.def", "[]\nCO = 5\n");
    r.file("HSKT.dat", "saddle\n10 0\n0 10\n");
    r.run("\nfree\ndat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    // Five points on a grid of four cells: the line is kept whole.
    const std::vector<Point> line = {{"50.000000", "100.00000"},
                                     {"100.00000", "50.000000"},
                                     {"100.00000", "150.00000"},
                                     {"150.00000", "100.00000"},
                                     {"50.000000", "100.00000"}};
    EXPECT_EQ(r.read("saddle_dat.ci"), ARC_HEAD + arc_line("5", line) + ARC_END);
}

TEST(Conarc, LabelFormsKeepEveryLabelWhole) {
    struct Case {
        std::string def;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        // Fewer alternate labels than levels: the level values.
        {"[]\nCO = 2.5 7.5\nAL = low\n", {"2.5", "7.5"}},
        // As many items as levels; an item may hold single blanks; a long one stays whole.
        {"[]\nCO = 2 4 8\nAL = very low  a-long-label-of-25-chars  high\n",
         {"very low", "a-long-label-of-25-chars", "high"}},
    };
    for (const Case& c : cases) {
        ConarcRun r;
        r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
        r.file("contour.def", c.def);
        r.file("HSKT.dat", "m\n" + LOW_CELL);
        r.run("\nfree\ndat\ny\n");
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        const std::string arc = r.read("m_dat.ci");
        const std::string labels = r.read("m_dat.ARC.ci");
        for (std::size_t k = 0; k < c.labels.size(); ++k) {
            const std::string& label = c.labels[k];
            EXPECT_NE(arc.find("\"BREAK   LineLabel:" + label_field(label).substr(0, 40) + "\"\n"),
                      std::string::npos)
                << label;
            EXPECT_NE(("\n" + labels).find("\n" + label_field(label).substr(0, 12) + "\n"),
                      std::string::npos)
                << label;
            std::string echo =
                " label = " +
                (label + "$" + std::string(12, ' ') + "LineHatch:  0 pts      ").substr(0, 36);
            echo.resize(45, ' ');
            std::string number = std::to_string(k + 1);
            echo += std::string(8 - number.size(), ' ') + number + "\n";
            EXPECT_NE(r.result.out.find(echo), std::string::npos) << echo;
        }
    }
}

TEST(Conarc, LogOptionContoursCommonLogarithmsAndLabelsDataValues) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    r.file("contour.def", "[]\nLO = 0.5\nCO = 10 1000\n");
    r.file("HSKT.dat", "logs\n10000 10000 10000\n10000 1 10000\n10000 10000 10000\n");
    r.run("\nfree\ndat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_NE(r.result.out.find("   cilog, bogus  0.5000000       1000000.    \n"),
              std::string::npos);
    EXPECT_NE(r.result.out.find("   zn, zm   0.000000       4.000000    \n"), std::string::npos);
    EXPECT_NE(r.result.out.find("\n     1.0     3.0\n"), std::string::npos);
    const std::vector<Point> one = {{"150.00000", "125.00000"},
                                    {"125.00000", "150.00000"},
                                    {"150.00000", "175.00000"},
                                    {"175.00000", "150.00000"},
                                    {"150.00000", "125.00000"}};
    const std::vector<Point> three = {{"150.00000", "75.000000"},
                                      {"75.000000", "150.00000"},
                                      {"150.00000", "225.00000"},
                                      {"225.00000", "150.00000"},
                                      {"150.00000", "75.000000"}};
    EXPECT_EQ(r.read("logs_dat.ci"),
              ARC_HEAD + arc_line("10", one) + arc_line("1000", three) + ARC_END);
}

TEST(Conarc, BinaryAutomaticProcessesEveryRecord) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    r.file("contour.def", "[]\nCO = 5\n");
    r.file("HSKT.hds", head_file_bytes({{3, 3, 1, NORTH_WEST_LOW}, {3, 3, 2, NORTH_WEST_LOW}}));
    r.run("\nBINARY\nhds\n\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_NE(r.result.out.find("   io =          -8\n"), std::string::npos);
    EXPECT_NE(r.result.out.find("Matrix:l002_sp0001_ts000  0.00000"), std::string::npos);
    EXPECT_TRUE(r.result.out.ends_with("\n   End of BINARY file reached ......... \n"));
    EXPECT_EQ(r.outputs(), (std::set<std::string>{
                               "l001_sp0001_ts0001_hds.ci", "l001_sp0001_ts0001_hds.ARC.ci",
                               "l002_sp0001_ts0001_hds.ci", "l002_sp0001_ts0001_hds.ARC.ci"}));
    const std::string arc = ARC_HEAD + arc_line("5", NORTH_WEST_LINE) + ARC_END;
    EXPECT_EQ(r.read("l001_sp0001_ts0001_hds.ci"), arc);
    EXPECT_EQ(r.read("l002_sp0001_ts0001_hds.ci"), arc);
    EXPECT_EQ(r.read("l002_sp0001_ts0001_hds.ARC.ci"), label_line("5", NORTH_WEST_LINE) + "end\n");
}

TEST(Conarc, BinarySelectiveProcessesTheFirstMatchingRecord) {
    const std::string file = head_file_bytes({{3, 3, 1, NORTH_WEST_LOW},
                                              {3, 3, 2, NORTH_WEST_LOW, 3, 1},
                                              {3, 3, 2, std::vector<float>(9, 1.0f), 3, 1}});
    {
        // The answer names the data file itself; the data type is the text after its period.
        ConarcRun r;
        r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
        r.file("contour.def", "[]\nCO = 5\n");
        r.file("model.hds", file);
        r.run("\nbinary\nmodel.hds\n2 3\n");
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_TRUE(r.result.out.ends_with("\n         Contours are in file t.cnt   ........\n"));
        EXPECT_EQ(r.outputs(), (std::set<std::string>{"l002_sp0003_ts0001_hds.ci",
                                                      "l002_sp0003_ts0001_hds.ARC.ci"}));
        EXPECT_EQ(r.read("l002_sp0003_ts0001_hds.ci"),
                  ARC_HEAD + arc_line("5", NORTH_WEST_LINE) + ARC_END);
    }
    {
        // A record that is not there: no map, the end of the file, and a failure status.
        ConarcRun r;
        r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
        r.file("HSKT.hds", file);
        r.run("\nB\nhds\n2\n");
        EXPECT_EQ(r.result.status, 1);
        EXPECT_TRUE(r.result.out.ends_with("\n   End of BINARY file reached ......... \n"));
        EXPECT_TRUE(r.outputs().empty());
    }
}

TEST(Conarc, FreeFormatAutomaticSkipsIncompleteMatricesAndScalesValues) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    r.file("contour.def", "[]\nCO = 11\n");
    r.file("HSKT.dat", "first matrix\n# a comment between header and values\n" + LOW_CELL +
                           "second lacks a value\n1 2 3 4 5 6 7 8\nthird\n"
                           "10 10 10 10 0 10 10 10 10\n");
    r.run("\nfree 2 1\ndat\nyes\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    // Every value became 2 Z + 1 before the extremes were found.
    EXPECT_NE(r.result.out.find("   zn, zm   1.000000       21.00000    \n"), std::string::npos);
    EXPECT_EQ(r.outputs(), (std::set<std::string>{"first matrix_dat.ci", "first matrix_dat.ARC.ci",
                                                  "third_dat.ci", "third_dat.ARC.ci"}));
    const std::string arc = ARC_HEAD + arc_line("11", LOW_CELL_LINE) + ARC_END;
    EXPECT_EQ(r.read("first matrix_dat.ci"), arc);
    EXPECT_EQ(r.read("third_dat.ci"), arc);
    EXPECT_TRUE(r.result.out.ends_with("\n   End of Free Format file reached ......\n"));
}

TEST(Conarc, FreeFormatAutomaticHeaderBeginningWithBlankGivesEmptyName) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    r.file("contour.def", "[]\nCO = 5\n");
    r.file("HSKT.dat", " blank first\n" + LOW_CELL);
    r.run("\nfree\ndat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.outputs(), (std::set<std::string>{"_dat.ci", "_dat.ARC.ci"}));
    EXPECT_EQ(r.read("_dat.ci"), ARC_HEAD + arc_line("5", LOW_CELL_LINE) + ARC_END);
}

const std::string SELECTION_FILE = "alpha\n1 2 3 4 5 6 7 8 9\n"
                                   "beta  incomplete\n1 2 3\n"
                                   "gamma  low cell\n" +
                                   LOW_CELL;

TEST(Conarc, FreeFormatSelectiveListsCompleteMatricesAndTakesTheChoice) {
    for (const std::string& choice : {std::string("2"), std::string("gamma  LOW cell")}) {
        ConarcRun r;
        r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
        r.file("contour.def", "[]\nCO = 5\n");
        r.file("HSKT.dat", SELECTION_FILE);
        r.run("\nfree\ndat\nn\n" + choice + "\n");
        ASSERT_EQ(r.result.status, 0) << r.result.err;
        EXPECT_NE(r.result.out.find("   Select one of the following matrices: \n"
                                    " ALPHA           , GAMMA  LOW CELL ,"),
                  std::string::npos)
            << r.result.out;
        // Selective mode names the matrix by the first word of its header.
        EXPECT_EQ(r.outputs(), (std::set<std::string>{"gamma_dat.ci", "gamma_dat.ARC.ci"}));
        EXPECT_EQ(r.read("gamma_dat.ci"), ARC_HEAD + arc_line("5", LOW_CELL_LINE) + ARC_END);
        EXPECT_TRUE(r.result.out.ends_with("\n         Contours are in file t.cnt   ........\n"));
    }
}

TEST(Conarc, FreeFormatSelectiveEnds) {
    struct Case {
        std::string data;
        std::string answers;
        int status;
        std::string last_line;
        std::set<std::string> outputs;
    };
    const std::vector<Case> cases = {
        {SELECTION_FILE, "3\n", 1, "   End con_line .........\n", {}},
        {SELECTION_FILE, "\n", 1, "   End con_line .........\n", {}},
        {SELECTION_FILE, "delta\n", 1, "   End con_line .........\n", {}},
        {"nothing here\n1 2 3\n", "", 1, "  There is nothing to contour.\n", {}},
        // The only complete matrix is processed, though an incomplete one was read after it.
        {"only  one\n" + LOW_CELL + "junk\n1 2\n",
         "",
         0,
         "         Contours are in file t.cnt   ........\n",
         {"only_dat.ci", "only_dat.ARC.ci"}},
    };
    for (const Case& c : cases) {
        ConarcRun r;
        r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
        r.file("contour.def", "[]\nCO = 5\n");
        r.file("HSKT.dat", c.data);
        r.run("\nfree\ndat\n\n" + c.answers);
        EXPECT_EQ(r.result.status, c.status) << c.answers << r.result.err;
        EXPECT_TRUE(r.result.out.ends_with("\n" + c.last_line)) << r.result.out;
        EXPECT_EQ(r.outputs(), c.outputs);
        if (c.status == 0) {
            EXPECT_EQ(r.read("only_dat.ci"), ARC_HEAD + arc_line("5", LOW_CELL_LINE) + ARC_END);
        }
    }
}

TEST(Conarc, NoLevelsLeavesOnlyTheDataTypeLine) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    // An interval above the range gives no level.
    r.file("contour.def", "[]\nCO = 50 R\n");
    r.file("HSKT.dat", "m\n" + LOW_CELL);
    r.run("\nfree\ndat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.read("m_dat.ci"), ARC_HEAD);
    EXPECT_EQ(r.read("m_dat.ARC.ci"), "");
}

TEST(Conarc, CapacitiesAreRefused) {
    {
        // More complete matrices than the selection list holds.
        std::string data;
        for (int i = 0; i < 356; ++i) data += "m" + std::to_string(i) + "\n1\n";
        ConarcRun r;
        r.file("INPUT_HSKT.gr2.txt", "NCOL= 1\nDX= 100.0\nNROW= 1\nDY= 100.0\n");
        r.file("HSKT.dat", data);
        r.run("\nfree\ndat\nn\n1\n");
        EXPECT_EQ(r.result.status, 1);
        EXPECT_NE(r.result.err.find("355"), std::string::npos) << r.result.err;
        EXPECT_EQ(r.result.out.find("Select one"), std::string::npos);
    }
    {
        // A line of a free-format matrix holding more numbers than a line may give.
        std::string line;
        for (int i = 0; i < 400; ++i) line += " 1";
        ConarcRun r;
        r.file("INPUT_HSKT.gr2.txt", "NCOL= 20\nDX= 100.0\nNROW= 20\nDY= 100.0\n");
        r.file("HSKT.dat", "m\n" + line + "\n");
        r.run("\nfree\ndat\ny\n");
        EXPECT_EQ(r.result.status, 1);
        EXPECT_NE(r.result.err.find("354"), std::string::npos) << r.result.err;
        EXPECT_TRUE(r.outputs().empty());
    }
    {
        // A record beyond the matrix capacity, a record that does not fit the grid, and a record
        // whose stress period does not fit the four digits of the map file names.
        for (const HeadRecord& record : {HeadRecord{420, 420, 1, std::vector<float>(420 * 420)},
                                         HeadRecord{2, 2, 1, std::vector<float>(4)},
                                         HeadRecord{3, 3, 1, NORTH_WEST_LOW, 10000, 1}}) {
            ConarcRun r;
            r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
            r.file("HSKT.hds", head_file_bytes({record}));
            r.run("\nbinary\nhds\n\n");
            EXPECT_EQ(r.result.status, 1);
            EXPECT_FALSE(r.result.err.empty());
            EXPECT_TRUE(r.outputs().empty());
        }
    }
}

TEST(Conarc, ADataFileThatDoesNotOpenIsAskedForAgainOnlyAtATerminal) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    r.file("contour.def", "[]\nCO = 5\n");
    r.file("HSKT.dat", "m\n" + LOW_CELL);
    // Typed: the question again, and the next answer opens the data.
    const gw::testing::TerminalRun typed = gw::testing::run_program_at_terminal(
        r.dir.path, r.program, "\nfree\nmissing.txt\ndat\ny\n");
    ASSERT_EQ(typed.status, 0) << typed.screen;
    const std::string question = "   Enter data type or name of file with data .....\n";
    const std::size_t first = typed.screen.find(question);
    ASSERT_NE(first, std::string::npos) << typed.screen;
    EXPECT_NE(typed.screen.find(question, first + 1), std::string::npos) << typed.screen;
    EXPECT_TRUE(r.exists("m_dat.ci"));

    // Piped: the run stops, naming the answer and the project file tried before it, instead
    // of taking the next answer for the file name.
    ConarcRun piped;
    piped.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    piped.file("HSKT.dat", "m\n" + LOW_CELL);
    piped.run("\nfree\nmissing.txt\ndat\ny\n");
    EXPECT_EQ(piped.result.status, 1);
    EXPECT_EQ(piped.result.err, "conarc: missing.txt: cannot be opened (No such file or "
                                "directory), nor can the project file HSKT.txt\n");
    EXPECT_TRUE(piped.outputs().empty());

    // End of input while waiting for an answer is a run-time error.
    ConarcRun ended;
    ended.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    ended.run("\nfree\n");
    EXPECT_EQ(ended.result.status, 2);
}

TEST(Conarc, TracesUnevenCellsRaisedValuesAndHolesAsTheRulesGive) {
    // Uneven widths, cells equal to a level (raised by a millionth part), cells at or above the
    // retained maximum in two corners, and a level (0) that only touches the smallest values.
    // The expected points were traced independently of the program, by hand rules.
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt",
           "NCOL= 4\nDX= 140 10 110 20\nNROW= 8\nDY= 160 190 120 100 70 60 10 160\n");
    r.file("contour.def", "[]\nMA = 50\nCO = 1.5 3 0\n");
    r.file("HSKT.dat", "mat\n1 3 1 5\n4 2 2 1\n5 4 0 3\n6 1 5 99\n4 0 0 4\n3 2 5 4\n2 1 4 5\n"
                       "99 4 2 4\n");
    r.run("\nfree\ndat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    const std::string expected = "1.5         \n"
                                 "     145.00000    ,     150.83333    \n"
                                 "     107.50000    ,     165.00000    \n"
                                 "     145.00000    ,     182.50000    \n"
                                 "     155.00000    ,     165.00000    \n"
                                 "     145.00000    ,     150.83333    \n"
                                 "end\n"
                                 "1.5         \n"
                                 "     145.00000    ,     216.25000    \n"
                                 "     116.87500    ,     265.00000    \n"
                                 "     137.50000    ,     350.00000    \n"
                                 "     145.00000    ,     368.33334    \n"
                                 "     152.50000    ,     350.00000    \n"
                                 "     205.00000    ,     290.50000    \n"
                                 "     229.37500    ,     265.00000    \n"
                                 "     205.00000    ,     245.50000    \n"
                                 "     145.00000    ,     216.25000    \n"
                                 "end\n"
                                 "1.5         \n"
                                 "     205.00000    ,     427.00000    \n"
                                 "     182.50000    ,     460.00000    \n"
                                 "     205.00000    ,     576.25000    \n"
                                 "     237.50000    ,     460.00000    \n"
                                 "     205.00000    ,     427.00000    \n"
                                 "end\n"
                                 "1.5         \n"
                                 "     88.750000    ,     790.00000    \n"
                                 "     70.000000    ,     760.83331    \n"
                                 "end\n"
                                 "1.5         \n"
                                 "     190.00000    ,     790.00000    \n"
                                 "     205.00000    ,     702.50000    \n"
                                 "     237.50000    ,     615.00000    \n"
                                 "     270.00000    ,     576.25000    \n"
                                 "end\n"
                                 "3           \n"
                                 "     145.00000    ,     108.33334    \n"
                                 "     175.00000    ,     80.000000    \n"
                                 "     185.00000    ,     165.00000    \n"
                                 "     205.00000    ,     122.50000    \n"
                                 "     145.00000    ,     108.33334    \n"
                                 "end\n"
                                 "3           \n"
                                 "     165.00000    ,     200.00000    \n"
                                 "     205.00000    ,     226.00000    \n"
                                 "     253.75000    ,     265.00000    \n"
                                 "     205.00000    ,     316.00000    \n"
                                 "     175.00000    ,     350.00000    \n"
                                 "     145.00000    ,     423.33334    \n"
                                 "     115.00000    ,     350.00000    \n"
                                 "     88.750000    ,     265.00000    \n"
                                 "     70.000229    ,     200.00000    \n"
                                 "     70.000000    ,     199.99989    \n"
                                 "end\n"
                                 "3           \n"
                                 "     144.99988    ,     790.00000    \n"
                                 "     145.00000    ,     789.99945    \n"
                                 "     70.000000    ,     673.33331    \n"
                                 "     107.50000    ,     615.00000    \n"
                                 "     145.00000    ,     537.50000    \n"
                                 "     160.00000    ,     460.00000    \n"
                                 "     205.00000    ,     394.00000    \n"
                                 "     269.99994    ,     460.00000    \n"
                                 "     270.00000    ,     460.00024    \n"
                                 "end\n"
                                 "end\n";
    EXPECT_EQ(r.read("mat_dat.ARC.ci"), expected);
}

TEST(Conarc, LevelsOfTheFirstMatrixServeEveryLaterOne) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    // No CO key: the levels come from the first matrix, 0..10 halved to 0..5 (rounded range
    // 0..5, minor interval 1, step 0.5).
    r.file("HSKT.dat", "first\n" + LOW_CELL + "second\n100 100 100\n100 0 100\n100 100 100\n");
    r.run("\nfree 0.5\ndat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    // One number in the data-source answer multiplies the values and adds nothing.
    EXPECT_NE(r.result.out.find("   zn, zm   0.000000       5.000000    \n"), std::string::npos);
    EXPECT_NE(r.result.out.find("   zn, zm   0.000000       50.00000    \n"), std::string::npos);
    const std::string& out = r.result.out;
    const std::size_t first = out.find("  zn, zm, zstp");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(out.find("  nlevs", out.find("Matrix:second")), std::string::npos) << out;
    EXPECT_NE(out.find("     0.5     1.0     1.5     2.0     2.5     3.0     3.5     4.0     4.5"
                       "     5.0\n"),
              std::string::npos);
    // The second matrix is drawn at the same ten levels, the last at 5.
    const std::string second = r.read("second_dat.ARC.ci");
    std::size_t lines = 0;
    for (std::size_t p = second.find("\nend\n"); p != std::string::npos;
         p = second.find("\nend\n", p + 1))
        ++lines;
    EXPECT_EQ(lines, 11u); // ten line ends and the file end
    EXPECT_TRUE(second.starts_with("0.5         \n")) << second;
    EXPECT_NE(second.find("\n5           \n"), std::string::npos);
}

TEST(Conarc, ProjectFileIsTriedBeforeTheAnswersOwnFile) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    r.file("contour.def", "[]\nCO = 5\n");
    r.file("HSKT.dat", "project\n" + LOW_CELL);
    r.file("model.dat", "own\n" + LOW_CELL);
    r.run("\nfree\nmodel.dat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_NE(r.result.out.find("  zdata| File:HSKT.dat  Matrix:project$"), std::string::npos);
    EXPECT_EQ(r.outputs(), (std::set<std::string>{"project_dat.ci", "project_dat.ARC.ci"}));
    EXPECT_NE(r.result.err.find("warning: the project file HSKT.dat is read, not model.dat"),
              std::string::npos)
        << r.result.err;
    // No warning when the answer is the project file itself, by any path, or only a type.
    for (const std::string answer : {"HSKT.dat", "./HSKT.dat", "dat", "missing.dat"}) {
        r.run("\nfree\n" + answer + "\ny\n");
        EXPECT_EQ(r.result.status, 0) << answer << r.result.err;
        EXPECT_EQ(r.result.err, "") << answer;
    }
}

TEST(Conarc, DataTypeIsTakenFromTheFileNameAfterItsFolder) {
    struct Case {
        std::string answer;
        std::string type;
    };
    const std::vector<Case> cases = {
        {"hds", "hds"},        {"model.hds", "hds"},       {"./myheads.txt", "txt"},
        {"runs/a.hds", "hds"}, {"runs.v2/heads", "heads"}, {"..\\runs.v2\\a.b.c  ", "b.c"},
        {"runs/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(gw::data_type_of(c.answer), c.type) << c.answer;
}

TEST(Conarc, SelectionListShowsFiveNamesToALine) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    r.file("contour.def", "[]\nCO = 5\n");
    std::string data;
    for (const char* name : {"one", "two", "three", "four", "five", "six", "seven"})
        data += std::string(name) + " matrix\n" + LOW_CELL;
    r.file("HSKT.dat", data);
    r.run("\nfree\ndat\nn\n7\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    // 5(1X,A16,','): the blank before the next name is written before the values run out.
    EXPECT_NE(r.result.out.find("   Select one of the following matrices: \n"
                                " ONE MATRIX      , TWO MATRIX      , THREE MATRIX    , "
                                "FOUR MATRIX     , FIVE MATRIX     ,\n"
                                " SIX MATRIX      , SEVEN MATRIX    , \n"
                                "   cilog, bogus"),
              std::string::npos)
        << r.result.out;
    EXPECT_EQ(r.outputs(), (std::set<std::string>{"seven_dat.ci", "seven_dat.ARC.ci"}));
}

TEST(Conarc, MapWindowLimitsScalingExtremesAndLines) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", "NCOL= 4\nDX= 100.0\nNROW= 4\nDY= 100.0\n");
    // Corners at 37.5 % of the extent (150, 150): columns 1..3, the two southern rows.
    r.file("contour.def", "[]\nPL = 0 0 37.5 37.5 %\nCO = 9\n");
    r.file("HSKT.dat", "w\n100 100 100 100\n100 100 100 100\n5 6 7 100\n1 2 3 100\n");
    r.run("\nfree 2\ndat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    // Only window values are doubled and count for the extremes; the 100s outside stay.
    EXPECT_NE(r.result.out.find("   zn, zm   2.000000       14.00000    \n"), std::string::npos);
    // The rounded range of 2..14 is 0..20.
    EXPECT_NE(r.result.out.find("  zn, zm, zstp   0.000000       20.00000       2.500000    \n"),
              std::string::npos);
    // One open line across the window, grown back from its east end.
    EXPECT_EQ(r.read("w_dat.ci"), ARC_HEAD +
                                      arc_line("9", {{"250.00000", "87.500000"},
                                                     {"150.00000", "112.50000"},
                                                     {"50.000000", "137.50000"}}) +
                                      ARC_END);
}

TEST(Conarc, BinaryFileEnds) {
    struct Case {
        std::string bytes;
        std::string answer;
        int status;
        std::set<std::string> outputs;
    };
    const std::string one = head_file_bytes({{3, 3, 1, NORTH_WEST_LOW}});
    const std::string two = head_file_bytes({{3, 3, 2, NORTH_WEST_LOW}});
    const std::set<std::string> first = {"l001_sp0001_ts0001_hds.ci",
                                         "l001_sp0001_ts0001_hds.ARC.ci"};
    const std::vector<Case> cases = {
        // No records: the end as soon as a record is needed.
        {"", "", 0, {}},
        // A record and 20 bytes of a further header: one record, then the end.
        {one + two.substr(0, 20), "", 0, first},
        // The last record 4 bytes short of its values: the earlier maps are complete.
        {one + two.substr(0, two.size() - 4), "", 0, first},
        // The record numbers are rounded to the nearest integer: 0.6 asks for layer 1.
        {two + one, "0.6 1.4 0.5", 0, first},
    };
    for (const Case& c : cases) {
        ConarcRun r;
        r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
        r.file("contour.def", "[]\nCO = 5\n");
        r.file("HSKT.hds", c.bytes);
        r.run("\nbinary\nhds\n" + c.answer + "\n");
        EXPECT_EQ(r.result.status, c.status) << c.answer << r.result.err;
        const std::string end = c.answer.empty()
                                    ? "\n   End of BINARY file reached ......... \n"
                                    : "\n         Contours are in file t.cnt   ........\n";
        EXPECT_TRUE(r.result.out.ends_with(end)) << r.result.out;
        EXPECT_EQ(r.outputs(), c.outputs);
        if (!c.outputs.empty()) {
            EXPECT_EQ(r.read("l001_sp0001_ts0001_hds.ci"),
                      ARC_HEAD + arc_line("5", NORTH_WEST_LINE) + ARC_END);
        }
    }
}

TEST(Conarc, FreeFormatMatrixEndsAtMarkersAndWords) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    r.file("contour.def", "[]\nCO = 5\n");
    // An end marker, a stop marker and a word on a value line each end their matrix before
    // that line's numbers; a header holding a number after a word is no data line; numbers
    // beyond the matrix on its last line are passed over.
    r.file("HSKT.dat", "ended\n10 10 10 10 <END> 0 10 10 10 10\n"
                       "stopped\n10 10 10 10 0 10 10 10 10 <stop>\n"
                       "worded\n10 10 10 10 0 x 10 10 10 10\n"
                       "title 1\n10 10 10 10 0 10 10 10 10 77\n"
                       "last\n" +
                           LOW_CELL);
    r.run("\nfree\ndat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_EQ(r.outputs(), (std::set<std::string>{"title 1_dat.ci", "title 1_dat.ARC.ci",
                                                  "last_dat.ci", "last_dat.ARC.ci"}));
    const std::string arc = ARC_HEAD + arc_line("5", LOW_CELL_LINE) + ARC_END;
    EXPECT_EQ(r.read("title 1_dat.ci"), arc);
    EXPECT_EQ(r.read("last_dat.ci"), arc);
}

} // namespace
