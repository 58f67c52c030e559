/*
 * Builds the fixed-column records of polygon, arc, label and points files by appending them to a
 * string that the caller owns. Text goes through one helper that pads or cuts it to its field, and
 * numbers go through the field writers of textio. The larger writers put single records together
 * in file order; otherwise the order is the caller's. Nothing reaches a file until write_plot_text
 * passes the collected string on and empties it, and no state is kept here between calls.
 */
#include "formats/plot_attributes.hpp"

#include <cstring>

#include "textio/field_format.hpp"

namespace gw {

namespace {

// A text variable of `length` characters written with A of the same width: the text padded
// with blanks on the right, or cut.
void append_padded(std::string& out, std::string_view text, std::size_t length) {
    // This branch also protects the subtraction below, which is unsigned and would wrap to a huge
    // count for a text longer than its field. "DOT" in a field of 5 gets 2 blanks; a text of
    // exactly 5 is copied as it is.
    if (text.size() >= length) {
        out.append(text.substr(0, length));
    } else {
        out.append(text);
        out.append(length - text.size(), ' ');
    }
}

void append_colour(std::string& out, std::string_view name, const PlotColour& colour) {
    out += '"';
    out += name;
    // When a text is present the three components are ignored. The text takes 60 columns and the
    // numbers 3 times 7, that is 21, so the two kinds of record differ in length.
    if (colour.has_text) {
        append_padded(out, colour.text, 60);
    } else {
        append_fixed_field(out, colour.red, 7, 3);
        append_fixed_field(out, colour.green, 7, 3);
        append_fixed_field(out, colour.blue, 7, 3);
    }
    out += " \"\n";
}

// A15,F8.2,1X,'pts'
void append_points_attribute(std::string& out, std::string_view name, double value) {
    // The names passed in are exactly 15 characters long, which puts the value in columns 16 to
    // 23. A shorter name would be padded and a longer one would lose its end, colon included.
    append_padded(out, name, 15);
    append_fixed_field(out, value, 8, 2);
    out += " pts\n";
}

// An A30 template whose columns 16 to 19 take the value in F4.1.
void append_filled_template(std::string& out, std::string_view name, double value) {
    // The line is built apart from `out` because the padding to 30 has to count this record alone,
    // while `out` may already hold others. Name, value and unit make 15 + 4 + 4 = 23 characters,
    // so 7 blanks are added.
    std::string line;
    append_padded(line, name, 15);
    append_fixed_field(line, value, 4, 1);
    line += " pts";
    append_padded(out, line, 30);
    out += '\n';
}

void append_a30(std::string& out, std::string_view text) {
    // Trailing blanks inside the literals passed here make no difference, since the field is
    // filled to 30 anyway.
    append_padded(out, text, 30);
    out += '\n';
}

} // namespace

// ---- Shared records ------------------------------------------------------------------------

void append_plot_end(std::string& out) {
    out += '"';
    // The 14 characters are padded to 20 between the quotes, so the record is 22 characters long
    // before its line end.
    append_padded(out, " END OF FILE  ", 20);
    out += "\"\n";
}

void write_plot_text(UnitFile& file, std::string& text) {
    write_text(file, text);
    // Emptying comes after the write so that the same string can collect the next batch without
    // writing these records twice.
    text.clear();
}

// ---- Polygon files -------------------------------------------------------------------------

void append_polygon_data_type(std::string& out) {
    out += ' ';
    out += POLYGON_DATA_TYPE;
    out += '\n';
}

void append_fill_pattern(std::string& out, std::string_view pattern) {
    out.append(5, ' ');
    out += "FillPattern:";
    append_padded(out, pattern, 5);
    out += '\n';
}

void append_line_weight(std::string& out, double weight) {
    out.append(5, ' ');
    // The leading blank brings this word to 12 characters like "FillPattern:", so the value starts
    // in column 18 in both records.
    out += " LineWeight:";
    append_fixed_field(out, weight, 7, 3);
    out += "  PTS\n";
}

void append_polygon_header(std::string& out, const PolygonHeader& header) {
    append_polygon_data_type(out);
    append_fill_pattern(out, header.fill_pattern);
    append_line_weight(out, header.line_weight);
}

void append_fill_colour(std::string& out, const PlotColour& colour) {
    append_colour(out, " FillColor:", colour);
}

void append_line_colour(std::string& out, const PlotColour& colour) {
    append_colour(out, " LineColor:", colour);
}

std::string range_caption(double low, double high) {
    std::string line = "\" Range is";
    // The widths add up to a record of 40 characters: 10 for the opening, 13 for each number, 3
    // for the dash and 1 for the closing quote.
    append_general_field(line, low, 13, 5);
    line += " - ";
    append_general_field(line, high, 13, 5);
    line += '"';
    return line;
}

std::string zone_caption(long long zone) {
    std::string line = "\" Zone is";
    append_integer_field(line, zone, 8);
    line += "     \"";
    return line;
}

void append_range_caption(std::string& out, double low, double high) {
    out += range_caption(low, high);
    out += '\n';
}

void append_zone_caption(std::string& out, long long zone) {
    out += zone_caption(zone);
    out += '\n';
}

void append_polygon_vertex(std::string& out, double x, double y) {
    // No separator stands between the fields: x fills columns 1 to 15 and y columns 16 to 30, so
    // the widths are what keeps them apart.
    append_general_field(out, x, 15, 8);
    append_general_field(out, y, 15, 8);
    out += '\n';
}

// ---- Arc files -----------------------------------------------------------------------------

void append_arc_data_type(std::string& out) {
    out += ' ';
    out += ARC_DATA_TYPE;
    out += '\n';
}

void append_arc_line_start(std::string& out, std::string_view label_field) {
    out += "\"BREAK   LineLabel:";
    // The opening text is 19 characters long, so the label fills columns 20 to 59 and the closing
    // quote is in column 60 even for an empty label.
    append_padded(out, label_field, 40);
    out += "\"\n";
}

void append_arc_vertex(std::string& out, double x, double y) {
    out.append(5, ' ');
    append_general_field(out, x, 18, 8);
    append_general_field(out, y, 18, 8);
    out += '\n';
}

void append_arc_line(std::string& out, std::string_view label_field,
                     std::span<const PlotVertex> points) {
    // With no points the start record still goes out, by itself.
    append_arc_line_start(out, label_field);
    for (const PlotVertex& p : points) append_arc_vertex(out, p.x, p.y);
}

// ---- Label files ---------------------------------------------------------------------------

void append_label_identifier(std::string& out, std::string_view label_field) {
    // The arc file keeps 40 characters of the same label, so labels that differ only after the
    // twelfth look alike in this file.
    append_padded(out, label_field, 12);
    out += '\n';
}

void append_label_vertex(std::string& out, double x, double y) {
    append_general_field(out, x, 18, 8);
    out += ',';
    append_general_field(out, y, 18, 8);
    out += '\n';
}

// Must stay equal to the width of 18 written out in append_arc_vertex and append_label_vertex, or
// the combined writer would produce other columns than they do.
constexpr std::size_t LINE_POINT_WIDTH = 18; // G18.8

void append_line_vertex(std::string& arc, std::string& labels, double x, double y) {
    // Holds the two fields side by side with no terminating null: x in characters 0 to 17, y in 18
    // to 35. The receiver copies by width and does not look for an end.
    char fields[2 * LINE_POINT_WIDTH];
    write_general_field(fields, x, static_cast<int>(LINE_POINT_WIDTH), 8);
    write_general_field(fields + LINE_POINT_WIDTH, y, static_cast<int>(LINE_POINT_WIDTH), 8);
    append_line_vertex_fields(arc, labels, fields, fields + LINE_POINT_WIDTH);
}

// Both field pointers must have 18 readable characters and must not point into `arc` or `labels`,
// because the resizing below can move the storage of those strings before the fields are copied.
void append_line_vertex_fields(std::string& arc, std::string& labels, const char* x_field,
                               const char* y_field) {
    constexpr std::size_t indent = 5;
    constexpr std::size_t width = LINE_POINT_WIDTH;
    const std::size_t a = arc.size();
    // Room for 5 blanks, two fields of 18 and the line end, 42 characters in all. The write
    // pointer is taken after the resize, since an earlier one could be left dangling.
    arc.resize(a + indent + 2 * width + 1);
    char* record = arc.data() + a;
    std::memset(record, ' ', indent);
    std::memcpy(record + indent, x_field, width);
    std::memcpy(record + indent + width, y_field, width);
    record[indent + 2 * width] = '\n';
    const std::size_t l = labels.size();
    // The same two fields with a comma between them and a line end, 38 characters, without the
    // indent of the arc record.
    labels.resize(l + 2 * width + 2);
    char* point = labels.data() + l;
    std::memcpy(point, x_field, width);
    point[width] = ',';
    std::memcpy(point + width + 1, y_field, width);
    point[2 * width + 1] = '\n';
}

void append_label_line_end(std::string& out) {
    out += "end\n";
}

void append_label_file_end(std::string& out) {
    out += "end\n";
}

void append_label_line(std::string& out, std::string_view label_field,
                       std::span<const PlotVertex> points) {
    // Closes the line but not the file; append_label_file_end is left to the caller after the last
    // line. Without points, the identifier is followed directly by "end".
    append_label_identifier(out, label_field);
    for (const PlotVertex& p : points) append_label_vertex(out, p.x, p.y);
    append_label_line_end(out);
}

// ---- Points files --------------------------------------------------------------------------

void append_points_data_type(std::string& out) {
    append_a30(out, POINTS_DATA_TYPE);
}

void append_points_title_block(std::string& out, std::string_view title) {
    append_a30(out, "    MarkerSize:0 pts      ");
    append_a30(out, "    TextHeight:12 pts      ");
    append_a30(out, "  TextPostXoff:0.25 in     ");
    append_a30(out, "  TextPostYoff:0.2 in    ");
    // The title is written as a point at 0, 0: two fields of 12, then 13 characters up to the
    // colon, so the title fills columns 38 to 69.
    append_fixed_field(out, 0.0, 12, 1);
    append_fixed_field(out, 0.0, 12, 1);
    out += "      IN    :";
    append_padded(out, title, 32);
    out += '\n';
}

void append_marker_style(std::string& out, std::string_view style) {
    out += "   MarkerStyle:";
    append_padded(out, style, 12);
    out += '\n';
}

void append_marker_weight(std::string& out, double weight) {
    append_points_attribute(out, "  MarkerWeight:", weight);
}

void append_text_x_offset(std::string& out, double offset) {
    append_points_attribute(out, "  TextPostXoff:", offset);
}

void append_text_y_offset(std::string& out, double offset) {
    append_points_attribute(out, "  TextPostYoff:", offset);
}

void append_text_height(std::string& out, double height) {
    append_filled_template(out, "    TextHeight:", height);
}

void append_marker_size(std::string& out, double size) {
    append_filled_template(out, "    MarkerSize:", size);
}

void append_points_header(std::string& out, const PointsHeader& header) {
    append_points_data_type(out);
    // A title given without the flag is ignored. The block has fixed sizes and offsets of its own
    // and comes before the records with the header's values.
    if (header.title_block) append_points_title_block(out, header.title);
    append_marker_style(out, header.marker_style);
    append_marker_weight(out, header.marker_weight);
    append_text_x_offset(out, header.x_offset);
    append_text_y_offset(out, header.y_offset);
    append_text_height(out, header.text_height);
    append_marker_size(out, header.marker_size);
}

void append_point(std::string& out, const PlotPoint& point) {
    // Coordinates keep one decimal, so points closer together than that can come out with the same
    // numbers.
    append_fixed_field(out, point.x, 12, 1);
    append_fixed_field(out, point.y, 12, 1);
    out += "      :";
    // Padding the label to 16 keeps the rest in place when it is empty: the label has columns 32
    // to 47, the "!!" columns 56 and 57, and the name columns 66 to 75.
    append_padded(out, point.label, 16);
    out += "        !!  ";
    // The name is a 10-character variable; A16 puts it behind six blanks.
    out.append(6, ' ');
    append_padded(out, point.name, 10);
    out += '\n';
}

void append_points_end(std::string& out) {
    // Points files have this unquoted end line of their own in place of the quoted record from
    // append_plot_end.
    out += "  End Of File  \n";
}

} // namespace gw
