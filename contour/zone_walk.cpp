#include "contour/zone_walk.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gw {

namespace {

constexpr double PI = std::numbers::pi;

// Directions of a move from a node, in the order the walk tries them.
enum Direction { WEST = 0, SOUTH = 1, EAST = 2, NORTH = 3 };

Direction right_of(Direction d) {
    return static_cast<Direction>((d + 3) % 4);
}
Direction left_of(Direction d) {
    return static_cast<Direction>((d + 1) % 4);
}

// Direction of the vector (dx, dy) in 0 to 2 pi.
double direction(double dx, double dy) {
    if (std::fabs(dx) <= 1.0E-8) return dy < 0.0 ? 1.5 * PI : 0.5 * PI;
    double angle = std::atan(dy / dx);
    if (dx < 0.0) {
        angle += PI;
    } else if (angle < 0.0) {
        angle += 2.0 * PI;
    }
    return angle;
}

// The turn of the path previous -> here -> next.
double turn_angle(const PolygonPoint& previous, const PolygonPoint& here,
                  const PolygonPoint& next) {
    const double ax = static_cast<double>(previous.x) - here.x;
    const double ay = static_cast<double>(previous.y) - here.y;
    const double bx = static_cast<double>(next.x) - here.x;
    const double by = static_cast<double>(next.y) - here.y;
    if (ax * ax + ay * ay <= 1.0E-30 || bx * bx + by * by <= 1.0E-30) return 0.0;
    const double a = direction(ax, ay);
    const double b = direction(bx, by);
    return a <= b ? a + PI - b : a + PI - (b + 2.0 * PI);
}

// Distance of p from the straight line through a and b (a and b apart).
double deviation(const PolygonPoint& a, const PolygonPoint& b, const PolygonPoint& p) {
    const double ux = static_cast<double>(b.x) - a.x;
    const double uy = static_cast<double>(b.y) - a.y;
    const double vx = static_cast<double>(p.x) - a.x;
    const double vy = static_cast<double>(p.y) - a.y;
    return std::fabs(ux * vy - uy * vx) / std::sqrt(ux * ux + uy * uy);
}

// Whether the walk may leave node (i, r) in direction d: the segment separates a member cell
// from a non-member cell and has not been passed yet. Sets `segment` to the segment's flag.
bool can_move(const ZoneCells& cells, int i, int r, Direction d, std::size_t& segment,
              bool& east_west) {
    int a_col = 0, a_row = 0, b_col = 0, b_row = 0;
    switch (d) {
    case WEST: // separates NW and SW
        segment = cells.index(i - 1, r);
        east_west = true;
        a_col = i - 1, a_row = r - 1, b_col = i - 1, b_row = r;
        break;
    case SOUTH: // separates SW and SE
        segment = cells.index(i, r);
        east_west = false;
        a_col = i - 1, a_row = r, b_col = i, b_row = r;
        break;
    case EAST: // separates SE and NE
        segment = cells.index(i, r);
        east_west = true;
        a_col = i, a_row = r, b_col = i, b_row = r - 1;
        break;
    case NORTH: // separates NE and NW
        segment = cells.index(i, r - 1);
        east_west = false;
        a_col = i, a_row = r - 1, b_col = i - 1, b_row = r - 1;
        break;
    }
    const std::uint8_t flag = east_west ? cells.east_west[segment] : cells.north_south[segment];
    return flag == 0 && cells.is_member(a_col, a_row) != cells.is_member(b_col, b_row);
}

PolygonPoint node_point(std::span<const float> xedge, std::span<const float> yedge, int i, int r) {
    return PolygonPoint{xedge[static_cast<std::size_t>(i - 1)],
                        yedge[static_cast<std::size_t>(r - 1)]};
}

// Whether member cells meet at node (i, r) only at a corner (NW and SE members, NE and SW not,
// or the other way round): the only nodes where all four segments are boundary, and so the
// only nodes a walk can pass twice.
bool corner_contact(const ZoneCells& cells, int i, int r) {
    const std::uint8_t* north = cells.member.data() + cells.index(i - 1, r - 1);
    const std::uint8_t* south = cells.member.data() + cells.index(i - 1, r);
    const unsigned nw = north[0], ne = north[1], sw = south[0], se = south[1];
    return (((nw ^ se) | (ne ^ sw)) == 0) & ((nw ^ ne) != 0);
}

// One walk from node (i, r), trying the first move in the order after a move `first`: the
// nodes passed and their points, the first repeated at the end, where it passes corner
// contacts, and twice its area in node numbers with rows counting south (positive when the
// walk runs clockwise on the map).
void walk_from(ZoneCells& cells, std::span<const float> xedge, std::span<const float> yedge, int i,
               int r, Direction first, WalkWork& work) {
    work.nodes.clear();
    work.points.clear();
    work.corners.clear();
    work.area = 0;
    work.nodes.push_back(static_cast<std::uint32_t>(cells.index(i, r)));
    work.points.push_back(node_point(xedge, yedge, i, r));
    const bool start_at_contact = corner_contact(cells, i, r);
    if (start_at_contact) work.corners.push_back(0);
    Direction last = first;
    for (;;) {
        const Direction tries[3] = {right_of(last), last, left_of(last)};
        bool moved = false;
        for (Direction d : tries) {
            std::size_t segment = 0;
            bool east_west = false;
            if (!can_move(cells, i, r, d, segment, east_west)) continue;
            (east_west ? cells.east_west : cells.north_south)[segment] = 1;
            const int from_i = i, from_r = r;
            switch (d) {
            case WEST:
                --i;
                break;
            case SOUTH:
                ++r;
                break;
            case EAST:
                ++i;
                break;
            case NORTH:
                --r;
                break;
            }
            work.area += static_cast<long long>(from_i) * r - static_cast<long long>(i) * from_r;
            // The walk turns at every corner contact it leaves but its start, where it may go
            // straight on when it comes back to it; the start is listed wherever it is passed.
            if (d != last && work.nodes.back() != work.nodes[0] &&
                corner_contact(cells, from_i, from_r)) {
                work.corners.push_back(work.nodes.size() - 1);
            }
            const auto node = static_cast<std::uint32_t>(cells.index(i, r));
            if (node == work.nodes[0] && start_at_contact)
                work.corners.push_back(work.nodes.size());
            work.nodes.push_back(node);
            work.points.push_back(node_point(xedge, yedge, i, r));
            last = d;
            moved = true;
            break;
        }
        if (!moved) return;
    }
}

void node_of(const ZoneCells& cells, std::uint32_t node, int& i, int& r) {
    const auto stride = static_cast<std::uint32_t>(cells.ncol + 2);
    i = static_cast<int>(node % stride);
    r = static_cast<int>(node / stride);
}

bool at_corner_contact(const ZoneCells& cells, std::uint32_t node) {
    int i = 0, r = 0;
    node_of(cells, node, i, r);
    return corner_contact(cells, i, r);
}

// Thins one closed loop (each node passed once) and appends it to `loops` with its sense and
// the cell on its inner side of its first edge. `points` are the nodes' points and `area`
// twice the loop's area in node numbers (positive when it runs clockwise on the map).
void store_loop(const ZoneCells& cells, std::span<const float> xedge, std::span<const float> yedge,
                std::span<const std::uint32_t> nodes, std::span<const PolygonPoint> points,
                long long area, ZoneLoops& loops) {
    const bool clockwise = area > 0;
    int i0 = 0, r0 = 0, i1 = 0, r1 = 0;
    node_of(cells, nodes[0], i0, r0);
    node_of(cells, nodes[1], i1, r1);
    // The cells on the two sides of the first edge; the inner one is on the right of a
    // clockwise loop.
    int right_column = i0, right_row = r0; // moving east: south-east of the node
    int left_column = i0, left_row = r0 - 1;
    if (r1 > r0) { // south
        right_column = i0 - 1, right_row = r0;
        left_column = i0, left_row = r0;
    } else if (i1 < i0) { // west
        right_column = i0 - 1, right_row = r0 - 1;
        left_column = i0 - 1, left_row = r0;
    } else if (r1 < r0) { // north
        right_column = i0, right_row = r0 - 1;
        left_column = i0 - 1, left_row = r0 - 1;
    }
    const auto column = static_cast<std::size_t>(clockwise ? right_column : left_column);
    const auto row = static_cast<std::size_t>(clockwise ? right_row : left_row);
    loops.outline.push_back(
        cells.member[cells.index(static_cast<int>(column), static_cast<int>(row))]);
    loops.clockwise.push_back(clockwise ? 1 : 0);
    loops.inner_point.push_back(PolygonPoint{0.5F * (xedge[column - 1] + xedge[column]),
                                             0.5F * (yedge[row - 1] + yedge[row])});
    loops.loops.starts.push_back(loops.loops.points.size());
    simplify_loop(points, loops.loops.points);
}

// A loop split off a walk: its points and area from its nodes.
void store_piece(const ZoneCells& cells, std::span<const float> xedge, std::span<const float> yedge,
                 std::span<const std::uint32_t> nodes, ZoneLoops& loops, WalkWork& work) {
    work.points.clear();
    long long area = 0;
    int pi = 0, pr = 0;
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        int i = 0, r = 0;
        node_of(cells, nodes[k], i, r);
        if (k > 0) area += static_cast<long long>(pi) * r - static_cast<long long>(i) * pr;
        pi = i;
        pr = r;
        work.points.push_back(node_point(xedge, yedge, i, r));
    }
    store_loop(cells, xedge, yedge, nodes, work.points, area, loops);
}

