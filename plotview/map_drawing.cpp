/*
 * Turns a set of plot layers into a finished map picture in two steps. map_layout comes first: it
 * fits the frame round the data, builds the legend rows and works out the picture's size, with a
 * text measure in place of a canvas. draw_map then takes that layout with the same layers and
 * draws the layers, their labels, the frame and the legend column onto a Canvas. Both steps go
 * through the same helpers (bubble_scale, bubble_radius, line_pixels, label_number), which keeps
 * the legend in step with the map. Map positions become pixels through picture_x and picture_y.
 */
#include "plotview/map_drawing.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include "system/platform.hpp"

namespace gw {

namespace {

// A point is 1/72 inch and the canvas has 96 pixels an inch: 96 / 72 = 4/3.
constexpr double PIXELS_PER_POINT = 4.0 / 3.0;
// Bounds the loop in frame_ticks; the steps chosen there give about ten ticks at most, so the
// bound is not reached in normal use.
constexpr int MOST_TICKS = 40;

// The picture around the frame, in pixels.
constexpr double FRAME_LEFT = 110.0;  // the y ticks' texts and the y axis title
constexpr double FRAME_TOP = 56.0;    // the title
// The x axis title has its baseline 44 pixels below the frame, which leaves 20 for its descenders
// and the edge.
constexpr double FRAME_BOTTOM = 64.0; // the x ticks' texts and the x axis title
constexpr double COLUMN_GAP = 30.0;   // between the frame and the legend column
constexpr double PICTURE_EDGE = 20.0;
constexpr double COLUMN_LEAST_WIDTH = 170.0;
constexpr double SWATCH_WIDTH = 30.0;
// The swatch's 30 pixels and a gap of 6.
constexpr double ROW_TEXT_LEFT = 36.0;
constexpr double SCALE_BAR_LONGEST = 150.0;
constexpr double ROWS_BELOW_COLUMN_TOP = 118.0; // the north arrow and the scale bar above them

const RgbColour BLACK{};
const CanvasText TICK_TEXT{11.0, BLACK, TextAnchor::Middle};
// map_layout measures the rows and headings in these same two styles that draw_legend_rows draws
// them in; a different style in one place would make the column's width wrong.
const CanvasText ROW_TEXT{11.0, BLACK, TextAnchor::Start};
const CanvasText HEADING_TEXT{11.0, BLACK, TextAnchor::Start, true};
const CanvasText TITLE_TEXT{18.0, BLACK, TextAnchor::Middle, true};
const CanvasText AXIS_TEXT{12.0, BLACK, TextAnchor::Middle};

std::string_view base_name(std::string_view path) {
    return file_name_part(path);
}

// 1, 2 or 5 times a power of ten, the largest not above `value` (value > 0).
double round_down(double value) {
    // For 345 the magnitude is 100 and the norm 3.45, which gives 200; for 0.07 they are 0.01 and
    // 7, which gives 0.05.
    const double magnitude = std::pow(10.0, std::floor(std::log10(value)));
    const double norm = value / magnitude;
    return (norm >= 5.0 ? 5.0 : norm >= 2.0 ? 2.0 : 1.0) * magnitude;
}

double line_pixels(double points) {
    return std::max(0.5, points * PIXELS_PER_POINT);
}

// Both kinds hold paths that are drawn as open lines, with each path's label at its middle vertex.
bool is_lines(PlotKind kind) {
    return kind == PlotKind::Arc || kind == PlotKind::Labels;
}

// ---- The legend's rows ------------------------------------------------------------------

LegendEntry heading(std::string text) {
    LegendEntry e;
    e.mark = LegendMark::Heading;
    e.text = std::move(text);
    e.height = 22.0;
    return e;
}

// What `width` means depends on the mark: the stroke's width for a Line, but the radius for
// markers and bubbles. Rows with a radius therefore grow with it: 14 gives 2 * 14 + 6 = 34 pixels,
// while 5 stays at the least height of 20.
LegendEntry row(LegendMark mark, std::string text, const RgbColour& colour, double width = 1.0) {
    LegendEntry e;
    e.mark = mark;
    e.text = std::move(text);
    e.colour = colour;
    e.width = width;
    if (mark == LegendMark::Marker || mark == LegendMark::Bubble || mark == LegendMark::BubbleSize)
        e.height = std::max(20.0, 2.0 * width + 6.0);
    return e;
}

// Adds one Fill row for each distinct pair of fill colour and range, however many paths share it.
void add_polygon_rows(const PlotLayer& layer, std::vector<LegendEntry>& rows) {
    struct Key {
        RgbColour fill;
        RgbColour line;
        bool has_range;
        bool is_zone;
        double low;
        double high;
    };
    std::vector<Key> keys;
    for (const PlotPath& p : layer.paths) {
        const Key k{p.fill, p.line, p.has_range, p.is_zone, p.low, p.high};
        // The line colour is left out of the comparison, so paths that differ in outline alone
        // share a row, and that row shows the first one's outline. The low and high of a path
        // without a range are not compared either.
        const bool seen = std::any_of(keys.begin(), keys.end(), [&](const Key& o) {
            return o.fill == k.fill && o.has_range == k.has_range && o.is_zone == k.is_zone &&
                   (!k.has_range || (o.low == k.low && o.high == k.high));
        });
        if (!seen) keys.push_back(k);
    }
    // In the order of the levels; zones without a range after them, as the file gives them.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) {
        if (a.has_range != b.has_range) return a.has_range;
        // Two keys without a range must compare as equal here, as their low and high mean nothing;
        // the stable sort then leaves them in the order they were found.
        if (!a.has_range) return false;
        return a.low != b.low ? a.low < b.low : a.high < b.high;
    });
    for (const Key& k : keys) {
        // A zone is named by its low value alone, other ranges by both ends.
        std::string text = !k.has_range ? "no range given"
                           : k.is_zone
                               ? "zone " + shortest_float_text(k.low)
                               : shortest_float_text(k.low) + " to " + shortest_float_text(k.high);
        LegendEntry e = row(LegendMark::Fill, std::move(text), k.fill);
        e.outline = k.line;
        rows.push_back(std::move(e));
    }
}

