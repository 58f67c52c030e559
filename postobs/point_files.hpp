#pragma once
// postobs' output: one Points plot-attribute file per time period and layer that has points,
// named l###_sp####.<suffix word>.txt, each point labelled with its posted value.

#include <string>
#include <vector>

#include "cli/console.hpp"
#include "postobs/post_records.hpp"
#include "postobs/post_settings.hpp"
#include "textio/unit_table.hpp"

namespace gw {

inline constexpr int POST_OUTPUT_UNIT = 20;

// "l" + layer (I3.3) + "_sp" + period (I4.4) + "." + suffix word + ".txt". A layer or period
// too large for its digits is refused with a stop (the name would not tell the files apart).
std::string point_file_name(int layer, int period, const std::string& suffix_word);

// The value a record posts: by the kind (MEAS measured, SIMU modelled, WEIG weight, anything
// else the residual), its decimal logarithm with the log flag, times the scale.
float posted_value(const PostSettings& settings, const PostRecord& record);

// The label of a posted value: below the threshold (when one was given) "<" and the threshold
// rounded to one significant digit (the threshold itself is not changed, so that every value of
// a run is compared with the same threshold); otherwise the value
// with the places as decimals, or with the significant flag rounded to the places as significant
// digits (one more for a leading 1 with the teen flag).
std::string point_label(const PostSettings& settings, float value);

// Writes the files for every period, layer 1 to the highest layer, and the records of that
// layer whose time lies in the period, reporting each file's name on the console. Returns the
// number of files written.
std::size_t write_point_files(Console& console, const PostSettings& settings,
                              const std::vector<PostRecord>& records, UnitTable& units);

} // namespace gw
