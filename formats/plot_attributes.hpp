#pragma once
// Plot-attribute text files for the plotting program: filled areas (Polygon files), lines
// (Arc files) with their label files, and posted points with text (Points files).
//
// Every writer appends whole lines, each ended by '\n', to a std::string; write_plot_text()
// hands the collected text to a file on a unit and empties the string. The records keep the
// exact columns the plotting program expects:
//
//   std::string text;
//   append_polygon_header(text, {"SOLID", 0.05});
//   append_fill_colour(text, colour_from_components(0.0, 0.0, 0.5));
//   append_line_colour(text, colour_from_components(0.0, 0.0, 0.5));
//   append_range_caption(text, 10.0f, 20.0f);
//   append_polygon_vertex(text, x, y);   // for each vertex
//   append_plot_end(text);
//   write_plot_text(file, text);
//
// Texts passed in stand for the program's fixed-length text variables: a text shorter than
// its field is padded with blanks on the right, a longer one is cut to the field.
// Numbers are the program's single-precision reals; they are passed as double without loss.

#include <span>
#include <string>
#include <string_view>

#include "textio/unit_table.hpp"

namespace gw {

// ---- Shared records ------------------------------------------------------------------------

// One point of a polygon or a line, in the grid's units.
struct PlotVertex {
    double x = 0.0;
    double y = 0.0;
};

// The end record of Polygon and Arc files: '"',A20,'"' with " END OF FILE  ".
void append_plot_end(std::string& out);

// Writes the collected text to the file and empties `text` (a failure is the run-time write
// error of the unit).
void write_plot_text(UnitFile& file, std::string& text);

// ---- Polygon files -------------------------------------------------------------------------

inline constexpr std::string_view POLYGON_DATA_TYPE = "    DataType:Polygon     ";

// A colour: three components 0 to 1 (written 3F7.3), or a colour text such as
// " 1.00 0.00 0.00 rgb" (its first 60 characters written, padded with blanks).
struct PlotColour {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    bool has_text = false;
    std::string text;
};
inline PlotColour colour_from_components(double red, double green, double blue) {
    return PlotColour{red, green, blue, false, {}};
}
inline PlotColour colour_from_text(std::string_view text) {
    return PlotColour{0.0, 0.0, 0.0, true, std::string(text)};
}

// The first lines of a Polygon file: the data type, the fill pattern and the line weight.
struct PolygonHeader {
    std::string fill_pattern = "SOLID"; // "SOLID", "DASH ", "DOT  " or "CANDY" (5 characters)
    double line_weight = 0.0;           // outline weight in points
};

// Free-form data-type line: a blank and "    DataType:Polygon     ".
void append_polygon_data_type(std::string& out);
// 5X,A12,A5: "FillPattern:" and the pattern word.
void append_fill_pattern(std::string& out, std::string_view pattern);
// 5X,A12,F7.3,2X,'PTS': " LineWeight:" and the weight.
void append_line_weight(std::string& out, double weight);
// The three lines above in order.
void append_polygon_header(std::string& out, const PolygonHeader& header);

// '" FillColor:',3F7.3,' "' or '" FillColor:',A60,' "'; LineColor the same.
void append_fill_colour(std::string& out, const PlotColour& colour);
void append_line_colour(std::string& out, const PlotColour& colour);

// Polygon captions without their line end (confill also echoes them on the console):
// '" Range is',G13.5,' - ',G13.5,'"' and '" Zone is',I8,5X,'"'.
std::string range_caption(double low, double high);
std::string zone_caption(long long zone);
void append_range_caption(std::string& out, double low, double high);
void append_zone_caption(std::string& out, long long zone);

// 2G15.8: one polygon vertex.
void append_polygon_vertex(std::string& out, double x, double y);

// ---- Arc files -----------------------------------------------------------------------------

inline constexpr std::string_view ARC_DATA_TYPE = "    DataType:Arc   ";

// Free-form data-type line: a blank and "    DataType:Arc   ".
void append_arc_data_type(std::string& out);
// '"',A5,3X,A10,A40,'"': "BREAK", "LineLabel:" and the first 40 characters of the label field.
void append_arc_line_start(std::string& out, std::string_view label_field);
// 5X,2G18.8: one point of a line.
void append_arc_vertex(std::string& out, double x, double y);
// A whole contour line: its line-start record and its points.
void append_arc_line(std::string& out, std::string_view label_field,
                     std::span<const PlotVertex> points);

// ---- Label files (beside each Arc file) ----------------------------------------------------

// A12: the first 12 characters of the label field.
void append_label_identifier(std::string& out, std::string_view label_field);
// G18.8,',',G18.8: x, a comma and y.
void append_label_vertex(std::string& out, double x, double y);
// 'end': after the last point of each line, and once more at the end of the file.
void append_label_line_end(std::string& out);
void append_label_file_end(std::string& out);
// One point of a contour line in both files at once, as append_arc_vertex writes it to the
// Arc file and append_label_vertex to the label file; each number is formatted once.
void append_line_vertex(std::string& arc, std::string& labels, double x, double y);
// The same from the two G18.8 fields already written (18 characters each).
void append_line_vertex_fields(std::string& arc, std::string& labels, const char* x_field,
                               const char* y_field);
// A whole line: its identifier, its points and its 'end'.
void append_label_line(std::string& out, std::string_view label_field,
                       std::span<const PlotVertex> points);

// ---- Points files --------------------------------------------------------------------------

inline constexpr std::string_view POINTS_DATA_TYPE = "      DataType:Points     ";

// The header of a Points file.
struct PointsHeader {
    bool title_block = false; // write the title block with `title` at x = 0, y = 0
    std::string title;        // up to 32 characters
    std::string marker_style; // its first 12 characters are written
    double marker_weight = -1.0;
    double x_offset = 0.0;
    double y_offset = 4.0;
    double text_height = 0.05;
    double marker_size = 5.0;
};

// One posted point: x, y, the posted text (its first 16 characters) and the point's name
// (a 10-character text, written right-justified in 16 columns).
struct PlotPoint {
    double x = 0.0;
    double y = 0.0;
    std::string_view label;
    std::string_view name;
};

// A30: "      DataType:Points     ".
void append_points_data_type(std::string& out);
// The four A30 lines "    MarkerSize:0 pts", "    TextHeight:12 pts", "  TextPostXoff:0.25 in",
// "  TextPostYoff:0.2 in", then 2F12.1,6X,'IN',4X,':',A32 with x = y = 0 and the title.
void append_points_title_block(std::string& out, std::string_view title);
// A15,A12: "   MarkerStyle:" and the style word.
void append_marker_style(std::string& out, std::string_view style);
// A15,F8.2,1X,'pts' records.
void append_marker_weight(std::string& out, double weight);
void append_text_x_offset(std::string& out, double offset);
void append_text_y_offset(std::string& out, double offset);
// A30: "    TextHeight: 7.0 pts" and "    MarkerSize: 5.0 pts" with columns 16 to 19 holding the
// value in F4.1.
void append_text_height(std::string& out, double height);
void append_marker_size(std::string& out, double size);
// Every header record in file order (the title block only when asked for).
void append_points_header(std::string& out, const PointsHeader& header);
// 2F12.1,6X,':',A16,8X,'!!',2X,A16.
void append_point(std::string& out, const PlotPoint& point);
// Free-form end line: a blank and " End Of File  ".
void append_points_end(std::string& out);

} // namespace gw