// Whether the walk in `work` passes some node twice (apart from closing at its start).
bool passes_a_node_twice(WalkWork& work) {
    if (work.corners.size() < 2) return false;
    const std::size_t last = work.nodes.size() - 1;
    bool twice = false;
    for (const std::size_t k : work.corners) {
        if (k == last) continue;
        if (work.place[work.nodes[k]] >= 0) twice = true;
        work.place[work.nodes[k]] = 0;
    }
    for (const std::size_t k : work.corners) work.place[work.nodes[k]] = -1;
    return twice;
}

// Splits the walk in work.nodes into loops that each pass every node once: whenever the walk
// comes back to a node it has passed, the stretch since then is a loop of its own. At that
// node the two loops each turn by a right angle, so they touch there without crossing, and
// each keeps the zone's cells on one side all round.
void split_walk(const ZoneCells& cells, std::span<const float> xedge, std::span<const float> yedge,
                ZoneLoops& loops, WalkWork& work) {
    work.pending.clear();
    for (const std::uint32_t node : work.nodes) {
        const std::int32_t place = work.place[node];
        if (place >= 0) {
            const auto from = static_cast<std::size_t>(place);
            work.piece.assign(work.pending.begin() + static_cast<std::ptrdiff_t>(from),
                              work.pending.end());
            work.piece.push_back(node);
            for (std::size_t k = from + 1; k < work.pending.size(); ++k) {
                work.place[work.pending[k]] = -1;
            }
            work.pending.resize(from + 1);
            store_piece(cells, xedge, yedge, work.piece, loops, work);
            continue;
        }
        if (at_corner_contact(cells, node)) {
            work.place[node] = static_cast<std::int32_t>(work.pending.size());
        }
        work.pending.push_back(node);
    }
    if (work.pending.size() > 1) store_piece(cells, xedge, yedge, work.pending, loops, work);
    for (const std::uint32_t node : work.pending) work.place[node] = -1;
}

} // namespace

