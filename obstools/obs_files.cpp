/*
 * Turns observation files into lines of fixed width with a float value each, and puts changed
 * values back into the same columns. read_obs_file passes each line through hold_obs_line and
 * read_obs_value before its callback; rewrite_simulated_file only holds the line, and its callback
 * calls read_obs_value and write_obs_value where it wants the value. The rewritten text is
 * collected in memory until the old file has been read to its end. The name functions compare
 * lines at the same position in two files and build the warning text, which the caller has to
 * show.
 */
#include "obstools/obs_files.hpp"

#include <algorithm>
#include <string>

#include "cli/program_stop.hpp"
#include "obstools/obs_questions.hpp"
#include "system/replace_file.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// A general field of this many columns or fewer leaves no column for the fixed form's digits
// (it keeps four columns for the blanks that stand in for an exponent).
constexpr int NARROWEST_GENERAL_FIELD = 4;

} // namespace

// `held` is overwritten, so a caller can reuse one buffer. A 130-column line loses its last 2
// columns; a 10-column line gains 118 blanks.
void hold_obs_line(std::string_view raw, std::string& held) {
    held.assign(raw.substr(0, std::min(raw.size(), OBS_LINE_LENGTH)));
    held.resize(OBS_LINE_LENGTH, ' ');
}

float read_obs_value(const ObsColumns& columns, std::string_view line, const IoPlace& place,
                     std::size_t line_number) {
    float value = 0.0f;
    try {
        read_record(columns.read_layout, line, {single_target(value)}, place);
    } catch (const IoError&) {
        // Without a line number there is no line to name, so the first error goes on unchanged.
        if (line_number == 0) throw;
        // Said again with the line and the columns it was looked for in.
        const std::size_t first = static_cast<std::size_t>(columns.c1 - 1);
        // std::min keeps the start within the line, as substr throws when it begins past the end.
        // For 21:40 the field is 20 characters from index 20.
        const std::string field(line.substr(std::min(first, line.size()),
                                            static_cast<std::size_t>(columns.c2 - columns.c1 + 1)));
        const std::string where = std::string(place.file) + ", line " + std::to_string(line_number);
        raise_io_error(IoErrorKind::Conversion, IoPlace{place.unit, where},
                       "columns " + std::to_string(columns.c1) + " to " +
                           std::to_string(columns.c2) + " do not read as a number: \"" + field +
                           "\"");
    }
    return value;
}

void write_obs_value(const ObsColumns& columns, float value, std::string& line,
                     std::string& scratch) {
    scratch.clear();
    // Column c1 itself stays as it is: for 21:40 the value takes 19 columns, from index 21 (column
    // 22) to column 40.
    const int width = columns.c2 - columns.c1;
    if (width <= NARROWEST_GENERAL_FIELD) {
        // No value written with nine significant digits fits: the field is all asterisks.
        scratch.assign(static_cast<std::size_t>(width), '*');
    } else {
        const FieldValue field = single_value(value);
        format_values(columns.write_layout, std::span<const FieldValue>(&field, 1), scratch);
        // A line end left in the text would split the held line in two when the file is written.
        if (!scratch.empty() && scratch.back() == '\n') scratch.pop_back();
    }
    // The write layout fills exactly c2 - c1 columns, which lie inside the held line.
    line.replace(static_cast<std::size_t>(columns.c1), scratch.size(), scratch);
    line.resize(OBS_LINE_LENGTH, ' ');
}

std::size_t read_obs_file(UnitFile& file, const ObsColumns& columns, LineCase line_case,
                          const std::function<void(std::string& line, float value)>& each_line) {
    const IoPlace place = place_of(file);
    std::string raw;
    std::string held;
    std::size_t count = 0;
    while (read_text_line(file, raw, OBS_LINE_LENGTH, LongLine::Cut)) {
        if (++count > MAX_OBS_LINES)
            refuse_input("observation file " + file.name + " holds more than " +
                         std::to_string(MAX_OBS_LINES) + " lines");
        hold_obs_line(raw, held);
        // Done on the held line itself, so `each_line` gets the capitals too.
        if (line_case == LineCase::Capitals) to_upper_case(held);
        const float value = read_obs_value(columns, held, place, count);
        each_line(held, value);
    }
    return count;
}

