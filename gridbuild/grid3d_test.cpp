/*
 * Runs the grid reader on small files written to a temporary folder and compares the cells, the
 * console text, the echo file and the refusals with expected values. GridFolder holds what a read
 * needs: its read method serves good input, and its stop method turns a refusal into a Stop with
 * status, console text and error text. What was printed before the stop is found in the folder's
 * own output stream. Many cases start from the same axis lines, 4 columns by 3 rows, so a layer
 * has 12 cells and element 12 of a cell array is the first cell of layer 2.
 */
#include "gridbuild/grid3d.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/program_stop.hpp"
#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

// A folder made the working directory, where the grid file is written and the echo file goes.
struct GridFolder {
    testing::TempDir dir;
    // Taken while the members are set up, before the constructor body changes the working
    // directory.
    std::filesystem::path previous = std::filesystem::current_path();
    std::istringstream in;
    std::ostringstream out;
    // Built on the two streams, which therefore have to be declared before it.
    Console console{in, out};
    UnitTable units;
    ValueList list;

    GridFolder() { std::filesystem::current_path(dir.path); }
    // The body runs before the members are destroyed, so the process has left the folder by the
    // time dir goes.
    ~GridFolder() { std::filesystem::current_path(previous); }
    // Each call replaces grid.txt, which is found by its bare name because the folder is the
    // working directory. The output stream is not emptied, so a second read in the same folder
    // adds to the text of the first.
    Grid3D read(const std::string& text) {
        dir.write("grid.txt", text);
        return read_grid3d(console, units, "  GRIDFILE:grid.txt", list);
    }
    // Gives back the stop that reading the text leads to. If the read succeeds, the test is marked
    // as failed but goes on with an empty Stop.
    gw::testing::Stop stop(const std::string& text) {
        try {
            gw::testing::rethrow_as_stop([&] { read(text); });
        } catch (const gw::testing::Stop& stop) {
            return stop;
        }
        ADD_FAILURE() << "no stop for:\n" << text;
        return {};
    }
};

// One width per axis serves all its columns or rows: 4 x 100 = 400 along X and 3 x 50 = 150 along
// Y.
const std::string AXES = "# example model\nNCOL= 4\nDX= 100.0\nNROW= 3\nDY= 50.0\n";

// Two layers of 12 cells in the order of the cell arrays: the resize keeps the first 12 values and
// fills elements 12 to 23 with the second.
std::vector<float> layers(float first, float second) {
    std::vector<float> cells(12, first);
    cells.resize(24, second);
    return cells;
}

// Twelve numbers rising by 1, so twelve(100) runs from 100 to 111. The blank after the last one
// lets two calls, or a word, be joined to it.
std::string twelve(float from) {
    std::string text;
    for (int i = 0; i < 12; ++i) text += std::to_string(from + static_cast<float>(i)) + " ";
    return text;
}

TEST(Grid3D, TheThreeFormsOfTheExampleGiveTheSameLayers) {
    // Every form describes surfaces at 100, 80 and 50. Thicknesses 20 and 30 under a top of 100
    // give them, and so do the centres: 90 + 10 = 100, 90 - 10 = 80 and 65 - 15 = 50.
    const char* forms[] = {
        "NLAY= 2  TOP BOT\n100.0\nBOTTOM\n80.0\nTOP\nCONTACT\n50.0\nEND\n",
        "NLAY= 0  TOP BOT\n100.0\nBOTTOM\n80.0\nTOP\nCONTACT\n50.0\nEND\n",
        "NLAY= 0  top bot\n100.0\nBOTTOM\n80.0\nTOP\ntop and bottom\n50.0\nEND\n",
        "NLAY= 2 CONTACT\n100.0\nSURFACE\n80.0\nSURFACE\n50.0\nEND\n",
        "NLAY= 0 CONTACT\n100.0\nSURFACE\n80.0\nSURFACE\n50.0\nEND\n",
        "NLAY= 2\n20.0 30.0 THICKNESS\n100.0 TOP\n",
        "NLAY= 2\n20 30 THICKNESS\n90 65 CENTRES\n", // the centre of each layer
        "NLAY= 2\nFREE\n12*20 12*30\n100.0 TOP\n",   // a FREE block of every cell
        "NLAY= 2 TOP BOT\nFREE\n100 100 100 100\n100 100 100 100\n100 100 100 100\n"
        "80\nTOP\nCONTACT\n50\n",
    };
    for (const char* form : forms) {
        // A new folder for each form, so that the output stream holds the reports of one read
        // only.
        GridFolder folder;
        const Grid3D grid = folder.read(AXES + form);
        EXPECT_EQ(grid.NLAY, 2) << form;
        EXPECT_EQ(grid.ZTOP, layers(100, 80)) << form;
        EXPECT_EQ(grid.ZBOT, layers(80, 50)) << form;
        EXPECT_EQ(grid.ZTHK, layers(20, 30)) << form;
        EXPECT_EQ(grid.ZCEN, layers(90, 65)) << form;
        const std::string report = "\n"
                                   "  X-min =          0.00,   X-max =        400.00\n"
                                   "  Y-min =          0.00,   Y-max =        150.00\n"
                                   "  Z-min =         50.00,   Z-max =        100.00\n"
                                   "\n";
        // read_grid3d prints the report twice, and nothing else may stand on the console.
        EXPECT_EQ(folder.out.str(), report + report) << form;
        EXPECT_TRUE(std::filesystem::exists("TEMP_GridFile.txt"));
    }
}