// Adds one Line row for each pair of colour and width, and describes it by the numbers found in
// its paths' labels. Paths whose labels are no numbers still get their row, with the plain text
// "lines" when no level was found.
void add_line_rows(const PlotLayer& layer, std::vector<LegendEntry>& rows) {
    struct Style {
        RgbColour colour;
        double width;
        std::vector<double> levels;
    };
    std::vector<Style> styles;
    for (const PlotPath& p : layer.paths) {
        // Compared after the conversion to pixels, so weights that look alike share a row: 0.1 and
        // 0.2 points both become 0.5 pixels.
        const double width = line_pixels(p.line_weight);
        auto it = std::find_if(styles.begin(), styles.end(), [&](const Style& s) {
            return s.colour == p.line && s.width == width;
        });
        if (it == styles.end()) it = styles.insert(styles.end(), Style{p.line, width, {}});
        // Narrowed to single precision, the precision the text is written in, so that labels which
        // would print alike also compare as equal and are merged by the unique below.
        if (const auto level = label_number(p.label))
            it->levels.push_back(static_cast<double>(static_cast<float>(*level)));
    }
    for (Style& s : styles) {
        std::sort(s.levels.begin(), s.levels.end());
        s.levels.erase(std::unique(s.levels.begin(), s.levels.end()), s.levels.end());
        std::string text = "lines";
        if (s.levels.size() == 1) {
            text = "contour " + shortest_float_text(s.levels.front());
        } else if (s.levels.size() > 1) {
            // The smallest gap between neighbouring levels is given as the interval: levels 10, 20
            // and 40 give "contours every 10 (10 to 40)". The levels are sorted and distinct here,
            // so each gap is above 0.
            double step = std::numeric_limits<double>::infinity();
            for (std::size_t i = 1; i < s.levels.size(); ++i)
                step = std::min(step, s.levels[i] - s.levels[i - 1]);
            // The levels' difference to the six digits single precision keeps of them (97.6 less
            // 97.5 is 0.1, not 0.0999985).
            const double largest =
                std::max(std::fabs(s.levels.front()), std::fabs(s.levels.back()));
            // For a largest level of 97.6 the unit is 10^(1 - 5) = 0.0001, and a step of 0.0999985
            // rounds to 1000 units, which is 0.1. A step not above one unit is left as it is, so
            // rounding can't bring it to 0. Two distinct levels can't both be 0, so the logarithm
            // is of a positive number.
            const double unit = std::pow(10.0, std::floor(std::log10(largest)) - 5.0);
            if (std::isfinite(unit) && unit > 0.0 && step > unit)
                step = std::round(step / unit) * unit;
            text = "contours every " + shortest_float_text(step) + " (" +
                   shortest_float_text(s.levels.front()) + " to " +
                   shortest_float_text(s.levels.back()) + ")";
        }
        rows.push_back(row(LegendMark::Line, std::move(text), s.colour, s.width));
    }
}

// The marker size is its full width in points, hence the halving: 12 points are 16 pixels across,
// a radius of 8.
double marker_radius(const PostedPoint& p) {
    return p.marker_size * PIXELS_PER_POINT / 2.0;
}

// Adds the rows of a points layer. It asks bubble_scale the same question as draw_points does:
// without a scale each marker style gets a row, with one the rows explain the bubbles' colours and
// sizes. A change to how draw_points picks colours or radii needs the same change here.
void add_point_rows(const PlotLayer& layer, std::vector<LegendEntry>& rows) {
    const BubbleScale scale = bubble_scale(layer);
    if (!scale.on) {
        struct Style {
            MarkerShape shape;
            RgbColour colour;
            double radius;
            double weight;
        };
        std::vector<Style> styles;
        for (const PostedPoint& p : layer.points) {
            const Style s{p.shape, p.colour, marker_radius(p),
                          std::max(1.0, p.marker_weight * PIXELS_PER_POINT)};
            // The weight is not compared, so points that differ in it alone share the row of the
            // first of them.
            if (std::none_of(styles.begin(), styles.end(), [&](const Style& o) {
                    return o.shape == s.shape && o.colour == s.colour && o.radius == s.radius;
                }))
                styles.push_back(s);
        }
        for (const Style& s : styles) {
            // Capped at 14 because the swatch is 30 pixels wide and the marker is centred in it.
            // The styles are told apart by their uncapped radii.
            LegendEntry e = row(LegendMark::Marker, "posted point, its text beside it", s.colour,
                                std::min(s.radius, 14.0));
            e.shape = s.shape;
            e.marker_weight = s.weight;
            rows.push_back(std::move(e));
        }
        return;
    }
    bool positive = false;
    bool negative = false;
    const PostedPoint* other = nullptr;
    for (const PostedPoint& p : layer.points) {
        if (const auto v = label_number(p.label)) {
            // 0 counts as positive, as it does where draw_points picks the bubble's colour.
            positive = positive || *v >= 0.0;
            negative = negative || *v < 0.0;
        } else if (other == nullptr) {
            // The first point whose label is no number lends its shape, size and weight to the
            // grey sample row.
            other = &p;
        }
    }
    // A round value for the sample bubbles, not above the largest on the map: 37 gives 20. It
    // stays 0 when all the values are 0, and then no size rows are added.
    const double key = scale.largest > 0.0 ? round_down(scale.largest) : 0.0;
    if (positive)
        rows.push_back(row(LegendMark::Bubble, "value 0 or above", BUBBLE_POSITIVE,
                           bubble_radius(scale, key)));
    if (negative)
        rows.push_back(
            row(LegendMark::Bubble, "value below 0", BUBBLE_NEGATIVE, bubble_radius(scale, key)));
    if (key > 0.0) {
        rows.push_back(row(LegendMark::Note, "bubble area in proportion to |value|:", BLACK));
        // The 0.45 makes sure that the second sample is a smaller round value: 20 gives 9 and so
        // 5, 10 gives 4.5 and so 2, 50 gives 22.5 and so 20.
        const double smaller = round_down(key * 0.45);
        for (double m : {key, smaller})
            rows.push_back(row(LegendMark::BubbleSize, "|value| " + shortest_float_text(m), BLACK,
                               bubble_radius(scale, m)));
    }
    if (other != nullptr) {
        LegendEntry e = row(LegendMark::Marker, "text that is no number", NOT_A_NUMBER_GREY,
                            std::min(marker_radius(*other), 14.0));
        e.shape = other->shape;
        e.marker_weight = std::max(1.0, other->marker_weight * PIXELS_PER_POINT);
        rows.push_back(std::move(e));
    }
}

