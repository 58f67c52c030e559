#pragma once
// Where the contouring sends the lines it has to show. The computing code writes to a sink the
// driver owns; in the programs the driver's sink is the console.

#include <functional>
#include <ostream>
#include <string_view>

#include "cli/console.hpp"

namespace gw {

using TextSink = std::function<void(std::string_view text)>;

// A sink that writes to the console's output.
inline TextSink shown_on(Console& console) {
    return [&console](std::string_view text) { console.out << text; };
}

} // namespace gw