TEST(Grid3D, CellListsAndTheThicknessFormsPerCellAndPerLayer) {
    GridFolder folder;
    // Tops per cell, bottoms level; the second layer is joined to the first.
    Grid3D grid =
        folder.read(AXES + "NLAY= 2 TOP BOT\n" + twelve(100) + "\n90 BOTTOM\nCONTACT\n" + "10\n");
    // The last cell of layer 1 has the top 100 + 11 = 111. Element 12 starts layer 2, whose
    // contact line gives it the bottom above, 90, as its top; its centre is (90 + 10) / 2 = 50.
    EXPECT_EQ(grid.ZTOP[11], 111.0f);
    EXPECT_EQ(grid.ZBOT[0], 90.0f);
    EXPECT_EQ(grid.ZTOP[12], 90.0f);
    EXPECT_EQ(grid.ZCEN[12], 50.0f);

    // Thickness per cell of layer 1 and 2 (24 values over two FREE lines), top per cell.
    grid = folder.read(AXES + "NLAY= 2\nFREE\n12*1\n12*2\n" + twelve(10) + "TOP\n");
    // Cell 6 has the top 10 + 5 = 15 and loses 1 in layer 1, giving 14. In layer 2, element 12 + 5
    // = 17, it loses 2 and ends at 12.
    EXPECT_EQ(grid.ZTOP[5], 15.0f);
    EXPECT_EQ(grid.ZBOT[5], 14.0f);
    EXPECT_EQ(grid.ZTOP[17], 14.0f);
    EXPECT_EQ(grid.ZBOT[17], 12.0f);
    EXPECT_EQ(grid.ZCEN[17], 13.0f);

    // One thickness for every cell, the centre of every cell.
    grid = folder.read(AXES + "NLAY= 2\n4 THICK\nFREE\n" + twelve(0) + twelve(-10) + "\n");
    // Half the thickness of 4 goes to each side of a centre: the last is -10 + 11 = 1, so its top
    // is 3, and the first is 0, so its bottom is -2. The gap this leaves between the layers is no
    // fault.
    EXPECT_EQ(grid.ZTOP[23], 3.0f);
    EXPECT_EQ(grid.ZBOT[0], -2.0f);
}

TEST(Grid3D, AFileEndingAfterTheRowsHasOneLayerAroundZero) {
    GridFolder folder;
    const Grid3D grid = folder.read(AXES);
    EXPECT_EQ(grid.NLAY, 1);
    // 0.5, 1 and 0 are exact in single precision, so whole lists can be compared for equality.
    EXPECT_EQ(grid.ZTOP, std::vector<float>(12, 0.5f));
    EXPECT_EQ(grid.ZBOT, std::vector<float>(12, -0.5f));
    EXPECT_EQ(grid.ZTHK, std::vector<float>(12, 1.0f));
    EXPECT_EQ(grid.ZCEN, std::vector<float>(12, 0.0f));
}