// Compares just the fields that tell line rows apart; legend_rows asks it about line groups alone.
// Two empty lists are equal as well, so line layers without paths share one group.
bool same_rows(std::span<const LegendEntry> a, std::span<const LegendEntry> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const LegendEntry& x, const LegendEntry& y) {
                          return x.mark == y.mark && x.text == y.text && x.colour == y.colour &&
                                 x.width == y.width;
                      });
}

// Builds one group of rows for each layer, headed by its file's name, and then flattens the groups
// into a single list. The groups are kept apart until the end because a later layer may still add
// its name to an earlier heading.
std::vector<LegendEntry> legend_rows(std::span<const PlotLayer> layers) {
    struct Group {
        std::string heading;
        bool lines;
        std::vector<LegendEntry> rows;
    };
    std::vector<Group> groups;
    for (const PlotLayer& layer : layers) {
        Group g{std::string(base_name(layer.file)), is_lines(layer.kind), {}};
        switch (layer.kind) {
        case PlotKind::Polygon:
            add_polygon_rows(layer, g.rows);
            break;
        case PlotKind::Arc:
        case PlotKind::Labels:
            add_line_rows(layer, g.rows);
            break;
        case PlotKind::Points:
            add_point_rows(layer, g.rows);
            break;
        }
        // An Arc file and its label file show the same lines: one group names both.
        auto same = std::find_if(groups.begin(), groups.end(), [&](const Group& o) {
            // Both must be line layers, whose rows then agree in number, order and look; the later
            // layer's rows are dropped and its name joins the heading after a comma.
            return o.lines && g.lines && same_rows(o.rows, g.rows);
        });
        if (same != groups.end())
            same->heading += ", " + g.heading;
        else
            groups.push_back(std::move(g));
    }
    std::vector<LegendEntry> rows;
    for (Group& g : groups) {
        rows.push_back(heading(std::move(g.heading)));
        for (LegendEntry& e : g.rows) rows.push_back(std::move(e));
    }
    return rows;
}

// ---- Drawing ----------------------------------------------------------------------------

CanvasPoint at_map(const PictureFrame& frame, const PlotVertex& v) {
    return {picture_x(frame, v.x), picture_y(frame, v.y)};
}

