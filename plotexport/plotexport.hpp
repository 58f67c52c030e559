#pragma once
// plotexport: plot-attribute files as the layers of one GIS file (plotexport/gis_file.hpp
// writes it). Its files and options come from its arguments; it asks nothing.
//
//   const PlotexportRequest request = plotexport_request(arguments);
//   run_plotexport(console, request);

#include <span>
#include <string>
#include <vector>

#include "cli/console.hpp"

namespace gw {

inline constexpr int PLOTEXPORT_INPUT_UNIT = 10;

// What the command line asks for.
struct PlotexportRequest {
    std::vector<std::string> files;
    std::string out; // empty: the first file's name with ".gpkg" in place of its extension
    std::string crs; // empty: no reference system
};

// Reads plotexport's arguments (those after the program's name): "-o OUT", "--crs CRS", "--"
// and file names. An unknown option, an option without its value, or no file are refused
// (exit status 1, with the usage line).
PlotexportRequest plotexport_request(std::span<const char* const> arguments);

// The output's name for `request`: OUT, or the first file's name with ".gpkg".
std::string plotexport_output(const PlotexportRequest& request);

// The layer name of a file: its name without folder and extension.
std::string layer_name_of(const std::string& file);

// The whole program: reads the files, writes the GIS file, reports each layer on the console.
void run_plotexport(Console& console, const PlotexportRequest& request);

} // namespace gw
