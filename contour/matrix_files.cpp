#include "contour/matrix_files.hpp"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "system/errors.hpp"
#include "textio/field_format.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// "FILE, line N" for the line read last from the text file (at its end: "FILE").
std::string text_place(TextSource& text) {
    const UnitFile& file = current_input(*text.reader);
    if (text.ended) return file.name;
    return file.name + ", line " + std::to_string(file.lines_read);
}

void say_about_text(TextSource& text, const std::string& what) {
    if (text.quiet || !text.note) return;
    text.note(what);
}

// The numbers that the number-list parser finds in the whole of `line`.
std::size_t count_numbers(std::string_view line) {
    float v[64];
    std::size_t total = 0;
    while (!line.empty()) {
        const NumbersInLine r = find_numbers_in_line(v, line, line.size() + 1);
        total += static_cast<std::size_t>(r.found(std::size(v)));
        if (r.missing > 0) break;
        line.remove_prefix(std::min(line.size(), static_cast<std::size_t>(r.end_column)));
    }
    return total;
}

// A data line: asked for one number, the parser finds one and passes no word before it.
bool is_data_line(std::string_view line) {
    float v[1] = {0.0f};
    const NumbersInLine r = find_numbers_in_line(v, line);
    return r.missing == 0 && r.words_passed == 0;
}

// Takes the numbers of one line into the matrix; false when the line holds a word that is not
// a number (the matrix then ends before them).
bool take_line_values(const ContourProgram& program, TextSource& text, std::string_view line,
                      std::vector<float>& matrix, std::size_t& count) {
    text.line_values.resize(program.values_per_line);
    const NumbersInLine r = find_numbers_in_line(text.line_values, line);
    if (r.words_passed > 0) return false;
    const std::size_t found = static_cast<std::size_t>(r.found(text.line_values.size()));
    const std::size_t taken = std::min(found, matrix.size() - count);
    if (taken < found) {
        say_about_text(text, text_place(text) + ": " + std::to_string(found - taken) +
                                 " numbers after the last of the matrix's " +
                                 std::to_string(matrix.size()) + " values are passed over");
    }
    if (taken == program.values_per_line && count + taken < matrix.size()) {
        // The matrix needs more values: numbers beyond the line's capacity would be lost.
        float more[1] = {0.0f};
        const std::size_t rest = std::min(static_cast<std::size_t>(r.end_column), line.size());
        if (find_numbers_in_line(more, line.substr(rest)).missing == 0) {
            const UnitFile& file = current_input(*text.reader);
            refuse_input(file.name + ": line " + std::to_string(file.lines_read) +
                         " holds more than " + std::to_string(program.values_per_line) +
                         " numbers; a line of a matrix may give at most " +
                         std::to_string(program.values_per_line));
        }
    }
    std::copy_n(text.line_values.begin(), taken, matrix.begin() + static_cast<long>(count));
    count += taken;
    text.values_read = count;
    return true;
}

// Reads the values of one matrix row by row (confill), from the current position of the file
// (from `first_line` first when given): each row is one free-form read of NCOL values that
// starts on a new line and may continue over several. A row that meets a value that is not a
// number leaves the matrix incomplete (false); the end of the file inside a row is the
// run-time end-of-file error.
bool read_row_values(TextSource& text, const std::string* first_line, std::vector<float>& matrix) {
    UnitFile& file = current_input(*text.reader);
    std::size_t row_numbers = 0; // numbers on the lines the row read has taken
    const LineSource next_line = [&](std::string& line) {
        if (first_line != nullptr) {
            line = *first_line;
            first_line = nullptr;
        } else {
            if (!read_text_line(file, line)) return false;
            text.last_line = line;
        }
        row_numbers += count_numbers(line);
        return true;
    };
    bool left_over_said = false;
    text.rows_read = 0;
    const std::size_t ncol = text.row_length;
    text.row_targets.resize(ncol);
    for (std::size_t start = 0; start + ncol <= matrix.size() && ncol > 0; start += ncol) {
        for (std::size_t c = 0; c < ncol; ++c)
            text.row_targets[c] = single_target(matrix[start + c]);
        row_numbers = 0;
        // A value that does not read ends the matrix; a failing file does not.
        const ReadStatus status =
            read_free_form_to_a_word(next_line, text.row_targets, place_of(file));
        if (status == ReadStatus::NotANumber) return false;
        if (status == ReadStatus::End) {
            raise_io_error(IoErrorKind::EndOfFile, place_of(file), "inside a matrix row");
        }
        ++text.rows_read;
        if (row_numbers > ncol && !left_over_said) {
            // Each row starts on a new line: the rest of the row's last line is not read.
            left_over_said = true;
            say_about_text(text, file.name + ", line " + std::to_string(file.lines_read) +
                                     ": row " + std::to_string(text.rows_read) +
                                     " of a matrix of " + std::to_string(ncol) +
                                     " columns ends on a line holding " +
                                     std::to_string(row_numbers - ncol) +
                                     " more numbers, which are passed over");
        }
    }
    return true;
}

