/*
 * Draws plot layers straight into SVG text, without a Canvas, and returns the whole document as a
 * string. picture_frame finds the extent of all layers together and fixes one scale; picture_x and
 * picture_y then turn map coordinates into pixels for every helper. svg_picture appends the layers
 * in their order, so later ones cover earlier ones, and puts the frame with its ticks and the
 * joined title on top. Each helper closes the groups it opens, so the pieces can follow one
 * another freely.
 */
#include "plotview/svg_picture.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace gw {

namespace {

// A point is 1/72 inch and an SVG pixel 1/96 inch, so 12 points are 16 pixels.
constexpr double PIXELS_PER_POINT = 4.0 / 3.0;
constexpr int MOST_TICKS = 40;

// A pixel coordinate with two decimals ("-0.00" written as "0.00").
void append_number(std::string& out, double value) {
    if (std::fabs(value) < 0.005) value = 0.0;
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, 2);
    out.append(buffer.data(), result.ptr);
}

void append_attribute(std::string& out, std::string_view name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    append_number(out, value);
    out += '"';
}

void append_colour(std::string& out, const RgbColour& colour) {
    static constexpr char HEX[] = "0123456789abcdef";
    out += '#';
    for (double c : {colour.red, colour.green, colour.blue}) {
        // 0.2 gives 51, and 51 / 16 = 3 with remainder 3 gives "33".
        const int v = static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
        out += HEX[v / 16];
        out += HEX[v % 16];
    }
}

// Text as XML character data; bytes outside printable ASCII become '?', so that the picture
// is valid UTF-8 whatever the file held.
void append_text(std::string& out, std::string_view text) {
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '"')
            out += "&quot;";
        else if (u < 0x20 || u >= 0x7f)
            out += '?';
        else
            out += c;
    }
}

// Names no font family: callers must open a group that sets it. An empty anchor leaves SVG's
// default, where the text starts at x; y is the baseline, not the top of the letters.
void append_text_element(std::string& out, double x, double y, double size, std::string_view anchor,
                         const RgbColour& colour, std::string_view text) {
    out += "<text";
    append_attribute(out, "x", x);
    append_attribute(out, "y", y);
    append_attribute(out, "font-size", size);
    if (!anchor.empty()) {
        out += " text-anchor=\"";
        out += anchor;
        out += '"';
    }
    out += " fill=\"";
    append_colour(out, colour);
    out += "\">";
    append_text(out, text);
    out += "</text>\n";
}

void append_point_pair(std::string& out, const PictureFrame& frame, const PlotVertex& v) {
    append_number(out, picture_x(frame, v.x));
    out += ' ';
    append_number(out, picture_y(frame, v.y));
}

void append_polygons(std::string& out, const PictureFrame& frame, const PlotLayer& layer) {
    // The group's attributes are inherited by each path in it. Holes depend on the nonzero rule
    // and on the direction in which the vertices run.
    out += "<g fill-rule=\"nonzero\" stroke-linejoin=\"round\">\n";
    for (const PlotPath& path : layer.paths) {
        out += "<path d=\"M";
        // `first` and `count` pick the path's own run out of the layer's shared vertices and must
        // stay inside it. The "L" is written once, before the second vertex; further pairs after
        // it continue as lines, giving "M x y L x y x y Z".
        for (std::size_t i = 0; i < path.count; ++i) {
            if (i == 1) out += " L";
            out += ' ';
            append_point_pair(out, frame, layer.vertices[path.first + i]);
        }
        out += " Z\" fill=\"";
        append_colour(out, path.fill);
        out += "\" stroke=\"";
        append_colour(out, path.line);
        out += '"';
        // Thin lines are raised to half a pixel so that they stay visible: a weight of 0.15 points
        // would be 0.2 pixels. A weight of 0 is drawn at half a pixel too.
        append_attribute(out, "stroke-width", std::max(0.5, path.line_weight * PIXELS_PER_POINT));
        out += "/>\n";
    }
    out += "</g>\n";
}

