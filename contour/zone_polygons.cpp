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

// One walk from node (i, r), trying the first move in the order after a move `first`.
void walk_from(ZoneCells& cells, std::span<const float> xedge, std::span<const float> yedge, int i,
               int r, Direction first, std::vector<PolygonPoint>& walk) {
    walk.clear();
    walk.push_back(node_point(xedge, yedge, i, r));
    Direction last = first;
    for (;;) {
        const Direction tries[3] = {right_of(last), last, left_of(last)};
        bool moved = false;
        for (Direction d : tries) {
            std::size_t segment = 0;
            bool east_west = false;
            if (!can_move(cells, i, r, d, segment, east_west)) continue;
            (east_west ? cells.east_west : cells.north_south)[segment] = 1;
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
            walk.push_back(node_point(xedge, yedge, i, r));
            last = d;
            moved = true;
            break;
        }
        if (!moved) return;
    }
}

// The cell holding (x, y): the first column with XEDGE(c) <= x <= XEDGE(c + 1) and the row
// with YEDGE(r + 1) <= y < YEDGE(r). False when the point lies outside the grid.
bool cell_at(std::span<const float> xedge, std::span<const float> yedge, float x, float y,
             int& column, int& row) {
    const int ncol = static_cast<int>(xedge.size()) - 1;
    const int nrow = static_cast<int>(yedge.size()) - 1;
    if (ncol < 1 || nrow < 1) return false;
    // First c (1..NCOL) with x <= XEDGE(c + 1).
    int lo = 1, hi = ncol + 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (x <= xedge[static_cast<std::size_t>(mid)]) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    if (lo > ncol || !(xedge[static_cast<std::size_t>(lo - 1)] <= x)) return false;
    column = lo;
    // First r (1..NROW) with YEDGE(r + 1) <= y; the edges decrease to the south.
    lo = 1, hi = nrow + 1;
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (yedge[static_cast<std::size_t>(mid)] <= y) {
            hi = mid;
        } else {
            lo = mid + 1;
        }
    }
    if (lo > nrow || !(y < yedge[static_cast<std::size_t>(lo - 1)])) return false;
    row = lo;
    return true;
}

// How far the test points lie off a loop's first point: one model unit, but less on a grid
// with cells of 2 units or less, so that each test point lies inside one of the four cells
// around that node and not on a grid line or in a cell further off.
float test_offset(std::span<const float> xedge, std::span<const float> yedge) {
    float offset = 1.0F;
    for (const std::span<const float> edges : {xedge, yedge}) {
        for (std::size_t k = 1; k < edges.size(); ++k) {
            const float half = 0.5F * std::fabs(edges[k] - edges[k - 1]);
            if (half > 0.0F && half < offset) offset = half;
        }
    }
    return offset;
}

// Whether a loop is an outline of the zone: a test point diagonally off its first point,
// inside the loop if one of the four is, lies in a member cell.
bool is_outline(const ZoneCells& cells, std::span<const float> xedge, std::span<const float> yedge,
                std::span<const PolygonPoint> loop, const Box& box, float offset) {
    const float x0 = loop[0].x;
    const float y0 = loop[0].y;
    const PolygonPoint tests[4] = {{x0 + offset, y0 - offset},
                                   {x0 + offset, y0 + offset},
                                   {x0 - offset, y0 + offset},
                                   {x0 - offset, y0 - offset}};
    PolygonPoint test = tests[3];
    for (const PolygonPoint& t : tests) {
        if (inside(t.x, t.y, loop, box)) {
            test = t;
            break;
        }
    }
    int column = 0, row = 0;
    if (!cell_at(xedge, yedge, test.x, test.y, column, row)) return false;
    return cells.is_member(column, row);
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
                     LoopList& loops, std::vector<PolygonPoint>& walk) {
    const ZoneWindow& w = cells.window;
    for (int r = w.first_row - 1; r <= w.last_row + 1; ++r) {
        const auto from = static_cast<std::ptrdiff_t>(cells.index(w.first_column - 1, r));
        const int count = w.last_column - w.first_column + 3;
        std::fill_n(cells.east_west.begin() + from, count, std::uint8_t{0});
        std::fill_n(cells.north_south.begin() + from, count, std::uint8_t{0});
    }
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
            walk_from(cells, xedge, yedge, i, r, after, walk);
            if (walk.size() < 4) continue;
            loops.starts.push_back(loops.points.size());
            simplify_loop(walk, loops.points);
        }
    }
}

