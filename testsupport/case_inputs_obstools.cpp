// Binary inputs of the obstools cases.
#include "testsupport/case_inputs.hpp"

namespace gw::testing {

void add_obstools_inputs(CaseInputs&) {}

} // namespace gw::testing
