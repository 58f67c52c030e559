#pragma once
// Layer arrays saved as text in the model's own forms: an optional label line
//
//   1X,2I5,1P,2E15.6,1X,A,3I6,1X,A   time step, stress period, period time, total time,
//                                    the 16-character text, columns, rows, layer, the layout
//
// then each row written with the caller's layout, such as (10G12.4), compiled once per array.

#include <cstdint>
#include <span>
#include <string_view>

#include "textio/unit_table.hpp"

namespace gw {

// Where a saved array stands in the run and what it is.
struct SavedLayer {
    std::string_view text; // 16 characters, such as "            HEAD"
    int time_step = 0;
    int period = 0;
    float period_time = 0.0f;
    float total_time = 0.0f;
    int cols = 0;
    int rows = 0;
    int layer = 0;
    std::string_view layout; // 20 characters: the layout of the rows
    bool labels = false;     // write the label line first
};

// The `rows` x `cols` values (row 1 first) on `out`. A layout that does not compile, or that
// writes no value, is the run-time write error on `out`.
void save_real_layer_formatted(UnitFile& out, std::span<const float> values,
                               const SavedLayer& saved);
void save_integer_layer_formatted(UnitFile& out, std::span<const std::int32_t> values,
                                  const SavedLayer& saved);

} // namespace gw
