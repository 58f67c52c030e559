#pragma once
// The contour driver shared by conarc and confill: read the grid, choose the data source, read
// the map parameters, choose the processing mode, then for each matrix to process read and
// prepare it, open its output files, settle the levels (first matrix only), contour it and
// write the files. The run ends when the source has no more matrices (a normal end once a
// matrix has been processed), after the files of all matrices processed before are complete.
//
// Output per matrix, named from the matrix identifier I and the data type T (up to its first
// blank): I_T.ci on unit 69 (conarc's Arc file, confill's Polygon file) and, in conarc,
// I_T.ARC.ci on unit 70 (the label file). Each file is written as the matrix is contoured,
// through a buffer of fixed size, into a temporary file beside it that replaces the file at
// the end of its matrix, so a run that stops leaves no half-written file and the memory a run
// takes does not grow with its output.
//
// The driver keeps the console: the levels, the contouring and the line output hand what they
// show to a sink the driver owns.

#include <string_view>

#include "cli/console.hpp"
#include "cli/program_stop.hpp"
#include "contour/contour_program.hpp"

namespace gw {

inline constexpr std::string_view WORK_SPACE_MESSAGE = "   ***  x  must be dimensioned larger ***";

// Runs the whole dialogue of the program. A stop throws (system/errors.hpp); the normal end
// returns its closing message, for run_program (cli/program_stop.hpp) to write.
ClosingMessage run_contour_program(Console& console, const ContourProgram& program);

// conarc: labelled contour lines.
ClosingMessage run_conarc(Console& console);

// confill: filled zones between the levels.
ClosingMessage run_confill(Console& console);

} // namespace gw
