#pragma once
// For the tests of confill's zones: reads the zones back from Polygon-file text and checks that
// the rings of each zone paint exactly the zone's cells, under the non-zero winding rule and
// under the even-odd rule, with no two rings covering the same cell and with ring areas that
// add up to the area of the cells. Written independently of the contouring code: every edge of
// a ring counts, including the cuts that join a hole to its outline.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <functional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace gw::testing {

struct RingPoint {
    double x = 0.0;
    double y = 0.0;
};
using Ring = std::vector<RingPoint>;

// The rings of one zone, in the order written.
struct FilledZone {
    std::vector<Ring> rings;
};

// The zones of a Polygon file (or of the text contour_zones writes): a FillColor line opens a
// zone, a caption line opens a ring, every line that does not start with a quote (and is not a
// header line) is a vertex.
inline std::vector<FilledZone> read_polygon_zones(std::string_view text) {
    std::vector<FilledZone> zones;
    std::istringstream in{std::string(text)};
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("\" FillColor:", 0) == 0) {
            zones.emplace_back();
        } else if (line.rfind("\" Range is", 0) == 0 || line.rfind("\" Zone is", 0) == 0) {
            if (!zones.empty()) zones.back().rings.emplace_back();
        } else if (!line.empty() && line[0] != '"' && !zones.empty() &&
                   !zones.back().rings.empty()) {
            std::istringstream values(line);
            RingPoint p;
            if (values >> p.x >> p.y) zones.back().rings.back().push_back(p);
        }
    }
    return zones;
}

// Twice the signed area of a ring (positive when it runs anticlockwise); the ring is closed
// from its last point to its first.
inline double twice_signed_area(const Ring& ring) {
    double sum = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const RingPoint& a = ring[k];
        const RingPoint& b = ring[(k + 1) % ring.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// Winding number and crossing count of the ray from (px, py) to the east, half-open in y so
// that an edge passed twice, once each way, adds nothing to either.
inline void ray_counts(const Ring& ring, double px, double py, int& winding, int& crossings) {
    winding = 0;
    crossings = 0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const RingPoint& a = ring[k];
        const RingPoint& b = ring[(k + 1) % ring.size()];
        const bool up = a.y <= py && b.y > py;
        const bool down = b.y <= py && a.y > py;
        if (!up && !down) continue;
        const double x = a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x <= px) continue;
        ++crossings;
        winding += up ? 1 : -1;
    }
}

// What is wrong with the fill of one zone on the grid of `xedge` and `yedge` (node columns west
// to east, node rows north to south), or an empty text: `member(c, r)` tells whether cell
// (c, r), counted from 1, belongs to the zone.
inline std::string zone_fill_faults(const FilledZone& zone, std::span<const float> xedge,
                                    std::span<const float> yedge,
                                    const std::function<bool(int, int)>& member) {
    const int ncol = static_cast<int>(xedge.size()) - 1;
    const int nrow = static_cast<int>(yedge.size()) - 1;
    std::ostringstream faults;
    double cell_area = 0.0;
    int wrong = 0;
    for (int r = 1; r <= nrow; ++r) {
        for (int c = 1; c <= ncol; ++c) {
            const double x0 = xedge[static_cast<std::size_t>(c - 1)];
            const double x1 = xedge[static_cast<std::size_t>(c)];
            const double y0 = yedge[static_cast<std::size_t>(r)];
            const double y1 = yedge[static_cast<std::size_t>(r - 1)];
            const double px = 0.5 * (x0 + x1);
            const double py = 0.5 * (y0 + y1);
            const bool is_member = member(c, r);
            if (is_member) cell_area += (x1 - x0) * (y1 - y0);
            int total_winding = 0;
            int painted_nonzero = 0; // rings that paint the centre by the non-zero rule
            int painted_even_odd = 0;
            for (const Ring& ring : zone.rings) {
                int winding = 0;
                int crossings = 0;
                ray_counts(ring, px, py, winding, crossings);
                total_winding += winding;
                if (winding != 0) ++painted_nonzero;
                if (crossings % 2 == 1) ++painted_even_odd;
                if (std::abs(winding) > 1) {
                    faults << " cell (" << c << ", " << r << ") has winding number " << winding
                           << ";";
                }
            }
            const int expected = is_member ? 1 : 0;
            if (painted_nonzero != expected || painted_even_odd != expected ||
                std::abs(total_winding) != expected) {
                if (++wrong <= 5) {
                    faults << " cell (" << c << ", " << r << ") "
                           << (is_member ? "member" : "not a member") << " painted by "
                           << painted_nonzero << " rings (non-zero), " << painted_even_odd
                           << " (even-odd);";
                }
            }
        }
    }
    if (wrong > 5) faults << " and " << wrong - 5 << " more cells;";
    // The vertices are written to 8 digits: the areas may differ by what that moves the edges.
    double ring_area = 0.0;
    double slack = 1.0E-9;
    for (const Ring& ring : zone.rings) {
        ring_area += std::fabs(0.5 * twice_signed_area(ring));
        for (std::size_t k = 0; k < ring.size(); ++k) {
            const RingPoint& a = ring[k];
            const RingPoint& b = ring[(k + 1) % ring.size()];
            const double scale = std::max({std::fabs(a.x), std::fabs(a.y), 1.0});
            slack += 1.0E-7 * scale * (std::fabs(b.x - a.x) + std::fabs(b.y - a.y));
        }
    }
    if (std::fabs(ring_area - cell_area) > slack) {
        faults << " ring areas add up to " << ring_area << ", the cells to " << cell_area << ";";
    }
    return faults.str();
}

} // namespace gw::testing