// Draws one marker for the map and the legend alike. `r` is half the marker's width, or for the
// triangle the distance from the centre to a corner; `weight` matters to Plus and Cross alone, the
// other shapes being filled without an outline.
void draw_marker(Canvas& canvas, CanvasPoint c, MarkerShape shape, const RgbColour& colour,
                 double r, double weight) {
    // Written as a negation so that a radius that is not a number is turned away along with 0 and
    // below.
    if (!(r > 0.0)) return;
    const CanvasFill fill{colour};
    const CanvasStroke none{colour, 0.0};
    // The offsets are multiples of r, and y runs downwards, so {0, -1} is the top corner.
    auto corners = [&](std::initializer_list<std::pair<double, double>> offsets) {
        std::vector<CanvasPoint> ring;
        for (const auto& [dx, dy] : offsets) ring.push_back({c.x + dx * r, c.y + dy * r});
        const std::array<std::span<const CanvasPoint>, 1> rings{ring};
        canvas.fill_rings(rings, fill, none);
    };
    // Two bars of length 2r through the centre, one along (a, b) and the other along (b, -a), at
    // right angles to it. (0, 1) gives an upright plus; (0.7071, 0.7071) gives the diagonals at
    // the same arm length.
    auto strokes = [&](double a, double b) {
        const CanvasStroke stroke{colour, weight};
        const std::array<CanvasPoint, 2> one{
            {{c.x - a * r, c.y - b * r}, {c.x + a * r, c.y + b * r}}};
        const std::array<CanvasPoint, 2> two{
            {{c.x - b * r, c.y + a * r}, {c.x + b * r, c.y - a * r}}};
        canvas.stroke_path(one, stroke);
        canvas.stroke_path(two, stroke);
    };
    switch (shape) {
    case MarkerShape::Circle:
        canvas.circle(c, r, &fill, none);
        return;
    case MarkerShape::Square:
        corners({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
        return;
    case MarkerShape::Triangle:
        // An equilateral triangle whose corners lie at distance r from the centre: 0.866 is the
        // sine of 60 degrees.
        corners({{0, -1}, {0.866, 0.5}, {-0.866, 0.5}});
        return;
    case MarkerShape::Diamond:
        corners({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
        return;
    case MarkerShape::Plus:
        strokes(0.0, 1.0);
        return;
    case MarkerShape::Cross:
        strokes(0.7071, 0.7071);
        return;
    }
}

RgbColour darker(const RgbColour& c) {
    return {c.red * 0.6, c.green * 0.6, c.blue * 0.6};
}

void draw_bubble(Canvas& canvas, CanvasPoint c, double r, const RgbColour& colour) {
    const CanvasFill fill{colour};
    canvas.circle(c, r, &fill, CanvasStroke{darker(colour), 0.75});
}

// A label to draw, and whether it is drawn.
struct PlacedLabel {
    // The start of the baseline in pixels; place_labels moves it when the label would leave the
    // frame.
    CanvasPoint at;
    std::string text;
    CanvasText style;
    bool drawn = false;
};

struct Box {
    double x0, y0, x1, y1;
};

Box label_box(const PlacedLabel& label, double width) {
    double x0 = label.at.x;
    if (label.style.anchor == TextAnchor::Middle) x0 -= width / 2.0;
    if (label.style.anchor == TextAnchor::End) x0 -= width;
    return {x0, label.at.y - label.style.size * 0.8, x0 + width,
            label.at.y + label.style.size * 0.25};
}

// The labels of every layer, in the order of the layers: each drawn unless it would lie on one
// drawn before it.
std::vector<std::vector<PlacedLabel>>
place_labels(const Canvas& canvas, std::span<const PlotLayer> layers, const PictureFrame& frame) {
    // One list for each layer, empty for polygons, so that draw_map can use the layer's index. The
    // labels are first gathered with their wished positions, then tested against each other in a
    // second pass.
    std::vector<std::vector<PlacedLabel>> placed(layers.size());
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const PlotLayer& layer = layers[i];
        if (is_lines(layer.kind)) {
            for (const PlotPath& path : layer.paths) {
                if (path.label.empty()) continue;
                // The middle vertex by count, not by length along the line: of 5 vertices it is
                // the third.
                const CanvasPoint m = at_map(frame, layer.vertices[path.first + path.count / 2]);
                placed[i].push_back({{m.x + 3.0, m.y - 3.0},
                                     label_text(path.label),
                                     CanvasText{10.0, path.line, TextAnchor::Start}});
            }
        } else if (layer.kind == PlotKind::Points) {
            for (const PostedPoint& point : layer.points) {
                if (point.label.empty()) continue;
                // A text height of 3 points would be 4 pixels and is raised to 6, the least size;
                // 48 pixels is the most.
                const double size = std::clamp(point.text_height * PIXELS_PER_POINT, 6.0, 48.0);
                // The y offset is subtracted because it counts upwards while the picture's y runs
                // downwards.
                placed[i].push_back(
                    {{picture_x(frame, point.x) + point.x_offset * PIXELS_PER_POINT,
                      picture_y(frame, point.y) - point.y_offset * PIXELS_PER_POINT},
                     label_text(point.label),
                     CanvasText{size, BLACK, TextAnchor::Start}});
            }
        }
    }
    // Boxes drawn so far, in cells of CELL pixels.
    constexpr double CELL = 64.0;
    // The cells hold indices into this list rather than pointers, which would dangle when the list
    // grows.
    std::vector<Box> boxes;
    std::unordered_map<long long, std::vector<std::size_t>> cells;
    // Visits the key of each cell the box touches: x from 60 to 130 covers columns 0 to 2. Two
    // boxes that overlap share at least one cell, so looking in those cells finds every clash.
    // Should two cells ever share a key, that costs a few more comparisons and changes no result,
    // since the boxes themselves are compared.
    auto cell_range = [&](const Box& b, auto&& visit) {
        const long long cx0 = static_cast<long long>(std::floor(b.x0 / CELL));
        const long long cx1 = static_cast<long long>(std::floor(b.x1 / CELL));
        const long long cy0 = static_cast<long long>(std::floor(b.y0 / CELL));
        const long long cy1 = static_cast<long long>(std::floor(b.y1 / CELL));
        for (long long cx = cx0; cx <= cx1; ++cx)
            for (long long cy = cy0; cy <= cy1; ++cy) visit(cx * 1'000'003LL + cy);
    };
    for (auto& layer_labels : placed) {
        for (PlacedLabel& label : layer_labels) {
            Box b = label_box(label, canvas.text_width(label.text, label.style));
            // Must come before cell_range: a position that is not finite has no valid conversion
            // to an integer, and a huge box would visit a vast number of cells. Such a label stays
            // undrawn.
            if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || b.x1 - b.x0 > 1.0e6) continue;
            // Kept inside the frame: a label at the map's edge is moved in, beside its point.
            const double dx = std::max(frame.left + 1.0 - b.x0,
                                       std::min(0.0, frame.left + frame.width - 1.0 - b.x1));
            const double dy = std::max(frame.top + 1.0 - b.y0,
                                       std::min(0.0, frame.top + frame.height - 1.0 - b.y1));
            b = {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy};
            // The text moves by the same amount as its box, otherwise the clash test would be made
            // for another place than the one drawn.
            label.at = {label.at.x + dx, label.at.y + dy};
            bool free = true;
            cell_range(b, [&](long long key) {
                const auto it = cells.find(key);
                if (it == cells.end() || !free) return;
                for (std::size_t k : it->second) {
                    const Box& o = boxes[k];
                    // Strict comparisons: boxes that merely touch do not clash.
                    if (b.x0 < o.x1 && o.x0 < b.x1 && b.y0 < o.y1 && o.y0 < b.y1) {
                        free = false;
                        return;
                    }
                }
            });
            // A label left out is not recorded, so it blocks no later one.
            if (!free) continue;
            label.drawn = true;
            boxes.push_back(b);
            // Entered in all the cells it touches, since a later box may share just one of them.
            cell_range(b, [&](long long key) { cells[key].push_back(boxes.size() - 1); });
        }
    }
    return placed;
}

void draw_labels(Canvas& canvas, const std::vector<PlacedLabel>& labels) {
    for (const PlacedLabel& label : labels)
        if (label.drawn) canvas.text(label.at, label.text, label.style);
}

// Fills each path by itself, in the layer's order. No holes are cut: an area inside another one
// shows when its path comes later and is painted over it.
void draw_polygons(Canvas& canvas, const PictureFrame& frame, const PlotLayer& layer) {
    std::vector<CanvasPoint> ring;
    for (const PlotPath& path : layer.paths) {
        ring.clear();
        for (std::size_t i = 0; i < path.count; ++i)
            ring.push_back(at_map(frame, layer.vertices[path.first + i]));
        const std::array<std::span<const CanvasPoint>, 1> rings{ring};
        canvas.fill_rings(rings, CanvasFill{path.fill},
                          CanvasStroke{path.line, line_pixels(path.line_weight)});
    }
}

// The widths come from line_pixels as in the legend's rows, where they are capped at 8 pixels to
// fit.
void draw_lines(Canvas& canvas, const PictureFrame& frame, const PlotLayer& layer) {
    std::vector<CanvasPoint> line;
    for (const PlotPath& path : layer.paths) {
        line.clear();
        for (std::size_t i = 0; i < path.count; ++i)
            line.push_back(at_map(frame, layer.vertices[path.first + i]));
        canvas.stroke_path(line, CanvasStroke{path.line, line_pixels(path.line_weight)});
    }
}

// Draws plain markers when the layer has no bubble scale. Otherwise points with a number become
// bubbles, and the rest become grey markers, drawn during the first pass and so beneath the
// bubbles.
void draw_points(Canvas& canvas, const PictureFrame& frame, const PlotLayer& layer) {
    const BubbleScale scale = bubble_scale(layer);
    if (!scale.on) {
        for (const PostedPoint& p : layer.points)
            draw_marker(canvas, {picture_x(frame, p.x), picture_y(frame, p.y)}, p.shape, p.colour,
                        marker_radius(p), std::max(1.0, p.marker_weight * PIXELS_PER_POINT));
        return;
    }
    // The largest bubbles first, so that none hides a smaller one.
    struct Bubble {
        std::size_t index;
        double value;
    };
    std::vector<Bubble> bubbles;
    for (std::size_t i = 0; i < layer.points.size(); ++i) {
        const PostedPoint& p = layer.points[i];
        if (const auto v = label_number(p.label))
            bubbles.push_back({i, *v});
        else
            draw_marker(canvas, {picture_x(frame, p.x), picture_y(frame, p.y)}, p.shape,
                        NOT_A_NUMBER_GREY, marker_radius(p),
                        std::max(1.0, p.marker_weight * PIXELS_PER_POINT));
    }
    // Ordered by absolute value, so -50 is drawn before 20. Equal sizes keep the order of the
    // layer.
    std::stable_sort(bubbles.begin(), bubbles.end(), [](const Bubble& a, const Bubble& b) {
        return std::fabs(a.value) > std::fabs(b.value);
    });
    for (const Bubble& b : bubbles) {
        const PostedPoint& p = layer.points[b.index];
        draw_bubble(canvas, {picture_x(frame, p.x), picture_y(frame, p.y)},
                    bubble_radius(scale, b.value),
                    b.value < 0.0 ? BUBBLE_NEGATIVE : BUBBLE_POSITIVE);
    }
}

void draw_frame(Canvas& canvas, const PictureFrame& frame) {
    const CanvasStroke black{BLACK, 1.0};
    const double right = frame.left + frame.width;
    const double bottom = frame.top + frame.height;
    // stroke_path draws an open line, so the first corner is repeated to close the frame.
    const std::array<CanvasPoint, 5> outline{{{frame.left, frame.top},
                                              {right, frame.top},
                                              {right, bottom},
                                              {frame.left, bottom},
                                              {frame.left, frame.top}}};
    canvas.stroke_path(outline, black);
    // Each axis gets its own step, and the tick texts below must use the step of their own axis
    // for the right number of decimals.
    const FrameTicks x_ticks = frame_ticks(frame.x_min, frame.x_max);
    const FrameTicks y_ticks = frame_ticks(frame.y_min, frame.y_max);
    for (double v : x_ticks.values) {
        const double x = picture_x(frame, v);
        const std::array<CanvasPoint, 2> tick{{{x, bottom}, {x, bottom + 5.0}}};
        canvas.stroke_path(tick, black);
        canvas.text({x, bottom + 19.0}, tick_text(v, x_ticks.step), TICK_TEXT);
    }
    // The y texts end 8 pixels left of the frame and so line up on the right; the 4 pixels added
    // to their y set the middle of the digits, not their baseline, at the tick.
    CanvasText y_text = TICK_TEXT;
    y_text.anchor = TextAnchor::End;
    for (double v : y_ticks.values) {
        const double y = picture_y(frame, v);
        const std::array<CanvasPoint, 2> tick{{{frame.left - 5.0, y}, {frame.left, y}}};
        canvas.stroke_path(tick, black);
        canvas.text({frame.left - 8.0, y + 4.0}, tick_text(v, y_ticks.step), y_text);
    }
    canvas.text({frame.left + frame.width / 2.0, bottom + 44.0}, "x (map units)", AXIS_TEXT);
    CanvasText y_title = AXIS_TEXT;
    // A quarter turn counter-clockwise makes the title read from bottom to top.
    y_title.rotation = 90.0;
    canvas.text({24.0, frame.top + frame.height / 2.0}, "y (map units)", y_title);
}

// The arrow points straight up the picture, which takes larger map y as north. Its fourth point, 8
// pixels above the two lower corners, makes the notch at the foot.
void draw_north_arrow(Canvas& canvas, double centre, double top) {
    CanvasText n = TICK_TEXT;
    n.bold = true;
    n.size = 13.0;
    canvas.text({centre, top + 12.0}, "N", n);
    const std::array<CanvasPoint, 4> arrow{{{centre, top + 16.0},
                                            {centre + 8.0, top + 48.0},
                                            {centre, top + 40.0},
                                            {centre - 8.0, top + 48.0}}};
    const std::array<std::span<const CanvasPoint>, 1> rings{arrow};
    canvas.fill_rings(rings, CanvasFill{BLACK}, CanvasStroke{BLACK, 0.0});
}

void draw_scale_bar(Canvas& canvas, const MapLayout& layout, double left, double top) {
    // Back from map units to pixels: a length of 50 at 2 pixels a unit is a bar of 100, drawn as
    // two boxes of 50.
    const double length = layout.scale_length * layout.frame.scale;
    // Two halves, black and white, in a black outline.
    const CanvasStroke outline{BLACK, 1.0};
    auto box = [&](double x0, double x1, const RgbColour& colour) {
        const std::array<CanvasPoint, 4> ring{
            {{x0, top}, {x1, top}, {x1, top + 6.0}, {x0, top + 6.0}}};
        const std::array<std::span<const CanvasPoint>, 1> rings{ring};
        canvas.fill_rings(rings, CanvasFill{colour}, outline);
    };
    box(left, left + length / 2.0, BLACK);
    box(left + length / 2.0, left + length, RgbColour{1.0, 1.0, 1.0});
    canvas.text({left, top + 20.0}, "0", TICK_TEXT);
    canvas.text({left + length, top + 20.0}, shortest_float_text(layout.scale_length), TICK_TEXT);
    canvas.text({left, top + 36.0}, "map units", ROW_TEXT);
}

// Walks down the column from rows_top and moves on by each entry's height. map_layout adds up the
// same heights for the picture's size, so spacing added here alone would run past the bottom.
void draw_legend_rows(Canvas& canvas, const MapLayout& layout) {
    const double left = layout.legend_left;
    double top = layout.rows_top;
    for (const LegendEntry& e : layout.legend) {
        const double middle = top + e.height / 2.0;
        const CanvasPoint swatch{left + SWATCH_WIDTH / 2.0, middle};
        switch (e.mark) {
        case LegendMark::Heading:
            canvas.text({left, middle + 5.0}, e.text, HEADING_TEXT);
            break;
        case LegendMark::Note:
            canvas.text({left, middle + 4.0}, e.text, ROW_TEXT);
            break;
        case LegendMark::Fill: {
            const std::array<CanvasPoint, 4> ring{{{left + 3.0, middle - 6.0},
                                                   {left + 27.0, middle - 6.0},
                                                   {left + 27.0, middle + 6.0},
                                                   {left + 3.0, middle + 6.0}}};
            const std::array<std::span<const CanvasPoint>, 1> rings{ring};
            canvas.fill_rings(rings, CanvasFill{e.colour}, CanvasStroke{e.outline, 0.5});
            break;
        }
        case LegendMark::Line: {
            const std::array<CanvasPoint, 2> line{{{left + 2.0, middle}, {left + 28.0, middle}}};
            // Capped so that a heavy line stays within its row of the legend.
            canvas.stroke_path(line, CanvasStroke{e.colour, std::min(e.width, 8.0)});
            break;
        }
        case LegendMark::Marker:
            draw_marker(canvas, swatch, e.shape, e.colour, e.width, e.marker_weight);
            break;
        case LegendMark::Bubble:
            draw_bubble(canvas, swatch, e.width, e.colour);
            break;
        case LegendMark::BubbleSize:
            canvas.circle(swatch, e.width, nullptr, CanvasStroke{BLACK, 0.75});
            break;
        }
        if (e.mark != LegendMark::Heading && e.mark != LegendMark::Note)
            canvas.text({left + ROW_TEXT_LEFT, middle + 4.0}, e.text, ROW_TEXT);
        top += e.height;
    }
}

} // namespace

// Finds the extent of the data, widens it where it is flat, adds margins and fits it into
// PICTURE_MAP_SIZE pixels. The order matters: the margins are shares of the span, so a flat extent
// must be widened before them.
PictureFrame picture_frame(std::span<const PlotLayer> layers, double left, double top) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    double x_min = inf, x_max = -inf, y_min = inf, y_max = -inf;
    // The running bound stands first in each min and max, so a coordinate that is not a number
    // compares false and is passed over.
    auto take = [&](double x, double y) {
        x_min = std::min(x_min, x);
        x_max = std::max(x_max, x);
        y_min = std::min(y_min, y);
        y_max = std::max(y_max, y);
    };
    for (const PlotLayer& layer : layers) {
        for (const PlotVertex& v : layer.vertices) take(v.x, v.y);
        for (const PostedPoint& p : layer.points) take(p.x, p.y);
    }
    PictureFrame frame;
    // The bounds are still crossed when nothing was taken; the frame then shows the unit square.
    if (x_min > x_max) {
        x_min = y_min = 0.0;
        x_max = y_max = 1.0;
    }
    // An extent of no width (one point, or a line along an axis) is widened around it.
    auto widen = [](double& low, double& high) {
        const double span = high - low;
        if (span >= 1.0e-30 && span > std::max(std::fabs(low), std::fabs(high)) * 1.0e-12) return;
        // A single point at x = 100 gets 5 on either side, 95 to 105; at x = 0 it gets 0.5, as a
        // share of 0 would leave no width.
        const double half = std::max(std::fabs(low) * 0.05, 0.5);
        low -= half;
        high += half;
    };
    widen(x_min, x_max);
    widen(y_min, y_max);
    // A margin of 3 % on every side keeps the frame off the points, lines and outlines at the
    // data's edge; with points, at least the largest bubble's radius and a little more.
    const bool points = std::any_of(layers.begin(), layers.end(),
                                    [](const PlotLayer& l) { return !l.points.empty(); });
    // The pixels wanted at the edge as a share of the map's longer side. Multiplied by the longer
    // span it gives map units that suit both axes, since they share one scale.
    const double least = points ? (BUBBLE_LARGEST_RADIUS + 6.0) / PICTURE_MAP_SIZE : 0.0;
    const double span = std::max(x_max - x_min, y_max - y_min);
    const double x_margin = std::max((x_max - x_min) * 0.03, span * least);
    const double y_margin = std::max((y_max - y_min) * 0.03, span * least);
    frame.x_min = x_min - x_margin;
    frame.x_max = x_max + x_margin;
    frame.y_min = y_min - y_margin;
    frame.y_max = y_max + y_margin;
    const double dx = frame.x_max - frame.x_min;
    const double dy = frame.y_max - frame.y_min;
    // One scale for both axes keeps shapes true. The smaller of the two lets the longer side fill
    // PICTURE_MAP_SIZE: an extent of 200 by 100 gives a frame half as high as it is wide.
    frame.scale = std::min(PICTURE_MAP_SIZE / dx, PICTURE_MAP_SIZE / dy);
    // A very long, thin extent still gets a frame at least one pixel across.
    frame.width = std::max(1.0, dx * frame.scale);
    frame.height = std::max(1.0, dy * frame.scale);
    frame.left = left;
    frame.top = top;
    return frame;
}

