#pragma once
// The SVG picture of plot-attribute files: the files layered in the order given (the first at
// the bottom), on a white ground, inside a frame around the data's extent with coordinate
// ticks at round values. Map x runs to the right and y upwards, at the same scale; the map
// is at most PICTURE_MAP_SIZE pixels wide and high. Sizes in points are drawn at 96 pixels an
// inch (4/3 pixel a point).
//
// - Polygons are filled in their FillColor with the non-zero rule and outlined in their
//   LineColor at their LineWeight (at least half a pixel, so that neighbouring zones leave no
//   seam);
// - lines are drawn in their LineColor at their LineWeight, each with its label at its middle
//   vertex in the same colour;
// - points are drawn as their marker (filled circle, square, triangle or diamond, or a plus or
//   a cross of the marker weight) of MarkerSize in the marker colour, their text beside them
//   at the text offsets in black; a title block's text is the picture's title.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/plot_file.hpp"

namespace gw {

inline constexpr double PICTURE_MAP_SIZE = 800.0;
inline constexpr double PICTURE_LEFT_MARGIN = 90.0;
inline constexpr double PICTURE_RIGHT_MARGIN = 30.0;
inline constexpr double PICTURE_TOP_MARGIN = 40.0;
inline constexpr double PICTURE_BOTTOM_MARGIN = 50.0;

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
    int picture_width = 0; // the whole picture in pixels
    int picture_height = 0;
};

// The frame around every vertex and point of the layers (titles aside), 3 % wider than
// their extent on every side. An extent of no width or height is first widened around its
// value; no data at all gives 0 to 1.
PictureFrame picture_frame(std::span<const PlotLayer> layers);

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

// The whole picture.
std::string svg_picture(std::span<const PlotLayer> layers);

} // namespace gw
