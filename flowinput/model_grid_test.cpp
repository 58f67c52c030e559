#include "flowinput/model_grid.hpp"

#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

using testing::expected_text;
using testing::stop_of;
using testing::WorkFolder;

// Copies the input files of testdata/NAME (all but expected.lst) into the working folder.
void copy_inputs(const WorkFolder& work, std::string_view name) {
    const std::filesystem::path here =
        std::filesystem::path(__FILE__).parent_path() / "testdata" / name;
    for (const auto& entry : std::filesystem::directory_iterator(here))
        if (entry.path().filename() != "expected.lst")
            std::filesystem::copy_file(entry.path(), work.dir.path / entry.path().filename());
}

void set_up(FlowModel& model, std::string_view name_file = "run.nam") {
    UnitFile& in = open_name_file(model.files, name_file);
    setup_model_grid(model, in, FILE_TYPE_NAMES, FLOW_VERSION_TEXT, FLOW_MODEL_SUFFIX);
}

TEST(ModelRun, FreeFormatRunWithBedZonesMultipliersAndValues) {
    WorkFolder work;
    copy_inputs(work, "model_free");
    const std::string budget("\x10\0\0\0 budget", 11); // a model output, opened as it is
    work.write("run.cbc", budget);
    {
        FlowModel model;
        set_up(model);
        const ModelGrid& g = model.grid;
        EXPECT_EQ(g.LAYER_COUNT, 2);
        EXPECT_EQ(g.ROW_COUNT, 2);
        EXPECT_EQ(g.COLUMN_COUNT, 3);
        EXPECT_EQ(g.TIME_UNIT, 4);
        EXPECT_EQ(g.LENGTH_UNIT, 2);
        EXPECT_EQ(g.CONFINING_BED, (std::vector<std::int32_t>{1, 0}));
        EXPECT_EQ(g.BOTTOM_INDEX, (std::vector<std::int32_t>{1, 3}));
        EXPECT_EQ(g.BED_COUNT, 1);
        EXPECT_EQ(g.ELEVATIONS.size(), 24u);
        EXPECT_EQ(elevation_surface(g, 0)[4], 8.0f);
        EXPECT_EQ(elevation_surface(g, 2)[3], -6.0f);
        EXPECT_EQ(elevation_surface(g, 3)[0], -20.0f);
        EXPECT_EQ(g.DELC, (std::vector<float>{50.0f, 60.0f}));
        EXPECT_EQ(g.PERLEN, (std::vector<float>{100.0f, 365.25f}));
        EXPECT_EQ(g.STEP_COUNT, (std::vector<std::int32_t>{10, 12}));
        EXPECT_EQ(g.STEADY_FLAG, (std::vector<std::int32_t>{1, 0}));
        EXPECT_EQ(g.SIMULATION_KIND, -1);
        EXPECT_EQ(g.CELL_COUNT, 12);
        EXPECT_TRUE(g.FREE_FORMAT);
        EXPECT_TRUE(g.PRINT_TIME);
        EXPECT_EQ(g.MODEL_HEADING[1], "# Heading two" + std::string(67, ' '));
        EXPECT_EQ(g.IBOUND[4], 0);
        EXPECT_EQ(g.IBOUND[5], -1);
        // Both layers' boundary arrays come from the basic file (layer 2 a CONSTANT).
        EXPECT_EQ(g.IBOUND_FILES, (std::vector<std::string>{"run.ba6", "run.ba6"}));
        EXPECT_EQ(g.NOFLOW_HEAD, -999.0f);
        EXPECT_EQ(g.START_HEAD[4], 12.3f);
        EXPECT_EQ(g.HEAD[4], -999.0);
        EXPECT_EQ(g.HEAD[3], 5.0);
        EXPECT_EQ(g.HEAD[11], 4.0);
        EXPECT_EQ(model.output_control.HEAD_SAVE_UNIT, 30);
        EXPECT_EQ(model.output_control.BUDGET_OPTION, 2);
        EXPECT_EQ(model.zones.ZONE_ARRAYS[3], 3);
        EXPECT_EQ(model.zones.MULTIPLIER_ARRAYS[11], 6.0f);
        EXPECT_EQ(model.parameters.NPVAL, 2);
        EXPECT_EQ(model.parameters.names[1], "vk one    ");
        const UnitFile* data = find_unit(model.files.units, 50);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->mode, FileMode::ReadBinary);
    }
    EXPECT_EQ(work.read("ZZZ_run.lst"), expected_text("model_free/expected.lst"));
    EXPECT_EQ(work.read("run.cbc"), budget);
}

