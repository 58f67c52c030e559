/*
 * Gathers the programs' input generators into one map, returned by value.
 */
#include "testsupport/case_inputs.hpp"

namespace gw::testing {

CaseInputs case_inputs() {
    CaseInputs inputs;
    // Keys are assigned, so a name added twice would keep only the later generator.
    add_budobs_inputs(inputs);
    add_conarc_inputs(inputs);
    add_confill_inputs(inputs);
    add_gridbuild_inputs(inputs);
    add_headsplit_inputs(inputs);
    add_hsuarrays_inputs(inputs);
    add_obstools_inputs(inputs);
    add_plotview_inputs(inputs);
    add_postobs_inputs(inputs);
    return inputs;
}

} // namespace gw::testing
