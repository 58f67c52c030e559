/*
 * Shortens a view of the answer twice and copies only the result.
 */
#include "arraytools/output_affix.hpp"

namespace gw {

std::string output_affix(std::string_view answer, std::size_t max_length) {
    // Without a blank, find gives npos and substr keeps the whole answer.
    answer = answer.substr(0, answer.find(' '));
    return std::string(answer.substr(0, max_length));
}

} // namespace gw