TEST(Grid3D, MultInAnyCaseOnBothAxesAndReferencePoints) {
    GridFolder folder;
    const Grid3D grid = folder.read("ncol= 10 mult\nDX= 100 100 50 1000\n"
                                    "NROW= 2 YREF= 500 JREF= 2\nDY= 10\n");
    EXPECT_EQ(grid.DX[1], 100.0f);
    EXPECT_EQ(grid.DX[2], 50.0f);
    // The widths 100, 100 and 50 are followed by the total, 1000. From the third column on, each
    // width is the one before times a fixed ratio q: the eight columns must fill 800 = 50 x 16,
    // and 1 + q + ... + q^7 = 16 gives q of about 1.1917.
    EXPECT_NEAR(grid.DX[3] / grid.DX[2], 1.1917f, 1e-4f);
    EXPECT_NEAR(grid.XEDGE[10], 1000.0f, 0.01f);
    // The reference point is the centre of row 2. With rows 10 high its upper edge is 505, and the
    // north edge of row 1 is 515.
    EXPECT_EQ(grid.YCEN[1], 500.0f);
    EXPECT_EQ(grid.YEDGE[0], 515.0f);
}

TEST(Grid3D, OverlapsAndNegativeThicknessStopWithTheLayersNamed) {
    // The printed line has one blank more in front than the text in check_vertical, and each
    // number is set right in twelve columns.
    const std::string top_above = "  Top of layer           2 > the bottom of layer           1\n";
    const std::string negative = "   The aquifer\tthickness < 0 in layer           3\n";
    struct Case {
        std::string layers;
        std::string message;
    };
    const Case cases[] = {
        {"NLAY= 2 TOP BOT\n100 T\n80 B\n85 T\n50 B\n", top_above},
        {"NLAY= 3 TOP BOT\n100 T\n80 B\n80 T\n50 B\n50 T\n60 B\n", negative},
        // In one column both faults of layer 1: the later one decides.
        {"NLAY= 2 TOP BOT\n100 T\n110 B\n120 T\n50 B\n", top_above},
    };
    for (const Case& c : cases) {
        GridFolder folder;
        const gw::testing::Stop stop = folder.stop(AXES + c.layers);
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        // The layers are checked before the report, so the console holds the fault between two
        // empty lines and no extent. The closing message comes with the stop instead.
        EXPECT_EQ(folder.out.str(), "\n" + c.message + "\n") << c.layers;
        EXPECT_EQ(stop.console_text, "     Error in vertical discretization. \n");
        EXPECT_FALSE(std::filesystem::exists("TEMP_GridFile.txt"));
    }
    GridFolder folder; // layers of no thickness, and layers that touch, pass
    // Surfaces 80 and 80 make layer 2 of no thickness.
    EXPECT_EQ(folder.read(AXES + "NLAY= 3 CONTACT\n100 S\n80 S\n80 S\n50 S\n").NLAY, 3);
}

TEST(Grid3D, ListsOfAnotherCountStopWithTheirMessages) {
    struct Case {
        std::string layers;
        std::string console;
        std::string stop;
    };
    const std::string contacts = " values read for contacts from layer";
    // Each count fits neither the single value nor the longer lists its form accepts. In the last
    // case the bad word in the FREE block drops the two numbers before it, so the count is 0 and
    // not 2.
    const Case cases[] = {
        {"NLAY= 2 TOP BOT\n100 T\n80 B\n1 2 T\n", "            2" + contacts + "           2\n",
         "  Error in Top of structure data \n"},
        {"NLAY= 2 TOP BOT\n100 T\n1 2 3 B\n", "            3" + contacts + "           1\n",
         "  Error in Bottom of structure data \n"},
        {"NLAY= 2 CONTACT\n100 S\n80 S\nEND\n", "            0" + contacts + "           3\n",
         "  Error in contacts of structure data \n"},
        {"NLAY= 2\n1 2 3 T\n", "            3 values were read for thickness.\n",
         "  Error in thickness data \n"},
        {"NLAY= 3\n10 T\n1 2 E\n", "            2 values were read for elevation.\n",
         "  Error in aquifer elevation data .....\n"},
        {"NLAY= 3\nFREE\n1 2 x\n100 E\n", "            0 values were read for thickness.\n",
         "  Error in thickness data \n"},
    };
    for (const Case& c : cases) {
        GridFolder folder;
        const gw::testing::Stop stop = folder.stop(AXES + c.layers);
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_EQ(folder.out.str(), c.console) << c.layers;
        EXPECT_EQ(stop.console_text, c.stop) << c.layers;
    }
}

