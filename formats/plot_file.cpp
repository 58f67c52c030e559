/*
 * Turns the lines of a plot file into the paths, vertices and posted points of a PlotLayer. The
 * layer carries all state between lines: the first line that is not blank fixes the kind, and
 * every later line is tried as an end line, a path start, an attribute and finally coordinates, as
 * far as the kind has them. Attributes are copied into a path or point when it is created, so line
 * order decides how things look. Vertices of all paths share one vector, with new ones counted to
 * the last path. Paths left empty are dropped once reading is over.
 */
#include "formats/plot_file.hpp"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "system/errors.hpp"

namespace gw {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// The result is a view into the same characters, so it lives only as long as the caller's line.
// Text of blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
    return text;
}

// The text without the double quotes that Polygon and Arc files put around a line.
std::string_view unquoted(std::string_view text) {
    // Each end is tested by itself, so a quote on one side only is dropped too. Blanks outside the
    // quotes have to be gone already, or the quote behind them stays.
    if (!text.empty() && text.front() == '"') text.remove_prefix(1);
    if (!text.empty() && text.back() == '"') text.remove_suffix(1);
    return trimmed(text);
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// `word` is in capitals.
bool starts_with_word(std::string_view text, std::string_view word) {
    // A prefix test: callers that need the whole word compare the sizes as well.
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (upper(text[i]) != word[i]) return false;
    return true;
}

// The position of `word` (in capitals) in `text`, letters compared in capitals.
std::size_t find_word(std::string_view text, std::string_view word) {
    // The bound is written as a sum because text.size() - word.size() would wrap round for a text
    // shorter than the word.
    for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
        if (starts_with_word(text.substr(i), word)) return i;
    return std::string_view::npos;
}

bool is_letter(char c) {
    c = upper(c);
    return c >= 'A' && c <= 'Z';
}

// Splits `text` at blanks and commas into at most `words.size()` words; returns their
// number, or words.size() + 1 when there are more.
template <std::size_t N>
std::size_t split_words(std::string_view text, std::array<std::string_view, N>& words) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of separators count as one, so "1.5 , 2.25" and "1.5,2.25" both give two words.
        if (is_blank(text[i]) || text[i] == ',') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !is_blank(text[end]) && text[end] != ',') ++end;
        // The extra word is reported but not stored: "1 2 3" with room for two returns 3 and keeps
        // "1" and "2". This is how callers tell exactly two words from more.
        if (count == N) return N + 1;
        words[count++] = text.substr(i, end - i);
        i = end;
    }
    return count;
}

// A whole word read as a finite number.
bool read_number(std::string_view word, double& value) {
    // from_chars takes no leading plus sign, so one is removed first.
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    if (word.empty() || word.front() == '+') return false;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The number must use up the word: "12pt" stops at the p and fails. "inf" and "nan" parse but
    // are not finite. `value` may have been changed even when the result is false.
    return error == std::errc() && end == word.data() + word.size() && std::isfinite(value);
}

// Does not return, so callers carry on after it as if the check had passed.
[[noreturn]] void refuse(const PlotLayer& layer, long line_number, std::string_view reason) {
    refuse_input("file " + layer.file + ", line " + std::to_string(line_number) + ": " +
                 std::string(reason));
}

void check_coordinate(const PlotLayer& layer, long line_number, double value) {
    // Coordinates are stored as double but kept within the range of float: 1e39 is refused, 1e38
    // passes.
    if (std::fabs(value) > FLT_MAX)
        refuse(layer, line_number, "a coordinate beyond the single-precision range");
}

void start_path(PlotLayer& layer, std::string_view label) {
    PlotPath path;
    // The path begins where the next vertex will be stored. With five vertices in the layer, first
    // is 5, and three more vertices make the range 5 to 7. This holds because vertices are
    // appended only to the newest path.
    path.first = layer.vertices.size();
    path.fill = layer.attributes.fill;
    path.line = layer.attributes.line;
    path.line_weight = layer.attributes.line_weight;
    path.label = std::string(label);
    layer.paths.push_back(std::move(path));
}

