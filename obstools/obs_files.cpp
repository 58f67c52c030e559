#include "obstools/obs_files.hpp"

#include <algorithm>
#include <string>

#include "common/replace_file.hpp"
#include "common/text_helpers.hpp"
#include "obstools/obs_questions.hpp"

namespace gw {

namespace {

// A general field of this many columns or fewer leaves no column for the fixed form's digits
// (it keeps four columns for the blanks that stand in for an exponent).
constexpr int NARROWEST_GENERAL_FIELD = 4;

} // namespace

void hold_obs_line(std::string_view raw, std::string& held) {
    held.assign(raw.substr(0, std::min(raw.size(), OBS_LINE_LENGTH)));
    held.resize(OBS_LINE_LENGTH, ' ');
}

float read_obs_value(const ObsColumns& columns, std::string_view line, const IoPlace& place) {
    float value = 0.0f;
    read_record(columns.read_layout, line, {single_target(value)}, place);
    return value;
}

void write_obs_value(const ObsColumns& columns, float value, std::string& line,
                     std::string& scratch) {
    scratch.clear();
    const int width = columns.c2 - columns.c1;
    if (width <= NARROWEST_GENERAL_FIELD) {
        // No value written with nine significant digits fits: the field is all asterisks.
        scratch.assign(static_cast<std::size_t>(width), '*');
    } else {
        const FieldValue field = single_value(value);
        format_values(columns.write_layout, std::span<const FieldValue>(&field, 1), scratch);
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
            stop_refused("observation file " + file.name + " holds more than " +
                         std::to_string(MAX_OBS_LINES) + " lines");
        hold_obs_line(raw, held);
        if (line_case == LineCase::Capitals) to_upper_case(held);
        const float value = read_obs_value(columns, held, place);
        each_line(held, value);
    }
    return count;
}

void rewrite_simulated_file(UnitTable& table, int unit, std::string_view name, std::size_t count,
                            const std::function<void(std::size_t i, std::string& line)>& adjust) {
    const std::string file_name(name);
    UnitFile& file = open_existing_or_stop(table, unit, file_name);
    std::string contents;
    contents.reserve(count * (OBS_LINE_LENGTH + 1));
    std::string raw;
    std::string held;
    for (std::size_t i = 0; i < count; ++i) {
        if (!read_text_line(file, raw, OBS_LINE_LENGTH, LongLine::Cut))
            raise_io_error(IoErrorKind::EndOfFile, IoPlace{unit, file_name},
                           "the file has " + std::to_string(i) + " lines, the measurements " +
                               std::to_string(count));
        hold_obs_line(raw, held);
        adjust(i, held);
        contents += held;
        contents += '\n';
    }
    close_unit(table, unit);
    replace_file_contents(file_name, contents, IoPlace{unit, file_name});
}

} // namespace gw
