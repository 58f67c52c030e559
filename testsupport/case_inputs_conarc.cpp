// Binary inputs of the conarc cases.
#include "testsupport/case_inputs.hpp"

namespace gw::testing {

void add_conarc_inputs(CaseInputs&) {}

} // namespace gw::testing