// The number at the start of `text` after blanks; false when there is none.
bool take_number(std::string_view& text, double& value) {
    // Takes the number off the front and leaves the rest: "10.000 - 20.000" becomes " - 20.000".
    text = trimmed(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{}) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// The range or zone of a polygon caption, `rest` being the text after "Range is" or "Zone is".
void read_caption(PlotPath& path, std::string_view rest, bool zone) {
    double low = 0.0;
    double high = 0.0;
    // The path's fields are set only at the end, so a caption that reads halfway leaves has_range
    // false and the polygon itself stays.
    if (!take_number(rest, low)) return;
    if (zone) {
        high = low;
    } else {
        rest = trimmed(rest);
        if (rest.empty() || rest.front() != '-') return;
        // The dash is removed before the second number is read, or "-20" would read as minus
        // twenty. In "-5 - -2" the first sign goes with the low number, the separating dash is
        // dropped here, and the high number is -2.
        rest.remove_prefix(1);
        if (!take_number(rest, high)) return;
    }
    path.has_range = true;
    path.is_zone = zone;
    path.low = low;
    path.high = high;
}

void add_vertex(PlotLayer& layer, long line_number, double x, double y) {
    check_coordinate(layer, line_number, x);
    check_coordinate(layer, line_number, y);
    // Checked before anything is stored. The layer's own capacity may be smaller than the number
    // in the message, which is the limit for the whole picture.
    if (layer.vertices.size() >= layer.vertex_capacity)
        refuse(layer, line_number,
               "more than " + std::to_string(PLOT_VERTEX_CAPACITY) +
                   " vertices, the most a picture holds");
    // Vertices that come before any caption or BREAK line get an unlabelled path, so paths.back()
    // exists below.
    if (layer.paths.empty()) start_path(layer, {});
    layer.vertices.push_back(PlotVertex{x, y});
    ++layer.paths.back().count;
}

// A line of exactly two numbers (blanks or a comma between them).
bool read_vertex(std::string_view text, double& x, double& y) {
    std::array<std::string_view, 2> words;
    // A third word makes the count 3, so such a line is no vertex.
    return split_words(text, words) == 2 && read_number(words[0], x) && read_number(words[1], y);
}

// The first number of an attribute value, in points ("in": inches).
double read_size(const PlotLayer& layer, long line_number, std::string_view value) {
    std::array<std::string_view, 2> words;
    const std::size_t count = split_words(value, words);
    double size = 0.0;
    if (count == 0 || !read_number(words[0], size))
        refuse(layer, line_number, "a size that does not read");
    // Only the exact word "in" converts: "0.25 in" gives 18 points. Other unit words, such as
    // "pts", leave the number as it is, and words after the second are ignored.
    if (count >= 2 && words[1].size() == 2 && starts_with_word(words[1], "IN")) size *= 72.0;
    // The limit applies after conversion, so 20000 in, which is 1440000 points, is refused.
    if (std::fabs(size) > 1.0e6) refuse(layer, line_number, "a size beyond a million points");
    return size;
}

RgbColour read_colour(const PlotLayer& layer, long line_number, std::string_view value) {
    // Room for the three components and an optional "rgb"; a fifth word makes the count 5 and
    // fails the test below.
    std::array<std::string_view, 4> words;
    const std::size_t count = split_words(value, words);
    std::array<double, 3> components{};
    bool ok =
        count == 3 || (count == 4 && words[3].size() == 3 && starts_with_word(words[3], "RGB"));
    for (std::size_t i = 0; ok && i < 3; ++i) ok = read_number(words[i], components[i]);
    if (!ok) refuse(layer, line_number, "a colour that is not three numbers");
    // Components outside the range are pulled in, not refused: "1.5 -0.2 0.5" becomes 1, 0, 0.5.
    for (double& c : components) c = std::clamp(c, 0.0, 1.0);
    return RgbColour{components[0], components[1], components[2]};
}

MarkerShape read_shape(std::string_view value) {
    value = trimmed(value);
    // Shapes are told by the start of the word, so a shortened style name still matches. A word
    // that matches nothing gives a circle, without an error.
    if (starts_with_word(value, "SQU") || starts_with_word(value, "BOX"))
        return MarkerShape::Square;
    if (starts_with_word(value, "TRI")) return MarkerShape::Triangle;
    if (starts_with_word(value, "DIAM")) return MarkerShape::Diamond;
    if (starts_with_word(value, "PLUS") || starts_with_word(value, "CROSS"))
        return MarkerShape::Plus;
    if (starts_with_word(value, "X") || starts_with_word(value, "STAR")) return MarkerShape::Cross;
    return MarkerShape::Circle;
}

// An attribute line "Name:value": sets what it names. Returns false when the line is not one.
bool read_attribute(PlotLayer& layer, long line_number, std::string_view text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    const std::string_view name = trimmed(text.substr(0, colon));
    // Requiring letters alone keeps point lines out: in "1234.6 -56.8 :3.14" the part before the
    // colon has digits and blanks, so the line is left for read_point.
    if (name.empty() || !std::all_of(name.begin(), name.end(), is_letter)) return false;
    const std::string_view value = text.substr(colon + 1);
    PlotAttributes& a = layer.attributes;
    auto is = [&](std::string_view known) {
        return name.size() == known.size() && starts_with_word(name, known);
    };
    if (is("FILLCOLOR")) {
        a.fill = read_colour(layer, line_number, value);
        // In a Points file the fill and line colours both set the marker colour, and whichever
        // line comes later wins.
        if (layer.kind == PlotKind::Points) a.marker = a.fill;
    } else if (is("LINECOLOR")) {
        a.line = read_colour(layer, line_number, value);
        if (layer.kind == PlotKind::Points) a.marker = a.line;
    } else if (is("LINEWEIGHT")) {
        a.line_weight = std::max(0.0, read_size(layer, line_number, value));
    } else if (is("MARKERSTYLE")) {
        a.shape = read_shape(value);
    } else if (is("MARKERWEIGHT")) {
        // Unlike the sizes, the marker weight is not raised to zero: a header's -1.00 stays
        // negative. The offsets below keep their sign too.
        a.marker_weight = read_size(layer, line_number, value);
    } else if (is("MARKERSIZE")) {
        a.marker_size = std::max(0.0, read_size(layer, line_number, value));
    } else if (is("TEXTHEIGHT")) {
        a.text_height = std::max(0.0, read_size(layer, line_number, value));
    } else if (is("TEXTPOSTXOFF")) {
        a.x_offset = read_size(layer, line_number, value);
    } else if (is("TEXTPOSTYOFF")) {
        a.y_offset = read_size(layer, line_number, value);
    }
    return true; // other attributes (FillPattern, DataType, ...) draw nothing here
}

// A Points file's point line: "x y :text !! name", or the title block's "0.0 0.0 IN :title".
bool read_point(PlotLayer& layer, long line_number, std::string_view text) {
    // The first colon divides the line, so the posted text may contain further colons.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) return false;
    std::array<std::string_view, 3> words;
    const std::size_t count = split_words(text.substr(0, colon), words);
    double x = 0.0;
    double y = 0.0;
    if (count < 2 || count > 3 || !read_number(words[0], x) || !read_number(words[1], y))
        return false;
    std::string_view posted = text.substr(colon + 1);
    // A third word is accepted only as the title block's mark. The text becomes the layer's title,
    // no point is added, and a later title line replaces it.
    if (count == 3) {
        if (words[2].size() != 2 || !starts_with_word(words[2], "IN")) return false;
        layer.title = std::string(trimmed(posted));
        return true;
    }
    check_coordinate(layer, line_number, x);
    check_coordinate(layer, line_number, y);
    if (layer.points.size() >= layer.point_capacity)
        refuse(layer, line_number,
               "more than " + std::to_string(PLOT_POINT_CAPACITY) +
                   " points, the most a picture holds");
    std::string_view name;
    // The first "!!" ends the posted text: "3.14   !!   OBS1" gives the label "3.14" and the name
    // "OBS1".
    const std::size_t name_mark = posted.find("!!");
    if (name_mark != std::string_view::npos) {
        name = trimmed(posted.substr(name_mark + 2));
        posted = posted.substr(0, name_mark);
    }
    // The attributes are copied as they stand now, so later attribute lines leave this point
    // unchanged.
    const PlotAttributes& a = layer.attributes;
    PostedPoint point;
    point.x = x;
    point.y = y;
    point.label = std::string(trimmed(posted));
    point.name = std::string(name);
    point.shape = a.shape;
    point.colour = a.marker;
    point.marker_size = a.marker_size;
    point.marker_weight = a.marker_weight;
    point.text_height = a.text_height;
    point.x_offset = a.x_offset;
    point.y_offset = a.y_offset;
    layer.points.push_back(std::move(point));
    return true;
}

// A line of a label file: an identifier, a vertex "x , y", or "end".
void read_label_line(PlotLayer& layer, long line_number, std::string_view text) {
    // The meaning of "end" depends on line_open: the first closes the line, and one that follows
    // with no line open ends the file. The size test lets an identifier such as "endpoint"
    // through.
    if (text.size() == 3 && starts_with_word(text, "END")) {
        if (layer.line_open)
            layer.line_open = false;
        else
            layer.ended = true;
        return;
    }
    // With no line open, any other text is an identifier, even one that looks like numbers.
    if (!layer.line_open) {
        start_path(layer, text);
        layer.line_open = true;
        return;
    }
    double x = 0.0;
    double y = 0.0;
    if (!read_vertex(text, x, y)) refuse(layer, line_number, "not a point of a line (x, y)");
    add_vertex(layer, line_number, x, y);
}

bool read_data_type(PlotLayer& layer, long line_number, std::string_view text) {
    const std::size_t at = find_word(text, "DATATYPE:");
    if (at == std::string_view::npos) return false;
    // The 9 is the length of "DATATYPE:". A closing quote after the type is removed before the
    // word is compared.
    const std::string_view word = unquoted(text.substr(at + 9));
    std::array<std::string_view, 1> words;
    if (split_words(word, words) == 1) {
        const std::string_view type = words[0];
        auto is = [&](std::string_view known) {
            return type.size() == known.size() && starts_with_word(type, known);
        };
        if (is("POLYGON")) {
            layer.kind = PlotKind::Polygon;
            return true;
        }
        if (is("ARC")) {
            layer.kind = PlotKind::Arc;
            return true;
        }
        if (is("POINTS")) {
            layer.kind = PlotKind::Points;
            return true;
        }
    }
    // A data-type line with an unknown or missing type stops here, so it is not mistaken for the
    // first line of a label file.
    refuse(layer, line_number, "a data type other than Polygon, Arc or Points");
}

} // namespace