// Goes through the paths twice, lines first and labels after, so that no line of this layer runs
// over one of its labels.
void append_lines(std::string& out, const PictureFrame& frame, const PlotLayer& layer) {
    out += "<g fill=\"none\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n";
    for (const PlotPath& path : layer.paths) {
        out += "<polyline points=\"";
        for (std::size_t i = 0; i < path.count; ++i) {
            if (i > 0) out += ' ';
            append_point_pair(out, frame, layer.vertices[path.first + i]);
        }
        out += "\" stroke=\"";
        append_colour(out, path.line);
        out += '"';
        append_attribute(out, "stroke-width", std::max(0.5, path.line_weight * PIXELS_PER_POINT));
        out += "/>\n";
    }
    out += "</g>\n<g font-family=\"sans-serif\">\n";
    for (const PlotPath& path : layer.paths) {
        if (path.label.empty()) continue;
        // The vertex halfway along the list, not halfway along the length: index 2 of 5, and the
        // last one of 2. A path with a label needs at least one vertex, or the index would leave
        // its run.
        const PlotVertex& middle = layer.vertices[path.first + path.count / 2];
        // Three pixels to the right and three up, as pixel y grows downwards, so that the text
        // stands clear of the vertex.
        append_text_element(out, picture_x(frame, middle.x) + 3.0, picture_y(frame, middle.y) - 3.0,
                            10.0, {}, path.line, path.label);
    }
    out += "</g>\n";
}

