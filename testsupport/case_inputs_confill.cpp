// Binary inputs of the confill cases.
#include "testsupport/case_inputs.hpp"
#include "testsupport/head_file_fixture.hpp"

namespace gw::testing {

namespace {

// WXLM.hds: two 3 x 2 records, layer 1 rising from 1 to 6 and layer 2 falling from 6 to 1.
void confill_rising_and_falling_heads(const std::filesystem::path& folder) {
    write_head_file(folder / "WXLM.hds",
                    {{3, 2, 1, {1, 2, 3, 4, 5, 6}}, {3, 2, 2, {6, 5, 4, 3, 2, 1}}});
}

} // namespace

void add_confill_inputs(CaseInputs& inputs) {
    inputs["confill_rising_and_falling_heads"] = confill_rising_and_falling_heads;
}

} // namespace gw::testing
