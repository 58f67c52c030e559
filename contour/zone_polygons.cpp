#include "contour/zone_polygons.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

#include "common/plot_attributes.hpp"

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

struct Box {
    float west = 0.0F, east = 0.0F, south = 0.0F, north = 0.0F;
};

Box bounding_box(std::span<const PolygonPoint> polygon) {
    Box box{polygon[0].x, polygon[0].x, polygon[0].y, polygon[0].y};
    for (const PolygonPoint& p : polygon) {
        box.west = std::min(box.west, p.x);
        box.east = std::max(box.east, p.x);
        box.south = std::min(box.south, p.y);
        box.north = std::max(box.north, p.y);
    }
    return box;
}

// The point-in-polygon test with the polygon's bounding box already known. The crossings,
// sorted north to south, are taken in pairs; a point strictly between the two crossings of a
// pair is inside. So the point is inside when an odd number of crossings lie north of it, none
// at its own y, and at least one south of it.
bool inside(float px, float py, std::span<const PolygonPoint> polygon, const Box& box) {
    if (polygon.empty() || px < box.west || px > box.east || py < box.south || py > box.north) {
        return false;
    }
    std::size_t north = 0;
    std::size_t level = 0;
    std::size_t total = 0;
    for (std::size_t k = 0; k + 1 < polygon.size(); ++k) {
        const PolygonPoint& a = polygon[k];
        const PolygonPoint& b = polygon[k + 1];
        if ((a.x < px) == (b.x < px)) continue;
        const double y = static_cast<double>(a.y) + (static_cast<double>(px) - a.x) *
                                                        (static_cast<double>(b.y) - a.y) /
                                                        (static_cast<double>(b.x) - a.x);
        ++total;
        if (y > py) {
            ++north;
        } else if (y == py) {
            ++level;
        }
    }
    return level == 0 && north % 2 == 1 && north < total;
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

double distance(const PolygonPoint& a, const PolygonPoint& b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

double squared_distance(const PolygonPoint& a, const PolygonPoint& b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return dx * dx + dy * dy;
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

// ---- Joining holes -----------------------------------------------------------------------
// A zone may hold tens of thousands of holes (scattered cells of other values inside one
// range). The merge list of an outline is therefore kept as a tree ordered by position, so that
// a hole is spliced in without moving the points after it, with a grid of buckets over its
// points, so that the point nearest to a hole point is found among its neighbours only. The
// pair chosen is the one the plain search over all pairs would choose: the smallest distance,
// and among equal distances the first hole point, then the first merge-list point.

// The merge list: points in a treap whose in-order sequence is the list.
struct MergeTree {
    std::vector<PolygonPoint> point;
    std::vector<int> left;
    std::vector<int> right;
    std::vector<int> parent;
    std::vector<int> size;
    std::vector<std::uint32_t> priority;
    int root = -1;
    std::uint32_t seed = 2463534242U;
};

void clear_tree(MergeTree& t) {
    t.point.clear();
    t.left.clear();
    t.right.clear();
    t.parent.clear();
    t.size.clear();
    t.priority.clear();
    t.root = -1;
}

int tree_size(const MergeTree& t, int n) {
    return n < 0 ? 0 : t.size[static_cast<std::size_t>(n)];
}

int new_node(MergeTree& t, const PolygonPoint& p) {
    // xorshift32: a fixed sequence, so every run builds the same tree.
    t.seed ^= t.seed << 13;
    t.seed ^= t.seed >> 17;
    t.seed ^= t.seed << 5;
    t.point.push_back(p);
    t.left.push_back(-1);
    t.right.push_back(-1);
    t.parent.push_back(-1);
    t.size.push_back(1);
    t.priority.push_back(t.seed);
    return static_cast<int>(t.point.size()) - 1;
}

void update_node(MergeTree& t, int n) {
    const auto k = static_cast<std::size_t>(n);
    t.size[k] = 1 + tree_size(t, t.left[k]) + tree_size(t, t.right[k]);
    if (t.left[k] >= 0) t.parent[static_cast<std::size_t>(t.left[k])] = n;
    if (t.right[k] >= 0) t.parent[static_cast<std::size_t>(t.right[k])] = n;
}

// The sequence a followed by the sequence b.
int merge_trees(MergeTree& t, int a, int b) {
    if (a < 0) return b;
    if (b < 0) return a;
    if (t.priority[static_cast<std::size_t>(a)] > t.priority[static_cast<std::size_t>(b)]) {
        const auto k = static_cast<std::size_t>(a);
        t.right[k] = merge_trees(t, t.right[k], b);
        update_node(t, a);
        return a;
    }
    const auto k = static_cast<std::size_t>(b);
    t.left[k] = merge_trees(t, a, t.left[k]);
    update_node(t, b);
    return b;
}

// Splits the sequence of tree n into its first `count` points (first) and the rest (second).
void split_tree(MergeTree& t, int n, int count, int& first, int& second) {
    if (n < 0) {
        first = second = -1;
        return;
    }
    const auto k = static_cast<std::size_t>(n);
    t.parent[k] = -1;
    if (tree_size(t, t.left[k]) >= count) {
        split_tree(t, t.left[k], count, first, t.left[k]);
        update_node(t, n);
        second = n;
    } else {
        split_tree(t, t.right[k], count - tree_size(t, t.left[k]) - 1, t.right[k], second);
        update_node(t, n);
        first = n;
    }
    if (first >= 0) t.parent[static_cast<std::size_t>(first)] = -1;
    if (second >= 0) t.parent[static_cast<std::size_t>(second)] = -1;
}

// Position of node n in the list, from 0.
int tree_position(const MergeTree& t, int n) {
    int position = tree_size(t, t.left[static_cast<std::size_t>(n)]);
    for (int p = t.parent[static_cast<std::size_t>(n)]; p >= 0;
         n = p, p = t.parent[static_cast<std::size_t>(p)]) {
        if (t.right[static_cast<std::size_t>(p)] == n) {
            position += tree_size(t, t.left[static_cast<std::size_t>(p)]) + 1;
        }
    }
    return position;
}

void append_in_order(const MergeTree& t, std::vector<PolygonPoint>& out, std::vector<int>& stack) {
    stack.clear();
    int n = t.root;
    while (n >= 0 || !stack.empty()) {
        while (n >= 0) {
            stack.push_back(n);
            n = t.left[static_cast<std::size_t>(n)];
        }
        n = stack.back();
        stack.pop_back();
        out.push_back(t.point[static_cast<std::size_t>(n)]);
        n = t.right[static_cast<std::size_t>(n)];
    }
}

// The geometry of a grid of buckets over a box.
struct BucketGrid {
    double x0 = 0.0, y0 = 0.0, width = 1.0, height = 1.0;
    int nx = 1, ny = 1;
};

// About `cells` square buckets over the box (4 million at most).
void set_bucket_grid(BucketGrid& g, const Box& box, std::size_t cells) {
    const double w = static_cast<double>(box.east) - box.west;
    const double h = static_cast<double>(box.north) - box.south;
    const double wanted = std::clamp(static_cast<double>(cells), 1.0, 4.0e6);
    double side = 0.0;
    if (w > 0.0 && h > 0.0) {
        side = std::sqrt(w * h / wanted);
    } else {
        side = std::max(w, h) / wanted;
    }
    g.nx =
        side > 0.0 && w > 0.0 ? static_cast<int>(std::clamp(std::ceil(w / side), 1.0, 4.0e6)) : 1;
    g.ny =
        side > 0.0 && h > 0.0 ? static_cast<int>(std::clamp(std::ceil(h / side), 1.0, 4.0e6)) : 1;
    while (static_cast<double>(g.nx) * g.ny > 4.0e6) {
        g.nx = std::max(1, g.nx / 2);
        g.ny = std::max(1, g.ny / 2);
    }
    g.x0 = box.west;
    g.y0 = box.south;
    g.width = w > 0.0 ? w / g.nx : 1.0;
    g.height = h > 0.0 ? h / g.ny : 1.0;
}

int bucket_column(const BucketGrid& g, double x) {
    return static_cast<int>(std::clamp(std::floor((x - g.x0) / g.width), 0.0, g.nx - 1.0));
}
int bucket_row(const BucketGrid& g, double y) {
    return static_cast<int>(std::clamp(std::floor((y - g.y0) / g.height), 0.0, g.ny - 1.0));
}
std::size_t bucket_of(const BucketGrid& g, const PolygonPoint& p) {
    return static_cast<std::size_t>(bucket_row(g, p.y)) * static_cast<std::size_t>(g.nx) +
           static_cast<std::size_t>(bucket_column(g, p.x));
}

// Candidate holes listed under every bucket their box overlaps (with one bucket to spare on
// each side against rounding), so that the candidates whose box may hold a point are found
// in that point's bucket.
struct BoxBuckets {
    BucketGrid grid;
    std::vector<std::size_t> start;   // per bucket, into entries; one more at the end
    std::vector<std::size_t> entries; // candidate numbers
};

void fill_box_buckets(BoxBuckets& b, const std::vector<std::size_t>& candidates,
                      const std::vector<Box>& boxes) {
    Box all = boxes[candidates[0]];
    for (std::size_t k : candidates) {
        all.west = std::min(all.west, boxes[k].west);
        all.east = std::max(all.east, boxes[k].east);
        all.south = std::min(all.south, boxes[k].south);
        all.north = std::max(all.north, boxes[k].north);
    }
    set_bucket_grid(b.grid, all, candidates.size());
    const BucketGrid& g = b.grid;
    const auto range = [&](const Box& box, int& c0, int& c1, int& r0, int& r1) {
        c0 = std::max(bucket_column(g, box.west) - 1, 0);
        c1 = std::min(bucket_column(g, box.east) + 1, g.nx - 1);
        r0 = std::max(bucket_row(g, box.south) - 1, 0);
        r1 = std::min(bucket_row(g, box.north) + 1, g.ny - 1);
    };
    b.start.assign(static_cast<std::size_t>(g.nx) * static_cast<std::size_t>(g.ny) + 1, 0);
    int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
    for (std::size_t k : candidates) {
        range(boxes[k], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) ++b.start[static_cast<std::size_t>(r) * g.nx + c + 1];
        }
    }
    for (std::size_t k = 1; k < b.start.size(); ++k) b.start[k] += b.start[k - 1];
    b.entries.resize(b.start.back());
    std::vector<std::size_t> fill(b.start.begin(), b.start.end() - 1);
    for (std::size_t a = 0; a < candidates.size(); ++a) {
        range(boxes[candidates[a]], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                b.entries[fill[static_cast<std::size_t>(r) * g.nx + c]++] = a;
            }
        }
    }
}

// The merge-list nodes by the buckets of a grid over all points the list will hold.
struct NodeBuckets {
    BucketGrid grid;
    std::vector<int> head; // first node of each bucket, -1 for none
    std::vector<int> next; // next node of the same bucket, by node
};

void add_to_buckets(NodeBuckets& b, const MergeTree& t, int n) {
    const std::size_t cell = bucket_of(b.grid, t.point[static_cast<std::size_t>(n)]);
    if (b.next.size() <= static_cast<std::size_t>(n))
        b.next.resize(static_cast<std::size_t>(n) + 1);
    b.next[static_cast<std::size_t>(n)] = b.head[cell];
    b.head[cell] = n;
}

// The merge-list node nearest to q (the first in the list among equally near ones) and its
// squared distance. Rings of buckets around q's bucket are searched until no point beyond them
// can be as near.
int nearest_node(const NodeBuckets& buckets, const MergeTree& t, const PolygonPoint& q,
                 double& best) {
    const BucketGrid& b = buckets.grid;
    const int cx = bucket_column(b, q.x);
    const int cy = bucket_row(b, q.y);
    // Points are put into buckets by rounded divisions: a point may lie that much beyond its
    // bucket's bounds.
    const double slack = 1.0E-6 * (b.width + b.height);
    int found = -1;
    int found_position = -1;
    best = 0.0;
    for (int ring = 0;; ++ring) {
        const int west = cx - ring, east = cx + ring, south = cy - ring, north = cy + ring;
        for (int r = std::max(south, 0); r <= std::min(north, b.ny - 1); ++r) {
            const bool edge_row = r == south || r == north;
            for (int c = std::max(west, 0); c <= std::min(east, b.nx - 1); ++c) {
                if (!edge_row && c != west && c != east) {
                    c = east - 1; // inside the ring: searched before
                    continue;
                }
                for (int n = buckets.head[static_cast<std::size_t>(r) * b.nx +
                                          static_cast<std::size_t>(c)];
                     n >= 0; n = buckets.next[static_cast<std::size_t>(n)]) {
                    const double d = squared_distance(t.point[static_cast<std::size_t>(n)], q);
                    if (found < 0 || d < best) {
                        best = d;
                        found = n;
                        found_position = -1;
                    } else if (d == best) {
                        if (found_position < 0) found_position = tree_position(t, found);
                        const int position = tree_position(t, n);
                        if (position < found_position) {
                            found = n;
                            found_position = position;
                        }
                    }
                }
            }
        }
        if (west <= 0 && east >= b.nx - 1 && south <= 0 && north >= b.ny - 1) break;
        if (found < 0) continue;
        // The nearest a point outside the searched block can be.
        double reach = 1.0E300;
        if (west > 0) reach = std::min(reach, q.x - (b.x0 + west * b.width));
        if (east < b.nx - 1) reach = std::min(reach, b.x0 + (east + 1) * b.width - q.x);
        if (south > 0) reach = std::min(reach, q.y - (b.y0 + south * b.height));
        if (north < b.ny - 1) reach = std::min(reach, b.y0 + (north + 1) * b.height - q.y);
        reach -= slack;
        if (reach > 0.0 && reach * reach > best * (1.0 + 1.0E-9)) break;
    }
    return found;
}

// Work space of join_holes, kept from one outline to the next.
struct MergeWork {
    MergeTree tree;
    NodeBuckets buckets;
    std::vector<PolygonPoint> hole;
    std::vector<int> stack;
};

void join_holes_with(std::span<const PolygonPoint> outline, const LoopList& holes,
                     std::vector<PolygonPoint>& merged, MergeWork& w) {
    if (holes.size() == 0) {
        merged.insert(merged.end(), outline.begin(), outline.end());
        return;
    }
    MergeTree& t = w.tree;
    clear_tree(t);
    Box all = bounding_box(outline);
    const Box hole_box = bounding_box(holes.points);
    all.west = std::min(all.west, hole_box.west);
    all.east = std::max(all.east, hole_box.east);
    all.south = std::min(all.south, hole_box.south);
    all.north = std::max(all.north, hole_box.north);
    const std::size_t total = outline.size() + holes.points.size() + 2 * holes.size();
    set_bucket_grid(w.buckets.grid, all, total / 2);
    w.buckets.head.assign(static_cast<std::size_t>(w.buckets.grid.nx) *
                              static_cast<std::size_t>(w.buckets.grid.ny),
                          -1);
    w.buckets.next.clear();
    w.buckets.next.reserve(total);
    for (const PolygonPoint& p : outline) {
        const int n = new_node(t, p);
        t.root = merge_trees(t, t.root, n);
        add_to_buckets(w.buckets, t, n);
    }
    for (std::size_t k = 0; k < holes.size(); ++k) {
        const std::span<const PolygonPoint> original = holes.loop(k);
        w.hole.assign(original.rbegin(), original.rend());
        const std::size_t n = w.hole.size();
        std::size_t best_hole = 0;
        int best_node = -1;
        double best = 0.0;
        for (std::size_t s = 0; s < n; ++s) {
            double d = 0.0;
            const int node = nearest_node(w.buckets, t, w.hole[s], d);
            if (best_node < 0 || d < best) {
                best = d;
                best_hole = s;
                best_node = node;
            }
        }
        // After the merge-list point: the hole from the chosen point round to it again, then
        // the merge-list point once more.
        const PolygonPoint again = t.point[static_cast<std::size_t>(best_node)];
        const int first_new = static_cast<int>(t.point.size());
        int block = -1;
        for (std::size_t s = 0; s < n; ++s) {
            block = merge_trees(t, block, new_node(t, w.hole[(best_hole + s) % n]));
        }
        block = merge_trees(t, block, new_node(t, w.hole[best_hole]));
        block = merge_trees(t, block, new_node(t, again));
        int before = -1;
        int after = -1;
        split_tree(t, t.root, tree_position(t, best_node) + 1, before, after);
        t.root = merge_trees(t, merge_trees(t, before, block), after);
        t.parent[static_cast<std::size_t>(t.root)] = -1;
        for (int node = first_new; node < static_cast<int>(t.point.size()); ++node) {
            add_to_buckets(w.buckets, t, node);
        }
    }
    append_in_order(t, merged, w.stack);
}

// Nearest integer, halves away from zero, in the single precision of the level and cell values;
// kept as a real so that values far beyond the integer range compare safely.
double nearest_whole(float value) {
    const float whole = std::trunc(std::fabs(value) + 0.5F);
    return value < 0.0F ? -static_cast<double>(whole) : static_cast<double>(whole);
}

// The zone number as written (an I8 field shows asterisks for what does not fit).
long long zone_number(double zone) {
    return static_cast<long long>(std::clamp(zone, -9.0E18, 9.0E18));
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

bool point_in_polygon(float px, float py, std::span<const PolygonPoint> polygon) {
    if (polygon.empty()) return false;
    return inside(px, py, polygon, bounding_box(polygon));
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

void merge_holes(const ZoneLoops& zone, LoopList& polygons) {
    polygons.clear();
    const LoopList& loops = zone.loops;
    const std::size_t count = loops.size();
    if (count < 2) {
        polygons = loops;
        return;
    }
    std::vector<Box> boxes(count);
    for (std::size_t k = 0; k < count; ++k) boxes[k] = bounding_box(loops.loop(k));
    // A hole lies inside a loop when its inner point does: the loops touch at most at nodes
    // and never cross, and the inner point lies clear of every grid line. The holes are kept
    // by the x of that point, so that each outline looks only at the holes within its
    // east-west extent.
    std::vector<std::size_t> holes;
    for (std::size_t k = 0; k < count; ++k) {
        if (zone.outline[k] == 0) holes.push_back(k);
    }
    const auto probe = [&](std::size_t k) -> const PolygonPoint& { return zone.inner_point[k]; };
    std::sort(holes.begin(), holes.end(), [&](std::size_t a, std::size_t b) {
        return probe(a).x < probe(b).x || (probe(a).x == probe(b).x && a < b);
    });
    std::vector<std::uint8_t> joined(count, 0);
    std::vector<std::size_t> candidates;
    std::vector<std::uint8_t> struck;
    BoxBuckets box_buckets;
    LoopList kept;
    MergeWork work;
    for (std::size_t o = 0; o < count; ++o) {
        if (zone.outline[o] == 0) continue;
        const std::span<const PolygonPoint> outer = loops.loop(o);
        candidates.clear();
        auto h = std::lower_bound(holes.begin(), holes.end(), boxes[o].west,
                                  [&](std::size_t k, float x) { return probe(k).x < x; });
        for (; h != holes.end() && probe(*h).x <= boxes[o].east; ++h) {
            if (joined[*h] != 0) continue;
            if (inside(probe(*h).x, probe(*h).y, outer, boxes[o])) candidates.push_back(*h);
        }
        std::sort(candidates.begin(), candidates.end()); // in loop order
        // A candidate inside another candidate belongs to an island further in. Candidates
        // are taken in order, so a later one is never struck off yet when an earlier one is
        // tested against it.
        struck.assign(candidates.size(), 0);
        if (candidates.size() >= 2) {
            fill_box_buckets(box_buckets, candidates, boxes);
            for (std::size_t a = 0; a < candidates.size(); ++a) {
                const PolygonPoint& point = probe(candidates[a]);
                const std::size_t bucket = bucket_of(box_buckets.grid, point);
                for (std::size_t e = box_buckets.start[bucket]; e < box_buckets.start[bucket + 1];
                     ++e) {
                    const std::size_t b = box_buckets.entries[e];
                    if (b == a || struck[b] != 0) continue;
                    if (inside(point.x, point.y, loops.loop(candidates[b]), boxes[candidates[b]])) {
                        struck[a] = 1;
                        break;
                    }
                }
            }
        }
        kept.clear();
        for (std::size_t a = 0; a < candidates.size(); ++a) {
            if (struck[a] != 0) continue;
            // Joining turns the hole round, so that it runs against its outline; a hole that
            // runs against it already is turned round first.
            const std::span<const PolygonPoint> hole = loops.loop(candidates[a]);
            kept.starts.push_back(kept.points.size());
            if (zone.clockwise[candidates[a]] == zone.clockwise[o]) {
                kept.points.insert(kept.points.end(), hole.begin(), hole.end());
            } else {
                kept.points.insert(kept.points.end(), hole.rbegin(), hole.rend());
            }
            joined[candidates[a]] = 1;
        }
        polygons.starts.push_back(polygons.points.size());
        join_holes_with(outer, kept, polygons.points, work);
    }
}

void join_holes(std::span<const PolygonPoint> outline, const LoopList& holes,
                std::vector<PolygonPoint>& merged) {
    MergeWork work;
    join_holes_with(outline, holes, merged, work);
}

void contour_zones(Console& console, std::span<float> matrix, std::span<const float> xedge,
                   std::span<const float> yedge, const ZoneWindow& window,
                   const ZoneSettings& settings,
                   const std::function<void(std::string_view)>& write) {
    const int nlevs = settings.nlevs;
    if (nlevs < 2) return;
    const int ncol = static_cast<int>(xedge.size()) - 1;
    const int nrow = static_cast<int>(yedge.size()) - 1;
    const int mode = settings.zone_mode;
    const bool range_mode = mode != 0;
    const float taken = 10.0F * settings.retained_maximum;
    const int ncolors = settings.colors != nullptr ? settings.colors->count() : 0;

    ZoneCells cells;
    prepare_zone_cells(cells, ncol, nrow, window);
    ZoneLoops loops;
    LoopList polygons;
    WalkWork walk;
    std::string text;
    std::string line;
    PlotColour colour;

    // Zones RE + 1 to nlevs (a zone mode at or beyond nlevs leaves none, without overflow).
    const int first_zone = !range_mode ? 1 : mode >= nlevs ? nlevs + 1 : std::max(mode + 1, 2);
    for (int g = first_zone; g <= nlevs; ++g) {
        text.clear();
        line.clear();
        float lo = 0.0F;
        float hi = 0.0F;
        double zone = 0.0;
        if (range_mode) {
            const float first = settings.levels[static_cast<std::size_t>(g - 2)];
            const float second = settings.levels[static_cast<std::size_t>(g - 1)];
            lo = std::min(first, second);
            hi = std::max(first, second);
            append_range_caption(line, lo, hi);
        } else {
            zone = nearest_whole(settings.levels[static_cast<std::size_t>(g - 1)]);
            append_zone_caption(line, zone_number(zone));
        }
        console.out << line;

        clear_members(cells);
        bool any = false;
        for (int r = window.first_row; r <= window.last_row; ++r) {
            float* row = matrix.data() + static_cast<std::size_t>(r - 1) * ncol;
            std::uint8_t* flags = cells.member.data() + cells.index(0, r);
            for (int c = window.first_column; c <= window.last_column; ++c) {
                const float z = row[c - 1];
                const bool member = range_mode ? (lo < z && z <= hi) : nearest_whole(z) == zone;
                if (member) {
                    flags[c] = 1;
                    row[c - 1] = taken;
                    any = true;
                }
            }
        }
        if (!any) continue;

        loops.clear();
        walk_boundaries(cells, xedge, yedge, loops, walk);
        merge_holes(loops, polygons);

        if (ncolors >= 1) {
            int number = (g - 1) % ncolors + (mode % 2 == 0 ? 1 : 0);
            if (number == 0) number = ncolors;
            colour = colour_from_text(
                settings.colors->entries[static_cast<std::size_t>(number - 1)].text);
        } else {
            const float step = 1.0F / static_cast<float>(nlevs - mode);
            colour = colour_from_components(0.0, 0.0, static_cast<float>(g - mode) * step);
        }
        append_fill_colour(text, colour);
        append_line_colour(text, colour);
        for (std::size_t k = 0; k < polygons.size(); ++k) {
            if (range_mode) {
                append_range_caption(text, settings.levels[static_cast<std::size_t>(g - 2)],
                                     settings.levels[static_cast<std::size_t>(g - 1)]);
            } else {
                append_zone_caption(text, zone_number(zone));
            }
            const std::span<const PolygonPoint> polygon = polygons.loop(k);
            append_polygon_vertex(text, polygon[0].x, polygon[0].y);
            PolygonPoint last = polygon[0];
            for (std::size_t p = 1; p < polygon.size(); ++p) {
                if (distance(last, polygon[p]) > 1.0E-5) {
                    append_polygon_vertex(text, polygon[p].x, polygon[p].y);
                    last = polygon[p];
                }
            }
        }
        write(text);
    }
    text.clear();
    append_plot_end(text);
    write(text);
}

} // namespace gw
