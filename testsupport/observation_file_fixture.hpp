#pragma once
// Lines of the observation files (a name in columns 1 to 20, a value in columns 21 to 40) as the
// observation-tool tests write them and as the tools write them back.

#include <string>

namespace gw::testing {

// `name` in columns 1 to 20 and `value` right-justified in columns 21 to 40, then `tail`.
std::string obs_line(std::string name, const std::string& value, const std::string& tail = "");

// A line as the tools write it back: 128 columns and a line end.
std::string held_line(std::string text);

// A line with a value the tool wrote: `name` in 20 columns, column 21 blank, then `field`
// (the 19 columns of G19.9), in 128 columns.
std::string value_line(std::string name, const std::string& field);

} // namespace gw::testing