void read_plot_line(PlotLayer& layer, std::string_view line, long line_number) {
    if (layer.ended) return;
    const std::string_view text = trimmed(line);
    if (text.empty()) return;
    // Only the first line that is not blank is tested for a type. When it has none, it is not used
    // up: it goes on below as the label file's first identifier.
    if (!layer.kind_known) {
        layer.kind_known = true;
        if (read_data_type(layer, line_number, text)) return;
        layer.kind = PlotKind::Labels;
    }
    // Label files branch off before quotes are removed and before END OF FILE is looked for, so
    // neither has a special meaning in them.
    if (layer.kind == PlotKind::Labels) {
        read_label_line(layer, line_number, text);
        return;
    }
    const std::string_view body = unquoted(text);
    if (body.empty()) return;
    if (starts_with_word(body, "END OF FILE")) {
        layer.ended = true;
        return;
    }
    if (layer.kind == PlotKind::Arc && starts_with_word(body, "BREAK")) {
        std::string_view label;
        const std::size_t at = find_word(body, "LINELABEL:");
        if (at != std::string_view::npos) {
            // The 10 is the length of "LINELABEL:". For "25           LineHatch:  0 pts" the cut
            // falls at position 13, and trimming leaves "25". A BREAK line without the word starts
            // a line with an empty label.
            label = body.substr(at + 10);
            // The label field is the label, 13 blanks and the hatch text; a long label leaves
            // only part of the hatch text in the record, or none.
            std::size_t end = find_word(label, "LINEHATCH:");
            constexpr std::string_view GAP = "             ";
            if (end == std::string_view::npos) end = label.find(GAP);
            label = label.substr(0, end);
        }
        start_path(layer, trimmed(label));
        return;
    }
    if (layer.kind == PlotKind::Polygon &&
        (starts_with_word(body, "RANGE IS") || starts_with_word(body, "ZONE IS"))) {
        // The path has to exist before its caption is read, since read_caption fills in
        // paths.back(). The 7 and 8 below are the lengths of "ZONE IS" and "RANGE IS".
        start_path(layer, {});
        const bool zone = starts_with_word(body, "ZONE IS");
        read_caption(layer.paths.back(), body.substr(zone ? 7 : 8), zone);
        return;
    }
    // Tried before points and vertices. A data-type line further down also ends here and is passed
    // over, so the kind stays as first set.
    if (read_attribute(layer, line_number, body)) return;
    if (layer.kind == PlotKind::Points) {
        if (!read_point(layer, line_number, body))
            refuse(layer, line_number, "not a plot-attribute line");
        return;
    }
    double x = 0.0;
    double y = 0.0;
    if (!read_vertex(body, x, y)) refuse(layer, line_number, "not a plot-attribute line");
    add_vertex(layer, line_number, x, y);
}

