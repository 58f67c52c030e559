// Round trips of gridbuild's output through the toolkit's own readers: the head file through
// the layer-array reader and headsplit, the model file set through the flow-model input layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flowinput/flow_limits_and_units.hpp"
#include "flowinput/model_grid.hpp"
#include "flowinput/name_file.hpp"
#include "formats/layer_array.hpp"
#include "testsupport/gridbuild_fixture.hpp"

namespace {

namespace fs = std::filesystem;
using gw::testing::HeadRecord;
using gw::testing::ProgramFolder;
using namespace gw::testing::gridbuild;

// The path is built from the toolkit's program folder because the first test also runs headsplit
// from there, on the file gridbuild wrote.
ProgramFolder gridbuild() {
    return ProgramFolder(std::string(TOOLKIT_BIN_DIR) + "/gridbuild");
}

// Checks the head file twice: record by record against the values the series was made from, then
// through headsplit's text output. The three files start at 1, 31 and 61, so a record that came
// from the wrong file or layer shows up as a wrong number.
TEST(GridbuildRoundTrip, HeadFileReadsBackThroughTheLayerArrayReaderAndHeadsplit) {
    ProgramFolder run = gridbuild();
    run.file("R.GR3.txt", EXAMPLE_GRID);
    run.file("R1", series_file(1.0f, false));
    run.file("R2", series_file(31.0f, false));
    run.file("R3", series_file(61.0f, true));
    run.run("R\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;

    gw::LayerArrayReader heads;
    ASSERT_TRUE(gw::open_layer_array(heads, (run.dir.path / "R.BINARY.heads").string(), 10, 1000));
    gw::LayerArrayRecord record;
    // Room for one layer of 4 columns by 3 rows, the size of each record in this series.
    std::vector<float> values(12);
    for (int k = 1; k <= 3; ++k) {
        // The start value is rebuilt from k to match the files above: 30*1-29 = 1, 30*2-29 = 31,
        // 30*3-29 = 61. The flag k == 3 repeats the true given to R3 alone, so both must change
        // together.
        for (const HeadRecord& want : series_records(static_cast<float>(30 * k - 29), k == 3, k)) {
            // The header has to be read before the values, since the same record is then passed on
            // to the read of its values.
            ASSERT_EQ(gw::read_layer_array_header(heads, record), gw::LayerArrayStatus::Ok);
            ASSERT_EQ(gw::read_layer_array_values(heads, record, values), gw::LayerArrayStatus::Ok);
            EXPECT_EQ(record.TS, 1);
            EXPECT_EQ(record.SP, 1);
            EXPECT_EQ(record.SPTIME, 1.0f);
            // Step and period stay 1 in every record; the simulation time is what tells the files
            // apart, being 1, 2 and 3 for R1, R2 and R3.
            EXPECT_EQ(record.SIMTIME, static_cast<float>(k));
            EXPECT_EQ(gw::layer_array_label(record), "            HEAD");
            EXPECT_EQ(record.LAYER, want.layer);
            EXPECT_EQ(values, want.values);
        }
    }
    // Asking for one more header proves that nothing follows the last expected record.
    EXPECT_EQ(gw::read_layer_array_header(heads, record), gw::LayerArrayStatus::End);
    gw::close_layer_array(heads);

    // headsplit keeps the last time of each layer: R3, written from the upper left, comes back
    // as its file holds it (61 .. 72 in layer 1, 73 .. 84 in layer 2).
    ProgramFolder split(std::string(TOOLKIT_BIN_DIR) + "/headsplit");
    // headsplit runs in a folder of its own, on a copy of the head file, so its output does not
    // mix with gridbuild's.
    split.file("R.BINARY.heads", run.read("R.BINARY.heads"));
    split.run("H\n.txt\nR.BINARY.heads\n");
    ASSERT_EQ(split.result.status, 0) << split.result.err;
    // Builds one expected row of four consecutive numbers, each in a field of 15 characters: 3
    // blanks, 8 characters such as 61.00000, 4 blanks. The fixed five decimals give seven
    // significant digits only for numbers from 10 to 99, which covers the 61 to 84 used here.
    const auto row = [](int first) {
        std::string text;
        for (int c = 0; c < 4; ++c) text += "   " + std::to_string(first + c) + ".00000    ";
        return text + "\n";
    };
    EXPECT_EQ(split.read("H01.txt"), row(61) + row(65) + row(69));
    EXPECT_EQ(split.read("H02.txt"), row(73) + row(77) + row(81));
}

// The working folder of a test made the current directory, as the input layer reads the files
// its name file names relative to it.
struct InFolder {
    // Member initializers run before the constructor's body, so this holds the old folder by the
    // time the body changes it.
    fs::path previous = fs::current_path();
    explicit InFolder(const fs::path& folder) { fs::current_path(folder); }
    // Runs on an early return from a failed ASSERT too, so later tests in the process do not
    // inherit the changed folder.
    ~InFolder() { fs::current_path(previous); }
};

// Follows one small grid through the whole model file set: whatever the input layer reads back
// must match the grid file and the number of head arrays. Two layers of 2 rows by 3 columns give
// 12 cells.
TEST(GridbuildRoundTrip, ModelFilesSetUpThroughTheFlowModelInputLayer) {
    ProgramFolder run = gridbuild();
    run.file("EX.GR3.txt", "NCOL= 3\n10 20 30\nNROW= 2\n5 7\nNLAY= 2 CONTACT\n"
                           "100 101 102 103 104 105\n50\nSURFACE\n"
                           "FREE\n1 2 3\n4 5 6\n");
    // The first line repeats the grid's 3 columns, 2 rows and 2 layers, which every head array
    // must match. Two files in the series make the two periods expected below.
    run.file("EX1", "3 2 2\n1 2 3 4 5 6\n7 8 9 10 11 12\n");
    run.file("EX2", "3 2 2\n1 2 3 4 5 6\n7 8 9 10 11 12\n");
    run.run("EX\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;

    // Must stand before the name file is opened by its bare name. Being declared after run and
    // before model, it restores the old folder once model is gone and while run still exists.
    InFolder here(run.dir.path);
    gw::FlowModel model;
    gw::UnitFile& name_file = gw::open_name_file(model.files, "EX.NAME");
    gw::setup_model_grid(model, name_file, gw::FILE_TYPE_NAMES, gw::FLOW_VERSION_TEXT,
                         gw::FLOW_MODEL_SUFFIX);
    const gw::ModelGrid& g = model.grid;
    EXPECT_EQ(g.LAYER_COUNT, 2);
    EXPECT_EQ(g.ROW_COUNT, 2);
    EXPECT_EQ(g.COLUMN_COUNT, 3);
    EXPECT_EQ(g.PERIOD_COUNT, 2);
    EXPECT_EQ(g.TIME_UNIT, 4);
    EXPECT_EQ(g.LENGTH_UNIT, 0);
    EXPECT_EQ(g.DELR, (std::vector<float>{10, 20, 30}));
    EXPECT_EQ(g.DELC, (std::vector<float>{5, 7}));
    // Three surfaces of 6 cells bound the two layers, hence 18 values. The single 50 in the grid
    // file is spread over all 6 cells of the middle surface.
    EXPECT_EQ(g.ELEVATIONS, (std::vector<float>{100, 101, 102, 103, 104, 105, 50, 50, 50, 50, 50,
                                                50, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(g.PERLEN, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(g.STEP_COUNT, (std::vector<std::int32_t>{1, 1}));
    EXPECT_EQ(g.TSMULT, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(g.STEADY_FLAG, (std::vector<std::int32_t>{0, 0}));
    // Every cell active: the boundary constant of layer k is k.
    EXPECT_EQ(g.IBOUND, (std::vector<std::int32_t>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(g.NOFLOW_HEAD, 1.0e30f);
    EXPECT_EQ(g.START_HEAD, std::vector<float>(12, 0.0f));
    // The unit number set by output control must lead, through the name file's units, to the head
    // file gridbuild wrote; the next lines follow that link.
    EXPECT_EQ(model.output_control.HEAD_SAVE_UNIT, 18);
    const gw::UnitFile* heads = gw::find_unit(model.files.units, 18);
    ASSERT_NE(heads, nullptr);
    EXPECT_EQ(heads->name, "EX.BINARY.heads");
}

} // namespace
