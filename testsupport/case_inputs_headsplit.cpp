// Binary inputs of the headsplit cases.
#include <vector>

#include "testsupport/case_inputs.hpp"
#include "testsupport/head_file_fixture.hpp"

namespace gw::testing {

namespace {

// heads.bin: three 3 x 2 records of one time step: layer 1 with values of every written form,
// layer 2 all 2 and layer 3 all 10.
void headsplit_three_layers(const std::filesystem::path& folder) {
    const HeadRecord layer1{3, 2, 1, {1.0f, 1.0e8f, 0.0f, -2.5f, 123.4567f, 1.0e-3f}};
    const HeadRecord layer2{3, 2, 2, std::vector<float>(6, 2.0f)};
    const HeadRecord layer3{3, 2, 3, std::vector<float>(6, 10.0f)};
    write_head_file(folder / "heads.bin", {layer1, layer2, layer3});
}

} // namespace

void add_headsplit_inputs(CaseInputs& inputs) {
    inputs["headsplit_three_layers"] = headsplit_three_layers;
}

} // namespace gw::testing