TEST(ModelRun, FixedFormatRunWithNumericOutputControl) {
    WorkFolder work;
    copy_inputs(work, "model_fixed");
    {
        FlowModel model;
        set_up(model);
        const ModelGrid& g = model.grid;
        EXPECT_FALSE(g.FREE_FORMAT);
        EXPECT_TRUE(g.CH_TO_CH);
        EXPECT_EQ(g.TIME_UNIT, 0);
        EXPECT_EQ(g.BED_COUNT, 0);
        EXPECT_EQ(g.NOFLOW_HEAD, -888.0f);
        EXPECT_EQ(g.HEAD, (std::vector<double>{1.5, 2.25}));
        EXPECT_EQ(g.SIMULATION_KIND, 1);
        EXPECT_EQ(model.output_control.OC_PERIOD, -1);
        EXPECT_EQ(model.zones.ZONE_COUNT, 0);
        EXPECT_EQ(model.parameters.NPVAL, 0);
    }
    EXPECT_EQ(work.read("ZZZ_run.lst"), expected_text("model_fixed/expected.lst"));
}

// Twelve columns: the column headers and the rows of the integer, F and G layouts wrap onto
// continuation lines, a vector prints five values a line, and G fields switch to the exponent
// form with the 1P scale factor (999999.5 keeps its seven digits there).
TEST(ModelRun, WideRowsWrapInEveryLayout) {
    WorkFolder work;
    copy_inputs(work, "model_wide");
    {
        FlowModel model;
        set_up(model, "wide.nam");
        EXPECT_EQ(model.grid.ELEVATIONS[13], -10.5f); // EXTERNAL unit 40, multiplier 0.5
        EXPECT_EQ(model.grid.IBOUND[23], 12345);
        EXPECT_EQ(model.zones.ZONE_ARRAYS[23], 24);
    }
    EXPECT_EQ(work.read("ZZZ_wide.lst"), expected_text("model_wide/expected.lst"));
}

// A cross section: the boundary array is binary (from a data unit), the heads come from a
// fixed-form record; computed multiplier arrays print as tab-separated rows or not at all;
// the word-form output control sets drawdown and boundary saves.
TEST(ModelRun, CrossSectionWithBinaryBoundaryAndComputedMultipliers) {
    WorkFolder work;
    copy_inputs(work, "model_section");
    const std::int32_t ibound[] = {1, 1, -1, 0, 2, 1};
    work.write("ib.bin", std::string(reinterpret_cast<const char*>(ibound), sizeof ibound));
    {
        FlowModel model;
        set_up(model, "sec.nam");
        EXPECT_TRUE(model.grid.CROSS_SECTION);
        EXPECT_EQ(model.grid.DELR, (std::vector<float>{2.0f, 4.0f, 6.0f}));
        EXPECT_EQ(model.grid.HEAD[3], 999.0);
        EXPECT_EQ(std::vector<float>(model.zones.MULTIPLIER_ARRAYS.begin() + 6,
                                     model.zones.MULTIPLIER_ARRAYS.end()),
                  (std::vector<float>{2.0f, 5.0f, -6.0f}));
        EXPECT_EQ(model.output_control.DRAWDOWN_SAVE_LAYOUT, "(3f8.3)             ");
        EXPECT_EQ(model.output_control.IBOUND_SAVE_UNIT, 52);
    }
    EXPECT_EQ(work.read("ZZZ_sec.lst"), expected_text("model_section/expected.lst"));
}