TEST(Grid3D, RefusedGridsNameTheFileAndTheValue) {
    struct Case {
        std::string text;
        std::string reason; // a part of the message
    };
    // The sizes lie just past the limits: 198 layers of 300 x 415 = 124,500 cells make 24,651,000,
    // where 197 layers would still fit in 24,600,000. In the last case a thickness of 3e38 below
    // -3e38 leaves the single-precision range, which ends near 3.4e38.
    const Case cases[] = {
        {"NCOL= 301\n1\nNROW= 1\n1\n", "NCOL = 301 is more than the 300 columns"},
        {"NCOL= 1\n1\nNROW= 416\n1\n", "NROW = 416 is more than the 415 rows"},
        {"NCOL= 0\n1\nNROW= 1\n1\n", "NCOL = 0"},
        {"NCOL= 4 XREF= 0 IREF= 5\n1\nNROW= 1\n1\n", "reference index 5 lies beyond NCOL = 4"},
        {"NCOL= 4\nDX= 1\nNROW= 3 mult\nDY\n", "MULT stands on the NROW line"},
        {AXES + "LAYERS TOP BOT\n", "holds no number of layers"},
        {AXES + "NLAY= -1 CONTACT\n", "NLAY = -1"},
        {AXES + "NLAY= 0\n", "NLAY = 0: the thickness/elevation form needs"},
        {AXES + "NLAY= 2 TOP BOT\nCONTACT\n", "the top list of layer 1 is a contact line"},
        {AXES + "NLAY= 0 TOP BOT\nEND\n", "found no layer"},
        {AXES + "NLAY= 0 CONTACT\n100\nEND\n", "found 1 valid contact surface"},
        {"NCOL= 300\nDX= 1\nNROW= 415\nDY= 1\nNLAY= 198 CONTACT\n",
         "NLAY = 198: 198 layers of 124500"},
        {AXES + "NLAY= 1\n3e38 T\n-3e38 E\n", "the top of layer 1, row 1, column 1"},
    };
    for (const Case& c : cases) {
        GridFolder folder;
        const gw::testing::Stop stop = folder.stop(c.text);
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << c.text;
        EXPECT_NE(stop.error_text.find("grid.txt: "), std::string::npos) << stop.error_text;
        EXPECT_NE(stop.error_text.find(c.reason), std::string::npos) << stop.error_text;
    }
}

TEST(Grid3D, TheCountOfLevelSurfacesStopsAtTheCellCapacity) {
    std::string text = "NCOL= 300\nDX= 1\nNROW= 415\nDY= 1\nNLAY= 0 CONTACT\n";
    // Surface 199 closes layer 198, the first one beyond the cell limit, so 200 surfaces are
    // enough to reach the stop. One value stands for a whole surface, which keeps the file short.
    for (int s = 0; s < 200; ++s) text += std::to_string(1000 - s) + " S\n";
    GridFolder folder;
    const gw::testing::Stop stop = folder.stop(text);
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_NE(stop.error_text.find("reached surface 199: 198 layers of 124500 cells are more than "
                                   "the 24600000 cells"),
              std::string::npos)
        << stop.error_text;
}

TEST(Grid3D, MissingFileAndReversedExtent) {
    GridFolder folder;
    gw::testing::Stop stop;
    try {
        // Called directly, since the folder's read method would write the file first.
        gw::testing::rethrow_as_stop([&] {
            read_grid3d(folder.console, folder.units, "  GRIDFILE:none.GR3.txt", folder.list);
        });
    } catch (const gw::testing::Stop& s) {
        stop = s;
    }
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    // The name has 12 characters, and 18 blanks fill it up to 30 columns.
    EXPECT_EQ(folder.out.str(),
              "\n  The 3D-grid file: none.GR3.txt" + std::string(18, ' ') + " does not exist.\n\n");
    EXPECT_EQ(stop.console_text, "  TERVIK_3D halted in subroutine GRID. \n");

    // Destroyed before the first folder, so the working directory goes back step by step in the
    // right order.
    GridFolder reversed;
    stop = reversed.stop("NCOL= 2\nDX= -10\nNROW= 1\n5\n");
    EXPECT_EQ(stop.console_text, " Grid file error: Xmax <  Xmin \n");
    // Two columns of -10 end at -20. The report comes before the extent check, so the reversed
    // values are already on the console when the read stops.
    EXPECT_NE(reversed.out.str().find("  X-min =          0.00,   X-max =        -20.00\n"),
              std::string::npos);
    stop = reversed.stop("NCOL= 2\nDX= 10\nNROW= 1\nDY= -5\n");
    EXPECT_EQ(stop.console_text, " Grid file error: Ymax <  Ymin \n");
}

} // namespace
} // namespace gw
