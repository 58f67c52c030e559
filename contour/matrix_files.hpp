#pragma once
// Reading the data files of a contour run: the matrices of a free-format matrix text file and
// the records of a binary layer-array (head) file. Nothing here asks a question; what a text
// file's reading skips or passes over is handed to the source's `note` sink as a warning, and
// the choice of the file and of its matrices is the dialogue's (contour/matrix_source.hpp).
//
//   restart_text(console, program, text);
//   while (next_text_matrix(program, text, matrix, header)) list(selection_name(header));
//
//   bool in_values = false;
//   if (std::optional<std::string> id = read_binary_record(program, grid, false, bin, matrix,
//                                                            in_values)) ...;
//
// A free-format matrix file holds matrices one after another, each a header line followed by
// the NCOL x NROW values, row 1 (north) first. A data line is a line whose first word is a
// number; the header of a matrix is the line read just before its first data line, and its
// name is the header's text up to the first blank (automatic mode in conarc: up to the first
// pair of blanks). A matrix whose values cannot all be read (a word that is not a number, a
// marker line or the end of the file comes first) is incomplete and skipped.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.hpp"
#include "contour/contour_program.hpp"
#include "textio/text_sink.hpp"
#include "formats/grid2d.hpp"
#include "formats/layer_array.hpp"
#include "formats/line_reader.hpp"
#include "textio/layout.hpp"
#include "textio/unit_table.hpp"

namespace gw {

// A binary layer-array (head) file and where its reading stands.
struct BinarySource {
    LayerArrayReader reader;
    LayerArrayRecord record;
    std::vector<float> record_values;
    std::string wanted; // selective mode: the identifier asked for
    // Selective mode: the layer, stress period and time step asked for, and whether a record
    // of that layer, and of that layer and period, has been met.
    int wanted_layer = 0;
    int wanted_period = 0;
    int wanted_step = 0;
    bool layer_met = false;
    bool period_met = false;
};

// A free-format matrix file and where its reading stands.
struct TextSource {
    TextSink note;       // where a matrix that is skipped or cut short is said; empty: nowhere
    bool quiet = false;  // while the file is read again after its first pass
    bool listed = false; // the first pass (the selection list) is done
    UnitTable units;
    UnitFile* file = nullptr;
    std::optional<LineReader> reader;
    bool ended = false;
    std::string last_line;          // the line read last (a header candidate)
    std::vector<float> line_values; // numbers parsed from one line
    std::size_t row_length = 0;     // NCOL: values of one row read (confill)
    std::vector<FieldTarget> row_targets;
    std::size_t values_read = 0; // of the matrix being read (Stream)
    std::size_t rows_read = 0;   // of the matrix being read (Rows)
};

// The characters of a header that the selection list keeps.
inline constexpr std::size_t SELECTION_NAME_LENGTH = 32;

// Starts reading the text file from its first line (the console is the line reader's).
void restart_text(Console& console, const ContourProgram& program, TextSource& text);

// The next line of the text file; LineStatus::InputEnded once it has ended.
LineStatus next_text_line(TextSource& text, std::string& line);

// Finds and reads the next complete matrix from the current position; false at the end of the
// file. `header` receives its header line.
bool next_text_matrix(const ContourProgram& program, TextSource& text, std::vector<float>& matrix,
                      std::string& header);

// Reads the values of the matrix whose header line was read last; false when the matrix is
// incomplete.
bool read_values_after_header(const ContourProgram& program, TextSource& text,
                              std::vector<float>& matrix);

// The matrix name from its header line: up to the first blank, or up to the first pair of
// blanks. A header that begins with a blank gives an empty name.
std::string matrix_name(std::string_view header, bool to_double_blank);

// The first SELECTION_NAME_LENGTH characters of a header in capitals (the first 40 are
// converted).
std::string selection_name(std::string_view header);

// The header as messages quote it: its first 40 characters without trailing blanks, in quotes.
std::string quoted_header(std::string_view header);

// The identifier of a binary record: l###_sp####_ts#### from LAYER, SP and TS.
std::string record_identifier(int layer, int stress_period, int time_step);

// Reads the next record to process (`selective`: the one asked for) and its values into
// `matrix` (the grid's NCOL x NROW). Returns its identifier, or nullopt at the end of the file,
// with `in_values` telling whether the file ended inside a record's values. A record whose
// identifier overflows its digits, or whose dimensions are not the grid's, is refused; a read
// error is the run-time error.
std::optional<std::string> read_binary_record(const ContourProgram& program, const Grid2D& grid,
                                              bool selective, BinarySource& bin,
                                              std::vector<float>& matrix, bool& in_values);

// What is left at the end of the file when it ends inside a record: empty at a record's end.
std::string binary_end_note(const BinarySource& bin, bool in_values);

// The record asked for, in words, for the stop when the file does not hold it.
std::string missing_binary_record(const BinarySource& bin);

} // namespace gw
