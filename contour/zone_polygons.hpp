#pragma once
// confill's filled zones: the cells of a matrix whose values fall between two neighbouring
// contour levels (range mode) or round to one level (integer mode) are outlined along the grid
// lines, the outlines thinned to their corners, holes joined to the outline around them, and
// the polygons written as Polygon-file records with one colour per zone.
//
// Grid indices here count from 1 as on the map: columns from the west, matrix rows from the
// north (row 1 is the northernmost). Node (i, r) is the grid-line crossing at
// (xedge[i - 1], yedge[r - 1]) for i = 1..NCOL + 1, r = 1..NROW + 1. Every buffer (cells, loops,
// points) grows as needed: a zone is written whole however many loops it has.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.hpp"
#include "contour/colour_table.hpp"

namespace gw {

struct PolygonPoint {
    float x = 0.0F;
    float y = 0.0F;
    friend bool operator==(const PolygonPoint&, const PolygonPoint&) = default;
};

// Loops (or polygons) stored one after another; loop k holds the points
// points[starts[k]] .. points[starts[k + 1] - 1] (the last loop runs to the end).
struct LoopList {
    std::vector<PolygonPoint> points;
    std::vector<std::size_t> starts;

    std::size_t size() const { return starts.size(); }
    std::span<const PolygonPoint> loop(std::size_t k) const {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : points.size();
        return std::span<const PolygonPoint>(points).subspan(starts[k], end - starts[k]);
    }
    void clear() {
        points.clear();
        starts.clear();
    }
};

// The mapped block: columns first_column..last_column and matrix rows first_row..last_row
// (rows counted from the north, so first_row is the northernmost row of the window).
struct ZoneWindow {
    int first_column = 1;
    int last_column = 1;
    int first_row = 1;
    int last_row = 1;
};

// Work space of one matrix: the member flag of every cell and the edge flags of the two planes
// of grid-line segments, each with a margin of one cell around the grid. Allocated once per
// matrix, cleared over the window and its margin for every zone.
struct ZoneCells {
    int ncol = 0;
    int nrow = 0;
    ZoneWindow window;
    std::vector<std::uint8_t> member;      // cell (c, r), c = 0..NCOL + 1, r = 0..NROW + 1
    std::vector<std::uint8_t> east_west;   // segment from node (i, r) to node (i + 1, r)
    std::vector<std::uint8_t> north_south; // segment from node (i, r) to node (i, r + 1)

    std::size_t index(int i, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(ncol + 2) +
               static_cast<std::size_t>(i);
    }
    bool is_member(int c, int r) const { return member[index(c, r)] != 0; }
};

// Sizes the work space for an NCOL x NROW grid and the window, all flags clear.
void prepare_zone_cells(ZoneCells& cells, int ncol, int nrow, const ZoneWindow& window);

// Clears the member flags of the window and its margin.
void clear_members(ZoneCells& cells);

// Whether (px, py) lies inside the closed point list: the crossings of the polygon's edges with
// the vertical line x = px, sorted north to south, taken in pairs.
bool point_in_polygon(float px, float py, std::span<const PolygonPoint> polygon);

// Thins one loop to its corners and appends the kept points to `kept`: interior points on
// straight runs are dropped, the first and last points are always kept.
void simplify_loop(std::span<const PolygonPoint> loop, std::vector<PolygonPoint>& kept);

// The loops of one zone as the boundary walks leave them, thinned, each passing every node at
// most once, with what the walk knows of each loop: whether it runs clockwise on the map, the
// centre of a cell inside it beside its first edge (a point inside the loop and clear of every
// grid line), and whether that cell is a member of the zone (the loop is an outline) or not
// (a hole).
struct ZoneLoops {
    LoopList loops;
    std::vector<std::uint8_t> clockwise;
    std::vector<PolygonPoint> inner_point;
    std::vector<std::uint8_t> outline;

    std::size_t size() const { return loops.size(); }
    void clear() {
        loops.clear();
        clockwise.clear();
        inner_point.clear();
        outline.clear();
    }
};

// Work space of the boundary walks, kept from one zone to the next.
struct WalkWork {
    std::vector<std::uint32_t> nodes;   // the nodes of one walk, as cells.index(i, r)
    std::vector<PolygonPoint> points;   // their points (of one loop before thinning)
    std::vector<std::size_t> corners;   // where the walk passes a corner contact
    long long area = 0;                 // twice the walk's area in node numbers
    std::vector<std::uint32_t> pending; // the nodes of the loop being split off
    std::vector<std::uint32_t> piece;   // one loop split off a walk
    std::vector<std::int32_t> place;    // per node: its place in `pending`, or -1
};

// Walks the boundaries between member and non-member cells of the current zone, starting from
// the nodes of the window in row order. A walk that comes back to a node where member cells
// meet only at a corner is split there into loops that each pass the node once. Each loop is
// thinned and appended to `loops`. Clears the edge flags first.
void walk_boundaries(ZoneCells& cells, std::span<const float> xedge, std::span<const float> yedge,
                     ZoneLoops& loops, WalkWork& work);

// Joins each hole to the outline around it; `polygons` receives the outlines (with their
// holes) in loop order. A single loop is the zone's one polygon as it stands.
void merge_holes(const ZoneLoops& loops, LoopList& polygons);

// Joins the holes, in order, to an outline and appends the polygon to `merged`: each hole is
// reversed and spliced in at the nearest pair of points (the first hole point, then the first
// outline point, among equally near pairs), going round the hole from there, back to its
// point and to the outline point again.
void join_holes(std::span<const PolygonPoint> outline, const LoopList& holes,
                std::vector<PolygonPoint>& merged);

// What one matrix is contoured with.
struct ZoneSettings {
    std::span<const float> levels; // level(1..nlevs) at levels[0..nlevs - 1]
    int nlevs = 0;
    int zone_mode = 1;                  // RE: 0 integer zones, otherwise ranges between levels
    float retained_maximum = 1.0E16F;   // zret
    const ColorTable* colors = nullptr; // null or empty: shades of blue
};

// Contours one matrix (values row 1 first, column 1 first within a row) into zones and hands
// the Polygon-file text to `write` zone by zone, then the end line. The console receives the
// range (or zone) line of each zone. Member cells are set to 10 x zret. With nlevs < 2 nothing
// is written. zone_mode must not be negative.
void contour_zones(Console& console, std::span<float> matrix, std::span<const float> xedge,
                   std::span<const float> yedge, const ZoneWindow& window,
                   const ZoneSettings& settings,
                   const std::function<void(std::string_view)>& write);

} // namespace gw