std::size_t
rewrite_simulated_file(UnitTable& table, int unit, std::string_view name, std::size_t count,
                       const std::function<void(std::size_t i, std::string& line)>& adjust) {
    const std::string file_name(name);
    UnitFile& file = open_existing_or_stop(table, unit, file_name);
    std::string contents;
    // Each line takes 128 columns and a line end, so 1000 lines reserve 129000 bytes.
    contents.reserve(count * (OBS_LINE_LENGTH + 1));
    std::string raw;
    std::string held;
    for (std::size_t i = 0; i < count; ++i) {
        // When this read fails, i lines have been taken and nothing has been written, so the file
        // on disk is still the old one.
        if (!read_text_line(file, raw, OBS_LINE_LENGTH, LongLine::Cut))
            raise_io_error(IoErrorKind::EndOfFile, IoPlace{unit, file_name},
                           "the file has " + std::to_string(i) + " lines, the measurements " +
                               std::to_string(count));
        hold_obs_line(raw, held);
        adjust(i, held);
        contents += held;
        contents += '\n';
    }
    // The rest of the file is read just to count what the rewrite leaves out; lines of blanks,
    // tabs or carriage returns are not counted.
    std::size_t dropped = 0;
    while (read_text_line(file, raw, OBS_LINE_LENGTH, LongLine::Cut))
        if (raw.find_first_not_of(" \t\r") != std::string::npos) ++dropped;
    // The unit is closed before its file is replaced, and `file` must not be used from here on.
    close_unit(table, unit);
    replace_file_contents(file_name, contents, IoPlace{unit, file_name});
    return dropped;
}

std::string dropped_lines_text(std::string_view name, std::size_t dropped, std::size_t count) {
    const std::string lines = std::to_string(dropped) + (dropped == 1 ? " line" : " lines");
    if (count == 0)
        return std::string(name) + ": " + lines +
               " left out of the rewritten file, which is empty: the measurements hold no line";
    return std::string(name) + ": " + lines + " after line " + std::to_string(count) +
           ", as many lines as the measurements, left out of the rewritten file";
}

std::string obs_line_name(const ObsColumns& columns, std::string_view line) {
    // With c1 = 1 there is no column before the value, so the head and the name are empty.
    const std::string_view head =
        line.substr(0, std::min(line.size(), static_cast<std::size_t>(columns.c1 - 1)));
    const std::size_t start = head.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const std::size_t end = head.find(' ', start);
    // A name that runs up to column c1 - 1 has no blank after it; npos as the length then takes
    // the rest of the head.
    return std::string(head.substr(start, end == std::string_view::npos ? end : end - start));
}

void compare_names(NameMismatches& mismatches, std::size_t line_number, const std::string& name,
                   const std::string& other) {
    if (upper_case_copy(name) == upper_case_copy(other)) return;
    // Later mismatches only raise the count; the first pair is kept as written, not in the
    // capitals used to compare.
    if (mismatches.count++ == 0) {
        mismatches.first_line = line_number;
        mismatches.first_name = name;
        mismatches.first_other = other;
    }
}

std::string name_mismatch_text(const NameMismatches& mismatches, std::string_view file,
                               std::string_view other_file) {
    if (mismatches.count == 0) return {};
    const auto shown = [](const std::string& name) {
        return name.empty() ? std::string("no name") : name;
    };
    const std::string line = std::to_string(mismatches.first_line);
    return std::string(file) + ", line " + line + ": the observation " +
           shown(mismatches.first_name) + ", matched to line " + line + " of " +
           std::string(other_file) + ", which names " + shown(mismatches.first_other) + " (" +
           std::to_string(mismatches.count) +
           (mismatches.count == 1 ? " line names" : " lines name") +
           " another observation than their line of " + std::string(other_file) +
           "; the lines are matched by their order)";
}

} // namespace gw