void prepare_zone_cells(ZoneCells& cells, int ncol, int nrow, const ZoneWindow& window) {
    cells.ncol = ncol;
    cells.nrow = nrow;
    cells.window = window;
    const std::size_t size =
        static_cast<std::size_t>(ncol + 2) * static_cast<std::size_t>(nrow + 2);
    cells.member.assign(size, 0);
    cells.east_west.assign(size, 0);
    cells.north_south.assign(size, 0);
}

void clear_members(ZoneCells& cells) {
    const ZoneWindow& w = cells.window;
    for (int r = w.first_row - 1; r <= w.last_row + 1; ++r) {
        std::fill_n(cells.member.begin() +
                        static_cast<std::ptrdiff_t>(cells.index(w.first_column - 1, r)),
                    w.last_column - w.first_column + 3, std::uint8_t{0});
    }
}

void simplify_loop(std::span<const PolygonPoint> loop, std::vector<PolygonPoint>& kept) {
    constexpr double DISTANCE_LIMIT = 1.0E20;
    constexpr double DEVIATION_LIMIT = 1.0E-4;
    constexpr double ANGLE_LIMIT = 0.4;
    const std::size_t n = loop.size();
    if (n < 3) {
        kept.insert(kept.end(), loop.begin(), loop.end());
        return;
    }
    kept.push_back(loop[0]);
    std::size_t last_kept = 0;
    for (std::size_t j = 1; j + 1 < n; ++j) {
        const double turn = turn_angle(loop[j - 1], loop[j], loop[j + 1]);
        const double span_length = distance(loop[last_kept], loop[j]);
        double largest = 0.0;
        if (span_length > 1.0E-8) {
            for (std::size_t m = last_kept + 1; m < j; ++m) {
                largest = std::max(largest, deviation(loop[last_kept], loop[j], loop[m]));
            }
        }
        if (span_length > DISTANCE_LIMIT || largest > DEVIATION_LIMIT ||
            std::fabs(turn) > ANGLE_LIMIT) {
            kept.push_back(loop[j]);
            last_kept = j;
        }
    }
    kept.push_back(loop[n - 1]);
}

