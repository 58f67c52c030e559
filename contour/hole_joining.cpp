#include "contour/hole_joining.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "contour/point_sequence.hpp"

namespace gw {

namespace {

// How holes are joined.
// A zone may hold tens of thousands of holes (scattered cells of other values inside one
// range). The merge list of an outline is therefore kept as a tree ordered by position
// (point_sequence.hpp), so that a hole is spliced in without moving the points after it, with a
// grid of buckets over its points, so that the point nearest to a hole point is found among its
// neighbours only. The pair chosen is the one the plain search over all pairs would choose: the
// smallest distance, and among equal distances the first hole point, then the first merge-list
// point.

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

void add_to_buckets(NodeBuckets& b, const PointSequence& t, int n) {
    const std::size_t cell = bucket_of(b.grid, t.point[static_cast<std::size_t>(n)]);
    if (b.next.size() <= static_cast<std::size_t>(n))
        b.next.resize(static_cast<std::size_t>(n) + 1);
    b.next[static_cast<std::size_t>(n)] = b.head[cell];
    b.head[cell] = n;
}

// The merge-list node nearest to q (the first in the list among equally near ones) and its
// squared distance. Rings of buckets around q's bucket are searched until no point beyond them
// can be as near.
int nearest_node(const NodeBuckets& buckets, const PointSequence& t, const PolygonPoint& q,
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
                        if (found_position < 0) found_position = node_position(t, found);
                        const int position = node_position(t, n);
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
    PointSequence tree;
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
    PointSequence& t = w.tree;
    clear_sequence(t);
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
        const int n = new_point(t, p);
        t.root = join_sequences(t, t.root, n);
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
            block = join_sequences(t, block, new_point(t, w.hole[(best_hole + s) % n]));
        }
        block = join_sequences(t, block, new_point(t, w.hole[best_hole]));
        block = join_sequences(t, block, new_point(t, again));
        int before = -1;
        int after = -1;
        split_sequence(t, t.root, node_position(t, best_node) + 1, before, after);
        t.root = join_sequences(t, join_sequences(t, before, block), after);
        t.parent[static_cast<std::size_t>(t.root)] = -1;
        for (int node = first_new; node < static_cast<int>(t.point.size()); ++node) {
            add_to_buckets(w.buckets, t, node);
        }
    }
    append_in_order(t, merged, w.stack);
}

} // namespace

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
            if (point_in_polygon(probe(*h).x, probe(*h).y, outer, boxes[o]))
                candidates.push_back(*h);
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
                    if (point_in_polygon(point.x, point.y, loops.loop(candidates[b]),
                                         boxes[candidates[b]])) {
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

} // namespace gw