double picture_x(const PictureFrame& frame, double x) {
    return frame.left + (x - frame.x_min) * frame.scale;
}

// Turned over, since map y grows upwards and the picture's downwards: y_max lands on the frame's
// top edge.
double picture_y(const PictureFrame& frame, double y) {
    return frame.top + (frame.y_max - y) * frame.scale;
}

// Picks a step of 1, 2, 5 or 10 times a power of ten that gives about six intervals. For 0 to 100
// the raw step is 16.7 and the norm 1.67, so the step is 20 and the ticks are 0, 20, up to 100.
FrameTicks frame_ticks(double low, double high) {
    FrameTicks ticks;
    const double span = high - low;
    // An empty, reversed or non-finite range gets no ticks, as the logarithm below needs a
    // positive finite span.
    if (!(span > 0.0) || !std::isfinite(span)) return ticks;
    const double raw = span / 6.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    ticks.step = (norm < 1.5 ? 1.0 : norm < 3.0 ? 2.0 : norm < 7.0 ? 5.0 : 10.0) * magnitude;
    // The number of the first multiple at or above low: 13 with a step of 20 gives 1, so the first
    // tick is at 20. The small allowance keeps a tick that lies on the edge but for rounding.
    const double first = std::ceil(low / ticks.step - 1.0e-9);
    for (int i = 0; i < MOST_TICKS; ++i) {
        // Multiplied afresh for each tick rather than added up, so that rounding errors don't grow
        // along the axis.
        const double value = (first + i) * ticks.step;
        if (value > high + ticks.step * 1.0e-9) break;
        ticks.values.push_back(value);
    }
    return ticks;
}