void walk_boundaries(ZoneCells& cells, std::span<const float> xedge, std::span<const float> yedge,
                     ZoneLoops& loops, WalkWork& work) {
    const ZoneWindow& w = cells.window;
    for (int r = w.first_row - 1; r <= w.last_row + 1; ++r) {
        const auto from = static_cast<std::ptrdiff_t>(cells.index(w.first_column - 1, r));
        const int count = w.last_column - w.first_column + 3;
        std::fill_n(cells.east_west.begin() + from, count, std::uint8_t{0});
        std::fill_n(cells.north_south.begin() + from, count, std::uint8_t{0});
    }
    if (work.place.size() != cells.member.size()) work.place.assign(cells.member.size(), -1);
    for (int r = w.first_row; r <= w.last_row + 1; ++r) {
        for (int i = w.first_column; i <= w.last_column + 1; ++i) {
            if (cells.north_south[cells.index(i, r - 1)] != 0 &&
                cells.east_west[cells.index(i - 1, r)] != 0) {
                continue;
            }
            const bool nw = cells.is_member(i - 1, r - 1);
            Direction after;
            if (nw != cells.is_member(i, r - 1)) {
                after = SOUTH; // tries west, south, east
            } else if (nw != cells.is_member(i - 1, r)) {
                after = EAST; // tries south, east, north
            } else {
                continue;
            }
            walk_from(cells, xedge, yedge, i, r, after, work);
            if (work.nodes.size() < 4) continue;
            if (passes_a_node_twice(work)) {
                split_walk(cells, xedge, yedge, loops, work);
            } else {
                store_loop(cells, xedge, yedge, work.nodes, work.points, work.area, loops);
            }
        }
    }
}

} // namespace gw
