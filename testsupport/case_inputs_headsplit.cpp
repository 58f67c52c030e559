// Binary inputs of the headsplit cases: head files of 3 x 2 arrays (unless said otherwise), each
// record of time step 1 of period 1 unless said otherwise.
#include <filesystem>
#include <vector>

#include "testsupport/case_inputs.hpp"
#include "testsupport/head_file_fixture.hpp"

namespace gw::testing {

namespace {

namespace fs = std::filesystem;

// A 3-column, 2-row array of `layer` filled with one value, of time step `ts`.
HeadRecord filled(std::int32_t layer, float value, std::int32_t ts = 1) {
    HeadRecord record{3, 2, layer, std::vector<float>(6, value)};
    record.ts = ts;
    return record;
}

// heads.bin: three 3 x 2 records of one time step: layer 1 with values of every written form,
// layer 2 all 2 and layer 3 all 10.
void headsplit_three_layers(const fs::path& folder) {
    const HeadRecord layer1{3, 2, 1, {1.0f, 1.0e8f, 0.0f, -2.5f, 123.4567f, 1.0e-3f}};
    const HeadRecord layer2{3, 2, 2, std::vector<float>(6, 2.0f)};
    const HeadRecord layer3{3, 2, 3, std::vector<float>(6, 10.0f)};
    write_head_file(folder / "heads.bin", {layer1, layer2, layer3});
}

// heads.bin: layer 1 at time steps 1, 2 and 3, all 1, all 2 and all 10.
void headsplit_one_layer_at_three_times(const fs::path& folder) {
    write_head_file(folder / "heads.bin",
                    {filled(1, 1.0f), filled(1, 2.0f, 2), filled(1, 10.0f, 3)});
}

// heads.bin: layers 1 and 2 at step 1 (all 1, all 0), then at step 2 (all 2, all 10).
void headsplit_two_layers_at_two_times(const fs::path& folder) {
    write_head_file(folder / "heads.bin",
                    {filled(1, 1.0f), filled(2, 0.0f), filled(1, 2.0f, 2), filled(2, 10.0f, 2)});
}

// heads.bin: layer 5 of two rows of 650 columns, each row 1, 2, 10, 1, 2, 10, ...
void headsplit_rows_of_650_values(const fs::path& folder) {
    const float cycle[3] = {1.0f, 2.0f, 10.0f};
    HeadRecord wide{650, 2, 5, {}};
    for (int c = 0; c < 650; ++c) wide.values.push_back(cycle[c % 3]);
    wide.values.insert(wide.values.end(), wide.values.begin(), wide.values.end());
    write_head_file(folder / "heads.bin", {wide});
}

// heads.bin: one array of layer `Layer`, all 1.
template <int Layer>
void headsplit_ones_of_layer(const fs::path& folder) {
    write_head_file(folder / "heads.bin", {filled(Layer, 1.0f)});
}

// heads.bin: one array of layer 1, all 1, and an empty folder named "folder".
void headsplit_ones_and_a_folder(const fs::path& folder) {
    headsplit_ones_of_layer<1>(folder);
    fs::create_directory(folder / "folder");
}

// heads.bin: layer 1 with 3 columns and no rows, layer 2 with 4 columns and no rows, layer 3
// with 2 rows and no columns.
void headsplit_records_without_values(const fs::path& folder) {
    write_head_file(folder / "heads.bin",
                    {HeadRecord{3, 0, 1, {}}, HeadRecord{4, 0, 2, {}}, HeadRecord{0, 2, 3, {}}});
}

// heads.bin: layer 1 with no rows, then layer 1 all 1 and layer 1 all 2.
void headsplit_empty_record_then_two_arrays(const fs::path& folder) {
    write_head_file(folder / "heads.bin",
                    {HeadRecord{3, 0, 1, {}}, filled(1, 1.0f), filled(1, 2.0f)});
}

// heads.bin: layer 1 all 1, layer 1 all 2 and layer 2 all 10, its last 4 bytes cut off (each
// record is a 44-byte header and 24 bytes of values).
void headsplit_ending_inside_values(const fs::path& folder) {
    write_head_file(folder / "heads.bin", {filled(1, 1.0f), filled(1, 2.0f), filled(2, 10.0f)});
    fs::resize_file(folder / "heads.bin", 3 * (44 + 24) - 4);
}

// heads.bin: layer 1 all 1, then layer -3 all 2.
void headsplit_negative_layer(const fs::path& folder) {
    write_head_file(folder / "heads.bin", {filled(1, 1.0f), filled(-3, 2.0f)});
}

// H01.dat: a head file (not a text array) of layer 1 all 1 and layer 2 all 2.
void headsplit_head_file_named_h01_dat(const fs::path& folder) {
    write_head_file(folder / "H01.dat", {filled(1, 1.0f), filled(2, 2.0f)});
}

} // namespace

void add_headsplit_inputs(CaseInputs& inputs) {
    inputs["headsplit_three_layers"] = headsplit_three_layers;
    inputs["headsplit_one_layer_at_three_times"] = headsplit_one_layer_at_three_times;
    inputs["headsplit_two_layers_at_two_times"] = headsplit_two_layers_at_two_times;
    inputs["headsplit_rows_of_650_values"] = headsplit_rows_of_650_values;
    inputs["headsplit_ones_of_layer_0"] = headsplit_ones_of_layer<0>;
    inputs["headsplit_ones_of_layer_1"] = headsplit_ones_of_layer<1>;
    inputs["headsplit_ones_of_layer_2"] = headsplit_ones_of_layer<2>;
    inputs["headsplit_ones_of_layer_3"] = headsplit_ones_of_layer<3>;
    inputs["headsplit_ones_of_layer_99"] = headsplit_ones_of_layer<99>;
    inputs["headsplit_ones_of_layer_100"] = headsplit_ones_of_layer<100>;
    inputs["headsplit_ones_of_layer_12345"] = headsplit_ones_of_layer<12345>;
    inputs["headsplit_ones_and_a_folder"] = headsplit_ones_and_a_folder;
    inputs["headsplit_records_without_values"] = headsplit_records_without_values;
    inputs["headsplit_empty_record_then_two_arrays"] = headsplit_empty_record_then_two_arrays;
    inputs["headsplit_ending_inside_values"] = headsplit_ending_inside_values;
    inputs["headsplit_negative_layer"] = headsplit_negative_layer;
    inputs["headsplit_head_file_named_h01_dat"] = headsplit_head_file_named_h01_dat;
}

} // namespace gw::testing
