/*
 * Builds an SVG document as one growing string. The constructor writes the head and a white
 * ground, drawing calls append elements in call order, so later ones lie on top, and finish()
 * closes the document and writes the file if there is a path. The helpers above the class append
 * numbers, colours and escaped text to that string. Nothing may be drawn after finish(), because
 * it would land behind the closing tag.
 */
#include "plotview/svg_canvas.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "system/replace_file.hpp"

namespace gw {

namespace {

// A pixel coordinate with two decimals ("-0.00" written as "0.00").
void append_number(std::string& out, double value) {
    // A value that would round to zero is set to zero, so -0.004 loses its sign. Infinity and NaN
    // become 0 as well, because "inf" and "nan" are not SVG numbers.
    if (std::fabs(value) < 0.005 || !std::isfinite(value)) value = 0.0;
    std::array<char, 64> buffer{};
    // to_chars ignores the locale, so the decimal sign is a point on every machine, as SVG needs.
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
        // Channels run from 0 to 1 and are clamped, so v stays within 0 to 255 and both indexes
        // within HEX. For 0.5 it is 127.5, rounded to 128: 128 / 16 = 8 and 128 % 16 = 0 give
        // "80".
        const int v = static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
        out += HEX[v / 16];
        out += HEX[v % 16];
    }
}

void append_paint(std::string& out, std::string_view name, const RgbColour& colour,
                  double opacity) {
    out += ' ';
    out += name;
    out += "=\"";
    append_colour(out, colour);
    out += '"';
    if (opacity < 1.0) {
        out += ' ';
        out += name;
        append_attribute(out, "-opacity", std::clamp(opacity, 0.0, 1.0));
    }
}

void append_stroke(std::string& out, const CanvasStroke& stroke) {
    // Written as "not greater than" so that a NaN width also means no line.
    if (!(stroke.width > 0.0)) {
        out += " stroke=\"none\"";
        return;
    }
    append_paint(out, "stroke", stroke.colour, stroke.opacity);
    append_attribute(out, "stroke-width", stroke.width);
}

// Text as XML character data; bytes outside printable ASCII become '?'.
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

void append_points(std::string& out, std::span<const CanvasPoint> points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i > 0) out += ' ';
        append_number(out, points[i].x);
        out += ' ';
        append_number(out, points[i].y);
    }
}

} // namespace

double estimated_text_width(std::string_view text, const CanvasText& style) {
    // Em fractions of a common sans-serif: narrow letters and punctuation, wide capitals and
    // the widest letters, and the rest (digits among them) at 0.64.
    double ems = 0.0;
    // The order of the tests matters: M and W must be caught before the general case for capitals.
    // A byte above 127 counts 0.64, the same as the '?' that append_text writes for it.
    for (char c : text) {
        if (c == 'i' || c == 'l' || c == 'j' || c == '.' || c == ',' || c == ':' || c == ';' ||
            c == '!' || c == '\'' || c == '|')
            ems += 0.32;
        else if (c == ' ' || c == 'f' || c == 't' || c == 'r' || c == '(' || c == ')' || c == '-')
            ems += 0.42;
        else if (c == 'm' || c == 'w' || c == 'M' || c == 'W')
            ems += 0.98;
        else if (c >= 'A' && c <= 'Z')
            ems += 0.76;
        else
            ems += 0.64;
    }
    // "10 m" at size 10 is 0.64 + 0.64 + 0.42 + 0.98 = 2.68 ems, so 26.8 pixels, or about 28.9 in
    // bold.
    return ems * style.size * (style.bold ? 1.08 : 1.0);
}

// The viewBox has the same size as the picture, so one drawing unit is one pixel. The white
// rectangle comes first and lies under all that follows.
SvgCanvas::SvgCanvas(int width, int height, std::string path, int unit)
    : path_(std::move(path)), unit_(unit) {
    const std::string w = std::to_string(width);
    const std::string h = std::to_string(height);
    out_ = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\""
           " width=\"" +
           w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
           "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
}

