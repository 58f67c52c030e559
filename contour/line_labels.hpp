#pragma once
// The labelled line output of conarc: each contour line goes to the Arc file behind a
// line-start record that carries its label, and to the label file under the label's first
// 12 characters. A line's label is its level as compact number text, or the item of the
// alternate labels with the level's number when there are at least as many items as levels.
//
// The label field holds the label text, a "$" marker just after it (shown in the console echo,
// a blank in the files), 12 blanks and the hatch text "LineHatch:  0 pts" padded to 23
// characters, so the hatch text always follows the line's own label and no label is cut.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "contour/line_tracing.hpp"
#include "textio/text_sink.hpp"

namespace gw {

inline constexpr std::string_view LINE_HATCH_TEXT = "LineHatch:  0 pts";

// A level value as compact text: E10.4 beyond 10^6 (and between 1.0E-9 and 1.0E-8), otherwise
// F18.7 without trailing zeros of the fraction nor a bare decimal point, blanks removed
// (25.0 gives 25, 12.5 gives 12.5, 2500000 gives 0.2500E+07).
std::string level_number_text(float value);

// What the labels of one matrix are made from.
struct LineLabelling {
    std::vector<std::string> alternates; // the alternate label items
    std::vector<float> levels;           // the level list, level(1) first
    bool log_labels = false;             // the levels are common logarithms: label 10^level
};

LineLabelling make_line_labelling(std::string_view alternate_labels, std::span<const float> levels,
                                  float cilog);

// The label field of a line of level number k (1-based), with its "$" marker, whose column
// (0-based) goes to `marker` when given.
std::string label_field(const LineLabelling& labelling, int k, std::size_t* marker = nullptr);

// The text of the two files of one matrix not yet handed on (the driver hands it to the
// files as it grows).
struct LineFiles {
    std::string arc;    // the Arc file
    std::string labels; // the label file
};

// The grid's centre coordinates as the G18.8 fields of the line points, written once per
// matrix: every point of a line lies on a centre line, so one of its two numbers is taken
// from here.
struct CentreFields {
    std::vector<float> x; // XC
    std::vector<float> y; // YC, rows from the south
    std::string x_fields; // 18 characters each
    std::string y_fields;
};
void make_centre_fields(const ContourSurface& surface, CentreFields& centres);

// Writes one line: the echo " label = ",A36,I8 to `show`, then the records of both files.
// With `centres`, `on_centre` tells for each point the centre line it lies on (as
// LineTracer::on_centre).
void write_contour_line(const TextSink& show, const LineLabelling& labelling, LineFiles& files,
                        int k, std::span<const LinePoint> points,
                        std::span<const std::int32_t> on_centre = {},
                        const CentreFields* centres = nullptr);

// The end records of both files, written after the last level.
void finish_line_files(LineFiles& files);

} // namespace gw
