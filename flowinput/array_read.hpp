#pragma once
// Arrays of the flow-model input files, each behind one array control record:
//
//   CONSTANT value | INTERNAL mult layout print | EXTERNAL unit mult layout print |
//   OPEN/CLOSE file mult layout print         (word form), or
//   I10 location, I10 or F10.0 multiplier, A20 layout, I10 print code   (fixed form)
//
// The layout is a field layout such as (10F12.4), compiled once for the array, or (FREE), or
// (BINARY). Each reader consumes the control record and the value lines that follow it on the
// same unit, echoes the array in the listing file and stops the run on a faulty record.
// Labels are 24 characters, right-justified; k > 0 is a layer, 0 no layer, k < 0 a cross
// section.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "flowinput/flow_files.hpp"

namespace gw {

// One row of `cols` reals (column widths, row heights).
void read_real_vector(FlowFiles& files, std::span<float> values, std::string_view label, int cols,
                      int input_unit, int listing_unit);

// `rows` x `cols` integers, row 1 first. Returns the name of the file the values were read
// from (for a CONSTANT record, the file of the control record).
std::string read_integer_array(FlowFiles& files, std::span<std::int32_t> values,
                               std::string_view label, int rows, int cols, int k, int input_unit,
                               int listing_unit);

// `rows` x `cols` reals, row 1 first.
void read_real_array(FlowFiles& files, std::span<float> values, std::string_view label, int rows,
                     int cols, int k, int input_unit, int listing_unit);

} // namespace gw
