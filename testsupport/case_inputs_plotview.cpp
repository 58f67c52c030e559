// Binary inputs of the plotview cases.
#include "testsupport/case_inputs.hpp"

namespace gw::testing {

void add_plotview_inputs(CaseInputs&) {}

} // namespace gw::testing
