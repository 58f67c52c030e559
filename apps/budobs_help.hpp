/*
 * Holds the program name, the argument summary and the help text as one compile-time constant,
 * which main hands to gw::answer_program_arguments and, when there is a surplus argument, to
 * gw::usage_line for the error message.
 */
#pragma once
// What budobs --help says.
#include "cli/program_arguments.hpp"

// Being inline, the constant may be included by several source files and still be one object. The
// raw string keeps its line breaks and indentation as typed, and starts right after its opening
// parenthesis, so no blank line comes first. The defaults and exit statuses are plain text here:
// nothing ties them to the code that applies them, so a change there has to be repeated here.
inline constexpr gw::ProgramHelp BUDOBS_HELP{
    "budobs", "[-h | --help | --version | NAME_FILE]",
    R"(Simulated flow-budget observations for PEST from a flow model's cell-by-cell budget file:
for every dated measurement of an observation series, the flow of the observation's definition
(a sum of flows between zones, or between a zone and a boundary package, times a factor),
interpolated in time between the saved time steps around its date.

The name file is the argument, or the answer to the first question (default INPUT_QT.NAME.txt).
Questions (one answer a line on standard input; an answer of fewer than 2 characters takes the
default):
  Enter reference time for simulation start as mm/dd/yyyy hh:mm:ss  (01/01/1968 00:01:00)
  Enter name of list style zone modifier file:        (Pcomp_QT.BudOBSzonesADD.txt)
  Enter name of Observation definition file:          (Pcomp_QT.BudOBSdefine.txt)
  Enter name of Observation time series file:         (Pcomp_QT.BudOBSmeasured.txt)
  Name of simulated budget observations output file:  (Pcomp_QT.BudOBSsimulated.txt)
The echo of everything read goes to ZZZ_ followed by the name of the model's listing file.

Typed at a terminal, a definition or series file that does not open is asked for again; with
the answers from a file or a pipe the run stops there, naming the file. The reference time must
be a calendar date. What the run passes over or takes in place of what it was given (a missing
zone modification file, a date that is not a calendar date, a zone no cell has, a package the
budget file holds no term for, an observation without a definition) is said on standard error,
one line each; a correct run writes nothing there.

Exit status: 0 at the end; 1 for a stop on bad input (the message on the console or in the
listing file, and standard error names the file and the reason); 2 for a run-time error, named
on standard error.
)"};
