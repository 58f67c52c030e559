/*
 * Holds the usage text of postobs as a compile-time constant; main hands it to
 * answer_program_arguments with the command line, and when a status comes back the program returns
 * it before the console is set up or a question is asked.
 */
#pragma once
// What postobs --help says.
#include "cli/program_arguments.hpp"

// The raw string keeps its line breaks and leading blanks as typed, so re-indenting it changes the
// text, and a closing parenthesis directly followed by a double quote would end it early. Its
// numbers are plain words tied to no constant: a change to the 15,000 limit or an exit status must
// be repeated here by hand.
inline constexpr gw::ProgramHelp POSTOBS_HELP{
    "postobs", "[-h | --help | --version]",
    R"(Posts PEST observation values, residuals or pilot-point values at their map locations as
Points plot-attribute files, one per model layer and time period that has points, named
l###_sp####.<suffix>.txt.

Questions (an answer whose first five characters are blanks takes the default):
  Enter file with posting instructions ......     Get_post.PP-K1.txt (a file that does not
                                                  open leaves every setting at its default)
  Enter PEST file w/ observation coordinates...   PEST_HSKT.Hcond01.PP.txt
  Enter PEST file w/ optimization residuals...    pest_hskt.res (not for pilot points)
A coordinates or residual file that does not open is asked for again when the answers are
typed at a terminal; answers from a file or a pipe stop the run there (exit status 1).

Warnings on standard error: a posting-instructions file that does not open, a setting line
without the numbers it needs, residual lines that name other observations than the coordinates
lines they are matched to, a residual file that ends early, a group key that selects nothing,
and a run that writes no point file.

Exit status: 0 after " See files .... l#sp##.<suffix>. "; 1 for a layer below 1, too many
period lines or observations (15,000), a coordinates or residual line with too few numbers, a
layer or period too large for a file name, or a label needing more than nine decimals; 2 for a
run-time error (end of standard input, a read, write or open error).
)"};
