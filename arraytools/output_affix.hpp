#pragma once
// The prefix or suffix of the output file names of headsplit and hsuarrays, from its answer.

#include <cstddef>
#include <string>
#include <string_view>

namespace gw {

// The characters of `answer` before its first blank, at most `max_length` of them.
std::string output_affix(std::string_view answer, std::size_t max_length = std::string_view::npos);

} // namespace gw