std::string tick_text(double value, double step) {
    // Rounding may leave a tiny remainder or a negative zero where the tick is 0, which would
    // print as "-0".
    if (std::fabs(value) < step * 1.0e-9) value = 0.0;
    std::array<char, 64> buffer{};
    const double largest = std::max(std::fabs(value), step);
    if (largest >= 1.0e7 || step < 1.0e-6) {
        std::snprintf(buffer.data(), buffer.size(), "%.6g", value);
    } else {
        // As many decimals as the step needs: 0.05 gives 2, 0.1 gives 1, 20 gives 0. The 1.0e-9
        // guards powers of ten whose logarithm comes out just below a whole number, which would
        // add a decimal.
        const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1.0e-9)));
        std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    }
    return buffer.data();
}

// The fewest digits that read back as the same single precision number: 99.59999847 becomes
// "99.6". Calling to_chars with the double instead would print all of its digits.
std::string shortest_float_text(double value) {
    const float f = static_cast<float>(value);
    // Takes in negative zero and values too small for single precision.
    if (f == 0.0f) return "0";
    std::array<char, 64> buffer{};
    const float magnitude = std::fabs(f);
    // Ordinary sizes are written out in full, the rest with an exponent, which keeps the text
    // short enough for the buffer.
    const bool fixed = std::isfinite(f) && magnitude >= 1.0e-5f && magnitude < 1.0e7f;
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), f,
                      fixed ? std::chars_format::fixed : std::chars_format::scientific);
    // to_chars writes no terminating zero, so the end pointer gives the length.
    return std::string(buffer.data(), result.ptr);
}

