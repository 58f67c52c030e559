/*
 * Holds the help record of obsdiff as one compile-time constant: the program name, the argument
 * synopsis, and a text with the questions, their default answers and the exit statuses.
 */
#pragma once
// What obsdiff --help says.
#include "cli/program_arguments.hpp"

// The raw string keeps line breaks, blanks and quotes exactly as typed, so the columns of the
// question table are the layout of the text itself. The default input names are also the names
// under which obsdiff_test.cpp writes its files; change both together.
inline constexpr gw::ProgramHelp OBSDIFF_HELP{
    "obsdiff", "[-h | --help | --version]",
    R"(Forms named difference observations: each definition line "difference ; first ; second"
writes the difference name and first minus second (G16.9). The value columns come from line 2
of the instruction file; line 1 of the definition file declares the separator (SEPARATOR:;).

Questions (an empty answer, or one beginning with a blank, takes the default):
  Enter Instruction file (*.INS) ...                      Pcomp_JP8-11_.WL.ins.txt
  Enter file w/ measured or simulated measurements ....   Pcomp_JP8-11_.WLsimulated.txt
  Enter file with difference observations ....            Pcomp_JP8-11_.WLdiffOBSdefine.txt
  Enter OUTPUT file for differences ....                  Pcomp_JP8-11_.WL-DIFFsimulated.txt

Warning on standard error: an observation name of a definition found only as the beginning of
another name (WELL1 taking WELL10).

Exit status: 0 at the normal end; 1 for a file that cannot be opened, an unusable instruction
line 2 or definition line, a definition naming an unknown observation, more than 90,000
observation lines or a difference beyond the single-precision range; 2 for a run-time error (a
value that does not read, an output that cannot be written, end of standard input).
)"};
