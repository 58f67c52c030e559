/*
 * Builds the observation records in two steps: the coordinates file gives name, place and layer,
 * and one forward pass through the residual file adds the values of the selected group. The two
 * files are paired by line number, which is why each record keeps the line it came from; names are
 * compared to count disagreements and do not decide the pairing. The residual file is not rewound,
 * so the coordinate records must stay in the order in which they were read.
 */
#include "postobs/post_records.hpp"

#include <algorithm>
#include <span>
#include <string_view>

#include "system/errors.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// A text line as the program holds it: cut or blank-padded to 256 columns.
void hold_line(std::string& line) {
    line.resize(POST_LINE_LENGTH, ' ');
}

bool is_blank_line(std::string_view line) {
    return line.find_first_not_of(' ') == std::string_view::npos;
}

[[noreturn]] void refuse_line(const UnitFile& file, long line_number, const std::string& why) {
    refuse_input(file.name + ", line " + std::to_string(line_number) + ": " + why);
}

} // namespace

void read_coordinates(UnitFile& file, const PostSettings& settings,
                      std::vector<PostRecord>& records) {
    records.clear();
    const std::size_t wanted = settings.pilot_mode ? 4 : 3;
    std::string line;
    long line_number = 0;
    while (read_text_line(file, line, POST_LINE_LENGTH, LongLine::Cut)) {
        ++line_number;
        hold_line(line);
        if (is_blank_line(line)) continue;
        // Tested before the line is read into a record, so exactly POST_MAX_RECORDS observations
        // are accepted and the next line that is not blank stops the run.
        if (records.size() == POST_MAX_RECORDS) {
            refuse_line(file, line_number,
                        "more than " + std::to_string(POST_MAX_RECORDS) + " observations");
        }
        // A line whose 256 columns hold no blank gives npos here; it fails the column test below
        // and is refused as having no numbers.
        const std::size_t blank = line.find(' ');
        PostRecord record;
        record.name = line.substr(0, std::min(blank, POST_NAME_LENGTH));
        record.name.resize(POST_NAME_LENGTH, ' ');

        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        NumbersInLine r;
        // Set beforehand for a name that reaches column 128 or beyond: the search is then skipped
        // and the line counts as lacking all its numbers.
        r.missing = static_cast<int>(wanted);
        if (blank < POST_COORDINATE_COLUMNS) {
            // The search starts at the blank after the whole first word, not after the 10
            // characters kept, so digits in a name such as w12, or in the cut-off end of a long
            // one, are not taken for coordinates.
            const std::string_view rest =
                std::string_view(line).substr(blank, POST_COORDINATE_COLUMNS - blank);
            r = find_numbers_in_line(std::span<float>(values, wanted), rest, POST_LINE_LENGTH);
        }
        if (r.missing > 0) {
            refuse_line(file, line_number,
                        "the observation needs " + std::to_string(wanted) + " numbers (" +
                            (settings.pilot_mode ? "x, y, zone and value" : "x, y and layer") +
                            ") within the first 128 columns, but " +
                            std::to_string(r.found(wanted)) + " were found");
        }
        record.x = values[0];
        record.y = values[1];
        if (settings.pilot_mode) {
            record.layer = settings.pilot_layer;
            record.modelled = values[2];
            record.residual = values[3];
            record.weight = 1.0f;
        } else {
            // The layer is read as a real number and rounded, so 0.4 becomes 0 and is refused
            // below.
            record.layer = nearest_int(values[2]);
            if (record.layer < 1) {
                refuse_line(file, line_number,
                            "the layer " + std::to_string(record.layer) + " of observation " +
                                record.name.substr(0, blank) +
                                " is not a model layer (layers count from 1)");
            }
        }
        // Every observation gets the same time, so the period containing 1 receives them: with
        // ends 0.5 and 2 that is the second.
        record.time = 1.0f;
        // Blank lines are counted too, which keeps this number in step with the residual file.
        record.source_line = line_number;
        records.push_back(std::move(record));
    }
}

// Both names are cut to the same length, so a longer name in the residual file still agrees with
// its shortened coordinate name.
std::string comparable_name(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const std::size_t end = text.find(' ', start);
    const std::size_t length = std::min(
        end == std::string_view::npos ? text.size() - start : end - start, POST_NAME_LENGTH);
    return std::string(text.substr(start, length));
}

ResidualSelection select_residuals(UnitFile& file, const PostSettings& settings,
                                   const std::vector<PostRecord>& coordinates) {
    ResidualSelection result;
    std::vector<PostRecord>& selected = result.records;
    std::string line;
    if (!read_text_line(file, line, POST_LINE_LENGTH, LongLine::Cut)) return result; // the header
    long line_number = 1;
    result.last_line = 1;
    for (const PostRecord& point : coordinates) {
        const long wanted = std::max(point.source_line + 1, line_number + 1);
        bool ended = false;
        while (line_number < wanted && !ended) {
            ended = !read_text_line(file, line, POST_LINE_LENGTH, LongLine::Cut);
            if (!ended) ++line_number;
        }
        result.last_line = static_cast<std::size_t>(line_number);
        // An early end is no error; the remaining coordinate records stay unpaired, and `paired`
        // shows how many were reached.
        if (ended) break;
        ++result.paired;
        hold_line(line);
        // Taken before the line is put in capitals, so that a reported mismatch shows the name as
        // it is spelled in the file.
        const std::string residual_name = comparable_name(line);
        const std::string coordinate_name = comparable_name(point.name);
        to_upper_case(line);
        // The increment is reached just for differing names, so all of them are counted but the
        // details are kept for the first. A mismatched line can still be selected.
        if (upper_case_copy(residual_name) != upper_case_copy(coordinate_name) &&
            result.name_mismatches++ == 0) {
            result.first_mismatch_line = static_cast<std::size_t>(line_number);
            result.first_mismatch_coordinates = point.source_line;
            result.first_residual_name = residual_name;
            result.first_coordinate_name = coordinate_name;
        }
        // The key is padded with blanks to 10 characters and they must match as well, so HEAD does
        // not select HEADS. This relies on the line having been padded and put in capitals above.
        const std::size_t key = line.find(settings.group_key);
        if (key == std::string::npos) continue;
        float values[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        const NumbersInLine r = find_numbers_in_line(
            values, std::string_view(line).substr(key + settings.group_key.size()),
            POST_LINE_LENGTH);
        if (r.missing > 0) {
            refuse_line(file, line_number,
                        "the selected observation needs four numbers after its group "
                        "(measured, modelled, residual and weight), but " +
                            std::to_string(r.found(4)) + " were found");
        }
        // The copy carries name, x, y, layer, time and source line; the four values are then
        // replaced.
        PostRecord record = point;
        record.measured = values[0];
        record.modelled = values[1];
        record.residual = -values[2];
        record.weight = values[3];
        selected.push_back(std::move(record));
    }
    return result;
}

int highest_layer(const std::vector<PostRecord>& records) {
    int highest = 0;
    for (const PostRecord& record : records) highest = std::max(highest, record.layer);
    return highest;
}

} // namespace gw