std::string label_text(std::string_view text) {
    const auto value = label_number(text);
    // Tested before the narrowing, as a larger value has no place in a float; such a label is
    // shown as it was written, like one that is no number.
    if (!value || std::fabs(*value) > std::numeric_limits<float>::max()) return std::string(text);
    return shortest_float_text(*value);
}

// A layer is drawn as bubbles when it is a points layer, none of its points has a colour of its
// own and at least one label is a number. A single coloured point turns the bubbles off for the
// whole layer, whatever was found before it.
BubbleScale bubble_scale(const PlotLayer& layer) {
    BubbleScale scale;
    if (layer.kind != PlotKind::Points) return scale;
    const RgbColour unset = PostedPoint{}.colour;
    for (const PostedPoint& p : layer.points) {
        if (!(p.colour == unset)) return BubbleScale{};
        if (const auto v = label_number(p.label)) {
            scale.on = true;
            scale.largest = std::max(scale.largest, std::fabs(*v));
        }
    }
    return scale;
}

// The square root makes the area, not the radius, follow the value: a quarter of the largest value
// gets half the largest radius. The sign plays no part here.
double bubble_radius(const BubbleScale& scale, double value) {
    // With all values 0 there is nothing to divide by, and each bubble is a dot of radius 1.
    if (!(scale.largest > 0.0)) return 1.0;
    return BUBBLE_LARGEST_RADIUS * std::sqrt(std::min(1.0, std::fabs(value) / scale.largest));
}

