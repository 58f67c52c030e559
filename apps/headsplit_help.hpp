/*
 * Supplies the constant help record that headsplit's main passes to answer_program_arguments,
 * ahead of the console and of the count of usable processors.
 */
#pragma once
// What headsplit --help says.
#include "cli/program_arguments.hpp"

// The capacity in the text is the one headsplit_test checks: a record of 300 by 575 = 172,500
// values is split, while one of 172,501 columns by 1 row stops with exit 1, leaving the layer file
// already written. A change of the limit has to reach both places.
inline constexpr gw::ProgramHelp HEADSPLIT_HELP{
    "headsplit", "[-h | --help | --version]",
    R"(Splits a binary layer-array (head) file into one text array file per model layer, named
prefix + layer number (two digits, more above 99) + suffix; each row is written (300G15.7).

Questions (one answer a line on standard input):
  Enter Output Prefix ........   the text before the first blank (empty: no prefix)
  Enter Output Suffix ........   the same, for the suffix
  Enter BINARY  file ........    the head file; asked again at a terminal until one opens
                                 (from a file or a pipe a name that does not open stops, exit 1)
Example: printf 'H\n.dat\nmodel.hds\n' | headsplit   writes H01.dat, H02.dat, ...

Exit status: 0 when the whole file is split (bytes after the last whole record, or no record,
are said on standard error); 1 for a binary file that does not open, a record beyond 172,500
values, columns or rows, of a negative size or layer, or a file that is not a head file; 2 for a run-time error (end of standard input, a file that
ends inside a record, an output file that cannot be written), named on standard error.
)"};
