#pragma once
// The joining of confill's holes: each hole of a zone is joined to the outline around it, so
// that every polygon of the zone is one point list.

#include <span>
#include <vector>

#include "contour/polygon_geometry.hpp"
#include "contour/zone_walk.hpp"

namespace gw {

// Joins each hole to the outline around it; `polygons` receives the outlines (with their
// holes) in loop order. A single loop is the zone's one polygon as it stands.
void merge_holes(const ZoneLoops& loops, LoopList& polygons);

// Joins the holes, in order, to an outline and appends the polygon to `merged`: each hole is
// reversed and spliced in at the nearest pair of points (the first hole point, then the first
// outline point, among equally near pairs), going round the hole from there, back to its
// point and to the outline point again.
void join_holes(std::span<const PolygonPoint> outline, const LoopList& holes,
                std::vector<PolygonPoint>& merged);

} // namespace gw