void merge_holes(const ZoneCells& cells, std::span<const float> xedge, std::span<const float> yedge,
                 const LoopList& loops, LoopList& polygons) {
    polygons.clear();
    const std::size_t count = loops.size();
    if (count < 2) {
        polygons = loops;
        return;
    }
    std::vector<Box> boxes(count);
    std::vector<std::uint8_t> outline(count, 0);
    const float offset = test_offset(xedge, yedge);
    for (std::size_t k = 0; k < count; ++k) {
        boxes[k] = bounding_box(loops.loop(k));
        outline[k] = is_outline(cells, xedge, yedge, loops.loop(k), boxes[k], offset) ? 1 : 0;
    }
    // The holes by the x of their first point, so that each outline looks only at the holes
    // that start within its east-west extent.
    std::vector<std::size_t> holes;
    for (std::size_t k = 0; k < count; ++k) {
        if (outline[k] == 0) holes.push_back(k);
    }
    const auto first_x = [&](std::size_t k) { return loops.loop(k)[0].x; };
    std::sort(holes.begin(), holes.end(), [&](std::size_t a, std::size_t b) {
        return first_x(a) < first_x(b) || (first_x(a) == first_x(b) && a < b);
    });
    std::vector<std::uint8_t> joined(count, 0);
    std::vector<std::size_t> candidates;
    std::vector<std::uint8_t> struck;
    std::vector<PolygonPoint> merged;
    std::vector<PolygonPoint> hole;
    std::vector<PolygonPoint> next;
    for (std::size_t o = 0; o < count; ++o) {
        if (outline[o] == 0) continue;
        const std::span<const PolygonPoint> outer = loops.loop(o);
        candidates.clear();
        auto h = std::lower_bound(holes.begin(), holes.end(), boxes[o].west,
                                  [&](std::size_t k, float x) { return first_x(k) < x; });
        for (; h != holes.end() && first_x(*h) <= boxes[o].east; ++h) {
            if (joined[*h] != 0) continue;
            const PolygonPoint& first = loops.loop(*h)[0];
            if (inside(first.x, first.y, outer, boxes[o])) candidates.push_back(*h);
        }
        std::sort(candidates.begin(), candidates.end()); // in loop order
        // A candidate inside another candidate belongs to an island further in.
        struck.assign(candidates.size(), 0);
        if (candidates.size() >= 2) {
            for (std::size_t a = 0; a < candidates.size(); ++a) {
                const PolygonPoint& first = loops.loop(candidates[a])[0];
                for (std::size_t b = 0; b < candidates.size(); ++b) {
                    if (b == a || struck[b] != 0) continue;
                    if (inside(first.x, first.y, loops.loop(candidates[b]), boxes[candidates[b]])) {
                        struck[a] = 1;
                        break;
                    }
                }
            }
        }
        merged.assign(outer.begin(), outer.end());
        for (std::size_t a = 0; a < candidates.size(); ++a) {
            if (struck[a] != 0) continue;
            const std::span<const PolygonPoint> original = loops.loop(candidates[a]);
            hole.assign(original.rbegin(), original.rend());
            std::size_t best_hole = 0;
            std::size_t best_merge = 0;
            double best = 0.0;
            bool found = false;
            for (std::size_t s = 0; s < hole.size(); ++s) {
                for (std::size_t b = 0; b < merged.size(); ++b) {
                    const double d = squared_distance(merged[b], hole[s]);
                    if (!found || d < best) {
                        best = d;
                        best_hole = s;
                        best_merge = b;
                        found = true;
                    }
                }
            }
            next.clear();
            next.insert(next.end(), merged.begin(),
                        merged.begin() + static_cast<std::ptrdiff_t>(best_merge) + 1);
            for (std::size_t t = 0; t < hole.size(); ++t) {
                next.push_back(hole[(best_hole + t) % hole.size()]);
            }
            next.push_back(hole[best_hole]);
            next.insert(next.end(), merged.begin() + static_cast<std::ptrdiff_t>(best_merge),
                        merged.end());
            merged.swap(next);
            joined[candidates[a]] = 1;
        }
        polygons.starts.push_back(polygons.points.size());
        polygons.points.insert(polygons.points.end(), merged.begin(), merged.end());
    }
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
    LoopList loops;
    LoopList polygons;
    std::vector<PolygonPoint> walk;
    std::string text;
    std::string line;
    PlotColour colour;

    for (int g = range_mode ? std::max(mode + 1, 2) : 1; g <= nlevs; ++g) {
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
        merge_holes(cells, xedge, yedge, loops, polygons);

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
