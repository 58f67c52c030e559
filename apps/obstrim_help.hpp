/*
 * Holds the help record of obstrim as one compile-time constant: the program name, the argument
 * synopsis, and a text with the trimming rule, the questions, their defaults, the warnings and the
 * exit statuses.
 */
#pragma once
// What obstrim --help says.
#include "cli/program_arguments.hpp"

// The text states limits that obstrim_test.cpp checks one step beyond: an identifier of 21
// characters and a file of 90,001 measurement lines must both end with status 1. The default names
// and the default identifier LS are used there too, so keep the two in agreement.
inline constexpr gw::ProgramHelp OBSTRIM_HELP{
    "obstrim", "[-h | --help | --version]",
    R"(Raises selected simulated values to their measured lower bound: on a simulated line holding
the identifier, a value below the measured value of the same line number is replaced by it. The
value columns come from line 2 of the instruction file.

Questions (an empty answer, or one beginning with a blank, takes the default):
  Enter Observation identifier for trimming SIM...   LS (the first word, at most 20 characters)
  Enter Template file (*.INS) ...                    Pcomp_HSKT.WL.ins.txt
  Enter file with measurements......                 Pcomp_HSKT.WLmeasured.txt
  Enter file with simulated values to shave...       Pcomp_HSKT.WLsimulated.txt

Warnings on standard error: simulated lines that name other observations than the measurement
lines they are matched to, an identifier that no line carries, and simulated lines beyond the
measurements, which are left out of the rewritten file.

Exit status: 0 at the normal end; 1 for an identifier longer than 20 characters, a file that
cannot be opened, an unusable instruction line 2 or more than 90,000 measurement lines; 2 for a
run-time error (a value that does not read, a short simulated file, a file that cannot be
written, end of standard input). The simulated file is left as it was unless the run ends 0.
)"};