// All rings go into one path element, so that the nonzero rule sees them together: a ring running
// the opposite way inside another cuts a hole, which separate elements could not do. A triangle
// becomes "M 0.00 0.00 L 10.00 0.00 0.00 10.00 Z".
void SvgCanvas::fill_rings(CanvasRings rings, const CanvasFill& fill, const CanvasStroke& outline) {
    out_ += "<path d=\"";
    bool first_ring = true;
    for (std::span<const CanvasPoint> ring : rings) {
        // Empty rings are passed over, which is why the separator depends on a flag and not on the
        // ring's position.
        if (ring.empty()) continue;
        if (!first_ring) out_ += ' ';
        first_ring = false;
        out_ += "M ";
        append_points(out_, ring.first(1));
        if (ring.size() > 1) {
            out_ += " L ";
            append_points(out_, ring.subspan(1));
        }
        out_ += " Z";
    }
    out_ += "\" fill-rule=\"nonzero\" stroke-linejoin=\"round\"";
    append_paint(out_, "fill", fill.colour, fill.opacity);
    append_stroke(out_, outline);
    out_ += "/>\n";
}

void SvgCanvas::stroke_path(std::span<const CanvasPoint> points, const CanvasStroke& stroke) {
    // With no points or no width there is nothing to see, so no element is written.
    if (points.empty() || !(stroke.width > 0.0)) return;
    out_ += "<polyline points=\"";
    append_points(out_, points);
    // Without fill="none" the renderer would fill the shape under an open line in black, SVG's
    // default.
    out_ += "\" fill=\"none\" stroke-linejoin=\"round\" stroke-linecap=\"round\"";
    append_stroke(out_, stroke);
    out_ += "/>\n";
}

void SvgCanvas::circle(CanvasPoint centre, double radius, const CanvasFill* fill,
                       const CanvasStroke& outline) {
    out_ += "<circle";
    append_attribute(out_, "cx", centre.x);
    append_attribute(out_, "cy", centre.y);
    append_attribute(out_, "r", std::max(0.0, radius));
    // A null fill means outline only. It has to be spelled out, because SVG fills a circle in
    // black when the attribute is absent.
    if (fill != nullptr)
        append_paint(out_, "fill", fill->colour, fill->opacity);
    else
        out_ += " fill=\"none\"";
    append_stroke(out_, outline);
    out_ += "/>\n";
}

void SvgCanvas::text(CanvasPoint at, std::string_view text, const CanvasText& style) {
    out_ += "<text";
    append_attribute(out_, "x", at.x);
    append_attribute(out_, "y", at.y);
    out_ += " font-family=\"sans-serif\"";
    append_attribute(out_, "font-size", style.size);
    // Any other anchor writes nothing, since SVG starts a text at x by default.
    if (style.anchor == TextAnchor::Middle) out_ += " text-anchor=\"middle\"";
    if (style.anchor == TextAnchor::End) out_ += " text-anchor=\"end\"";
    if (style.bold) out_ += " font-weight=\"bold\"";
    // SVG turns clockwise for positive angles, as its y axis points down, so the sign is reversed:
    // a rotation of 90 is written as -90 and the text reads upwards. Naming `at` as the centre
    // keeps the text at its place; otherwise it would swing around the picture's corner.
    if (style.rotation != 0.0) {
        out_ += " transform=\"rotate(";
        append_number(out_, -style.rotation);
        out_ += ' ';
        append_number(out_, at.x);
        out_ += ' ';
        append_number(out_, at.y);
        out_ += ")\"";
    }
    append_paint(out_, "fill", style.colour, 1.0);
    out_ += '>';
    append_text(out_, text);
    out_ += "</text>\n";
}

double SvgCanvas::text_width(std::string_view text, const CanvasText& style) const {
    return estimated_text_width(text, style);
}

void SvgCanvas::finish() {
    if (finished_) return;
    // Set before writing, so a second call neither adds another closing tag nor tries a failed
    // write again.
    finished_ = true;
    out_ += "</svg>\n";
    if (!path_.empty()) replace_file_contents(path_, out_, IoPlace{unit_, path_});
}

// Nothing is opened here. Of `place` only the unit is kept, and a path that cannot be written
// shows up in finish().
std::unique_ptr<Canvas> svg_canvas(const std::string& path, int width, int height,
                                   const IoPlace& place) {
    return std::make_unique<SvgCanvas>(width, height, path, place.unit);
}

} // namespace gw