void append_marker(std::string& out, double x, double y, const PostedPoint& point) {
    // Half the marker's size in pixels: a size of 6 points is 8 pixels across, so r is 4. The
    // shapes below are given in multiples of r around the data point.
    const double r = point.marker_size * PIXELS_PER_POINT / 2.0;
    // A size of zero or less draws no marker, but append_points still writes the point's label.
    if (r <= 0.0) return;
    auto corners = [&](std::initializer_list<std::pair<double, double>> offsets) {
        out += "<polygon points=\"";
        bool first = true;
        for (const auto& [dx, dy] : offsets) {
            if (!first) out += ' ';
            first = false;
            append_number(out, x + dx * r);
            out += ' ';
            append_number(out, y + dy * r);
        }
        out += "\" fill=\"";
        append_colour(out, point.colour);
        out += "\"/>\n";
    };
    // Draws two strokes at right angles, from (-a, -b) to (a, b) and from (-b, a) to (b, -a). With
    // 0 and 1 these are an upright and a level line, a plus; with 0.7071 twice they are the
    // diagonals, each arm still r long.
    auto strokes = [&](double a, double b) {
        out += "<path d=\"M";
        for (const auto& [x0, y0, x1, y1] :
             {std::array<double, 4>{-a, -b, a, b}, std::array<double, 4>{-b, a, b, -a}}) {
            out += ' ';
            append_number(out, x + x0 * r);
            out += ' ';
            append_number(out, y + y0 * r);
            out += " L ";
            append_number(out, x + x1 * r);
            out += ' ';
            append_number(out, y + y1 * r);
            out += " M";
        }
        // Each pass leaves an "M" ready for the next stroke. The last one has no coordinates to
        // follow it and is taken off again.
        out.pop_back();
        out += "\" fill=\"none\" stroke=\"";
        append_colour(out, point.colour);
        out += '"';
        append_attribute(out, "stroke-width",
                         std::max(1.0, point.marker_weight * PIXELS_PER_POINT));
        out += "/>\n";
    };
    switch (point.shape) {
    case MarkerShape::Circle:
        out += "<circle";
        append_attribute(out, "cx", x);
        append_attribute(out, "cy", y);
        append_attribute(out, "r", r);
        out += " fill=\"";
        append_colour(out, point.colour);
        out += "\"/>\n";
        return;
    case MarkerShape::Square:
        corners({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
        return;
    case MarkerShape::Triangle:
        // An equal-sided triangle with its tip up, since negative y is upwards here. 0.866 and 0.5
        // are the cosine and sine of 30 degrees, so its corners lie at distance r from the data
        // point.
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

// Markers come first and labels in a second pass, so a marker cannot hide the label of a neighbour
// in the same layer.
void append_points(std::string& out, const PictureFrame& frame, const PlotLayer& layer) {
    out += "<g>\n";
    for (const PostedPoint& point : layer.points)
        append_marker(out, picture_x(frame, point.x), picture_y(frame, point.y), point);
    out += "</g>\n<g font-family=\"sans-serif\">\n";
    for (const PostedPoint& point : layer.points) {
        if (point.label.empty()) continue;
        // Keeps the text readable and in bounds: 3 points would be 4 pixels and becomes 6, 40
        // points would be 53.3 and becomes 48.
        const double size = std::clamp(point.text_height * PIXELS_PER_POINT, 6.0, 48.0);
        // The x offset is added but the y offset subtracted, because a positive offset means
        // upwards while pixel y grows downwards.
        append_text_element(out, picture_x(frame, point.x) + point.x_offset * PIXELS_PER_POINT,
                            picture_y(frame, point.y) - point.y_offset * PIXELS_PER_POINT, size, {},
                            RgbColour{}, point.label);
    }
    out += "</g>\n";
}

void append_frame(std::string& out, const PictureFrame& frame) {
    out += "<g stroke=\"#000000\" stroke-width=\"1\" fill=\"none\">\n<rect";
    append_attribute(out, "x", frame.left);
    append_attribute(out, "y", frame.top);
    append_attribute(out, "width", frame.width);
    append_attribute(out, "height", frame.height);
    out += "/>\n";
    const double bottom = frame.top + frame.height;
    // The ticks are taken from the frame's range, margin included, so they may lie slightly
    // outside the data.
    const FrameTicks x_ticks = frame_ticks(frame.x_min, frame.x_max);
    const FrameTicks y_ticks = frame_ticks(frame.y_min, frame.y_max);
    auto line = [&](double x1, double y1, double x2, double y2) {
        out += "<line";
        append_attribute(out, "x1", x1);
        append_attribute(out, "y1", y1);
        append_attribute(out, "x2", x2);
        append_attribute(out, "y2", y2);
        out += "/>\n";
    };
    for (double v : x_ticks.values)
        line(picture_x(frame, v), bottom, picture_x(frame, v), bottom + 5.0);
    for (double v : y_ticks.values)
        line(frame.left - 5.0, picture_y(frame, v), frame.left, picture_y(frame, v));
    // The numbers need a group of their own: inside the first one they would inherit its black
    // stroke and look thickened.
    out += "</g>\n<g font-family=\"sans-serif\">\n";
    for (double v : x_ticks.values)
        append_text_element(out, picture_x(frame, v), bottom + 19.0, 11.0, "middle", RgbColour{},
                            tick_text(v, x_ticks.step));
    // Four pixels below the tick, because y is the baseline, so that the digits stand roughly
    // level with it.
    for (double v : y_ticks.values)
        append_text_element(out, frame.left - 8.0, picture_y(frame, v) + 4.0, 11.0, "end",
                            RgbColour{}, tick_text(v, y_ticks.step));
    out += "</g>\n";
}

} // namespace

PictureFrame picture_frame(std::span<const PlotLayer> layers) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The ranges start inverted, so the first coordinate sets both ends. If nothing is taken,
    // x_min stays above x_max, which the test below uses to tell an empty picture and give it a
    // unit square.
    double x_min = inf, x_max = -inf, y_min = inf, y_max = -inf;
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
    if (x_min > x_max) {
        x_min = y_min = 0.0;
        x_max = y_max = 1.0;
    }
    // An extent of no width (one point, or a line along an axis) is widened around it.
    auto widen = [](double& low, double& high) {
        const double span = high - low;
        // The span must be large against the coordinates too, as one near rounding error would
        // give a useless scale. A single point at 200 is widened by 10 to 190..210, one at 4 by
        // the least half width, 0.5, to 3.5..4.5. Without this the scale would divide by zero.
        if (span >= 1.0e-30 && span > std::max(std::fabs(low), std::fabs(high)) * 1.0e-12) return;
        const double half = std::max(std::fabs(low) * 0.05, 0.5);
        low -= half;
        high += half;
    };
    widen(x_min, x_max);
    widen(y_min, y_max);
    // A margin of 3 % on every side keeps the frame off the points, lines and outlines at the
    // data's edge.
    const double x_margin = (x_max - x_min) * 0.03;
    const double y_margin = (y_max - y_min) * 0.03;
    x_min -= x_margin;
    x_max += x_margin;
    y_min -= y_margin;
    y_max += y_margin;
    frame.x_min = x_min;
    frame.x_max = x_max;
    frame.y_min = y_min;
    frame.y_max = y_max;
    const double dx = x_max - x_min;
    const double dy = y_max - y_min;
    // One scale for both axes keeps shapes undistorted, and the smaller of the two makes both fit.
    // An extent of 200 by 100 fills the map size in width and half of it in height.
    frame.scale = std::min(PICTURE_MAP_SIZE / dx, PICTURE_MAP_SIZE / dy);
    // A very long, thin extent could shrink to a fraction of a pixel; the frame keeps at least
    // one.
    frame.width = std::max(1.0, dx * frame.scale);
    frame.height = std::max(1.0, dy * frame.scale);
    frame.left = PICTURE_LEFT_MARGIN;
    frame.top = PICTURE_TOP_MARGIN;
    // Rounded up, so the right margin is not cut off.
    frame.picture_width =
        static_cast<int>(std::ceil(PICTURE_LEFT_MARGIN + frame.width + PICTURE_RIGHT_MARGIN));
    frame.picture_height =
        static_cast<int>(std::ceil(PICTURE_TOP_MARGIN + frame.height + PICTURE_BOTTOM_MARGIN));
    return frame;
}

double picture_x(const PictureFrame& frame, double x) {
    return frame.left + (x - frame.x_min) * frame.scale;
}

// Turned upside down, because map y grows upwards and SVG y downwards: y_max lands on the frame's
// top edge.
double picture_y(const PictureFrame& frame, double y) {
    return frame.top + (frame.y_max - y) * frame.scale;
}

// Chooses a round step, 1, 2, 5 or 10 times a power of ten, near a sixth of the span. From 0 to
// 100, raw is 16.7, magnitude 10 and norm 1.67, so the step is 20 and the ticks are 0, 20 and so
// on up to 100.
FrameTicks frame_ticks(double low, double high) {
    FrameTicks ticks;
    const double span = high - low;
    // An empty, reversed or infinite range gives no ticks; the negated test also catches NaN,
    // which would otherwise spoil the logarithm.
    if (!(span > 0.0) || !std::isfinite(span)) return ticks;
    const double raw = span / 6.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    ticks.step = (norm < 1.5 ? 1.0 : norm < 3.0 ? 2.0 : norm < 7.0 ? 5.0 : 10.0) * magnitude;
    // The small allowance keeps a tick on the lower edge when rounding makes the quotient
    // 3.0000000001 instead of 3; without it, that tick would be passed over.
    const double first = std::ceil(low / ticks.step - 1.0e-9);
    for (int i = 0; i < MOST_TICKS; ++i) {
        // Multiplied afresh for each tick, so that rounding errors do not add up as they would by
        // adding the step again and again.
        const double value = (first + i) * ticks.step;
        if (value > high + ticks.step * 1.0e-9) break;
        ticks.values.push_back(value);
    }
    return ticks;
}

std::string tick_text(double value, double step) {
    // A tick meant to be 0 may come out as a tiny negative number and would print as "-0".
    if (std::fabs(value) < step * 1.0e-9) value = 0.0;
    std::array<char, 64> buffer{};
    const double largest = std::max(std::fabs(value), step);
    if (largest >= 1.0e7 || step < 1.0e-6) {
        std::snprintf(buffer.data(), buffer.size(), "%.6g", value);
    } else {
        // As many decimals as the step needs, so that neighbouring ticks read differently: a step
        // of 0.5 gives 1, 0.01 gives 2, and 20 gives 0. The allowance guards against a logarithm
        // just below a whole number, which would add a decimal.
        const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1.0e-9)));
        std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
    }
    return buffer.data();
}

