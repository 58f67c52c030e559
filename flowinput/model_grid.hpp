#pragma once
// The basic set-up of a flow-model run: the name file, the discretization (DIS) and basic
// (BAS6) files, then the output-control, zone, multiplier and parameter-value files. It
// leaves the grid, boundary and time state in the caller's FlowModel.
//
//   FlowModel model;
//   UnitFile& name_file = open_name_file(model.files, path);
//   setup_model_grid(model, name_file, FILE_TYPE_NAMES, FLOW_VERSION_TEXT, FLOW_MODEL_SUFFIX);
//   model.grid.IBOUND ...
//
// Cell arrays hold the column index fastest, then the row, then the layer.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flowinput/flow_files.hpp"
#include "flowinput/name_file.hpp"
#include "flowinput/output_control.hpp"
#include "flowinput/parameter_values.hpp"
#include "flowinput/zone_multiplier.hpp"

namespace gw {

struct ModelGrid {
    int LAYER_COUNT = 0;
    int ROW_COUNT = 0;
    int COLUMN_COUNT = 0;
    int PERIOD_COUNT = 0;
    int TIME_UNIT = 0;   // 0 undefined, 1 seconds, 2 minutes, 3 hours, 4 days, 5 years
    int LENGTH_UNIT = 0; // 0 undefined, 1 feet, 2 meters, 3 centimeters
    std::vector<std::int32_t> CONFINING_BED; // per layer: 0, or the bed's number from the top
    std::vector<std::int32_t> BOTTOM_INDEX;  // per layer: its bottom surface in ELEVATIONS
    int BED_COUNT = 0;
    std::vector<float> ELEVATIONS; // C x R per surface, surfaces 0 .. L + BED_COUNT
    std::vector<float> DELR;       // C column widths
    std::vector<float> DELC;       // R row widths
    std::vector<float> PERLEN;     // per stress period
    std::vector<std::int32_t> STEP_COUNT;
    std::vector<float> TSMULT;
    std::vector<std::int32_t> STEADY_FLAG; // 1 steady state, 0 transient
    int SIMULATION_KIND = -1;              // 1 transient, 0 steady state, -1 mixed
    std::int64_t CELL_COUNT = 0;
    std::vector<std::int32_t> IBOUND;
    std::vector<std::string> IBOUND_FILES; // per layer: the file its boundary array came from
    float NOFLOW_HEAD = 0.0f;
    std::vector<float> START_HEAD;
    std::vector<double> HEAD; // starting heads, NOFLOW_HEAD where IBOUND is 0
    bool CROSS_SECTION = false;
    bool CH_TO_CH = false;
    bool FREE_FORMAT = false;
    bool PRINT_TIME = false;
    std::array<std::string, 2> MODEL_HEADING{std::string(HEADING_LENGTH, ' '),
                                             std::string(HEADING_LENGTH, ' ')};
    float DELT = 0.0f;
    float PERIOD_TIME = 0.0f;
    float TOTAL_TIME = 0.0f;
};

// Surface `s` (0 .. LAYER_COUNT + BED_COUNT) of ELEVATIONS.
std::span<const float> elevation_surface(const ModelGrid& grid, int s);

// Everything a run's input leaves: the files, the grid and the tables of the other files.
struct FlowModel {
    FlowFiles files;
    ModelGrid grid;
    OutputControl output_control;
    ZoneMultiplierArrays zones;
    ParameterTables parameters;
    FlowLimits limits;
};

// The whole set-up; the name file is open (open_name_file) and is closed by it.
void setup_model_grid(FlowModel& model, UnitFile& name_file, const FileTypeTable& file_types,
                      std::string_view version, std::string_view suffix);

} // namespace gw
