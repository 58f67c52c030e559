// Reads the input as budobs' measured observation series, sorts it, gives the observations
// dated within two steps of a fixed clock the flows of a small definition table, and writes
// the listing table and the output lines.
//
// The zones, the zone-flow tables, the definitions and the clock do not depend on the input:
// they are made once, so that each run costs the reading and the interpolation only.

#include <array>
#include <cstdint>
#include <string_view>

#include "budobs/budobs_run.hpp"
#include "budobs/interpolation.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

struct SeriesFixture {
    gw::ZoneArray zones;
    gw::ZoneFlowState flows;
    gw::ObservationDefinitions definitions;
    double reference = 0.0;
    std::array<double, 3> step_ends{}; // the reference time, then the end of steps 1 and 2

    SeriesFixture() {
        zones.ZONE_NUMBERS = {1, 2};
        zones.BUDGET_ZONE_COUNT = 2;
        gw::start_zone_flows(flows, 2, 1, 1, std::vector<std::int32_t>{1, 2}, 2);
        definitions.DEFINITION_NAME = {"A", "B"};
        definitions.by_name = {{"A", 0}, {"B", 1}};
        definitions.DEFINITION_FACTOR = {2.0, 0.5};
        definitions.terms = {{1, 2, gw::FLOW_IN}, {2, 1, gw::FLOW_NET}};
        definitions.first_term = {0, 1, 2};
        gw::ModelGrid grid;
        grid.PERIOD_COUNT = 1;
        grid.PERLEN = {100.0f};
        grid.STEP_COUNT = {2};
        grid.TSMULT = {1.5f};
        gw::StepClock clock = gw::make_clock(grid, 36526.0);
        reference = clock.reference;
        step_ends[0] = clock.reference;
        for (int step = 1; step <= 2; ++step)
            step_ends[static_cast<std::size_t>(step)] = *gw::step_end_time(clock, step, 1);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const SeriesFixture fixture;
    gw::fuzz::folder().write("series.txt", data, size);
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        gw::FlowFiles files;
        gw::ObservationSeries series;
        gw::fuzz::TextConsole console("series.txt\n");
        gw::read_observation_series(console.console, files, -999.0, series);
        for (gw::Observation& obs : series)
            obs.definition = gw::find_definition(fixture.definitions, obs.OBSERVATION_NAME);
        for (std::size_t step = 1; step < fixture.step_ends.size(); ++step)
            gw::interpolate_observations(series, fixture.definitions, fixture.zones, fixture.flows,
                                         fixture.reference, fixture.step_ends[step - 1],
                                         fixture.step_ends[step]);
        (void)gw::series_table(series);
        (void)gw::simulated_observation_lines(series);
    });
    return 0;
}
