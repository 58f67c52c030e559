#pragma once
// Polygon points and loops of confill's zones, and the plane geometry the boundary walk, the
// hole joining and the Polygon output share: bounding boxes, the point-in-polygon test and
// distances. Small and called in the inner loops, so all of it is inline.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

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

// A bounding box in map coordinates.
struct Box {
    float west = 0.0F, east = 0.0F, south = 0.0F, north = 0.0F;
};

inline Box bounding_box(std::span<const PolygonPoint> polygon) {
    Box box{polygon[0].x, polygon[0].x, polygon[0].y, polygon[0].y};
    for (const PolygonPoint& p : polygon) {
        box.west = std::min(box.west, p.x);
        box.east = std::max(box.east, p.x);
        box.south = std::min(box.south, p.y);
        box.north = std::max(box.north, p.y);
    }
    return box;
}

// Whether (px, py) lies inside the closed point list, whose bounding box is `box`: the
// crossings of the polygon's edges with the vertical line x = px, sorted north to south, are
// taken in pairs; a point strictly between the two crossings of a pair is inside. So the point
// is inside when an odd number of crossings lie north of it, none at its own y, and at least
// one south of it.
inline bool point_in_polygon(float px, float py, std::span<const PolygonPoint> polygon,
                             const Box& box) {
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

// The same without a box known.
inline bool point_in_polygon(float px, float py, std::span<const PolygonPoint> polygon) {
    if (polygon.empty()) return false;
    return point_in_polygon(px, py, polygon, bounding_box(polygon));
}

inline double distance(const PolygonPoint& a, const PolygonPoint& b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

inline double squared_distance(const PolygonPoint& a, const PolygonPoint& b) {
    const double dx = static_cast<double>(b.x) - a.x;
    const double dy = static_cast<double>(b.y) - a.y;
    return dx * dx + dy * dy;
}

} // namespace gw
