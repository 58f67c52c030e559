/*
 * Turns the zone tables of two consecutive saved steps into simulated values. For each observation
 * dated between the step ends, the terms of its definition are summed in both tables, weighted by
 * time and multiplied by the factor. The series must already be sorted by time and its
 * observations linked to definitions.
 */
#include "budobs/interpolation.hpp"

#include <algorithm>
#include <cmath>

namespace gw {

double definition_flow(const ObservationDefinitions& definitions, std::size_t k,
                       const ZoneArray& zones, const ZoneFlowTables& tables) {
    const int z = zones.BUDGET_ZONE_COUNT;
    double sum = 0.0;
    for (std::size_t t = definitions.first_term[k]; t < definitions.first_term[k + 1]; ++t) {
        const FlowTerm& term = definitions.terms[t];
        // Numbers above the zone count mean packages: with 2 zones, 3 is packages[0].
        const std::string_view label =
            term.first > z ? std::string_view(
                                 zones.packages[static_cast<std::size_t>(term.first - z - 1)].label)
                           : std::string_view();
        sum += term_flow(tables, term.first, term.zone, term.direction, label);
    }
    return sum;
}

void interpolate_observations(ObservationSeries& series, const ObservationDefinitions& definitions,
                              const ZoneArray& zones, const ZoneFlowState& flows,
                              double reference_time, double t1, double t2) {
    // Both searches find the first later date, so an observation exactly on a step end belongs to
    // the step ending there and is not computed twice.
    const auto after_t1 =
        std::upper_bound(series.begin(), series.end(), t1,
                         [](double t, const Observation& obs) { return t < obs.OBSERVATION_TIME; });
    const auto after_t2 =
        std::upper_bound(after_t1, series.end(), t2,
                         [](double t, const Observation& obs) { return t < obs.OBSERVATION_TIME; });
    const bool first_step = std::abs(t1 - reference_time) < 0.000001;
    for (auto obs = after_t1; obs < after_t2; ++obs) {
        if (obs->definition < 0) continue;
        const std::size_t k = static_cast<std::size_t>(obs->definition);
        const double f2 = definition_flow(definitions, k, zones, flows.current);
        const double f1 = first_step ? f2 : definition_flow(definitions, k, zones, flows.previous);
        // For t1 = 10, t2 = 20 and a date of 12.5, w is 0.25; flows 8 and 4 give 7. Equal times
        // leave the range empty, so the division is not reached.
        const double w = (obs->OBSERVATION_TIME - t1) / (t2 - t1);
        obs->SIMULATED_VALUE = definitions.DEFINITION_FACTOR[k] * (f1 * (1.0 - w) + f2 * w);
    }
}

} // namespace gw
