#pragma once
// The boundary walk of confill's zones: the member cells of a zone are outlined along the grid
// lines, each walk split at corner contacts into loops that pass every node once, and each
// loop thinned to its corners and told outline or hole.
//
// Grid indices here count from 1 as on the map: columns from the west, matrix rows from the
// north (row 1 is the northernmost). Node (i, r) is the grid-line crossing at
// (xedge[i - 1], yedge[r - 1]) for i = 1..NCOL + 1, r = 1..NROW + 1.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "contour/polygon_geometry.hpp"

namespace gw {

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

} // namespace gw
