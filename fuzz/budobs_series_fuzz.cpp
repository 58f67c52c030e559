// Reads the input as budobs' measured observation series, sorts it, gives the observations
// dated within two steps of a fixed clock the flows of a small definition table, and writes
// the listing table and the output lines.

#include <cstdint>
#include <string_view>

#include "budobs/budobs_run.hpp"
#include "budobs/interpolation.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gw::fuzz::folder().write("series.txt", data, size);
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        gw::flow::FlowFiles files;
        gw::budobs::ObservationSeries series;
        gw::fuzz::TextConsole console("series.txt\n");
        gw::budobs::read_observation_series(console.console, files, -999.0, series);
        gw::budobs::ZoneArray zones;
        zones.ZONE_NUMBERS = {1, 2};
        zones.BUDGET_ZONE_COUNT = 2;
        gw::budobs::ZoneFlowState flows;
        gw::budobs::start_zone_flows(flows, 2, 1, 1, std::vector<std::int32_t>{1, 2}, 2);
        gw::budobs::ObservationDefinitions definitions;
        definitions.DEFINITION_NAME = {"A", "B"};
        definitions.by_name = {{"A", 0}, {"B", 1}};
        definitions.DEFINITION_FACTOR = {2.0, 0.5};
        definitions.terms = {{1, 2, gw::budobs::FLOW_IN}, {2, 1, gw::budobs::FLOW_NET}};
        definitions.first_term = {0, 1, 2};
        for (gw::budobs::Observation& obs : series)
            obs.definition = gw::budobs::find_definition(definitions, obs.OBSERVATION_NAME);
        gw::flow::ModelGrid grid;
        grid.PERIOD_COUNT = 1;
        grid.PERLEN = {100.0f};
        grid.STEP_COUNT = {2};
        grid.TSMULT = {1.5f};
        gw::budobs::StepClock clock = gw::budobs::make_clock(grid, 36526.0);
        double t1 = clock.reference;
        for (int step = 1; step <= 2; ++step) {
            const double t2 = *gw::budobs::step_end_time(clock, step, 1);
            gw::budobs::interpolate_observations(series, definitions, zones, flows, clock.reference,
                                                 t1, t2);
            t1 = t2;
        }
        (void)gw::budobs::series_table(series);
        (void)gw::budobs::simulated_observation_lines(series);
    });
    return 0;
}
