#pragma once
// What the parameter operations share among themselves: name and type comparison, the
// growth of the tables and the stop after a message.

#include <string>
#include <string_view>

#include "flowinput/parameters.hpp"

namespace gw::detail {

// A name as the tables hold it: 10 characters, blank-padded.
std::string padded_name(std::string_view name);
// A type as the tables hold it: 4 characters, capitals.
std::string padded_type(std::string_view type);
// Whether two names are equal without regard to case or trailing blanks.
bool same_name(std::string_view a, std::string_view b);

// Whether any parameter has the type.
bool type_defined(const ParameterTables& tables, std::string_view type);

// Writes the text on the listing file and stops the run.
[[noreturn]] void refuse_in_listing(FlowFiles& files, const std::string& text);

} // namespace gw::detail
