#pragma once
// The zones of budobs: the boundary packages of the name file (which definitions may name as
// the other party of a flow), the zone array built from the model's boundary array and the
// zone modification file, and the numbering of the zones.
//
//   ZoneArray zones;
//   read_package_list(name_file_path, model, zones);   // IBOUND made non-negative, IZONE = it
//   read_zone_modifications(console, model.files, grid, zones);
//   number_zones(console, model.files, grid, zones);   // IZONE holds ordinals from here on
//   list_zones(console, model.files, zones);           // stops when there are no zones

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.hpp"
#include "flowinput/model_grid.hpp"

namespace gw {

struct PackageEntry {
    std::string type;  // 4 characters, blank-padded, as in the table of file types
    std::string label; // its 16-character budget label
};

struct ZoneArray {
    std::vector<PackageEntry> packages;     // the package lines of the name file, in order
    std::vector<std::string> PACKAGE_TYPE;  // the packages' types, for find_name
    std::vector<std::int32_t> IZONE;        // per cell: zone number, then ordinal (0: none)
    std::vector<std::int32_t> ZONE_NUMBERS; // the zones in order of first occurrence, then
                                            // the pseudo-zone number of each package
    int BUDGET_ZONE_COUNT = 0;              // Z, the real zones among ZONE_NUMBERS
};

// The 16-character budget label of a file type (4 characters): the label of the flow term its
// package writes, or 12 blanks and the type for a package that writes none.
std::string package_label(std::string_view type);

// Reads the name file at `path` again as plain text for its package lines (a line whose
// first four characters, in capitals, begin a type of the table of file types), makes IBOUND
// non-negative and starts IZONE as it.
void read_package_list(std::string_view path, ModelGrid& grid, ZoneArray& zones);

// Asks for the zone modification file and applies its "ZONE: n" and "layer row column" lines
// to IZONE, with their echo on the listing file. A file that does not open means no
// modification. A cell outside the grid, a cell line before any ZONE: line and a ZONE: line
// without a number are refused (exit status 1, the file and the line named).
void read_zone_modifications(Console& console, FlowFiles& files, const ModelGrid& grid,
                             ZoneArray& zones);

// Builds ZONE_NUMBERS, replaces every zone number of IZONE by its ordinal and writes the
// zone table and the zone array on the listing file and the count on the console. More than
// MAX_ZONES distinct zone numbers are refused.
void number_zones(Console& console, FlowFiles& files, const ModelGrid& grid, ZoneArray& zones);

// Reports the zones (ordinals) on the console and the listing file; stops with
// " Stopping because there are no zones" when there are none.
void list_zones(Console& console, FlowFiles& files, const ZoneArray& zones);

} // namespace gw
