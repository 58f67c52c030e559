// Binary inputs of the postobs cases.
#include "testsupport/case_inputs.hpp"

namespace gw::testing {

void add_postobs_inputs(CaseInputs&) {}

} // namespace gw::testing