// Reads the values of one matrix as a stream, beginning with `first_line` when given; true
// when all were read.
bool read_stream_values(const ContourProgram& program, TextSource& text,
                        const std::string* first_line, std::vector<float>& matrix) {
    if (program.free_form == FreeFormReading::Rows) {
        return read_row_values(text, first_line, matrix);
    }
    std::size_t count = 0;
    text.values_read = 0;
    if (first_line != nullptr && !take_line_values(program, text, *first_line, matrix, count)) {
        return false;
    }
    std::string line;
    while (count < matrix.size()) {
        const LineStatus status = next_text_line(text, line);
        if (status == LineStatus::InputEnded) return false;
        text.last_line = line;
        if (status != LineStatus::Ok) return false;
        if (!take_line_values(program, text, line, matrix, count)) return false;
    }
    return true;
}

// Says that the matrix under `header` is skipped, and where its reading stopped.
void say_incomplete(const ContourProgram& program, TextSource& text, std::string_view header,
                    std::size_t values) {
    const std::string how =
        program.free_form == FreeFormReading::Rows
            ? std::to_string(text.rows_read) + " of its " +
                  std::to_string(text.row_length == 0 ? 0 : values / text.row_length) + " rows"
            : std::to_string(text.values_read) + " of its " + std::to_string(values) + " values";
    say_about_text(
        text, text_place(text) + ": the matrix under the header " + quoted_header(header) +
                  " stops after " + how +
                  (text.ended ? " at the end of the file" : " at a line that is not all numbers") +
                  "; it is skipped");
}

} // namespace

std::string quoted_header(std::string_view header) {
    std::string shown(header.substr(0, 40));
    trim_trailing_blanks(shown, true);
    return "\"" + shown + "\"";
}

void restart_text(Console& console, const ContourProgram& program, TextSource& text) {
    text.reader.reset();
    rewind_unit(*text.file);
    text.reader.emplace(shown_on(console), *text.file, program.line_reader);
    text.ended = false;
    text.last_line.clear();
}

LineStatus next_text_line(TextSource& text, std::string& line) {
    if (text.ended) return LineStatus::InputEnded;
    const LineStatus status = read_input_line(*text.reader, line);
    if (status == LineStatus::InputEnded) text.ended = true;
    return status;
}

bool next_text_matrix(const ContourProgram& program, TextSource& text, std::vector<float>& matrix,
                      std::string& header) {
    std::string line;
    const bool rows = program.free_form == FreeFormReading::Rows;
    for (;;) {
        std::string previous = text.last_line;
        // Row by row, the values are read again from the line after the header, so that a
        // line the reader passed over (a comment) is read as a row.
        UnitFile& file = current_input(*text.reader);
        const long after_header = rows ? std::ftell(file.handle.get()) : -1;
        const long lines_after_header = file.lines_read;
        const LineStatus status = next_text_line(text, line);
        if (status == LineStatus::InputEnded) return false;
        text.last_line = line;
        if (status != LineStatus::Ok || !is_data_line(line)) continue;
        header = std::move(previous);
        // When the reader went over to or back from an auxiliary file, the header lies in
        // another file: the rows then start at the data line itself.
        const bool step_back = rows && after_header >= 0 && &current_input(*text.reader) == &file;
        if (step_back) {
            if (std::fseek(file.handle.get(), after_header, SEEK_SET) != 0) {
                raise_io_error(IoErrorKind::Read, place_of(file), "cannot step back to the header");
            }
            file.lines_read = lines_after_header;
        }
        if (read_stream_values(program, text, step_back ? nullptr : &line, matrix)) return true;
        say_incomplete(program, text, header, matrix.size());
    }
}

bool read_values_after_header(const ContourProgram& program, TextSource& text,
                              std::vector<float>& matrix) {
    if (program.free_form != FreeFormReading::Rows) {
        return read_stream_values(program, text, nullptr, matrix);
    }
    UnitFile& file = current_input(*text.reader);
    const long after_header = std::ftell(file.handle.get());
    const long lines_after_header = file.lines_read;
    const bool ended = text.ended;
    std::string line;
    const LineStatus status = next_text_line(text, line);
    if (status != LineStatus::InputEnded && &current_input(*text.reader) != &file) {
        text.last_line = line;
        return read_stream_values(program, text, &line, matrix);
    }
    if (std::fseek(file.handle.get(), after_header, SEEK_SET) != 0) {
        raise_io_error(IoErrorKind::Read, place_of(file), "cannot step back to the header");
    }
    file.lines_read = lines_after_header;
    text.ended = ended;
    return read_stream_values(program, text, nullptr, matrix);
}

