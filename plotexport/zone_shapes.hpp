#pragma once
// The zones of a Polygon file as a GIS holds them: each zone a set of polygons, each polygon an
// outline with its holes, every ring simple.
//
// confill writes a zone as rings, one for each outline, with each hole joined to its outline
// by a cut (the ring runs out to the hole, round it, and back along the same segment). Here a
// ring's cuts are dropped (every segment run once each way), the rest is split where it passes
// a point twice (a hole touching its outline, or another hole, at a corner), and each simple
// ring is an outline or a hole by its sense against the ring's largest part. A hole belongs to
// the smallest outline of its zone that holds it.
//
//   for (const ZoneShape& zone : zone_shapes(layer)) {
//       const PlotPath& caption = layer.paths[zone.first_path];   // range, fill
//       for (const ShapePolygon& polygon : zone.polygons) ... polygon.outline, polygon.holes
//   }

#include <cstddef>
#include <span>
#include <vector>

#include "formats/plot_file.hpp"

namespace gw {

// A closed ring: its last point repeats its first.
using ShapeRing = std::vector<PlotVertex>;

struct ShapePolygon {
    ShapeRing outline;
    std::vector<ShapeRing> holes;
};

// One zone: the consecutive polygons of a Polygon file with the same caption and fill, paths
// [first_path, first_path + path_count) of the layer.
struct ZoneShape {
    std::size_t first_path = 0;
    std::size_t path_count = 0;
    std::vector<ShapePolygon> polygons;
};

// The zones of a Polygon layer, in file order. A zone whose rings enclose nothing has no
// polygons.
std::vector<ZoneShape> zone_shapes(const PlotLayer& layer);

// The simple rings of one ring as written, its cuts dropped, each closed (not yet sorted into
// outlines and holes).
std::vector<ShapeRing> simple_rings(std::span<const PlotVertex> ring);

// Twice the signed area of a closed ring (positive when it runs anticlockwise).
double twice_signed_area(std::span<const PlotVertex> ring);

} // namespace gw
