/*
 * Gives confill's main the constant it passes to gw::answer_program_arguments, which is called
 * before the console is set up, so a request answered from this text ends the run without a
 * question being asked.
 */
#pragma once
// What confill --help says.
#include "cli/program_arguments.hpp"

// The summary lists options only, since confill takes its file names from the answers and not from
// the command line. Quotes inside the raw string need no escaping, but a closing parenthesis
// directly followed by a double quote ends it: writing (Y/N) in double quotes would cut the text
// off after the N.
inline constexpr gw::ProgramHelp CONFILL_HELP{
    "confill", "[-h | --help | --version]",
    R"(Outlines, along the grid lines, the cells of matrices (heads from a binary head file, or
matrices of a free-format text file) whose values fall between neighbouring contour levels,
and writes per matrix a Polygon file I_T.ci for plotting, one colour per zone (I the matrix
identifier, T the data type). The levels, zones and map window come from contour.def in the
working folder, when there is one.

Questions (one answer a line on standard input):
  Enter name of file with 2D grid info ..........    INPUT_WXLM.gr2.txt by default
  Is the data BINARY heads or Free format?           B or U: binary; otherwise free format
  Enter data type or name of file with data .....    WXLM.<type> is tried, then the answer
  Enter file w/ color table                          empty: the built-in table of 15 colours
  Enter a specific layer, stress period, and time step   (binary) empty: every record
  Process the file automatically (Y/N)?              (free format) Y: every matrix
Questions of contour.def are asked where one of its values holds "?".
A file name that does not open is asked for again when the answers are typed at a terminal;
from a file or a pipe it stops the run (exit status 1), naming the file. Warnings (a project
file read in place of the file named, a matrix skipped, bytes left at the end of the head
file) go to standard error; a correct run writes nothing there.

Exit status: 0 at the normal end ("Contours are in file t.cnt", the end-of-file messages, or
"End con_line ........." after a matrix); 1 for "End con_line ........." before any matrix,
"There is nothing to contour.", "Abs nlevs is too big", a record not found, a negative RE and
input beyond the capacities; 2 for a run-time error naming the unit and the file.
)"};
