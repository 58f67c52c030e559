// Binary inputs of the budobs cases.
#include "testsupport/case_inputs.hpp"

namespace gw::testing {

void add_budobs_inputs(CaseInputs&) {}

} // namespace gw::testing
