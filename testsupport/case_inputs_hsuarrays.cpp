// Binary inputs of the hsuarrays cases.
#include "testsupport/case_inputs.hpp"

namespace gw::testing {

void add_hsuarrays_inputs(CaseInputs&) {}

} // namespace gw::testing
