/*
 * Supplies the constant help record that hsuarrays' main passes to answer_program_arguments, which
 * settles help, version and refused arguments before the first question is asked.
 */
#pragma once
// What hsuarrays --help says.
#include "cli/program_arguments.hpp"

// The answers expected depend on the mode. A blank at the first unit array selects extent maps,
// and four answers complete the run: code file, blank, prefix, suffix. With a unit array given, a
// blank ends the list and a fifth question, for the multiplier, follows the suffix. Piped answers
// must follow this order, since a missing one meets the end of input and exits with 2. The 300
// columns and 410 rows are the full size that hsuarrays_test runs in both modes.
inline constexpr gw::ProgramHelp HSUARRAYS_HELP{
    "hsuarrays", "[-h | --help | --version]",
    R"(Turns a 3-D map of hydrogeologic-unit codes into 2-D text arrays: one extent map per unit
(1 where the unit occurs in any layer of the cell, layout 400I2), or, when unit arrays are
given, one property array per model layer (each cell its unit's value, times a multiplier).

Questions (one answer a line on standard input):
  Enter file name dimensions & string of geocodes...  the code file; asked again until it opens
                                                     (typed answers; piped ones stop, exit 1)
  Enter a 2D Real array for a HSU, blank after last... one unit array an answer; a blank
                                                     answer ends the list (none: extent maps);
                                                     a name that does not open ends it when
                                                     typed, and stops piped answers (exit 1)
  Enter prefix output arrays ...                     the text before the first blank
  Enter suffix output arrays ...                     the same, for the suffix
  Enter 2D multiplier array, ALL, blank if skipped... (property arrays) blank: no multiplier;
                                                     a name that does not open: none, said
                                                     on standard error

Exit status: 0 at the end; 1 for a file named in a piped answer that does not open, for
dimensions or counts beyond the capacities (300 columns, 410 rows, 99 layers, 99 unit arrays),
an array name without a unit code, a code above 9999, or a value beyond the single-precision
range; 2 for a run-time error (too few codes, a value that
is not a number, an output that cannot be written, end of standard input).
)"};
