#pragma once
// Where the matrices of a contour run come from, as the dialogue settles it: a binary
// layer-array (head) file or a free-format matrix text file, and which of its matrices are
// processed (automatically every one, or the record or matrix the user chooses). The questions,
// the selection list and the messages on the console are here; the reading of the two kinds of
// file is contour/matrix_files.hpp.
//
//   DataSource source;
//   select_data_source(console, program, source);
//   choose_processing_mode(console, source);
//   while (!read_next_matrix(console, program, grid, source, matrix)) contour(matrix);

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/console.hpp"
#include "contour/contour_program.hpp"
#include "contour/matrix_files.hpp"
#include "formats/grid2d.hpp"

namespace gw {

// Messages that end a run while a matrix is being read.
inline constexpr std::string_view END_OF_BINARY_MESSAGE = "  End of BINARY file reached ......... ";
inline constexpr std::string_view END_OF_FREE_FORMAT_MESSAGE =
    "  End of Free Format file reached ......";
inline constexpr std::string_view NOTHING_TO_CONTOUR_MESSAGE = " There is nothing to contour.";
inline constexpr std::string_view END_CON_LINE_MESSAGE = "  End con_line .........";

struct DataSource {
    std::string data_type;   // the file name's text after its first period; in every output name
    std::string file_name;   // the data file opened
    std::string title;       // " File:" name "  Matrix:" identifier "$"
    std::string identifier;  // of the matrix being processed
    float multiplier = 1.0f; // conarc: value multiplier A
    float addend = 0.0f;     // conarc: value addend B
    bool automatic = true;
    long matrices_taken = 0;
    // Selective mode on a text file with a single complete matrix: that matrix is the only one
    // the run processes.
    bool finished = false;
    std::variant<TextSource, BinarySource> file;
};

inline bool is_binary(const DataSource& source) {
    return std::holds_alternative<BinarySource>(source.file);
}

// The end of the matrices of a run: the message that ends it, and whether that is the normal
// end (exit status 0) or a stop on missing input (exit status 1), with the file and what was
// missing for standard error.
struct MatricesEnd {
    std::string_view message;
    bool normal = true;
    std::string reason;
};

// The data type from the answer naming the data file (up to 128 characters): the text of the
// file's own name (after the last '/' or '\\') after its first period, or that whole name
// without one, trailing blanks removed. "./runs/model.hds" gives "hds".
std::string data_type_of(std::string_view answer);

// Puts the identifier behind "Matrix:" in the title, followed by "$".
void set_title_identifier(std::string& title, std::string_view identifier);

// The dialogue's data-source questions: binary or free format (conarc also reads a multiplier
// and an addend from the answer), the "io =" line, and the data file question, asked again
// until a file opens (with answers that are not typed, a name that opens nothing stops the
// run). The project file is tried before the answer; when it is taken while the answer names
// another file that exists, a warning says which one was read.
void select_data_source(Console& console, const ContourProgram& program, DataSource& source);

// The processing-mode question: a record to process (binary) or automatic processing (text).
// A record answer that holds words but no number processes the whole file, with a warning.
void choose_processing_mode(Console& console, DataSource& source);

// Reads the next matrix to process into `matrix` (NCOL x NROW values, row 1 north first) and
// sets its identifier. When there is none, returns the end of the matrices: the normal end once
// a matrix has been processed (in automatic mode on a binary file, at any end of the file), else
// a stop on missing input; the caller ends the run with its message. A matrix of a text file
// that is skipped as incomplete, numbers left over after a matrix's values, and bytes after the
// last whole record of a binary file are said as warnings.
std::optional<MatricesEnd> read_next_matrix(Console& console, const ContourProgram& program,
                                            const Grid2D& grid, DataSource& source,
                                            std::vector<float>& matrix);

} // namespace gw
