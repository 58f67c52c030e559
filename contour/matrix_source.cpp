#include "contour/matrix_source.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "cli/program_stop.hpp"
#include "textio/field_format.hpp"
#include "textio/field_read.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

constexpr std::size_t ANSWER_LENGTH = 128;
constexpr std::size_t SELECTION_NAME_LENGTH = 32;  // stored in the selection list
constexpr std::size_t SELECTION_SHOWN_LENGTH = 16; // shown to the user
constexpr std::size_t SELECTION_ANSWER_LENGTH = 64;

// The text without its trailing blanks and tabs.
std::string trim_right(std::string_view text) {
    std::string trimmed(text);
    trim_trailing_blanks(trimmed, true);
    return trimmed;
}

std::string up_to(std::string_view text, std::string_view stop) {
    return std::string(text.substr(0, text.find(stop)));
}

// Opens the data file; false with errno telling why when it does not open.
bool open_data_file(const ContourProgram& program, DataSource& source, const std::string& name) {
    if (name.empty()) {
        errno = ENOENT;
        return false;
    }
    if (BinarySource* bin = std::get_if<BinarySource>(&source.file)) {
        return open_layer_array(bin->reader, name, program.data_unit, program.matrix_capacity);
    }
    TextSource& text = std::get<TextSource>(source.file);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    if (!std::filesystem::is_regular_file(status)) {
        errno = std::filesystem::is_directory(status) ? EISDIR : error ? error.value() : EINVAL;
        return false;
    }
    text.file = open_unit(text.units, program.data_unit, name, FileMode::ReadText);
    return text.file != nullptr;
}

// Whether `name` is a file that exists and is not the file `other`.
bool names_another_file(const std::string& name, const std::string& other) {
    std::error_code error;
    if (name.empty() || !std::filesystem::is_regular_file(name, error)) return false;
    return !std::filesystem::equivalent(name, other, error) && !error;
}

// "FILE, line N" for the line read last from the text file (at its end: "FILE").
std::string text_place(TextSource& text) {
    const UnitFile& file = current_input(*text.reader);
    if (text.ended) return file.name;
    return file.name + ", line " + std::to_string(file.lines_read);
}

void say_about_text(TextSource& text, const std::string& what) {
    if (text.quiet || text.console == nullptr) return;
    warn(*text.console, what);
}

