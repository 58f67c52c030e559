/*
 * Holds the help record of obsshift as one compile-time constant: the program name, the argument
 * synopsis, and a text with the marks, the questions, their defaults, the warnings and the exit
 * statuses.
 */
#pragma once
// What obsshift --help says.
#include "cli/program_arguments.hpp"

// Being inline, the constant can be included by several source files and still be one object. The
// three default names and the limit of 90,000 lines are repeated in obsshift_test.cpp, whose runs
// depend on them, so a change here needs the same change there.
inline constexpr gw::ProgramHelp OBSSHIFT_HELP{
    "obsshift", "[-h | --help | --version]",
    R"(Rewrites a simulated water-level file for PEST relative to reference observations: a
measurement line marked SET_HEAD takes its measured value and keeps the offset, a line marked
DIFFER gets the latest offset added. The value columns come from line 2 of the instruction file.

Questions (an empty answer, or one beginning with a blank, takes the default):
  Enter Instruction file (*.INS) ...              Pcomp_YF52-KW.WL.ins.txt
  Enter file with measurements PLUS......         Pcomp_YF52-KW.WLmeasured_PLUS.txt
  Enter file with simulated values to Shift...    Pcomp_YF52-KW.WLsimulated.txt

Warnings on standard error: simulated lines that name other observations than the measurement
lines they are matched to, DIFFER lines before any SET_HEAD line, and simulated lines beyond
the measurements, which are left out of the rewritten file.

Exit status: 0 at the normal end; 1 for a file that cannot be opened, an unusable instruction
line 2, more than 90,000 measurement lines or a shifted value beyond the single-precision range;
2 for a run-time error (a value that does not read, a short simulated file, a file that cannot
be written, end of standard input). The simulated file is left as it was unless the run ends 0.
)"};