// Works out all places and sizes before a canvas exists, since the canvas is made with the width
// and height found here. `measure` should agree with the text_width of the canvas drawn on later,
// or texts may overrun the column.
MapLayout map_layout(std::span<const PlotLayer> layers, std::string title,
                     const TextMeasure& measure) {
    MapLayout layout;
    layout.frame = picture_frame(layers, FRAME_LEFT, FRAME_TOP);
    layout.title = std::move(title);
    layout.legend = legend_rows(layers);
    layout.legend_left = layout.frame.left + layout.frame.width + COLUMN_GAP;
    layout.legend_top = layout.frame.top;
    double width = COLUMN_LEAST_WIDTH;
    for (const LegendEntry& e : layout.legend) {
        // Texts beside a swatch start ROW_TEXT_LEFT pixels further in, which counts towards the
        // column's width.
        const bool swatch = e.mark != LegendMark::Heading && e.mark != LegendMark::Note;
        width = std::max(
            width, (swatch ? ROW_TEXT_LEFT : 0.0) +
                       measure(e.text, e.mark == LegendMark::Heading ? HEADING_TEXT : ROW_TEXT) +
                       4.0);
    }
    layout.legend_width = width;
    // The room for the bar in map units: a column of 170 pixels leaves 140, at 2 pixels a unit
    // that is 70, and round_down makes it 50. The 30 pixels kept back leave space for the number
    // centred on the bar's end.
    const double bar = std::min(width - 30.0, SCALE_BAR_LONGEST) / layout.frame.scale;
    layout.scale_length = bar > 0.0 && std::isfinite(bar) ? round_down(bar) : 1.0;
    layout.rows_top = layout.legend_top + ROWS_BELOW_COLUMN_TOP;
    double rows = 0.0;
    for (const LegendEntry& e : layout.legend) rows += e.height;
    layout.legend_height = ROWS_BELOW_COLUMN_TOP + rows;
    double picture_width = layout.legend_left + width + PICTURE_EDGE;
    // The title is centred on the whole picture, so a long one widens it, with an edge on both
    // sides.
    if (!layout.title.empty())
        picture_width =
            std::max(picture_width, measure(layout.title, TITLE_TEXT) + 2.0 * PICTURE_EDGE);
    layout.width = static_cast<int>(std::ceil(picture_width));
    // Whichever reaches further down decides, the frame with its axis texts or the legend column.
    layout.height = static_cast<int>(
        std::ceil(std::max(layout.frame.top + layout.frame.height + FRAME_BOTTOM,
                           layout.legend_top + layout.legend_height + PICTURE_EDGE)));
    return layout;
}

// Draws the whole picture except for the canvas's finish(), which is left to the caller. `layout`
// must come from map_layout for these same layers.
void draw_map(Canvas& canvas, std::span<const PlotLayer> layers, const MapLayout& layout) {
    const PictureFrame& frame = layout.frame;
    // Placed for all layers before anything is drawn, so labels of earlier layers have first claim
    // on the space. Each layer's labels are still drawn right after its shapes, and a later layer
    // may cover them.
    const std::vector<std::vector<PlacedLabel>> labels = place_labels(canvas, layers, frame);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const PlotLayer& layer = layers[i];
        switch (layer.kind) {
        case PlotKind::Polygon:
            draw_polygons(canvas, frame, layer);
            break;
        case PlotKind::Arc:
        case PlotKind::Labels:
            draw_lines(canvas, frame, layer);
            break;
        case PlotKind::Points:
            draw_points(canvas, frame, layer);
            break;
        }
        draw_labels(canvas, labels[i]);
    }
    // After the layers, so that the frame's line lies on top of shapes that reach it.
    draw_frame(canvas, frame);
    if (!layout.title.empty()) canvas.text({layout.width / 2.0, 34.0}, layout.title, TITLE_TEXT);
    draw_north_arrow(canvas, layout.legend_left + SWATCH_WIDTH / 2.0, layout.legend_top);
    // The arrow above ends 48 pixels down the column, and the bar's last text has its baseline at
    // 62 + 36 = 98, clear of the rows that start at 118. Moving either one means checking
    // ROWS_BELOW_COLUMN_TOP.
    draw_scale_bar(canvas, layout, layout.legend_left + 4.0, layout.legend_top + 62.0);
    draw_legend_rows(canvas, layout);
}

} // namespace gw
