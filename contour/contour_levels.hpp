#pragma once
// The contour levels of a run, settled once from the extremes of the first matrix: listed
// levels, levels at an interval (a level code above 100), or percentages of the data range
// (a negative code). conarc first rounds the data range to nice bounds; confill takes a
// quarter of the range as its step.

#include <vector>

#include "contour/contour_program.hpp"
#include "contour/map_parameters.hpp"
#include "textio/text_sink.hpp"

namespace gw {

struct ContourLevels {
    std::vector<float> level; // level(1) first
    int nlevs = 0;            // the number of levels once settled
    float zstp = 0.0f;        // the step
    bool done = false;        // set once for the first matrix
};

// The range rounded to nice bounds (conarc).
struct RoundedRange {
    float lower = 0.0f;
    float upper = 0.0f;
    float minor = 0.0f; // the minor interval
};

// Rounds the range of a and b with tolerance 1.0E-5: the values are scaled by 10^6 to 64-bit
// integers, a nice step (1, 2, 3, 4, 5, 6, 8 or 10 times a power of ten) and its minor interval
// are chosen so that one step starting at a multiple of the minor interval covers the range.
// Ranges too wide for 64-bit integers are rounded by the same rule in floating point.
RoundedRange round_contour_range(float a, float b);

// Settles the levels from zmin and zmax (conarc replaces both by the rounded bounds), handing
// the program's level lines to `show`. A level code beyond the program's limit stops with
// " Abs nlevs is too big" (written free-form). Levels at an interval that are cut at the
// program's capacity below zmax are said to `notes`, when given, as one warning line.
void set_contour_levels(const TextSink& show, const ContourProgram& program,
                        const MapParameters& params, float& zmin, float& zmax,
                        ContourLevels& levels, const TextSink& notes = {});

} // namespace gw
