/*
 * Supplies the constant help record that gridbuild's main hands to answer_program_arguments before
 * any console exists, so a run that only asks for help or the version ends without a question.
 */
#pragma once
// What gridbuild --help says.
#include "cli/program_arguments.hpp"

// The second string also ends the refusal of an unknown argument, which help_test compares
// character by character. That test also looks for "Exit status" in the long text.
inline constexpr gw::ProgramHelp GRIDBUILD_HELP{
    "gridbuild", "[-h | --help | --version]",
    R"(Converts a numbered series of text head arrays R1, R2, ... (up to R99, ending at the first
file that does not open) into one binary head file R.BINARY.heads, reads the 3-D grid file
R.GR3.txt, and writes a flow-model input file set for it: R.NAME, R.LIST.txt, R.BAS6.txt,
R.DIS.txt, R.BCF6.txt, R.OC.txt, and the grid echo TEMP_GridFile.txt.

Question (one answer a line on standard input):
  Enter root TSIM file name ....   the root R (no default; an empty root is refused)
Example: printf 'GB_EX\n' | gridbuild

A series without R1 gives an empty head file and no stress period, and says so on standard
error. Every head array must have the columns, rows and layers of the grid file.

Exit status: 0 at the end; 1 for a stop on bad input (the grid file's messages on the console,
or a refusal naming the file and the value on standard error); 2 for a run-time error (end of
standard input, a value that does not read, a file that cannot be written), named on standard
error.
)"};
