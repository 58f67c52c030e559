#include "flowinput/model_grid.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "flowinput/flow_test_support.hpp"

namespace gw::flow {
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
        EXPECT_EQ(find_unit(model.files.units, 50)->mode, FileMode::ReadBinary);
    }
    EXPECT_EQ(work.read("ZZZ_run.lst"), expected_text("model_free/expected.lst"));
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

} // namespace
} // namespace gw::flow
