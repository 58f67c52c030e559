#pragma once
// The contour driver shared by conarc and confill: read the grid, choose the data source, read
// the map parameters, choose the processing mode, then for each matrix to process read and
// prepare it, open its output files, settle the levels (first matrix only), contour it and
// write the files. Every end of a run is a stop raised while a matrix is being read, so the
// files of all matrices processed before it are complete.
//
// Output per matrix, named from the matrix identifier I and the data type T (up to its first
// blank): I_T.ci on unit 69 (conarc's Arc file, confill's Polygon file) and, in conarc,
// I_T.ARC.ci on unit 70 (the label file). Each file is collected in memory and written at the
// end of its matrix by replacing the file, so a run that stops leaves no half-written file.

#include <string>
#include <vector>

#include "common/console.hpp"
#include "common/grid2d.hpp"
#include "common/unit_table.hpp"
#include "contour/colour_table.hpp"
#include "contour/contour_levels.hpp"
#include "contour/contour_program.hpp"
#include "contour/line_labels.hpp"
#include "contour/line_tracing.hpp"
#include "contour/map_parameters.hpp"
#include "contour/matrix_source.hpp"
#include "contour/zone_polygons.hpp"

namespace gw {

inline constexpr std::string_view WORK_SPACE_MESSAGE = "   ***  x  must be dimensioned larger ***";

// Everything one run keeps.
struct ContourRun {
    UnitTable units;
    Grid2D grid;
    DataSource source;
    MapParameters params;
    ColorTable colors; // confill: the zone colours
    ContourLevels levels;
    std::vector<float> matrix; // as read: row 1 north first
    ContourSurface surface;    // as contoured (conarc: row 1 southernmost)
    LineTracer tracer;
    float zret = 0.0f; // the retained maximum in the units of the prepared matrix
    float zmin = 0.0f;
    float zmax = 0.0f;
    std::string first_name;  // I_T.ci
    std::string second_name; // I_T.ARC.ci (conarc)
    std::string first_text;  // contents of the first file
    std::string second_text; // contents of the second file
};

// Runs the whole dialogue of the program. Ends with a ProgramStop (normal end included).
void run_contour_program(Console& console, const ContourProgram& program);

// conarc: labelled contour lines.
void run_conarc(Console& console);

// confill: filled zones between the levels.
void run_confill(Console& console);

// confill's settings after the map parameters: a negative zone mode RE is refused (stop on
// standard error); then the colour table is read and its size reported.
void read_zone_settings(Console& console, const ContourProgram& program, ContourRun& run);

// Steps of the run, in order; each works on the run's state.
void check_work_space(Console& console, const ContourProgram& program, const Grid2D& grid);
void prepare_matrix(Console& console, const ContourProgram& program, ContourRun& run);
void open_matrix_files(Console& console, const ContourProgram& program, ContourRun& run);
void contour_matrix(Console& console, const ContourProgram& program, ContourRun& run);
void close_matrix_files(const ContourProgram& program, ContourRun& run);

} // namespace gw
