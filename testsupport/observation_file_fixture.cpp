/*
 * Pads the parts of a line with blanks to fixed columns.
 */
#include "testsupport/observation_file_fixture.hpp"

namespace gw::testing {

std::string obs_line(std::string name, const std::string& value, const std::string& tail) {
    name.resize(20, ' ');
    // The value may have at most 20 characters, since the padding is 20 minus its size; a longer
    // name is cut.
    return name + std::string(20 - value.size(), ' ') + value + tail + "\n";
}

std::string held_line(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    text.resize(128, ' ');
    return text + "\n";
}

std::string value_line(std::string name, const std::string& field) {
    name.resize(21, ' ');
    return held_line(name + field);
}

} // namespace gw::testing