void finish_plot_layer(PlotLayer& layer) {
    // A caption or BREAK line with no vertices after it leaves a count of 0. Removing such paths
    // does not touch the vertices, so the ranges of the others stay valid. Doing this during
    // reading could drop a path still waiting for its first vertex.
    std::erase_if(layer.paths, [](const PlotPath& path) { return path.count == 0; });
}

void read_plot_file(UnitFile& file, PlotLayer& layer) {
    std::string line;
    while (read_text_line(file, line, PLOT_LINE_LENGTH, LongLine::Refuse)) {
        read_plot_line(layer, line, file.lines_read);
        // Stops at the end line, so later lines are not even fetched and an overlong one there is
        // not refused.
        if (layer.ended) break;
    }
    finish_plot_layer(layer);
}

std::optional<double> label_number(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty() || text.size() > 60) return std::nullopt;
    // Numbers as people and the writers write them: digits, a sign, a point, an exponent.
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
            return std::nullopt;
    // strtod needs a terminating zero, which a view does not promise, so the text is copied.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    // strtod has to reach the end of the copy: "1-2" stops after the 1 and gives no value. "1e999"
    // passes the character test but overflows to infinity and is turned down as well.
    if (end != copy.c_str() + copy.size() || end == copy.c_str() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace gw
