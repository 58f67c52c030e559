/*
 * Asks for the data file of a run and the matrices wanted from it, then reads those matrices one
 * per call. The kind of file is settled first and lives in the source's variant; later steps
 * branch on it, so select_data_source comes before choose_processing_mode and both before
 * read_next_matrix. A matrix that is read goes through take_matrix, which names it, puts the name
 * in the title and counts it. In selective mode that count decides whether running out of matrices
 * is a normal end or a stop.
 */
#include "contour/matrix_source.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "system/errors.hpp"
#include "textio/field_format.hpp"
#include "textio/field_read.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

constexpr std::size_t ANSWER_LENGTH = 128;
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
    // errno is set by hand here and below, because select_data_source turns it into the reason it
    // reports when no name opens.
    if (name.empty()) {
        errno = ENOENT;
        return false;
    }
    if (BinarySource* bin = std::get_if<BinarySource>(&source.file)) {
        return open_layer_array(bin->reader, name, program.data_unit, program.matrix_capacity);
    }
    TextSource& text = std::get<TextSource>(source.file);
    std::error_code error;
    // Checked before opening, since on some systems a directory can be opened for reading and
    // fails only at the first read. What exists but is no regular file, such as a pipe, gives
    // EINVAL.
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
    // Two spellings of one file, such as a.hds and ./a.hds, are equivalent and so not another
    // file. If the comparison itself fails, error is set and the answer is false too.
    return !std::filesystem::equivalent(name, other, error) && !error;
}

void take_matrix(DataSource& source, std::string identifier) {
    source.identifier = std::move(identifier);
    set_title_identifier(source.title, source.identifier);
    ++source.matrices_taken;
}

MatricesEnd end_of_binary(Console& console, const DataSource& source, BinarySource& bin,
                          bool in_values) {
    const std::string note = binary_end_note(bin, in_values);
    const bool no_records = bin.reader.records_read == 0;
    close_layer_array(bin.reader);
    // A record asked for and never found leaves the run without a map.
    MatricesEnd end{END_OF_BINARY_MESSAGE, source.automatic || source.matrices_taken > 0, {}};
    if (!end.normal) {
        end.reason = missing_binary_record(bin);
        if (!note.empty()) end.reason += " (" + note + ")";
        return end;
    }
    // The note goes first: a file that breaks off inside its first record is reported as cut
    // short, not as holding no record.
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
    bool in_values = false;
    std::optional<std::string> id =
        read_binary_record(program, grid, !source.automatic, bin, matrix, in_values);
    if (!id) return end_of_binary(console, source, bin, in_values);
    take_matrix(source, std::move(*id));
    return std::nullopt;
}

// The end of the selection: the normal end of a run that has processed a matrix (confill shows
// the list again after each one), a stop when nothing was chosen.
MatricesEnd end_con_line(const DataSource& source, std::string reason) {
    MatricesEnd end{END_CON_LINE_MESSAGE, source.matrices_taken > 0, {}};
    if (!end.normal) end.reason = std::move(reason);
    return end;
}

// Each call goes over the file from the top: one pass lists the complete matrices and, when there
// are several, a second finds the chosen one.
std::optional<MatricesEnd> read_selected_text_matrix(Console& console,
                                                     const ContourProgram& program,
                                                     DataSource& source, TextSource& text,
                                                     std::vector<float>& matrix) {
    restart_text(console, program, text);
    // The first call warns about skipped matrices; later calls go over the same lines again, so
    // they keep quiet.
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
        // A copy is kept because next_text_matrix fills `matrix` itself, and the search that runs
        // into the end of the file may have begun to fill it with an incomplete matrix.
        last_complete = matrix;
        last_header = header;
    }
    text.listed = true;
    text.quiet = true;
    if (names.empty()) {
        // The row count is worked back from the sizes: 60 values in rows of 20 make 3 rows. With
        // no columns it is given as 0 instead of dividing by zero.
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
        // Another call would find the same single matrix again; this flag tells the caller to stop
        // asking.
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
    // An answer whose first 10 characters read as an integer is a list number, counted from 1;
    // anything else is header text. With 4 names listed, 5 ends the selection as not listed, and 0
    // as no choice made.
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
    // Padding makes this a comparison of whole 32-character fields: the answer HEADS matches a
    // header with only blanks after that word in its first 32 characters, not "HEADS LAYER 1".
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
        if (status == LineStatus::InputEnded) return end_con_line(source, not_found);
        text.last_line = line;
        std::string key = blank_padded(line, SELECTION_NAME_LENGTH);
        to_upper_case(key);
        if (key != search) continue;
        header = line;
        // A matching line whose values are incomplete does not end the search: the loop goes on
        // through the lines that follow, for a later matrix with the same header text.
        if (read_values_after_header(program, text, matrix)) {
            take_matrix(source, matrix_name(header, false));
            return std::nullopt;
        }
    }
}

} // namespace

