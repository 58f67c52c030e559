#include "budobs/interpolation.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace gw {
namespace {

// Two zones; flow into zone 2 from zone 1 of 10 in the previous step and 20 in the current
// one; the wells take 4 out of zone 2 in the current step only.
struct TwoSteps {
    ZoneArray zones;
    ZoneFlowState flows;
    ObservationDefinitions definitions;
    TwoSteps() {
        zones.ZONE_NUMBERS = {1, 2, 3};
        zones.BUDGET_ZONE_COUNT = 2;
        zones.packages.push_back({"WEL ", package_label("WEL ")});
        zones.PACKAGE_TYPE.push_back("WEL ");
        start_zone_flows(flows, 2, 1, 1, std::vector<std::int32_t>{1, 2}, 2);
        auto set_in = [](ZoneFlowTables& t, double in) {
            t.zone_flows[static_cast<std::size_t>(2 * (t.zone_count + 1) + 1)].in = in;
        };
        set_in(flows.previous, 10.0);
        set_in(flows.current, 20.0);
        TermLabel wells;
        const std::string label = package_label("WEL ");
        std::copy(label.begin(), label.end(), wells.begin());
        flows.current.term_labels.push_back(wells);
        flows.current.term_flows[1].out = 4.0; // term 1, zone 2
        // INTO_2: 2 (flow from zone 1 in); WELLS_2: the net of the wells.
        definitions.DEFINITION_NAME = {"INTO_2", "WELLS_2"};
        definitions.DEFINITION_FACTOR = {2.0, 1.0};
        definitions.terms = {{1, 2, FLOW_IN}, {3, 2, FLOW_NET}};
        definitions.first_term = {0, 1, 2};
    }
};

Observation at(double time, std::ptrdiff_t definition) {
    Observation obs;
    obs.OBSERVATION_TIME = time;
    obs.SIMULATED_VALUE = -999.0;
    obs.definition = definition;
    return obs;
}

TEST(Interpolation, ObservationsAfterTheFirstEndAndUpToTheSecond) {
    TwoSteps run;
    ObservationSeries series = {at(1.0, 0), at(2.0, 0), at(2.5, 1),
                                at(3.0, 0), at(3.5, 0), at(2.0, -1)};
    std::stable_sort(series.begin(), series.end(), [](const auto& a, const auto& b) {
        return a.OBSERVATION_TIME < b.OBSERVATION_TIME;
    });
    interpolate_observations(series, run.definitions, run.zones, run.flows, 0.0, 1.0, 3.0);
    std::vector<double> values;
    for (const Observation& obs : series) values.push_back(obs.SIMULATED_VALUE);
    // At 1.0 (not after t1) and 3.5 (after t2) nothing; 2.0: 2 x 15; 2.5: the wells of the
    // previous step are absent (0) and -4 now, w = 0.75; 3.0: 2 x 20; no definition: nothing.
    EXPECT_EQ(values, (std::vector<double>{-999.0, 30.0, -999.0, -3.0, 40.0, -999.0}));
}

TEST(Interpolation, BeforeTheFirstStepEndTheFlowIsConstant) {
    TwoSteps run;
    ObservationSeries series = {at(0.5, 0), at(1.0, 0)};
    interpolate_observations(series, run.definitions, run.zones, run.flows, 0.0, 0.0, 1.0);
    EXPECT_EQ(series[0].SIMULATED_VALUE, 40.0);
    EXPECT_EQ(series[1].SIMULATED_VALUE, 40.0);
}

} // namespace
} // namespace gw