// The bundled example's model run, found under the default name of the name-file question,
// sets up from end to end; its budget file is not needed for the set-up. Its output control
// saves the budget at exactly the steps that its budget file QT.cbc holds (the file's generator
// is in apps/budobs_test.cpp).
TEST(ModelRun, TheBundledExampleSetsUpUnderTheDefaultName) {
    WorkFolder work;
    const std::filesystem::path examples =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "examples";
    for (const auto& entry : std::filesystem::directory_iterator(examples)) {
        const std::string name = entry.path().filename().string();
        if (name == "INPUT_QT.NAME.txt" || name.rfind("QT.", 0) == 0)
            std::filesystem::copy_file(entry.path(), work.dir.path / name);
    }
    std::istringstream answers("\n");
    std::ostringstream shown;
    Console console{answers, shown};
    const std::string path = locate_name_file(console, std::nullopt);
    EXPECT_EQ(path, "INPUT_QT.NAME.txt");
    {
        FlowModel model;
        set_up(model, path);
        EXPECT_EQ(model.grid.CELL_COUNT, 12);
        EXPECT_EQ(model.grid.BED_COUNT, 1);
        EXPECT_EQ(model.zones.ZONE_COUNT, 1);
        EXPECT_EQ(model.parameters.NPVAL, 2);
        std::vector<std::pair<int, int>> budget_saved; // period, step
        for (int period = 1; period <= model.grid.PERIOD_COUNT; ++period) {
            for (int step = 1; step <= model.grid.STEP_COUNT[period - 1]; ++step) {
                read_step_output_control(model.files, model.output_control, period, step);
                if (model.output_control.save_cell_by_cell != 0)
                    budget_saved.emplace_back(period, step);
            }
        }
        EXPECT_EQ(budget_saved, (std::vector<std::pair<int, int>>{{1, 10}, {2, 6}, {2, 12}}));
    }
    const std::string listing = work.read("ZZZ_QT.lst");
    EXPECT_NE(listing.find("QT.dis"), std::string::npos);
    EXPECT_EQ(listing.find("NONEXISTENT"), std::string::npos) << listing;
}

} // namespace
} // namespace gw

