/*
 * Turns traced contour lines into text for the Arc file and the label file. make_line_labelling
 * settles where a matrix's labels come from, label_field builds the padded field for one level
 * number, and write_contour_line echoes that field, blanks its marker and appends the records to
 * the strings in LineFiles. make_centre_fields prepares coordinate text that write_contour_line
 * can reuse, so it has to run again when the grid's centres change. finish_line_files comes last,
 * once the lines are written.
 */
#include "contour/line_labels.hpp"

#include <cmath>

#include "contour/alternate_labels.hpp"
#include "formats/plot_attributes.hpp"
#include "textio/field_format.hpp"

namespace gw {

namespace {

constexpr std::size_t HATCH_GAP = 12;       // blanks between the marker and the hatch text
constexpr std::size_t HATCH_WIDTH = 23;     // the hatch text padded to this width
constexpr std::size_t LABEL_FIELD_MIN = 40; // the columns the Arc record shows
constexpr int POINT_FIELD = 18;             // G18.8 of the line points
constexpr int POINT_DIGITS = 8;
constexpr std::size_t POINT_WIDTH = POINT_FIELD;

void remove_blanks(std::string& text) {
    std::erase(text, ' ');
}

} // namespace

std::string level_number_text(float value) {
    const float magnitude = std::fabs(value);
    const float t = magnitude > 1.0e-9f ? std::log10(magnitude) : magnitude;
    std::string text;
    // True for t above 6 or below -8: 2500000 has t = 6.4 and takes the exponent form, while
    // 1000000 has t = 6 and stays fixed. Magnitudes up to 1.0E-9 serve as their own t, close to 0,
    // so zero never reaches log10 and gets the fixed form.
    if (std::fabs(t + 1.0f) > 7.0f) {
        append_exponent_field(text, value, 10, 4);
        remove_blanks(text);
        return text;
    }
    append_fixed_field(text, value, 18, 7);
    remove_blanks(text);
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    // A fixed field with no digit before the point, such as -.0000000, is down to its sign or to
    // nothing here, and a label needs a digit.
    if (text.empty() || text == "-") text += '0';
    return text;
}

LineLabelling make_line_labelling(std::string_view alternate_labels, std::span<const float> levels,
                                  float cilog) {
    LineLabelling labelling;
    labelling.alternates = split_alternate_labels(alternate_labels);
    labelling.levels.assign(levels.begin(), levels.end());
    labelling.log_labels = cilog > 1.0e-12f;
    return labelling;
}

std::string label_field(const LineLabelling& labelling, int k, std::size_t* marker) {
    const std::size_t index = static_cast<std::size_t>(k - 1);
    std::string field;
    // The alternates are used for all levels or for none: three items serve three levels, but with
    // four levels even the first three get numbers. k has to lie between 1 and the number of
    // levels.
    if (labelling.alternates.size() >= labelling.levels.size()) {
        field = labelling.alternates[index];
    } else {
        float v = labelling.levels[index];
        if (labelling.log_labels) v = std::pow(10.0f, v);
        field = level_number_text(v);
    }
    if (marker != nullptr) *marker = field.size();
    field += '$';
    field.append(HATCH_GAP, ' ');
    field += LINE_HATCH_TEXT;
    field.append(HATCH_WIDTH - LINE_HATCH_TEXT.size(), ' ');
    // The parts add 1 + 12 + 23 = 36 characters to the label, so only labels shorter than 4
    // characters need this padding.
    if (field.size() < LABEL_FIELD_MIN) field.resize(LABEL_FIELD_MIN, ' ');
    return field;
}

void make_centre_fields(const ContourSurface& surface, CentreFields& centres) {
    // The numbers are kept beside their text because write_contour_line compares a point with them
    // before it takes the text.
    centres.x = surface.xc;
    centres.y = surface.yc;
    centres.x_fields.resize(centres.x.size() * POINT_WIDTH);
    centres.y_fields.resize(centres.y.size() * POINT_WIDTH);
    for (std::size_t i = 0; i < centres.x.size(); ++i)
        write_general_single(centres.x_fields.data() + i * POINT_WIDTH, centres.x[i], POINT_FIELD,
                             POINT_DIGITS);
    for (std::size_t j = 0; j < centres.y.size(); ++j)
        write_general_single(centres.y_fields.data() + j * POINT_WIDTH, centres.y[j], POINT_FIELD,
                             POINT_DIGITS);
}

void write_contour_line(const TextSink& show, const LineLabelling& labelling, LineFiles& files,
                        int k, std::span<const LinePoint> points,
                        std::span<const std::int32_t> on_centre, const CentreFields* centres) {
    std::size_t marker = 0;
    std::string field = label_field(labelling, k, &marker);
    std::string echo = " label = ";
    echo.append(field, 0, 36);
    append_integer_field(echo, k, 8);
    echo += '\n';
    show(echo);
    field[marker] = ' ';
    append_arc_line_start(files.arc, field);
    append_label_identifier(files.labels, field);
    // The default empty on_centre differs in size from a line with points, so it leads here too.
    if (centres == nullptr || on_centre.size() != points.size()) {
        for (const LinePoint& p : points) append_line_vertex(files.arc, files.labels, p.x, p.y);
    } else {
        char x_field[POINT_WIDTH];
        char y_field[POINT_WIDTH];
        for (std::size_t n = 0; n < points.size(); ++n) {
            const LinePoint& p = points[n];
            const std::int32_t c = on_centre[n];
            const char* x = x_field;
            const char* y = y_field;
            // The stored text stands in only for an exactly equal coordinate. Interpolating from
            // an infinite end value can give NaN, which equals nothing and is written afresh.
            if (c >= 0 && static_cast<std::size_t>(c) < centres->x.size() &&
                p.x == centres->x[static_cast<std::size_t>(c)]) {
                x = centres->x_fields.data() + static_cast<std::size_t>(c) * POINT_WIDTH;
            } else {
                write_general_single(x_field, p.x, POINT_FIELD, POINT_DIGITS);
            }
            // Rows are coded from -1 downwards, so c = -3 means row 2. For a column code the cast
            // yields a huge number, which the c < 0 test keeps from being used.
            const std::size_t row = static_cast<std::size_t>(-1 - c);
            if (c < 0 && row < centres->y.size() && p.y == centres->y[row]) {
                y = centres->y_fields.data() + row * POINT_WIDTH;
            } else {
                write_general_single(y_field, p.y, POINT_FIELD, POINT_DIGITS);
            }
            append_line_vertex_fields(files.arc, files.labels, x, y);
        }
    }
    append_label_line_end(files.labels);
}

void finish_line_files(LineFiles& files) {
    append_plot_end(files.arc);
    append_label_file_end(files.labels);
}

} // namespace gw
