#pragma once
// The simulated values of the observations: the flows of their definitions at the ends of two
// consecutive saved time steps, interpolated linearly in time to their dates.

#include <cstddef>

#include "budobs/observation_definitions.hpp"
#include "budobs/observation_times.hpp"
#include "budobs/zone_array.hpp"
#include "budobs/zone_flows.hpp"

namespace gw {

// The sum of the flow terms of definition `k` (from 0) in `tables` (without its factor).
double definition_flow(const ObservationDefinitions& definitions, std::size_t k,
                       const ZoneArray& zones, const ZoneFlowTables& tables);

// For every observation of the sorted series dated after t1 and at or before t2, the time step
// that ended at t2 having been closed: the factor of its definition times the flow
// interpolated between the previous step's tables (at t1) and the current step's (at t2).
// Before the first step end (t1 within 0.000001 day of the reference time) the flow is taken
// as constant: the current step's. An observation without a definition is left as it is.
void interpolate_observations(ObservationSeries& series, const ObservationDefinitions& definitions,
                              const ZoneArray& zones, const ZoneFlowState& flows,
                              double reference_time, double t1, double t2);

} // namespace gw
