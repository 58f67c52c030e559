#pragma once
// confill's filled zones: the cells of a matrix whose values fall between two neighbouring
// contour levels (range mode) or round to one level (integer mode) are outlined along the grid
// lines (zone_walk.hpp), holes joined to the outline around them (hole_joining.hpp), and the
// polygons written as Polygon-file records with one colour per zone. Every buffer (cells,
// loops, points) grows as needed: a zone is written whole however many loops it has.

#include <functional>
#include <span>
#include <string_view>

#include "contour/colour_table.hpp"
#include "contour/hole_joining.hpp"
#include "contour/polygon_geometry.hpp"
#include "textio/text_sink.hpp"
#include "contour/zone_walk.hpp"

namespace gw {

// What one matrix is contoured with.
struct ZoneSettings {
    std::span<const float> levels; // level(1..nlevs) at levels[0..nlevs - 1]
    int nlevs = 0;
    int zone_mode = 1;                  // RE: 0 integer zones, otherwise ranges between levels
    float retained_maximum = 1.0E16F;   // zret
    const ColorTable* colors = nullptr; // null or empty: shades of blue
};

// Contours one matrix (values row 1 first, column 1 first within a row) into zones and hands
// the Polygon-file text to `write` zone by zone, then the end line. `show` receives the range
// (or zone) line of each zone. Member cells are set to 10 x zret. With nlevs < 2 nothing
// is written. zone_mode must not be negative.
void contour_zones(const TextSink& show, std::span<float> matrix, std::span<const float> xedge,
                   std::span<const float> yedge, const ZoneWindow& window,
                   const ZoneSettings& settings,
                   const std::function<void(std::string_view)>& write);

} // namespace gw
