#pragma once
// Binary head files (records of layer arrays labelled HEAD) written by the tests as fixtures.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/layer_array.hpp"

namespace gw::testing {

// One record of a head file: the array's size and layer, its values in file order, and its time.
struct HeadRecord {
    std::int32_t ncol = 0;
    std::int32_t nrow = 0;
    std::int32_t layer = 0;
    std::vector<float> values;
    std::int32_t sp = 1;
    std::int32_t ts = 1;
    float sptime = 1.0f;
    float simtime = 1.0f;
};

// The header of `record`, labelled HEAD.
LayerArrayRecord head_header(const HeadRecord& record);

// The bytes of a head file holding `records` in order.
std::string head_file_bytes(const std::vector<HeadRecord>& records);

// Writes `records` as the head file `path`.
void write_head_file(const std::filesystem::path& path, const std::vector<HeadRecord>& records);

} // namespace gw::testing
