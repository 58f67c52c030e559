#pragma once
// The observation definition file: each observation a name, a unit-conversion factor and a
// sum of flow terms, each the flow between a zone and another zone or a boundary package.
//
//   NAME: RIV_Z3  MULTIPLY: 0.5      a definition, its factor (1 without a number)
//   RIV 3 IN                         the inflow into zone 3 from the RIV package
//   5 7 OUT                          the outflow from zone 7 into zone 5 (NET without IN/OUT)
//
// The definitions are read after the zones are numbered (zone_array.hpp): the zone numbers of
// the file become ordinals, the package types indices past the zones.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "budobs/zone_array.hpp"
#include "cli/console.hpp"
#include "flowinput/flow_files.hpp"

namespace gw {

enum FlowDirection : int { FLOW_IN = 1, FLOW_OUT = 2, FLOW_NET = 3 };

// One flow term: the first party F (a zone ordinal 0 to Z, or Z + the package's index), the
// zone B whose gain or loss is measured (its ordinal; 0 when the number is not a zone) and
// the direction D.
struct FlowTerm {
    int first = 0;
    int zone = 0;
    int direction = FLOW_NET;
};

struct ObservationDefinitions {
    std::vector<std::string> DEFINITION_NAME; // 32 characters, blank-padded, case kept
    std::vector<double> DEFINITION_FACTOR;
    std::vector<std::size_t> first_term; // definition k's terms: first_term[k] .. [k + 1] - 1
    std::vector<FlowTerm> terms;
    // The first definition of each name (without trailing blanks), by that name.
    std::unordered_map<std::string, std::size_t> by_name;
};

inline std::size_t definition_count(const ObservationDefinitions& d) {
    return d.DEFINITION_NAME.size();
}

// Asks for the definition file until one opens, reads it and writes its echo on the listing
// file. More than MAX_DEFINITIONS definitions or MAX_FLOW_TERMS terms are refused.
void read_observation_definitions(Console& console, FlowFiles& files, const ZoneArray& zones,
                                  ObservationDefinitions& definitions);

// Reads the definitions from the open file (the body of read_observation_definitions).
void read_definition_lines(Console& console, UnitFile& file, const ZoneArray& zones,
                           ObservationDefinitions& definitions);

// The echo of the definitions for the listing file: per definition its "Site: " line and a
// line per term, then the underline and an empty line.
std::string definition_echo(const ObservationDefinitions& definitions, const ZoneArray& zones);

// The index (from 0) of the definition named exactly `name` (trailing blanks do not count;
// a definition whose name only begins with it does not match), or -1 when none is.
std::ptrdiff_t find_definition(const ObservationDefinitions& definitions, std::string_view name);

} // namespace gw