namespace gw {
namespace {

// A one-layer run whose discretization and basic files the case gives.
struct SmallRun {
    WorkFolder work;
    FlowModel model;
    SmallRun(std::string_view dis, std::string_view bas, bool with_dis = true) {
        work.write("run.nam", with_dis ? "LIST 6 run.lst\nBAS6 1 run.ba6\nDIS 11 run.dis\n"
                                       : "LIST 6 run.lst\nBAS6 1 run.ba6\n");
        work.write("run.dis", dis);
        work.write("run.ba6", bas);
    }
    void run() { set_up(model); }
    std::string listing() {
        if (find_unit(model.files.units, 6) != nullptr) close_unit(model.files.units, 6);
        return work.read("ZZZ_run.lst");
    }
};

const std::string ONE_CELL_ARRAYS = "CONSTANT 1\nCONSTANT 1\nCONSTANT 1\nCONSTANT 0\n";
const std::string ONE_CELL_BASIC = "\nCONSTANT 1\n0.0\nCONSTANT 1\n";

TEST(ModelSetUp, StopsOfTheDiscretizationWithTheirMessages) {
    struct Case {
        std::string dis;
        bool with_dis;
        std::string listing_end;
    };
    const std::string head = "1 1 1 1\n0\n" + ONE_CELL_ARRAYS;
    const Case cases[] = {
        {"", false, "  DIS file must be specified for VELDRAK to run\n"},
        {head + "1.0 1 1.0 XX\n", true,
         " SSFLAG MUST BE EITHER \"SS\" OR \"TR\" -- STOP EXECUTION (SGWF2BAS7ARDIS)\n"},
        {head + "1.0 0 1.0 SS\n", true,
         " \n THERE MUST BE AT LEAST ONE TIME STEP IN EVERY STRESS PERIOD\n"},
        {head + "0.0 1 1.0 TR\n", true,
         " \n PERLEN MUST NOT BE 0.0 FOR TRANSIENT STRESS PERIODS\n"},
        {head + "1.0 1 0.0 TR\n", true, " \n TSMULT MUST BE GREATER THAN 0.0\n"},
        {head + "-1.0 1 1.0 SS\n", true,
         " \n PERLEN CANNOT BE LESS THAN 0.0 FOR ANY STRESS PERIOD\n"},
        {"1 1 1 1.5\n", true,
         " \n FILE UNIT   11 : ERROR CONVERTING \"1.5\" TO AN INTEGER IN LINE:\n 1 1 1 1.5" +
             std::string(191, ' ') + "\n"},
    };
    for (const Case& c : cases) {
        SmallRun run(c.dis, ONE_CELL_BASIC, c.with_dis);
        const gw::testing::Stop stop = stop_of([&] { run.run(); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << c.dis;
        EXPECT_EQ(stop.console_text, "") << c.dis;
        EXPECT_TRUE(run.listing().ends_with(c.listing_end)) << c.dis << run.listing();
    }
}

TEST(ModelSetUp, AZeroCountDoesNotLetAHugeOneThrough) {
    // No layers, so no cells, but the widths and surfaces of two thousand million columns
    // would still be created: refused as too large, like a model of too many cells.
    for (const char* sizes : {"0 1 2000000000 1\n", "1 0 2000000000 1\n", "0 50000 50000 1\n"}) {
        SmallRun run(std::string(sizes) + "0\n" + ONE_CELL_ARRAYS, ONE_CELL_BASIC);
        const gw::testing::Stop stop = stop_of([&] { run.run(); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << sizes;
        EXPECT_NE(stop.error_text.find("more cells than the 100000000"), std::string::npos)
            << sizes << stop.error_text;
    }
}

TEST(ModelSetUp, EdgeCasesOfTheDiscretization) {
    {
        SmallRun run("1 1 1 2 7\n0\n" + ONE_CELL_ARRAYS + "100. 10 1.2 ss\n0.0 1 1.0 SS\n",
                     ONE_CELL_BASIC);
        run.run();
        EXPECT_EQ(run.model.grid.TIME_UNIT, 0);
        EXPECT_EQ(run.model.grid.LENGTH_UNIT, 0);
        EXPECT_EQ(run.model.grid.SIMULATION_KIND, 0);
        const std::string listing = run.listing();
        EXPECT_NE(listing.find(" MODEL TIME UNIT IS UNDEFINED\n MODEL LENGTH UNIT IS UNDEFINED\n"),
                  std::string::npos);
        EXPECT_NE(listing.find("\n STEADY-STATE SIMULATION\n"), std::string::npos);
    }
    {
        // Flags 1 1 0: beds under layers 1 and 2; 0 0 1: the last flag is dropped.
        const std::string arrays = "CONSTANT 1\nCONSTANT 1\nCONSTANT 9\n";
        SmallRun run("3 1 1 0\n1 1\n0\n" + arrays +
                         "CONSTANT 8\nCONSTANT 7\nCONSTANT 6\nCONSTANT 5\nCONSTANT 4\n",
                     "\nCONSTANT 1\nCONSTANT 1\nCONSTANT 1\n0.0\nCONSTANT 1\nCONSTANT 1\n"
                     "CONSTANT 1\n");
        run.run();
        const ModelGrid& g = run.model.grid;
        EXPECT_EQ(g.BOTTOM_INDEX, (std::vector<std::int32_t>{1, 3, 5}));
        EXPECT_EQ(g.CONFINING_BED, (std::vector<std::int32_t>{1, 2, 0}));
        EXPECT_EQ(g.BED_COUNT, 2);
        EXPECT_EQ(g.ELEVATIONS, (std::vector<float>{9, 8, 7, 6, 5, 4}));
        EXPECT_EQ(g.SIMULATION_KIND, -1); // no periods
        SmallRun last("2 1 1 0\n0 1\n" + arrays + "CONSTANT 8\nCONSTANT 7\n",
                      "\nCONSTANT 1\nCONSTANT 1\n0.0\nCONSTANT 1\nCONSTANT 1\n");
        last.run();
        EXPECT_EQ(last.model.grid.BED_COUNT, 0);
        EXPECT_NE(last.listing().find("  Confining bed flag for each layer:\n   0   0\n"),
                  std::string::npos);
    }
}

// A word that is not an integer in a package read after the basic file stops with the
// conversion message naming that package's unit, in the listing file, right after what the
// package wrote first.
TEST(ModelSetUp, AWordThatIsNotAnIntegerNamesItsPackageUnit) {
    struct Case {
        const char* type;
        const char* unit;
        std::string line; // the line with the word, after the package's comments
        const char* word;
        const char* written_before; // the lines just before the message
    };
    const Case cases[] = {
        {"OC", "12", "HEAD SAVE UNIT x", "x",
         " OUTPUT CONTROL IS SPECIFIED ONLY AT TIME STEPS FOR WHICH OUTPUT IS DESIRED\n"},
        {"ZONE", "31", "x", "x", " ZONE OPTION, INPUT READ FROM UNIT   31\n # values\n"},
        {"MULT", "32", "2.5", "2.5", " MULTIPLIER OPTION, INPUT READ FROM UNIT   32\n # values\n"},
        {"PVAL", "26", "y 2", "y",
         " PARAMETER VALUE INPUT FILE,  INPUT READ FROM UNIT   26\n # values\n"},
    };
    for (const Case& c : cases) {
        SmallRun run("1 1 1 1\n0\n" + ONE_CELL_ARRAYS + "1.0 1 1.0 SS\n", ONE_CELL_BASIC);
        run.work.write("run.nam", "LIST 6 run.lst\nBAS6 1 run.ba6\nDIS 11 run.dis\n" +
                                      std::string(c.type) + " " + c.unit + " package\n");
        run.work.write("package", "# values\n" + c.line + "\n");
        const gw::testing::Stop stop = stop_of([&] { run.run(); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << c.type;
        EXPECT_EQ(stop.console_text, "") << c.type;
        const std::string message = std::string(c.written_before) + " \n FILE UNIT   " + c.unit +
                                    " : ERROR CONVERTING \"" + c.word +
                                    "\" TO AN INTEGER IN LINE:\n " + c.line +
                                    std::string(CONTROL_LINE_LENGTH - c.line.size(), ' ') + "\n";
        EXPECT_TRUE(run.listing().ends_with(message)) << c.type << run.listing();
    }
}

TEST(ModelSetUp, BasicPackageOptionsAndNoFlowHead) {
    const std::string dis = "2 1 2 1\n0 0\n" + std::string("CONSTANT 1\nCONSTANT 1\n") +
                            "CONSTANT 1\nCONSTANT 0\nCONSTANT -1\n1.0 1 1.0 TR\n";
    {
        // A first line that is not a comment is the options line; a cross section is one
        // array of layers.
        SmallRun run(dis, "free xsection\nINTERNAL 1 (FREE) -1\n1 0\n2 3\n          7.5\n"
                          "INTERNAL 1 (FREE) -1\n1 2\n3 4\n");
        run.run();
        const ModelGrid& g = run.model.grid;
        EXPECT_TRUE(g.CROSS_SECTION);
        EXPECT_EQ(g.MODEL_HEADING[0], std::string(80, ' '));
        EXPECT_EQ(g.IBOUND, (std::vector<std::int32_t>{1, 0, 2, 3}));
        EXPECT_EQ(g.IBOUND_FILES, (std::vector<std::string>{"run.ba6", "run.ba6"}));
        EXPECT_EQ(g.HEAD, (std::vector<double>{1, 7.5, 3, 4}));
        EXPECT_TRUE(run.model.output_control.cross_section);
        const std::string listing = run.listing();
        EXPECT_NE(listing.find("\n\n\n\n THE FREE FORMAT OPTION HAS BEEN SELECTED\n CROSS SECTION "
                               "OPTION IS SPECIFIED\n \n\n\n           "
                               "          BOUNDARY ARRAY FOR CROSS SECTION\n"),
                  std::string::npos)
            << listing;
    }
    {
        // Without FREE the no-flow head is read from columns 1 to 10.
        SmallRun run(dis, "\nCONSTANT 1\nCONSTANT 1\n          7.5\n");
        const gw::testing::Stop stop = stop_of([&] { run.run(); });
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR); // then the heads are missing
        EXPECT_EQ(run.model.grid.NOFLOW_HEAD, 0.0f);
    }
}

} // namespace
} // namespace gw
