#pragma once
// The zone (ZONE) and multiplier (MULT) files of a flow-model run: named integer and real
// arrays of the grid's rows and columns; a multiplier array may be computed from earlier ones
// with an expression (name [op name]... [print code], op one of + - * /, left to right).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "flowinput/flow_files.hpp"

namespace gw {

struct ZoneMultiplierArrays {
    int ZONE_COUNT = 0;
    std::vector<std::string> ZONE_NAMES;   // 10 characters each
    std::vector<std::int32_t> ZONE_ARRAYS; // C x R per zone array
    int MULTIPLIER_COUNT = 0;
    std::vector<std::string> MULTIPLIER_NAMES; // 10 characters each
    std::vector<float> MULTIPLIER_ARRAYS;      // C x R per multiplier array
};

// Zone array z (from 1) and multiplier array m (from 1).
std::span<const std::int32_t> zone_array(const ZoneMultiplierArrays& arrays, int z, int rows,
                                         int cols);
std::span<const float> multiplier_array(const ZoneMultiplierArrays& arrays, int m, int rows,
                                        int cols);

// Reads the files on `zone_unit` and `mult_unit` (0: none) for a grid of `rows` x `cols`.
// Arrays beyond `limits` together are refused.
void read_zone_and_multiplier_arrays(FlowFiles& files, ZoneMultiplierArrays& arrays, int rows,
                                     int cols, int zone_unit, int mult_unit,
                                     const FlowLimits& limits = {});

} // namespace gw
