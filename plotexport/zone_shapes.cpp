#include "plotexport/zone_shapes.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace gw {

namespace {

// Whether (px, py) lies inside the closed ring, by the parity of the crossings of a ray to the
// east.
bool inside(std::span<const PlotVertex> ring, double px, double py) {
    bool in = false;
    for (std::size_t k = 0; k + 1 < ring.size(); ++k) {
        const PlotVertex& a = ring[k];
        const PlotVertex& b = ring[k + 1];
        if ((a.y <= py) == (b.y <= py)) continue;
        const double x = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x > px) in = !in;
    }
    return in;
}

bool same_caption(const PlotPath& a, const PlotPath& b) {
    return a.has_range == b.has_range && a.is_zone == b.is_zone && a.low == b.low &&
           a.high == b.high && a.fill == b.fill;
}

} // namespace

double twice_signed_area(std::span<const PlotVertex> ring) {
    double sum = 0.0;
    for (std::size_t k = 0; k + 1 < ring.size(); ++k)
        sum += ring[k].x * ring[k + 1].y - ring[k + 1].x * ring[k].y;
    return sum;
}

std::vector<ShapeRing> simple_rings(std::span<const PlotVertex> ring) {
    // The distinct points, and the ring as their numbers without repeats in a row.
    std::map<std::pair<double, double>, std::size_t> numbers;
    std::vector<PlotVertex> points;
    std::vector<std::size_t> walk;
    for (const PlotVertex& p : ring) {
        const auto [at, added] = numbers.try_emplace({p.x, p.y}, points.size());
        if (added) points.push_back(p);
        if (walk.empty() || walk.back() != at->second) walk.push_back(at->second);
    }
    while (walk.size() > 1 && walk.back() == walk.front()) walk.pop_back();
    if (walk.size() < 3) return {};

    // The segments that remain once each segment run both ways (a cut) is dropped.
    std::vector<std::multiset<std::size_t>> next(points.size());
    std::size_t remaining = 0;
    for (std::size_t k = 0; k < walk.size(); ++k) {
        const std::size_t from = walk[k];
        const std::size_t to = walk[(k + 1) % walk.size()];
        const auto back = next[to].find(from);
        if (back != next[to].end()) {
            next[to].erase(back);
            --remaining;
        } else {
            next[from].insert(to);
            ++remaining;
        }
    }

    // Closed walks along the remaining segments, each cut into simple rings where it comes back
    // to a point it has passed.
    std::vector<ShapeRing> rings;
    std::vector<std::size_t> on_walk(points.size(), 0); // position on the stack + 1, or 0
    for (std::size_t start = 0; remaining > 0 && start < points.size(); ++start) {
        while (!next[start].empty()) {
            std::vector<std::size_t> stack{start};
            on_walk[start] = 1;
            std::size_t at = start;
            while (!next[at].empty()) {
                const std::size_t to = *next[at].begin();
                next[at].erase(next[at].begin());
                --remaining;
                if (on_walk[to] != 0) {
                    const std::size_t from = on_walk[to] - 1;
                    ShapeRing simple;
                    for (std::size_t k = from; k < stack.size(); ++k)
                        simple.push_back(points[stack[k]]);
                    simple.push_back(points[to]);
                    for (std::size_t k = from + 1; k < stack.size(); ++k) on_walk[stack[k]] = 0;
                    stack.resize(from + 1);
                    if (simple.size() >= 4) rings.push_back(std::move(simple));
                } else {
                    on_walk[to] = stack.size() + 1;
                    stack.push_back(to);
                }
                at = to;
            }
            for (const std::size_t k : stack) on_walk[k] = 0;
        }
    }
    return rings;
}

std::vector<ZoneShape> zone_shapes(const PlotLayer& layer) {
    std::vector<ZoneShape> zones;
    for (std::size_t p = 0; p < layer.paths.size(); ++p) {
        if (zones.empty() || !same_caption(layer.paths[zones.back().first_path], layer.paths[p])) {
            zones.push_back(ZoneShape{p, 0, {}});
        }
        ++zones.back().path_count;
    }
    for (ZoneShape& zone : zones) {
        std::vector<ShapeRing> holes;
        for (std::size_t p = zone.first_path; p < zone.first_path + zone.path_count; ++p) {
            const PlotPath& path = layer.paths[p];
            std::vector<ShapeRing> rings = simple_rings(
                std::span<const PlotVertex>(layer.vertices).subspan(path.first, path.count));
            if (rings.empty()) continue;
            // The ring's largest part is an outline; parts of its sense are outlines too.
            double largest = 0.0;
            for (const ShapeRing& ring : rings) {
                const double area = twice_signed_area(ring);
                if (std::fabs(area) > std::fabs(largest)) largest = area;
            }
            for (ShapeRing& ring : rings) {
                const double area = twice_signed_area(ring);
                if (area == 0.0) continue;
                // Outlines anticlockwise and holes clockwise, as a GIS expects them.
                const bool outline = (area > 0.0) == (largest > 0.0);
                if ((area > 0.0) != outline) std::reverse(ring.begin(), ring.end());
                if (outline)
                    zone.polygons.push_back(ShapePolygon{std::move(ring), {}});
                else
                    holes.push_back(std::move(ring));
            }
        }
        // Each hole into the smallest outline that holds the middle of its first segment; a
        // hole that no outline holds stands as an outline of its own.
        for (ShapeRing& hole : holes) {
            const double px = 0.5 * (hole[0].x + hole[1].x);
            const double py = 0.5 * (hole[0].y + hole[1].y);
            ShapePolygon* owner = nullptr;
            double owner_area = 0.0;
            for (ShapePolygon& polygon : zone.polygons) {
                const double area = std::fabs(twice_signed_area(polygon.outline));
                if ((owner == nullptr || area < owner_area) && inside(polygon.outline, px, py)) {
                    owner = &polygon;
                    owner_area = area;
                }
            }
            if (owner != nullptr) {
                owner->holes.push_back(std::move(hole));
            } else {
                std::reverse(hole.begin(), hole.end());
                zone.polygons.push_back(ShapePolygon{std::move(hole), {}});
            }
        }
    }
    return zones;
}

} // namespace gw
