// Binary inputs of the conarc cases. The records are 3 x 3 unless said otherwise; "north-west
// low" is a record whose north-west cell is 0 and every other cell 10.
#include <string>
#include <vector>

#include "testsupport/case_inputs.hpp"
#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_runner.hpp"

namespace gw::testing {

namespace {

const std::vector<float> NORTH_WEST_LOW = {0, 10, 10, 10, 10, 10, 10, 10, 10};

// HSKT.hds: layers 1 and 2 of period 1, both north-west low.
void conarc_two_layers_north_west_low(const std::filesystem::path& folder) {
    write_head_file(folder / "HSKT.hds", {{3, 3, 1, NORTH_WEST_LOW}, {3, 3, 2, NORTH_WEST_LOW}});
}

// Layer 1 of period 1, then layer 2 of period 3 twice: north-west low, then all 1.
const std::vector<HeadRecord> LAYER_2_OF_PERIOD_3_TWICE = {
    {3, 3, 1, NORTH_WEST_LOW},
    {3, 3, 2, NORTH_WEST_LOW, 3, 1},
    {3, 3, 2, std::vector<float>(9, 1.0f), 3, 1}};

// model.hds: LAYER_2_OF_PERIOD_3_TWICE.
void conarc_model_layer_2_of_period_3_twice(const std::filesystem::path& folder) {
    write_head_file(folder / "model.hds", LAYER_2_OF_PERIOD_3_TWICE);
}

// HSKT.hds: LAYER_2_OF_PERIOD_3_TWICE.
void conarc_layer_2_of_period_3_twice(const std::filesystem::path& folder) {
    write_head_file(folder / "HSKT.hds", LAYER_2_OF_PERIOD_3_TWICE);
}

// HSKT.hds: layer 1 north-west low, then the first 20 bytes of a second record's header.
void conarc_record_then_a_cut_header(const std::filesystem::path& folder) {
    const std::string two = head_file_bytes({{3, 3, 2, NORTH_WEST_LOW}});
    write_file(folder / "HSKT.hds",
               head_file_bytes({{3, 3, 1, NORTH_WEST_LOW}}) + two.substr(0, 20));
}

// HSKT.hds: layer 2, then layer 1, both north-west low.
void conarc_layer_2_then_layer_1(const std::filesystem::path& folder) {
    write_head_file(folder / "HSKT.hds", {{3, 3, 2, NORTH_WEST_LOW}, {3, 3, 1, NORTH_WEST_LOW}});
}

// HSKT.hds: one record of 420 x 420 zeros, beyond the matrix capacity.
void conarc_record_beyond_the_matrix_capacity(const std::filesystem::path& folder) {
    write_head_file(folder / "HSKT.hds", {{420, 420, 1, std::vector<float>(420 * 420)}});
}

// HSKT.hds: layer 1 north-west low in stress period 10000, beyond four digits.
void conarc_period_beyond_four_digits(const std::filesystem::path& folder) {
    write_head_file(folder / "HSKT.hds", {{3, 3, 1, NORTH_WEST_LOW, 10000, 1}});
}

} // namespace

void add_conarc_inputs(CaseInputs& inputs) {
    inputs["conarc_two_layers_north_west_low"] = conarc_two_layers_north_west_low;
    inputs["conarc_model_layer_2_of_period_3_twice"] = conarc_model_layer_2_of_period_3_twice;
    inputs["conarc_layer_2_of_period_3_twice"] = conarc_layer_2_of_period_3_twice;
    inputs["conarc_record_then_a_cut_header"] = conarc_record_then_a_cut_header;
    inputs["conarc_layer_2_then_layer_1"] = conarc_layer_2_then_layer_1;
    inputs["conarc_record_beyond_the_matrix_capacity"] = conarc_record_beyond_the_matrix_capacity;
    inputs["conarc_period_beyond_four_digits"] = conarc_period_beyond_four_digits;
}

} // namespace gw::testing
