#pragma once
// budobs: simulated flow-budget observations from a cell-by-cell budget file. The run, in
// order: the model's input files through the name file, the reference time, the package list
// and the zones, the observation definitions and the measured series, the output-file
// question, then one pass over the budget file in which the observations dated within each
// saved time step are interpolated between it and the saved step before, and at the end the
// simulated values in the order of the series file.
//
// Output: one line per observation, layout A32,1X,A20,G20.12 (name, date and time, simulated
// value; the no-flow head when no saved time step covers its date), written to a temporary
// file beside the output file and renamed over it at the end, so a run that stops leaves an
// existing output file as it was and creates none.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "budobs/budget_setup.hpp"
#include "budobs/observation_definitions.hpp"
#include "budobs/observation_times.hpp"
#include "budobs/zone_array.hpp"
#include "budobs/zone_flows.hpp"
#include "cli/console.hpp"
#include "cli/progress.hpp"
#include "flowinput/model_grid.hpp"

namespace gw {

// Everything one run holds; the driver owns it.
struct BudobsState {
    FlowModel model;
    std::string name_file_path;
    StepClock clock;
    ZoneArray zones;
    ObservationDefinitions definitions;
    ObservationSeries series;
    std::string series_name; // the file the series was read from
    std::string output_name;
    BudgetReader budget;
    ZoneFlowState flows;
    Progress progress;    // the bytes of the budget file read; shown only on a terminal
    unsigned threads = 1; // that read and sum the budget file (the processors the run may use)
};

// The budget labels of the packages that the definitions' terms name, each once: the only
// terms the observations read, so the only ones the engine sums (sum_terms_of).
std::vector<std::string_view> package_labels_used(const ObservationDefinitions& definitions,
                                                  const ZoneArray& zones);

// Links every observation to the definition of its name and writes a warning line on the
// listing file for each one that has none (it keeps the no-flow head), and one warning on the
// console's notes for them all.
void link_definitions(Console& console, BudobsState& state);

// One pass over the budget file, read and summed by state.threads threads: each saved time
// step summed into the zone tables and, when it ends, the observations dated within it
// interpolated. A step that the model's periods do not have is passed over with a line on the
// listing file. At the end one warning says the steps passed over, and one each package of the
// definitions that no step holds a term for.
void extract_observations(Console& console, BudobsState& state);

// The output lines of the series in the order of the file (the series is sorted back).
std::string simulated_observation_lines(ObservationSeries& series);

// The whole program; `name_file_argument` is the first command-line argument, if any. The
// budget file is read and summed with `threads` threads, 0: as many as the processors the run
// may use.
void run_budobs(Console& console, std::optional<std::string_view> name_file_argument,
                unsigned threads = 0);

} // namespace gw
