#pragma once
// Reading the plot-attribute files the mapping programs write into what a picture shows:
// Polygon files (filled zones), Arc files and their label files (labelled lines) and Points
// files (posted points with text).
//
//   PlotLayer layer;
//   read_plot_line(layer, line, line_number);   // for each line of the file, in order
//   finish_plot_layer(layer);
//
// The kind of a file is taken from its first line that is not blank: "DataType:Polygon",
// "DataType:Arc" or "DataType:Points" (letters in any case); a file without a data-type line
// is a label file. Lines are read as the writers write them:
// - attribute lines "Name:value" (in Polygon and Arc files between double quotes) set what
//   follows: FillColor and LineColor (three components 0 to 1, with or without "rgb"),
//   LineWeight, MarkerStyle, MarkerWeight, MarkerSize, TextHeight, TextPostXoff and
//   TextPostYoff (in points, or inches with "in"); other attributes are passed over;
// - a polygon caption ("Range is ...", "Zone is ...") starts a polygon, "BREAK LineLabel:..."
//   a line with its label, a label file's identifier line a line, and its "end" ends it;
// - a vertex line holds x and y (a label file's with a comma between them); a Points file's
//   point line holds x, y, a colon, the posted text and, after "!!", the point's name. The
//   title block's point, x and y followed by "IN", is the file's title;
// - "END OF FILE" (any case) ends the file: the lines after it are not read.
// Any other line, a number that does not read, and a coordinate beyond the single-precision
// range are refused (exit status 1, the message names the file and the line), as are more
// vertices or points than the picture's capacity.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/plot_attributes.hpp"
#include "textio/unit_table.hpp"

namespace gw {

// The longest line of a plot file.
inline constexpr std::size_t PLOT_LINE_LENGTH = 4096;

// Capacities of one picture (all its files together).
inline constexpr std::size_t PLOT_VERTEX_CAPACITY = 5'000'000;
inline constexpr std::size_t PLOT_POINT_CAPACITY = 1'000'000;

struct RgbColour {
    double red = 0.0; // each 0 to 1
    double green = 0.0;
    double blue = 0.0;
    bool operator==(const RgbColour&) const = default;
};

enum class PlotKind { Polygon, Arc, Labels, Points };

// A polygon or a line: its vertices are vertices[first .. first + count) of its layer.
struct PlotPath {
    std::size_t first = 0;
    std::size_t count = 0;
    RgbColour fill;           // polygons
    RgbColour line;           // outline or line colour
    double line_weight = 1.0; // points
    std::string label;        // lines: the label text
    // Polygons: what the caption says the zone holds. "Range is LOW - HIGH" gives the values'
    // range, "Zone is N" the zone number (as low and high both); a caption whose numbers do
    // not read gives none.
    bool has_range = false;
    bool is_zone = false;
    double low = 0.0;
    double high = 0.0;
};

enum class MarkerShape { Circle, Square, Triangle, Diamond, Plus, Cross };

struct PostedPoint {
    double x = 0.0;
    double y = 0.0;
    std::string label;
    std::string name; // after "!!" on its line (empty when there is none)
    MarkerShape shape = MarkerShape::Circle;
    RgbColour colour{0.8, 0.0, 0.0};
    double marker_size = 5.0;   // points (0: no marker)
    double marker_weight = 1.0; // points, for the shapes drawn as strokes
    double text_height = 7.0;   // points
    double x_offset = 0.0;      // points, of the text from the point
    double y_offset = 0.0;
};

// The drawing attributes in force while a file is read.
struct PlotAttributes {
    RgbColour fill{0.5, 0.5, 0.5};
    RgbColour line{0.0, 0.0, 0.0};
    RgbColour marker{0.8, 0.0, 0.0};
    double line_weight = 1.0;
    MarkerShape shape = MarkerShape::Circle;
    double marker_size = 5.0;
    double marker_weight = 1.0;
    double text_height = 7.0;
    double x_offset = 0.0;
    double y_offset = 0.0;
};

// One file of the picture.
struct PlotLayer {
    std::string file; // its name, for messages
    PlotKind kind = PlotKind::Labels;
    bool kind_known = false; // the first line that is not blank has been read
    bool ended = false;      // its end line has been read
    bool line_open = false;  // a label file's line is waiting for its "end"
    PlotAttributes attributes;
    std::vector<PlotVertex> vertices;
    std::vector<PlotPath> paths;
    std::vector<PostedPoint> points;
    std::string title;
    std::size_t vertex_capacity = PLOT_VERTEX_CAPACITY; // what the other files left
    std::size_t point_capacity = PLOT_POINT_CAPACITY;
};

// Reads one line of the file (without its line end); `line_number` counts from 1.
void read_plot_line(PlotLayer& layer, std::string_view line, long line_number);

// Ends the file: drops paths without vertices.
void finish_plot_layer(PlotLayer& layer);

// The value of a label (a contour's level, a posted value) that reads whole as a finite
// number, blanks and tabs around it aside: digits, signs, a point and an exponent only.
std::optional<double> label_number(std::string_view label);

// Reads the whole file open on `file` into `layer` (layer.file names it in messages), up to
// its end line; a line longer than PLOT_LINE_LENGTH is refused.
void read_plot_file(UnitFile& file, PlotLayer& layer);

} // namespace gw
