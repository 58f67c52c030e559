#pragma once
// The two contour programs share one driver, one parameter reader and one level rule set.
// What differs between them is told by one struct of options, ContourProgram, with a preset
// for each: ContourProgram::Conarc (labelled contour lines traced through the cell centres)
// and ContourProgram::Confill (filled zones between levels). The presets also hold the options
// each program reads its text files and its grid file with.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "formats/grid2d.hpp"
#include "formats/line_reader.hpp"

namespace gw {

enum class ContourKind : std::uint8_t { Conarc, Confill };

// How a free-format matrix file gives its values.
enum class FreeFormReading : std::uint8_t {
    Stream, // lines through the input-line reader, numbers taken in order across lines
    Rows,   // one free-form read of NCOL values per row
};

// How the levels are settled from the first matrix's extremes.
enum class LevelRule : std::uint8_t {
    RoundedRange, // the range is rounded to nice bounds and half the minor interval is the step
    Quarters,     // the step is a quarter of the range
};

// One key of contour.def: its two-letter code and the question asked when its value holds "?".
struct ParameterKey {
    std::string_view code;
    std::string_view question;
};

struct ContourProgram {
    ContourKind kind = ContourKind::Conarc;
    std::string_view project_name; // tried before the answer as the data file's stem
    int data_unit = 0;             // shown as "io =" (negative for a binary file)

    // How the program reads its text files (matrix file, colour table, grid file).
    LineReaderOptions line_reader;
    Grid2DOptions grid;

    // The data-source answer may carry a multiplier and an addend for the values.
    bool scaled_values = false;

    // Capacities.
    std::int64_t work_space = 0;        // values for the matrix and its working arrays (0: none)
    std::size_t matrix_capacity = 0;    // values of one matrix
    std::size_t selection_capacity = 0; // named matrices in the selection list

    // Free-format matrix files.
    FreeFormReading free_form = FreeFormReading::Stream;
    std::size_t values_per_line = 0;             // numbers taken from one line (Stream)
    bool automatic_name_to_double_blank = false; // automatic mode: name runs to the first "  "
    bool repeat_selection = false; // selective mode: the list is shown again after each matrix

    // Map parameters.
    std::span<const ParameterKey> keys;       // the keys of contour.def the program knows
    float default_zret = 0.0f;                // retained maximum
    std::size_t max_listed_levels = 0;        // values of the CO key
    int max_level_code = 0;                   // largest |nlevs| accepted
    int max_interval_levels = 0;              // levels made from an interval
    std::size_t alternate_label_capacity = 0; // items of AL (0: AL is only echoed)
    LevelRule level_rule = LevelRule::RoundedRange;

    // Matrix preparation.
    bool rows_from_south = false; // the matrix is reversed so that its row 1 is the southernmost
    float extreme_start = 0.0f;   // zmin starts at this, zmax at its negative

    // Output.
    int open_echo_width = 0;       // columns of the file name in the "open :" echo
    bool label_file = false;       // a label file (".ARC.ci") beside the first file
    std::string_view done_message; // the closing line of a run

    static const ContourProgram Conarc;
    static const ContourProgram Confill;
};

// Output units of the files written per matrix.
inline constexpr int CONTOUR_OUTPUT_UNIT = 69;
inline constexpr int CONTOUR_LABEL_UNIT = 70;
// The unit contour.def is read on.
inline constexpr int CONTOUR_DEF_UNIT = 12;

} // namespace gw