std::string matrix_name(std::string_view header, bool to_double_blank) {
    if (!header.empty() && header.front() == ' ') return {};
    std::string line(header);
    line += "  ";
    return line.substr(0, line.find(to_double_blank ? "  " : " "));
}

std::string selection_name(std::string_view header) {
    std::string name = blank_padded(header, 40);
    to_upper_case(name, 40);
    return name.substr(0, SELECTION_NAME_LENGTH);
}

std::string record_identifier(int layer, int stress_period, int time_step) {
    std::string id = "l";
    append_integer_field(id, layer, 3, 3);
    id += "_sp";
    append_integer_field(id, stress_period, 4, 4);
    id += "_ts";
    append_integer_field(id, time_step, 4, 4);
    return id;
}

std::optional<std::string> read_binary_record(const ContourProgram& program, const Grid2D& grid,
                                              bool selective, BinarySource& bin,
                                              std::vector<float>& matrix, bool& in_values) {
    bin.record_values.resize(program.matrix_capacity);
    for (;;) {
        LayerArrayStatus status = read_layer_array_header(bin.reader, bin.record);
        if (status == LayerArrayStatus::Error) {
            raise_io_error(IoErrorKind::Read, place_of(bin.reader));
        }
        if (status == LayerArrayStatus::End) {
            in_values = false;
            return std::nullopt;
        }
        status = read_layer_array_values(bin.reader, bin.record, bin.record_values);
        if (status == LayerArrayStatus::Error) {
            raise_io_error(IoErrorKind::Read, place_of(bin.reader));
        }
        if (status == LayerArrayStatus::End) {
            in_values = true;
            return std::nullopt;
        }
        std::string id = record_identifier(bin.record.LAYER, bin.record.SP, bin.record.TS);
        if (selective) {
            if (bin.record.LAYER == bin.wanted_layer) {
                bin.layer_met = true;
                if (bin.record.SP == bin.wanted_period) bin.period_met = true;
            }
            if (id != bin.wanted) continue;
        }
        const std::string& file_name = bin.reader.name;
        if (id.find('*') != std::string::npos) {
            // Such records would all share one name and replace each other's map files.
            refuse_input(file_name + ": record " + std::to_string(bin.reader.records_read) +
                         " has layer " + std::to_string(bin.record.LAYER) + ", stress period " +
                         std::to_string(bin.record.SP) + " and time step " +
                         std::to_string(bin.record.TS) +
                         ", beyond the 3, 4 and 4 digits of the map file names");
        }
        if (bin.record.NCOL != grid.NCOL || bin.record.NROW != grid.NROW) {
            refuse_input(file_name + ": record " + std::to_string(bin.reader.records_read) + " (" +
                         id + ") has " + std::to_string(bin.record.NCOL) + " columns and " +
                         std::to_string(bin.record.NROW) + " rows; the grid has " +
                         std::to_string(grid.NCOL) + " columns and " + std::to_string(grid.NROW) +
                         " rows");
        }
        std::copy_n(bin.record_values.begin(), matrix.size(), matrix.begin());
        return id;
    }
}

std::string binary_end_note(const BinarySource& bin, bool in_values) {
    const LayerArrayReader& r = bin.reader;
    if (!in_values && r.short_bytes == 0) return {};
    if (in_values) {
        return r.name + " ends inside the values of record " + std::to_string(r.records_read) +
               " (layer " + std::to_string(bin.record.LAYER) + "), " +
               std::to_string(r.short_bytes) + " of its " +
               std::to_string(layer_array_value_count(bin.record) * 4) +
               " bytes of values; that record is not read";
    }
    if (r.records_read == 0) {
        return r.name + " holds only " + std::to_string(r.short_bytes) +
               " bytes, too few for the " + std::to_string(LAYER_ARRAY_HEADER_BYTES) +
               "-byte header of a record: it is not a binary head file";
    }
    return r.name + " ends with " + std::to_string(r.short_bytes) + " bytes after its record " +
           std::to_string(r.records_read) + ", too few for the " +
           std::to_string(LAYER_ARRAY_HEADER_BYTES) + "-byte header of a further record";
}

std::string missing_binary_record(const BinarySource& bin) {
    std::string what = "no record for layer " + std::to_string(bin.wanted_layer);
    if (bin.layer_met) what += ", stress period " + std::to_string(bin.wanted_period);
    if (bin.period_met) what += ", time step " + std::to_string(bin.wanted_step);
    return what + " in " + bin.reader.name;
}

} // namespace gw
