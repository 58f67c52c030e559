/*
 * Reads the posting instructions into PostSettings: first a list of period ends, then six lines in
 * fixed order for suffix, kind, selection, style, marker weight and text offsets. Words are taken
 * from the columns right after a line's first colon or looked up anywhere in it, while numbers are
 * found by scanning. Each line's reader checks what it needs before it stores anything, so a
 * failing line leaves its own settings untouched; reading ends there, and what earlier lines set
 * is kept. The kind has to be known before the selection line, whose meaning depends on it.
 */
#include "postobs/post_settings.hpp"

#include <ostream>
#include <span>

#include "formats/day_numbers.hpp"
#include "system/errors.hpp"
#include "textio/field_format.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

// The length is the one used for date padding and number searches below, so column positions agree
// throughout.
LineReaderOptions postobs_line_reader() {
    LineReaderOptions o;
    o.line_length = POST_LINE_LENGTH;
    o.tabs_to_blanks = false;
    o.redirection = false;
    return o;
}

namespace {

void pad_to(std::string& text, std::size_t length) {
    if (text.size() < length) text.append(length - text.size(), ' ');
}

// `length` characters of `text` from `start`, padded with blanks.
std::string field_of(std::string_view text, std::size_t start, std::size_t length) {
    // The result has exactly `length` characters even when `start` lies past the end, so callers
    // can compare it or cut it without checking its size.
    std::string field;
    if (start < text.size()) field.assign(text.substr(start, length));
    pad_to(field, length);
    return field;
}

// The index just after the first colon (0 when the line has none).
std::size_t after_colon(std::string_view line) {
    // Blanks after the colon are not skipped, so a word must follow it directly: TYPE:MEAS gives
    // the kind MEAS, but TYPE: MEAS gives a blank and MEA, which matches no kind and posts the
    // residual. Without a colon the field starts in the first column.
    const std::size_t colon = line.find(':');
    return colon == std::string_view::npos ? 0 : colon + 1;
}

NumbersInLine numbers_of(std::span<float> values, std::string_view text) {
    return find_numbers_in_line(values, text, POST_LINE_LENGTH);
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the next line; false when the instructions end here (end of file or "<STOP>").
bool next_setting_line(LineReader& reader, std::string& line) {
    const LineStatus status = read_input_line(reader, line);
    return status != LineStatus::InputEnded && status != LineStatus::StopMarker;
}

void read_period_lines(LineReader& reader, PostSettings& settings, bool& more) {
    settings.period_ends.clear();
    std::string line;
    more = false;
    for (;;) {
        // The status is examined here rather than through next_setting_line because the end marker
        // closes the list and lets the settings follow, while the end of the input or the stop
        // marker leaves `more` false.
        const LineStatus status = read_input_line(reader, line);
        if (status == LineStatus::InputEnded || status == LineStatus::StopMarker) return;
        if (status == LineStatus::EndMarker) break; // "<END>" closes the list
        // Done before the number search, so that ends given as dates and ends given as plain
        // numbers come out as one number each.
        replace_date_with_day_number(line);
        float end[1] = {0.0f};
        // A line without a number also closes the list. It is used up by this, and the suffix is
        // taken from the line after it.
        if (numbers_of(end, line).missing > 0) break;
        if (settings.period_ends.size() == POST_MAX_PERIODS) {
            refuse_input("the posting instructions " + reader.primary->name + " hold more than " +
                         std::to_string(POST_MAX_PERIODS) + " period lines");
        }
        // The ends stay in file order, and write_point_files uses each one as the start of the
        // next period.
        settings.period_ends.push_back(end[0]);
    }
    more = true;
}

void read_suffix_line(const std::string& line, Console& console, PostSettings& settings) {
    // Unlike the other words, the suffix keeps its case, since it becomes part of the file names.
    settings.suffix = field_of(line, after_colon(line), 32);
    console.out << "  Look for <" << settings.suffix.substr(0, 8) << "> suffix. \n";
}

void read_kind_line(const std::string& line, PostSettings& settings) {
    const std::string upper = upper_case_copy(line);
    settings.kind = field_of(upper, after_colon(upper), 4);
}

bool read_selection_line(const std::string& line, PostSettings& settings) {
    const std::string upper = upper_case_copy(line);
    const std::size_t start = after_colon(upper); // column c + 1 as an index; c is `start`
    if (settings.kind == "PILO") {
        float layer[1] = {0.0f};
        // Just the ten columns after the colon are searched, so a scale further along the line is
        // not mistaken for the layer.
        if (numbers_of(layer, field_of(upper, start, 10)).missing > 0) return false;
        settings.pilot_layer = nearest_int(layer[0]);
        // A layer below 1 is accepted as a number but leaves pilot-point mode off.
        settings.pilot_mode = settings.pilot_layer >= 1;
    } else {
        // All ten columns belong to the key, blanks included, so a scale written within them would
        // become part of the text that select_residuals looks for.
        settings.group_key = field_of(upper, start, 10);
        const std::size_t blank = settings.group_key.find(' ');
        settings.group_key_length = static_cast<int>(blank == std::string::npos ? 10 : blank);
    }
    // LOG counts from the colon on, so a heading before it that contains these letters has no
    // effect; NONAME counts anywhere in the line.
    settings.log = upper.find("LOG", start) != std::string::npos;
    settings.names = upper.find("NONAME") == std::string::npos;
    // The scale: the first number from column c + 5 on, with no other word before it. A group
    // key of more than four characters reaches past that column; its scale is looked for after
    // the key, or the key's own letters would hide every scale.
    settings.scale = 1.0f;
    std::size_t scale_start = start + 4;
    // For GROUP:HEADS, five blanks and 2.5, `start` is 6 and the search begins at 11, finding 2.5.
    // From column index 10 it would meet the S of the key first and leave the scale at 1.
    if (settings.group_key_length > 4)
        scale_start = start + static_cast<std::size_t>(settings.group_key_length);
    // Taking a substring that starts beyond the end would throw, so a short line skips the search
    // and keeps scale 1.
    if (scale_start < upper.size()) {
        float scale[1] = {0.0f};
        const NumbersInLine r = numbers_of(scale, std::string_view(upper).substr(scale_start));
        // A word such as LOG in front of the number makes it no scale, so the scale has to come
        // before such words.
        if (r.missing == 0 && r.words_passed == 0) settings.scale = scale[0];
    }
    return true;
}

bool read_style_line(const std::string& line, Console& console, PostSettings& settings) {
    const std::string upper = upper_case_copy(line);
    // The last two presets serve a line that gives no marker size or no threshold; the first two
    // numbers are required.
    float values[4] = {0.0f, 0.0f, 5.0f, 1.0e31f};
    const int found = numbers_of(values, upper).found(4);
    if (found < 2) return false;
    // Without "STYLE:" the line names no marker style and the default stays.
    const std::size_t marker = upper.find("STYLE:");
    if (marker != std::string::npos) {
        const std::size_t start = marker + 6;
        std::string style;
        // The first test keeps the unsigned subtraction from wrapping round, the second keeps
        // substr from throwing.
        if (start < 128 && start < upper.size()) style = upper.substr(start, 128 - start);
        settings.style = field_of(style, 0, 32);
    }
    settings.significant = upper.find("SIGFIG") != std::string::npos;
    settings.teen = upper.find("TEEN") != std::string::npos;
    settings.text_height = values[0];
    settings.places = nearest_int(values[1]);
    settings.marker_size = values[2];
    settings.threshold = values[3];
    // Without this flag the preset 1.0e31 would act as a threshold, and ordinary values would all
    // be labelled as below it.
    settings.threshold_given = found == 4;
    console.out << free_form_line({text_value("Post height and places..."),
                                   single_value(settings.text_height), int_value(settings.places),
                                   single_value(settings.marker_size),
                                   single_value(settings.threshold)});
    return true;
}

bool read_marker_weight_line(const std::string& line, PostSettings& settings) {
    float values[2] = {0.0f, 0.0f};
    const int found = numbers_of(values, line).found(2);
    if (found == 0) return false;
    // The weight is the second number: 3 0.5 gives 0.5, while a line with 3 alone gives -1.
    settings.marker_weight = found == 2 ? values[1] : -1.0f;
    return true;
}

bool read_offset_line(const std::string& line, PostSettings& settings) {
    float values[2] = {0.0f, 0.0f};
    if (numbers_of(values, line).found(2) < 2) return false;
    settings.x_offset = values[0];
    settings.y_offset = values[1];
    return true;
}

} // namespace

// A suffix field that starts with a blank gives an empty word, and the file name then has two dots
// in a row; a field without blanks is used whole.
std::string suffix_word(const PostSettings& settings) {
    return settings.suffix.substr(0, settings.suffix.find(' '));
}

void replace_date_with_day_number(std::string& line) {
    // The padding leaves room for the ten characters replaced at the end; it stays on the line
    // even when no date is found.
    pad_to(line, POST_LINE_LENGTH);
    char separator = '/';
    std::size_t first = line.find(separator);
    if (first == std::string::npos) {
        separator = '-';
        first = line.find(separator);
        if (first == std::string::npos) return;
    }
    const std::size_t second = line.find(separator, first + 1);
    if (second == std::string::npos) return;
    // A gap of 2 or 3 means a middle part of one or two characters: in 12/31/1999 the separators
    // stand at 2 and 5, so the gap is 3.
    const std::size_t gap = second - first;
    if (gap != 2 && gap != 3) return;
    // The test for 0 comes first because the next one looks at the character before the separator.
    if (first == 0 || line[first - 1] == ' ' || line[second - 1] == ' ') return;

    const std::size_t start = (first >= 2 && is_digit(line[first - 2])) ? first - 2 : first - 1;
    std::string date = line.substr(start, 10);
    // Blanks split the date into three numbers and keep a dash from being read as a minus sign.
    for (char& c : date) {
        if (c == separator) c = ' ';
    }
    float parts[3] = {0.0f, 0.0f, 0.0f};
    const NumbersInLine r = numbers_of(parts, date);
    // A missing part or a word among the numbers means this is no date, and the line's text is
    // left as it was.
    if (r.missing > 0 || r.words_passed > 0) return;

    const std::string text = std::to_string(nearest_int(parts[0])) + "/" +
                             std::to_string(nearest_int(parts[1])) + "/" +
                             std::to_string(nearest_int(parts[2]));
    std::string days;
    append_fixed_field(days, date_to_days(text), 9, 0);
    // Nine columns and this blank make ten characters, the length of a date such as 12/31/1999, so
    // the text after it keeps its columns and stays apart from the day number.
    days += ' ';
    line.replace(start, days.size(), days);
}

namespace {

// A setting line that does not give what it needs ends the instructions there: said with the
// line, and what keeps its default.
void warn_failing_line(LineReader& reader, Console& console, std::string_view setting,
                       std::string_view needs, std::string_view defaults) {
    warn(console, reader.primary->name + ", line " + std::to_string(reader.primary->lines_read) +
                      ": the " + std::string(setting) + " line does not give " +
                      std::string(needs) + ", so " + std::string(defaults) +
                      " keep their defaults and the rest of the file is not read");
}

} // namespace

void read_posting_instructions(LineReader& reader, Console& console, PostSettings& settings) {
    bool more = false;
    read_period_lines(reader, settings, more);
    console.out << free_form_line(
        {text_value("  There are"),
         int_value(static_cast<std::int64_t>(settings.period_ends.size())),
         text_value(" time periods.")});
    // The input ended within the period list, so the other settings keep the values they came
    // with.
    if (!more) return;

    std::string line;
    // Instructions that end between two lines are accepted without a warning; a warning is given
    // for a line that is present but lacks its numbers.
    if (!next_setting_line(reader, line)) return;
    read_suffix_line(line, console, settings);
    if (!next_setting_line(reader, line)) return;
    read_kind_line(line, settings);
    if (!next_setting_line(reader, line)) return;
    if (!read_selection_line(line, settings)) {
        warn_failing_line(reader, console, "selection", "the pilot layer as a number",
                          "the pilot layer and the settings of the lines after it");
        return;
    }
    if (!next_setting_line(reader, line)) return;
    if (!read_style_line(line, console, settings)) {
        warn_failing_line(reader, console, "style", "the text height and the places as numbers",
                          "the marker style, text height, places and the settings after them");
        return;
    }
    if (!next_setting_line(reader, line)) return;
    if (!read_marker_weight_line(line, settings)) {
        warn_failing_line(reader, console, "marker-weight", "a number",
                          "the marker weight and the text offsets");
        return;
    }
    if (!next_setting_line(reader, line)) return;
    if (!read_offset_line(line, settings))
        warn_failing_line(reader, console, "offset", "two numbers (x and y)", "the text offsets");
}

} // namespace gw
