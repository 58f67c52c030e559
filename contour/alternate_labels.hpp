#pragma once
// The alternate labels of conarc's contour lines (the AL key of contour.def), as items.

#include <string>
#include <string_view>
#include <vector>

namespace gw {

// The items of an alternate-labels text: none when it begins with "="; otherwise the runs of
// text separated by two or more blanks (an item may hold single blanks). An item that reaches
// the end of the text ends there.
std::vector<std::string> split_alternate_labels(std::string_view text);

} // namespace gw
