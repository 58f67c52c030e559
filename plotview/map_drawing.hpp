#pragma once
// The map of plot-attribute files as it goes into a report, drawn onto a Canvas whatever the
// output: the files layered in the order given (the first at the bottom) inside a frame around
// the data's extent with coordinate ticks at round values and axis titles, the title above,
// and beside the frame (never over it) a column with the north arrow, a scale bar in map units
// and the legend. Map x runs to the right and y upwards (north), at the same scale; the map is
// at most PICTURE_MAP_SIZE pixels wide and high. Sizes in points are drawn at 96 pixels an
// inch (4/3 pixel a point).
//
//   const MapLayout layout = map_layout(layers, "Layer 1 heads", estimated_text_width);
//   SvgCanvas canvas(layout.width, layout.height, "map.svg", 20);
//   draw_map(canvas, layers, layout);
//   canvas.finish();
//
// - Polygons are filled in their FillColor with the non-zero rule and outlined in their
//   LineColor at their LineWeight (at least half a pixel, so that neighbouring zones leave no
//   seam); the legend shows each fill colour with its range once, in the order of the levels.
// - Lines are drawn in their LineColor at their LineWeight, each with its label at its middle
//   vertex in the same colour; the legend shows each line style with the step of its levels.
// - Points are drawn as their marker (filled circle, square, triangle or diamond, or a plus or
//   a cross of the marker weight) of MarkerSize in the marker colour, their text beside them
//   at the text offsets in black. A Points file that sets no colour of its own and whose texts
//   are numbers is a bubble map: circles of area proportional to the value's magnitude,
//   BUBBLE_POSITIVE for values above zero and BUBBLE_NEGATIVE below (texts that are no number
//   keep their marker, in grey).
// - A label that reads whole as a number is drawn in the shortest form that reads back as the
//   same single-precision value (label_text). Labels are placed in the order of the layers; a
//   label that would lie on one already placed is left out (so the same label of an Arc file
//   and its label file is drawn once).

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/plot_file.hpp"
#include "plotview/canvas.hpp"

namespace gw {

inline constexpr double PICTURE_MAP_SIZE = 800.0;
inline constexpr RgbColour BUBBLE_POSITIVE{0.8, 0.0, 0.0};
inline constexpr RgbColour BUBBLE_NEGATIVE{0.0, 0.3, 0.85};
inline constexpr RgbColour NOT_A_NUMBER_GREY{0.55, 0.55, 0.55};
// The radius in pixels of the bubble of a layer's largest magnitude.
inline constexpr double BUBBLE_LARGEST_RADIUS = 14.0;

// The data's extent and where it lies in the picture.
struct PictureFrame {
    double x_min = 0.0;
    double x_max = 1.0;
    double y_min = 0.0;
    double y_max = 1.0;
    double scale = 1.0; // pixels per map unit
    double left = 0.0;  // the frame in pixels
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
};

// The frame around every vertex and point of the layers (titles aside), 3 % wider than
// their extent on every side, its top left corner at (left, top). An extent of no width or
// height is first widened around its value; no data at all gives 0 to 1.
PictureFrame picture_frame(std::span<const PlotLayer> layers, double left = 0.0, double top = 0.0);

// Pixel position of map coordinates.
double picture_x(const PictureFrame& frame, double x);
double picture_y(const PictureFrame& frame, double y);

// Round tick values from `low` to `high`, about six of them, and their step.
struct FrameTicks {
    std::vector<double> values;
    double step = 1.0;
};
FrameTicks frame_ticks(double low, double high);
// A tick's text: as many decimals as the step needs.
std::string tick_text(double value, double step);

// The shortest decimal text that reads back (strtof) as the single-precision value nearest to
// `value`: 99.6 for 99.5999985. Fixed notation from 1e-5 to 1e7, exponent form outside.
std::string shortest_float_text(double value);
// A label as drawn: a text that reads whole as a number (blanks around it aside) in its
// shortest form, any other text as it is.
std::string label_text(std::string_view text);

// How a Points layer's markers are drawn as a bubble map; `on` false: drawn as their markers.
struct BubbleScale {
    bool on = false;
    double largest = 0.0; // the largest magnitude among the texts that are numbers
};
BubbleScale bubble_scale(const PlotLayer& layer);
// The radius of the bubble of `value` (its area proportional to the magnitude).
double bubble_radius(const BubbleScale& scale, double value);

// One row of the legend.
// Heading: a file's name (bold); Note: plain text; Fill: a filled box; Line: a stretch of line;
// Marker: a point's marker; Bubble: a filled bubble; BubbleSize: the outline of a bubble.
enum class LegendMark { Heading, Note, Fill, Line, Marker, Bubble, BubbleSize };
struct LegendEntry {
    LegendMark mark = LegendMark::Heading;
    std::string text;
    RgbColour colour;   // fill, line, marker or bubble colour
    RgbColour outline;  // fill: the outline's colour
    double width = 1.0; // line: its width in pixels; marker, bubble: the radius
    MarkerShape shape = MarkerShape::Circle;
    double marker_weight = 1.0; // marker: the stroke of a plus or cross, in pixels
    double height = 20.0;       // the row's height in pixels
};

// Where everything lies. The legend column starts at legend_left, with the north arrow at its
// top, the scale bar below it and the legend's rows below that.
struct MapLayout {
    PictureFrame frame;
    std::string title;
    double legend_left = 0.0;
    double legend_top = 0.0;
    double legend_width = 0.0;
    double legend_height = 0.0; // of the whole column
    double scale_length = 1.0;  // the scale bar in map units
    double rows_top = 0.0;      // where the legend's rows start
    std::vector<LegendEntry> legend;
    int width = 0; // the whole picture in pixels
    int height = 0;
};

// The width a text takes in a style, as the canvas that will draw it measures (or estimates).
using TextMeasure = std::function<double(std::string_view, const CanvasText&)>;

MapLayout map_layout(std::span<const PlotLayer> layers, std::string title,
                     const TextMeasure& measure);

// Draws the whole picture of `layers` as `layout` places it (finish() is the caller's).
void draw_map(Canvas& canvas, std::span<const PlotLayer> layers, const MapLayout& layout);

} // namespace gw