std::string svg_picture(std::span<const PlotLayer> layers) {
    // Made from all layers at once, so that they share one scale and lie in register.
    const PictureFrame frame = picture_frame(layers);
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    out += " width=\"" + std::to_string(frame.picture_width) + "\" height=\"" +
           std::to_string(frame.picture_height) + "\" viewBox=\"0 0 " +
           std::to_string(frame.picture_width) + " " + std::to_string(frame.picture_height) +
           "\">\n";
    out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    std::string title;
    for (const PlotLayer& layer : layers) {
        switch (layer.kind) {
        case PlotKind::Polygon:
            append_polygons(out, frame, layer);
            break;
        // A label file's paths go through the same drawing as an Arc file's, lines as well as
        // labels.
        case PlotKind::Arc:
        case PlotKind::Labels:
            append_lines(out, frame, layer);
            break;
        case PlotKind::Points:
            append_points(out, frame, layer);
            break;
        }
        if (!layer.title.empty()) {
            // The separator depends on what is already there, so layers without a title leave no
            // gap: "A", "" and "B" give "A; B".
            if (!title.empty()) title += "; ";
            title += layer.title;
        }
    }
    // Drawn after the layers so that fills and lines do not cover the border.
    append_frame(out, frame);
    if (!title.empty()) {
        out += "<g font-family=\"sans-serif\">\n";
        // Centred over the map frame and not over the whole picture, whose side margins are set
        // separately.
        append_text_element(out, frame.left + frame.width / 2.0, 24.0, 16.0, "middle", RgbColour{},
                            title);
        out += "</g>\n";
    }
    out += "</svg>\n";
    return out;
}

} // namespace gw