// The header as messages quote it.
std::string quoted_header(std::string_view header) {
    std::string shown = trim_right(header.substr(0, 40));
    return "\"" + shown + "\"";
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

// Starts reading the text file from its first line.
void restart_text(Console& console, const ContourProgram& program, TextSource& text) {
    text.reader.reset();
    rewind_unit(*text.file);
    text.reader.emplace(console, *text.file, program.line_reader);
    text.ended = false;
    text.last_line.clear();
}

// The next line of the text file; LINE_EOF once it has ended.
LineStatus next_text_line(TextSource& text, std::string& line) {
    if (text.ended) return LINE_EOF;
    const LineStatus status = read_input_line(*text.reader, line);
    if (status == LINE_EOF) text.ended = true;
    return status;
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
    bool line_failed = false;
    std::size_t row_numbers = 0; // numbers on the lines the row read has taken
    const LineSource next_line = [&](std::string& line) {
        if (first_line != nullptr) {
            line = *first_line;
            first_line = nullptr;
        } else {
            try {
                if (!read_text_line(file, line)) return false;
            } catch (...) {
                line_failed = true;
                throw;
            }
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
        ReadStatus status = ReadStatus::Ok;
        row_numbers = 0;
        try {
            status = read_free_form(next_line, text.row_targets, place_of(file));
        } catch (const IoError&) {
            // A value that does not read ends the matrix; a failing file does not.
            if (line_failed) throw;
            return false;
        }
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
        if (status == LINE_EOF) return false;
        text.last_line = line;
        if (status != LINE_OK) return false;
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

// Finds and reads the next complete matrix from the current position; false at the end of the
// file. `header` receives its header line.
bool next_text_matrix(const ContourProgram& program, TextSource& text, std::vector<float>& matrix,
                      std::string& header) {
    std::string line;
    const bool rows = program.free_form == FreeFormReading::Rows;
    for (;;) {
        std::string previous = text.last_line;
        // Row by row, the values are read again from the line after the header, so that a
        // line the reader passed over (a comment) is read as a row.
        UnitFile& file = current_input(*text.reader);
        const long after_header = rows ? std::ftell(file.handle) : -1;
        const long lines_after_header = file.lines_read;
        const LineStatus status = next_text_line(text, line);
        if (status == LINE_EOF) return false;
        text.last_line = line;
        if (status != LINE_OK || !is_data_line(line)) continue;
        header = std::move(previous);
        // When the reader went over to or back from an auxiliary file, the header lies in
        // another file: the rows then start at the data line itself.
        const bool step_back = rows && after_header >= 0 && &current_input(*text.reader) == &file;
        if (step_back) {
            if (std::fseek(file.handle, after_header, SEEK_SET) != 0) {
                raise_io_error(IoErrorKind::Read, place_of(file), "cannot step back to the header");
            }
            file.lines_read = lines_after_header;
        }
        if (read_stream_values(program, text, step_back ? nullptr : &line, matrix)) return true;
        say_incomplete(program, text, header, matrix.size());
    }
}

// Reads the values of the matrix whose header line was read last. Row by row (confill) they
// start on the line after the header, unless the reader takes that line from another file
// (a REDIRECT line follows the header): the rows then start at that line, as when searching.
bool read_values_after_header(const ContourProgram& program, TextSource& text,
                              std::vector<float>& matrix) {
    if (program.free_form != FreeFormReading::Rows) {
        return read_stream_values(program, text, nullptr, matrix);
    }
    UnitFile& file = current_input(*text.reader);
    const long after_header = std::ftell(file.handle);
    const long lines_after_header = file.lines_read;
    const bool ended = text.ended;
    std::string line;
    const LineStatus status = next_text_line(text, line);
    if (status != LINE_EOF && &current_input(*text.reader) != &file) {
        text.last_line = line;
        return read_stream_values(program, text, &line, matrix);
    }
    if (std::fseek(file.handle, after_header, SEEK_SET) != 0) {
        raise_io_error(IoErrorKind::Read, place_of(file), "cannot step back to the header");
    }
    file.lines_read = lines_after_header;
    text.ended = ended;
    return read_stream_values(program, text, nullptr, matrix);
}

// The matrix name from its header line: up to the first blank, or up to the first pair of
// blanks. A header that begins with a blank gives an empty name.
std::string matrix_name(std::string_view header, bool to_double_blank) {
    if (!header.empty() && header.front() == ' ') return {};
    std::string line(header);
    line += "  ";
    return up_to(line, to_double_blank ? "  " : " ");
}

// The first 32 characters of a header in capitals (the first 40 are converted).
std::string selection_name(std::string_view header) {
    std::string name = blank_padded(header, 40);
    to_upper_case(name, 40);
    return name.substr(0, SELECTION_NAME_LENGTH);
}

void take_matrix(DataSource& source, std::string identifier) {
    source.identifier = std::move(identifier);
    set_title_identifier(source.title, source.identifier);
    ++source.matrices_taken;
}

// What is left at the end of the file when it ends inside a record: empty at a record's end.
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

// The record asked for, in words, for the stop when the file does not hold it.
std::string missing_record(const BinarySource& bin) {
    std::string what = "no record for layer " + std::to_string(bin.wanted_layer);
    if (bin.layer_met) what += ", stress period " + std::to_string(bin.wanted_period);
    if (bin.period_met) what += ", time step " + std::to_string(bin.wanted_step);
    return what + " in " + bin.reader.name;
}

MatricesEnd end_of_binary(Console& console, const DataSource& source, BinarySource& bin,
                          bool in_values) {
    const std::string note = binary_end_note(bin, in_values);
    const bool no_records = bin.reader.records_read == 0;
    close_layer_array(bin.reader);
    // A record asked for and never found leaves the run without a map.
    MatricesEnd end{END_OF_BINARY_MESSAGE, source.automatic || source.matrices_taken > 0, {}};
    if (!end.normal) {
        end.reason = missing_record(bin);
        if (!note.empty()) end.reason += " (" + note + ")";
        return end;
    }
    if (!note.empty()) {
        warn(console, note);
    } else if (no_records) {
        warn(console, bin.reader.name + " holds no record: no map is drawn");
    }
    return end;
}

std::optional<MatricesEnd> read_binary_matrix(Console& console, const ContourProgram& program,
                                              const Grid2D& grid, DataSource& source,
                                              BinarySource& bin, std::vector<float>& matrix) {
    bin.record_values.resize(program.matrix_capacity);
    for (;;) {
        LayerArrayStatus status = read_layer_array_header(bin.reader, bin.record);
        if (status == LayerArrayStatus::Error) {
            raise_io_error(IoErrorKind::Read, place_of(bin.reader));
        }
        if (status == LayerArrayStatus::End) return end_of_binary(console, source, bin, false);
        status = read_layer_array_values(bin.reader, bin.record, bin.record_values);
        if (status == LayerArrayStatus::Error) {
            raise_io_error(IoErrorKind::Read, place_of(bin.reader));
        }
        if (status == LayerArrayStatus::End) return end_of_binary(console, source, bin, true);
        std::string id = record_identifier(bin.record.LAYER, bin.record.SP, bin.record.TS);
        if (!source.automatic) {
            if (bin.record.LAYER == bin.wanted_layer) {
                bin.layer_met = true;
                if (bin.record.SP == bin.wanted_period) bin.period_met = true;
            }
            if (id != bin.wanted) continue;
        }
        if (id.find('*') != std::string::npos) {
            // Such records would all share one name and replace each other's map files.
            refuse_input(source.file_name + ": record " + std::to_string(bin.reader.records_read) +
                         " has layer " + std::to_string(bin.record.LAYER) + ", stress period " +
                         std::to_string(bin.record.SP) + " and time step " +
                         std::to_string(bin.record.TS) +
                         ", beyond the 3, 4 and 4 digits of the map file names");
        }
        if (bin.record.NCOL != grid.NCOL || bin.record.NROW != grid.NROW) {
            refuse_input(source.file_name + ": record " + std::to_string(bin.reader.records_read) +
                         " (" + id + ") has " + std::to_string(bin.record.NCOL) + " columns and " +
                         std::to_string(bin.record.NROW) + " rows; the grid has " +
                         std::to_string(grid.NCOL) + " columns and " + std::to_string(grid.NROW) +
                         " rows");
        }
        std::copy_n(bin.record_values.begin(), matrix.size(), matrix.begin());
        take_matrix(source, std::move(id));
        return std::nullopt;
    }
}

// The end of the selection: the normal end of a run that has processed a matrix (confill shows
// the list again after each one), a stop when nothing was chosen.
MatricesEnd end_con_line(const DataSource& source, std::string reason) {
    MatricesEnd end{END_CON_LINE_MESSAGE, source.matrices_taken > 0, {}};
    if (!end.normal) end.reason = std::move(reason);
    return end;
}

std::optional<MatricesEnd> read_selected_text_matrix(Console& console,
                                                     const ContourProgram& program,
                                                     DataSource& source, TextSource& text,
                                                     std::vector<float>& matrix) {
    restart_text(console, program, text);
    text.quiet = text.listed;
    std::vector<std::string> names;
    std::vector<float> last_complete;
    std::string last_header;
    std::string header;
    while (next_text_matrix(program, text, matrix, header)) {
        if (names.size() == program.selection_capacity) {
            refuse_input(source.file_name + ": more than " +
                         std::to_string(program.selection_capacity) +
                         " complete matrices for the selection list");
        }
        names.push_back(selection_name(header));
        last_complete = matrix;
        last_header = header;
    }
    text.listed = true;
    text.quiet = true;
    if (names.empty()) {
        return MatricesEnd{
            NOTHING_TO_CONTOUR_MESSAGE, false,
            source.file_name + " holds no complete matrix: a header line and then " +
                std::to_string(matrix.size()) + " numbers (" + std::to_string(text.row_length) +
                " columns by " +
                std::to_string(text.row_length == 0 ? 0 : matrix.size() / text.row_length) +
                " rows)"};
    }
    if (names.size() == 1) {
        matrix = std::move(last_complete);
        take_matrix(source, matrix_name(last_header, false));
        source.finished = true;
        return std::nullopt;
    }

    restart_text(console, program, text);
    say(console, "  Select one of the following matrices: ");
    static const Layout list_layout = compile_layout("(5(1X,A16,','))");
    std::vector<FieldValue> shown;
    shown.reserve(names.size());
    for (const std::string& name : names) {
        shown.push_back(text_value(std::string_view(name).substr(0, SELECTION_SHOWN_LENGTH)));
    }
    std::string list;
    format_values(list_layout, shown, list);
    console.out << list;

    std::string answer = blank_padded(read_answer(console), SELECTION_ANSWER_LENGTH);
    to_upper_case(answer);
    std::string search;
    std::int32_t number = 0;
    if (parse_integer_field(std::string_view(answer).substr(0, 10), number)) {
        if (number < 1 || static_cast<std::size_t>(number) > names.size()) {
            return end_con_line(
                source, number == 0 ? "no matrix was chosen from the list of " + source.file_name
                                    : "the answer " + std::to_string(number) +
                                          " is not one of the " + std::to_string(names.size()) +
                                          " matrices listed from " + source.file_name);
        }
        search = names[static_cast<std::size_t>(number - 1)];
    } else {
        search = answer;
    }
    search = blank_padded(search, SELECTION_NAME_LENGTH);
    const std::string not_found =
        source.file_name + " holds no matrix whose header begins " + quoted_header(search);

    if (program.free_form == FreeFormReading::Rows) {
        // Rows are read past the line reader, so a listed header may be a line the reader
        // passes over (a comment line at which a row read stopped): the chosen matrix is found
        // the way it was listed, as the first complete matrix whose header matches.
        while (next_text_matrix(program, text, matrix, header)) {
            if (selection_name(header) == search) {
                take_matrix(source, matrix_name(header, false));
                return std::nullopt;
            }
        }
        return end_con_line(source, not_found);
    }

    std::string line;
    for (;;) {
        const LineStatus status = next_text_line(text, line);
        if (status == LINE_EOF) return end_con_line(source, not_found);
        text.last_line = line;
        std::string key = blank_padded(line, SELECTION_NAME_LENGTH);
        to_upper_case(key);
        if (key != search) continue;
        header = line;
        if (read_values_after_header(program, text, matrix)) {
            take_matrix(source, matrix_name(header, false));
            return std::nullopt;
        }
    }
}

} // namespace

std::string data_type_of(std::string_view answer) {
    answer = answer.substr(0, ANSWER_LENGTH);
    const std::size_t folder = answer.find_last_of("/\\");
    if (folder != std::string_view::npos) answer.remove_prefix(folder + 1);
    const std::size_t period = answer.find('.');
    if (period != std::string_view::npos) answer.remove_prefix(period + 1);
    return trim_right(answer);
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

void set_title_identifier(std::string& title, std::string_view identifier) {
    const std::size_t pos = title.find("Matrix:");
    if (pos == std::string::npos) return;
    title.resize(pos + 7);
    title += identifier;
    title += '$';
}

} // namespace gw

namespace gw {

void select_data_source(Console& console, const ContourProgram& program, DataSource& source) {
    const std::string kind_answer = ask(console, "  Is the data BINARY heads or Free format? ");
    std::string squeezed;
    for (char c : kind_answer) {
        if (c != ' ') squeezed.push_back(c);
    }
    to_upper_case(squeezed);
    if (!squeezed.empty() && (squeezed[0] == 'B' || squeezed[0] == 'U')) {
        source.file.emplace<BinarySource>();
    } else {
        source.file.emplace<TextSource>();
    }
    if (program.scaled_values) {
        float v[2] = {1.0f, 0.0f};
        const NumbersInLine r = find_numbers_in_line(v, kind_answer);
        const int found = r.found(2);
        source.multiplier = found >= 1 ? v[0] : 1.0f;
        source.addend = found >= 2 ? v[1] : 0.0f;
    }
    const int unit = is_binary(source) ? -program.data_unit : program.data_unit;
    console.out << free_form_line({text_value("  io ="), int_value(unit)});

    std::string project = std::string(program.project_name);
    project = up_to(project, project.find('.') != std::string::npos ? "." : " ");
    for (;;) {
        const std::string answer =
            ask(console, "  Enter data type or name of file with data .....", ANSWER_LENGTH);
        source.data_type = data_type_of(answer);
        const std::string project_file = project + "." + source.data_type;
        const std::string answer_file = trim_right(answer);
        if (open_data_file(program, source, project_file)) {
            source.file_name = project_file;
            if (names_another_file(answer_file, project_file)) {
                warn(console, "the project file " + project_file + " is read, not " + answer_file +
                                  " that the answer names (the project file " + project +
                                  ".<data type> is tried first)");
            }
        } else if (open_data_file(program, source, answer_file)) {
            source.file_name = answer_file;
        } else {
            const int error = errno;
            if (!console.answers_typed) {
                refuse_file(answer_file.empty() ? project_file : answer_file,
                            cannot_open_reason(error) +
                                (answer_file.empty() || answer_file == project_file
                                     ? std::string()
                                     : ", nor can the project file " + project_file));
            }
            continue;
        }
        break;
    }
    if (TextSource* text = std::get_if<TextSource>(&source.file)) {
        text->console = &console;
        restart_text(console, program, *text);
    }
    source.title = " File:" + up_to(source.file_name, " ") + "  Matrix:$";
}

void choose_processing_mode(Console& console, DataSource& source) {
    if (BinarySource* bin = std::get_if<BinarySource>(&source.file)) {
        say(console, "Enter a specific layer, stress period, and time step");
        say(console, "   to generate just 1 set of contours.        ");
        say(console, "  A <CR> will automatically process the entire file.");
        const std::string answer = read_answer(console);
        float v[3] = {0.0f, 1.0f, 1.0f};
        const NumbersInLine r = find_numbers_in_line(v, answer);
        if (r.found(3) == 0) {
            source.automatic = true;
            if (r.words_passed > 0) {
                warn(console, "the record answer \"" + trim_right(answer) +
                                  "\" holds no number (a layer, stress period and time step "
                                  "are given as numbers): every record of " +
                                  source.file_name + " is processed");
            }
            return;
        }
        source.automatic = false;
        bin->wanted_layer = nearest_int(v[0]);
        bin->wanted_period = nearest_int(v[1]);
        bin->wanted_step = nearest_int(v[2]);
        bin->wanted = record_identifier(bin->wanted_layer, bin->wanted_period, bin->wanted_step);
        set_title_identifier(source.title, bin->wanted);
        return;
    }
    std::string answer = ask(console, "  Process the file automatically (Y/N)?");
    to_upper_case(answer);
    source.automatic = answer.find('Y') != std::string::npos;
}

std::optional<MatricesEnd> read_next_matrix(Console& console, const ContourProgram& program,
                                            const Grid2D& grid, DataSource& source,
                                            std::vector<float>& matrix) {
    matrix.resize(static_cast<std::size_t>(grid.NCOL) * static_cast<std::size_t>(grid.NROW));
    if (BinarySource* bin = std::get_if<BinarySource>(&source.file)) {
        return read_binary_matrix(console, program, grid, source, *bin, matrix);
    }
    TextSource& text = std::get<TextSource>(source.file);
    text.row_length = static_cast<std::size_t>(grid.NCOL);
    if (!source.automatic) return read_selected_text_matrix(console, program, source, text, matrix);
    std::string header;
    if (!next_text_matrix(program, text, matrix, header)) {
        text.reader.reset();
        close_unit(text.units, program.data_unit);
        text.file = nullptr;
        return MatricesEnd{END_OF_FREE_FORMAT_MESSAGE, true, {}};
    }
    take_matrix(source, matrix_name(header, program.automatic_name_to_double_blank));
    return std::nullopt;
}

} // namespace gw