// The folder is cut off first, so that a period in it, as in "runs.old/model", is not taken for
// the file's own. The first period of the name counts: "model.run1.hds" gives "run1.hds", and a
// bare "hds" stays as it is.
std::string data_type_of(std::string_view answer) {
    answer = answer.substr(0, ANSWER_LENGTH);
    const std::size_t folder = answer.find_last_of("/\\");
    if (folder != std::string_view::npos) answer.remove_prefix(folder + 1);
    const std::size_t period = answer.find('.');
    if (period != std::string_view::npos) answer.remove_prefix(period + 1);
    return trim_right(answer);
}

void set_title_identifier(std::string& title, std::string_view identifier) {
    const std::size_t pos = title.find("Matrix:");
    if (pos == std::string::npos) return;
    // Cuts behind the 7 characters of "Matrix:", which drops the previous identifier and its "$",
    // so one title serves matrix after matrix.
    title.resize(pos + 7);
    title += identifier;
    title += '$';
}

} // namespace gw

namespace gw {

void select_data_source(Console& console, const ContourProgram& program, DataSource& source) {
    const std::string kind_answer = ask(console, "  Is the data BINARY heads or Free format? ");
    std::string squeezed;
    // Blanks are dropped so that the first letter typed decides. B or U in either case means
    // binary; every other answer, an empty one too, means free format.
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
        // The numbers come from the answer as typed, since blanks part them: "F 2 10" gives
        // multiplier 2 and addend 10. A missing one falls back to 1 or 0, which change nothing.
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
            // Saved at once, before other calls can change errno. It belongs to the last attempt,
            // the answer as typed.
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
        // The sink holds the console by reference, so the console has to outlive the source's use
        // of it. It is set before the restart, so that warnings have somewhere to go from the
        // first line on.
        text->note = [&console](std::string_view what) { warn(console, what); };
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
        // Numbers left out keep these defaults: "3" asks for layer 3, stress period 1, time step
        // 1.
        float v[3] = {0.0f, 1.0f, 1.0f};
        const NumbersInLine r = find_numbers_in_line(v, answer);
        if (r.found(3) == 0) {
            source.automatic = true;
            // A plain <CR> is the offered way to process everything and passes quietly; only words
            // without a number bring a warning.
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
    // Each factor is widened before the multiplication, so that a large grid does not overflow
    // int. The text reading is not given the grid, so this size tells it how many values make a
    // matrix.
    matrix.resize(static_cast<std::size_t>(grid.NCOL) * static_cast<std::size_t>(grid.NROW));
    if (BinarySource* bin = std::get_if<BinarySource>(&source.file)) {
        return read_binary_matrix(console, program, grid, source, *bin, matrix);
    }
    TextSource& text = std::get<TextSource>(source.file);
    text.row_length = static_cast<std::size_t>(grid.NCOL);
    if (!source.automatic) return read_selected_text_matrix(console, program, source, text, matrix);
    std::string header;
    if (!next_text_matrix(program, text, matrix, header)) {
        // The reader is dropped before the unit is closed and the file pointer cleared after, so
        // nothing keeps pointing at a closed file.
        text.reader.reset();
        close_unit(text.units, program.data_unit);
        text.file = nullptr;
        return MatricesEnd{END_OF_FREE_FORMAT_MESSAGE, true, {}};
    }
    // For the header "HEAD LAYER 1  DAY 5" the name is "HEAD LAYER 1" when the program reads to
    // the double blank, and "HEAD" otherwise.
    take_matrix(source, matrix_name(header, program.automatic_name_to_double_blank));
    return std::nullopt;
}

} // namespace gw
