// Binary inputs of the gridbuild cases.
#include "testsupport/case_inputs.hpp"

namespace gw::testing {

void add_gridbuild_inputs(CaseInputs&) {}

} // namespace gw::testing
