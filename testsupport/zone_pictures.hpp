#pragma once
// For the tests of confill's zones: grids of square cells, member cells drawn as pictures, and
// their loops as the boundary walk and the hole joining leave them; and hole joining the plain
// way, every hole point against every merge-list point, to check the quick one against.
//
//   const Traced t = trace(TestGrid(5, 5), {".....", ".###.", ".#.#.", ".###.", "....."});
//   // t.zone.loops: the outline and its hole; t.polygons: the one polygon, the hole joined

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "contour/hole_joining.hpp"
#include "contour/polygon_geometry.hpp"
#include "contour/zone_walk.hpp"

namespace gw::testing {

// A grid of square cells (10 units wide unless told) whose south-west corner lies at (0, 0).
struct TestGrid {
    int ncol = 0;
    int nrow = 0;
    std::vector<float> xedge;
    std::vector<float> yedge;
    TestGrid(int columns, int rows, float width = 10.0F) : ncol(columns), nrow(rows) {
        for (int i = 0; i <= ncol; ++i) xedge.push_back(width * static_cast<float>(i));
        for (int r = 0; r <= nrow; ++r) yedge.push_back(width * static_cast<float>(nrow - r));
    }
    ZoneWindow whole() const { return ZoneWindow{1, ncol, 1, nrow}; }
};

// Member cells from a picture: one text per row, north first, '#' for a member.
inline void mark(ZoneCells& cells, const std::vector<std::string>& picture) {
    for (std::size_t r = 0; r < picture.size(); ++r) {
        for (std::size_t c = 0; c < picture[r].size(); ++c) {
            if (picture[r][c] == '#') {
                cells.member[cells.index(static_cast<int>(c) + 1, static_cast<int>(r) + 1)] = 1;
            }
        }
    }
}

using Points = std::vector<PolygonPoint>;

inline Points as_points(std::span<const PolygonPoint> loop) {
    return Points(loop.begin(), loop.end());
}

struct Traced {
    ZoneLoops zone;
    LoopList polygons;
};

inline Traced trace(const TestGrid& grid, const std::vector<std::string>& picture) {
    ZoneCells cells;
    prepare_zone_cells(cells, grid.ncol, grid.nrow, grid.whole());
    mark(cells, picture);
    Traced traced;
    WalkWork work;
    walk_boundaries(cells, grid.xedge, grid.yedge, traced.zone, work);
    merge_holes(traced.zone, traced.polygons);
    return traced;
}

// Joining holes the plain way: every hole point against every merge-list point.
inline Points plain_join(std::span<const PolygonPoint> outline, const LoopList& holes) {
    Points merged(outline.begin(), outline.end());
    for (std::size_t k = 0; k < holes.size(); ++k) {
        const std::span<const PolygonPoint> original = holes.loop(k);
        const Points hole(original.rbegin(), original.rend());
        std::size_t best_s = 0, best_b = 0;
        double best = -1.0;
        for (std::size_t s = 0; s < hole.size(); ++s) {
            for (std::size_t b = 0; b < merged.size(); ++b) {
                const double dx = static_cast<double>(hole[s].x) - merged[b].x;
                const double dy = static_cast<double>(hole[s].y) - merged[b].y;
                const double d = dx * dx + dy * dy;
                if (best < 0.0 || d < best) best = d, best_s = s, best_b = b;
            }
        }
        Points next(merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(best_b) + 1);
        for (std::size_t t = 0; t < hole.size(); ++t)
            next.push_back(hole[(best_s + t) % hole.size()]);
        next.push_back(hole[best_s]);
        next.insert(next.end(), merged.begin() + static_cast<std::ptrdiff_t>(best_b), merged.end());
        merged.swap(next);
    }
    return merged;
}

} // namespace gw::testing
