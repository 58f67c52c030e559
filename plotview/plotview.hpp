#pragma once
// plotview: one picture of plot-attribute files (formats/plot_file.hpp reads them,
// plotview/map_drawing.hpp lays out and draws the map, plotview/picture_output.hpp gives the
// canvas for the picture's name). Its files come from its arguments, or, without any,
// from its questions on the console.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.hpp"
#include "formats/plot_file.hpp"
#include "textio/unit_table.hpp"

namespace gw {

inline constexpr std::size_t PLOTVIEW_FILE_CAPACITY = 64;
inline constexpr std::string_view PLOTVIEW_DEFAULT_FILE = "l001_sp0001_ts0001_hds.ci";
inline constexpr int PLOTVIEW_INPUT_UNIT = 10;
inline constexpr int PLOTVIEW_PICTURE_UNIT = 20;

// What the command line asks for.
struct PlotviewRequest {
    std::vector<std::string> files;   // none: ask on the console
    std::string picture;              // empty: the first file's name with ".svg" added
    std::optional<std::string> title; // none: the first file's name without its folder
};

// Reads plotview's arguments (those after the program's name): "-o NAME", "-t TITLE", "--",
// and file names. An unknown option, "-o" without a name, options without a file, or more than
// PLOTVIEW_FILE_CAPACITY files are refused (exit status 1, with the usage line).
PlotviewRequest plotview_request(std::span<const char* const> arguments);

// Opens and reads `name` into a new layer; nullptr-like failure: returns false when the file
// cannot be opened. `layers` gives the capacities the earlier files leave.
bool read_plot_layer(UnitTable& units, std::string_view name, std::vector<PlotLayer>& layers);

// The picture's title when none is asked for: the first file's name without its folder.
std::string default_title(std::string_view first_file);

// Refuses (exit status 1, naming the file) a layer that holds no line, polygon or point, and
// one whose kind is not the one its name is given by the programs that write it: a name ending
// ".ARC.ci" is conarc's label file (no data-type line), another name ending ".ci" a Polygon or
// Arc file, and postobs' "lNNN_spNNNN.SUFFIX.txt" a Points file (letters in any case).
void check_plot_layer(const PlotLayer& layer);

// The whole program: the files of `request`, or the questions, then the picture.
void run_plotview(Console& console, const PlotviewRequest& request);

} // namespace gw
