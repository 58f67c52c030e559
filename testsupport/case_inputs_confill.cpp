// Binary inputs of the confill cases. The records are 3 x 2; "rising" runs from 1 to 6 in file
// order and "falling" from 6 to 1.
#include <string>
#include <vector>

#include "testsupport/case_inputs.hpp"
#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_runner.hpp"

namespace gw::testing {

namespace {

const std::vector<float> RISING = {1, 2, 3, 4, 5, 6};
const std::vector<float> FALLING = {6, 5, 4, 3, 2, 1};

// WXLM.hds: layer 1 rising and layer 2 falling, both of period 1.
void confill_rising_and_falling_heads(const std::filesystem::path& folder) {
    write_head_file(folder / "WXLM.hds", {{3, 2, 1, RISING}, {3, 2, 2, FALLING}});
}

// Layer 1 of period 1 rising, then layer 2 of period 3 falling.
std::string rising_then_falling_in_period_3() {
    return head_file_bytes({{3, 2, 1, RISING}, {3, 2, 2, FALLING, 3, 1}});
}

// WXLM.hds: rising_then_falling_in_period_3.
void confill_rising_then_falling_in_period_3(const std::filesystem::path& folder) {
    write_file(folder / "WXLM.hds", rising_then_falling_in_period_3());
}

// WXLM.hds: rising_then_falling_in_period_3 ending 4 bytes short of its last value.
void confill_last_record_cut_in_its_values(const std::filesystem::path& folder) {
    const std::string two = rising_then_falling_in_period_3();
    write_file(folder / "WXLM.hds", two.substr(0, two.size() - 4));
}

// WXLM.hds: rising_then_falling_in_period_3 cut 20 bytes into the second record's header.
void confill_second_header_cut(const std::filesystem::path& folder) {
    const std::string two = rising_then_falling_in_period_3();
    write_file(folder / "WXLM.hds", two.substr(0, two.size() / 2 + 20));
}

// model.hds: layer 2 falling, layer 1 rising, layer 2 rising, all of period 1.
void confill_model_layer_2_twice(const std::filesystem::path& folder) {
    write_head_file(folder / "model.hds",
                    {{3, 2, 2, FALLING}, {3, 2, 1, RISING}, {3, 2, 2, RISING}});
}

// WXLM.hds: one record of 551 x 551 zeros, beyond the matrix capacity.
void confill_record_beyond_the_matrix_capacity(const std::filesystem::path& folder) {
    write_head_file(folder / "WXLM.hds", {{551, 551, 1, std::vector<float>(551 * 551)}});
}

} // namespace

void add_confill_inputs(CaseInputs& inputs) {
    inputs["confill_rising_and_falling_heads"] = confill_rising_and_falling_heads;
    inputs["confill_rising_then_falling_in_period_3"] = confill_rising_then_falling_in_period_3;
    inputs["confill_last_record_cut_in_its_values"] = confill_last_record_cut_in_its_values;
    inputs["confill_second_header_cut"] = confill_second_header_cut;
    inputs["confill_model_layer_2_twice"] = confill_model_layer_2_twice;
    inputs["confill_record_beyond_the_matrix_capacity"] = confill_record_beyond_the_matrix_capacity;
}

} // namespace gw::testing
