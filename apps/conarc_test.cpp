// Program tests of conarc: the answers go on standard input, the Arc and label files it writes
// are compared byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/layer_array.hpp"
#include "testsupport/program_runner.hpp"

namespace {

namespace fs = std::filesystem;
using gw::testing::ProgramRun;
using gw::testing::read_file;
using gw::testing::run_program_in;
using gw::testing::TempDir;
using gw::testing::write_file;

const std::string GRID_3X3 = "# three by three\nNCOL= 3\nDX= 100.0\nNROW= 3\nDY= 100.0\n";
const std::string LOW_CELL = "10 10 10\n10 0 10\n10 10 10\n";

// A number written G18.8 whose fixed form is `digits` (F14.x and four blanks).
std::string g18(const std::string& digits) {
    return std::string(14 - digits.size(), ' ') + digits + "    ";
}

struct Point {
    std::string x;
    std::string y;
};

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

struct Binary {
    std::int32_t layer;
    std::int32_t sp;
    std::int32_t ts;
    std::int32_t ncol;
    std::int32_t nrow;
    std::vector<float> values;
};

std::string heads(const std::vector<Binary>& records) {
    std::string bytes;
    for (const Binary& r : records) {
        gw::LayerArrayRecord header;
        header.TS = r.ts;
        header.SP = r.sp;
        header.SPTIME = 1.0f;
        header.SIMTIME = 1.0f;
        gw::set_layer_array_label(header, "HEAD");
        header.NCOL = r.ncol;
        header.NROW = r.nrow;
        header.LAYER = r.layer;
        gw::append_layer_array_header(bytes, header);
        gw::append_layer_array_values(bytes, r.values);
    }
    return bytes;
}

// Low cell in the north-west corner (file row 1, column 1).
const std::vector<float> NORTH_WEST_LOW = {0, 10, 10, 10, 10, 10, 10, 10, 10};
// The open line of level 5 cutting that corner: grown from its start back to its other end.
const std::vector<Point> NORTH_WEST_LINE = {{"100.00000", "250.00000"}, {"50.000000", "200.00000"}};

struct ConarcRun {
    TempDir dir;
    ProgramRun result;

    void file(const std::string& name, const std::string& bytes) { write_file(dir / name, bytes); }
    void run(const std::string& input) {
        result = run_program_in(dir.path, TOOLKIT_PROGRAM, input);
    }
    std::string read(const std::string& name) const { return read_file(dir / name); }
    bool exists(const std::string& name) const { return fs::exists(dir / name); }
    std::set<std::string> outputs() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path)) {
            const std::string name = entry.path().filename().string();
            if (name.ends_with(".ci")) names.insert(name);
        }
        return names;
    }
};

TEST(Conarc, ClosedLineAroundSingleLowCellWithWholeDialogue) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    r.file("contour.def", "[]\nCO = 5\n");
    r.file("HSKT.dat", "LOW one cell\n" + LOW_CELL);
    r.run("\nfree\ndat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    const std::string expected_console =
        "   Enter name of file with 2D grid info ..........\n"
        "\n"
        "  X-min =          0.00,   X-max =        300.00\n"
        "  Y-min =          0.00,   Y-max =        300.00\n"
        "\n"
        "\n"
        "    53 elements in the x array have been used out of960000\n"
        "\n"
        "   Is the data BINARY heads or Free format? \n"
        "   io =           8\n"
        "   Enter data type or name of file with data .....\n"
        "  5" +
        std::string(77, ' ') +
        "\n"
        "   Process the file automatically (Y/N)?\n"
        "   cilog, bogus  -1.000000       1000000.    \n"
        "   zn, zm   0.000000       10.00000    \n"
        "  zdata| File:HSKT.dat  Matrix:LOW one cell$      0.00000      10.0000    \n"
        "  open :LOW one cell_dat.ci                      on : 69\n"
        "  zn, zm, zstp   0.000000       10.00000       0.000000    \n"
        "  zn, zm, zstp   0.000000       10.00000       1.000000    \n"
        "  nlevs           1\n"
        "     5.0\n"
        "   nlevs =           1   0.000000       1.000000       10.00000    \n"
        " label = 5$            LineHatch:  0 pts            1\n"
        "   End of Free Format file reached ......\n";
    EXPECT_EQ(r.result.out, expected_console);
    // Automatic mode names a matrix by its header up to the first pair of blanks.
    EXPECT_EQ(r.read("LOW one cell_dat.ci"), ARC_HEAD + arc_line("5", LOW_CELL_LINE) + ARC_END);
    EXPECT_EQ(r.read("LOW one cell_dat.ARC.ci"), label_line("5", LOW_CELL_LINE) + "end\n");
}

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
    r.file("HSKT.hds", heads({{1, 1, 1, 3, 3, NORTH_WEST_LOW}, {2, 1, 1, 3, 3, NORTH_WEST_LOW}}));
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
    const std::string file = heads({{1, 1, 1, 3, 3, NORTH_WEST_LOW},
                                    {2, 3, 1, 3, 3, NORTH_WEST_LOW},
                                    {2, 3, 1, 3, 3, std::vector<float>(9, 1.0f)}});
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

TEST(Conarc, ContourDefSectionsAndQuestions) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    // The header [XYZ] ends the empty-named section and is used up; [D?T] matches the data
    // type dat and asks for its value; reading stops after it, so [DAT] is never read.
    r.file("contour.def", "[]\nCO = 5\n[XYZ]\nCO = 7\n\n[D?T]\nAL = ?\n\n[DAT]\nCO = 9\n");
    r.file("HSKT.dat", "m\n" + LOW_CELL);
    r.run("\nfree\ndat\ninner\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    EXPECT_NE(r.result.out.find("  5" + std::string(77, ' ') + "\n" +
                                "  Alternate labels for contour intervals ? .........\n" +
                                " inner" + std::string(74, ' ') + "\n"),
              std::string::npos)
        << r.result.out;
    EXPECT_EQ(r.read("m_dat.ci"), ARC_HEAD + arc_line("inner", LOW_CELL_LINE) + ARC_END);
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
        for (const Binary& record : {Binary{1, 1, 1, 420, 420, std::vector<float>(420 * 420)},
                                     Binary{1, 1, 1, 2, 2, std::vector<float>(4)},
                                     Binary{1, 10000, 1, 3, 3, NORTH_WEST_LOW}}) {
            ConarcRun r;
            r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
            r.file("HSKT.hds", heads({record}));
            r.run("\nbinary\nhds\n\n");
            EXPECT_EQ(r.result.status, 1);
            EXPECT_FALSE(r.result.err.empty());
            EXPECT_TRUE(r.outputs().empty());
        }
    }
}

TEST(Conarc, AsksAgainUntilADataFileOpens) {
    ConarcRun r;
    r.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    r.file("contour.def", "[]\nCO = 5\n");
    r.file("HSKT.dat", "m\n" + LOW_CELL);
    r.run("\nfree\nmissing.txt\ndat\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    const std::string question = "   Enter data type or name of file with data .....\n";
    const std::size_t first = r.result.out.find(question);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(r.result.out.find(question, first + 1), std::string::npos);
    EXPECT_TRUE(r.exists("m_dat.ci"));

    // End of input while waiting for an answer is a run-time error.
    ConarcRun ended;
    ended.file("INPUT_HSKT.gr2.txt", GRID_3X3);
    ended.run("\nfree\nmissing.txt\n");
    EXPECT_EQ(ended.result.status, 2);
}

} // namespace
