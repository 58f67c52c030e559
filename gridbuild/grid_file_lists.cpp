/*
 * Reads the number lists of a grid file line by line, with one line of look-ahead. A line put back
 * waits in GridLines and is handed out again before the reader is asked for more. A list ends when
 * it is full, at a line with a word or without a number, or at an end status, and the caller finds
 * the last line looked at in current_line.
 */
#include "gridbuild/grid_file_lists.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "gridbuild/free_form_blocks.hpp"
#include "gridbuild/gridbuild_limits_and_units.hpp"
#include "system/errors.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

LineStatus next_grid_line(GridLines& lines, std::string& line) {
    if (lines.held) {
        lines.held = false;
        line = lines.held_line;
        lines.last_file = lines.held_file;
        lines.last_number = lines.held_number;
        return lines.held_status;
    }
    const LineStatus status = read_input_line(lines.reader, line);
    // Asked after the read, so that the place belongs to the line just read.
    const UnitFile& from = current_input(lines.reader);
    lines.last_file = from.name;
    lines.last_number = from.lines_read;
    return status;
}

// There is one slot only, and the place is copied from the last line fetched: call this straight
// after fetching the line, before another is read.
void put_back_grid_line(GridLines& lines, const std::string& line, LineStatus status) {
    lines.held = true;
    lines.held_line = line;
    lines.held_status = status;
    lines.held_file = lines.last_file;
    lines.held_number = lines.last_number;
}

std::string list_place(const ValueList& list) {
    return list.first_file + ", line " + std::to_string(list.first_number);
}

namespace {

// Looks at the next line and puts it back unless the reader reports an end; it becomes the
// current line either way.
void look_ahead(GridLines& lines, ValueList& list) {
    const LineStatus status = next_grid_line(lines, list.current_line);
    if (!is_end_status(status)) put_back_grid_line(lines, list.current_line, status);
}

} // namespace

// Lines are taken whole, so the count may pass N: with N = 3, a line of four numbers gives 4. The
// caller has to check the count.
void read_grid_file_list(GridLines& lines, std::size_t N, ValueList& list) {
    list.count = 0;
    std::string line;
    const LineStatus first = next_grid_line(lines, line);
    list.first_file = lines.last_file;
    list.first_number = lines.last_number;
    std::string upper = upper_case_copy(line);
    if (upper.find("FREE") != std::string::npos) {
        // The buffer only grows; elements beyond the count may be left from an earlier list.
        if (list.VALUES.size() < N) list.VALUES.resize(N);
        const std::span<float> values(list.VALUES.data(), N);
        UnitFile& file = current_input(lines.reader);
        FreeFormFeed read(N);
        std::string block_line;
        while (!read.complete()) {
            if (!read_text_line(file, block_line))
                raise_io_error(IoErrorKind::EndOfFile, place_of(file),
                               "the file ends inside the FREE block of " + std::to_string(N) +
                                   " values");
            feed_free_form(read, values, block_line, FreeFormDialect::Numbers);
            // The count is still 0 here, so the numbers already stored do not count.
            if (read.fault != FreeFormFeed::Fault::None) {
                list.current_line = std::move(upper);
                return;
            }
        }
        list.count = N;
        look_ahead(lines, list);
        return;
    }
    // The first line was taken only to look for FREE; the loop below reads it again.
    put_back_grid_line(lines, line, first);

    std::array<float, VALUE_LIST_LINE_NUMBERS> numbers{};
    while (list.count < N) {
        const LineStatus status = next_grid_line(lines, list.current_line);
        const NumbersInLine r = find_numbers_in_line(numbers, list.current_line);
        const std::size_t found = static_cast<std::size_t>(r.found(numbers.size()));
        // The line without a number is used up, not put back.
        if (found == 0) return;
        if (list.VALUES.size() < list.count + found) list.VALUES.resize(list.count + found);
        std::copy_n(numbers.begin(), found,
                    list.VALUES.begin() + static_cast<std::ptrdiff_t>(list.count));
        list.count += found;
        if (is_end_status(status) || r.words_passed > 0) return;
    }
    look_ahead(lines, list);
}

} // namespace gw
