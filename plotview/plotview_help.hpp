#pragma once
// What plotview --help says, and its usage line.
#include "cli/program_arguments.hpp"

namespace gw {

inline constexpr ProgramHelp PLOTVIEW_HELP{
    "plotview", "[-o OUT.svg] [FILE...] | -h | --help | --version",
    R"(Draws plot-attribute files (the Polygon files of confill, the Arc and label files of conarc,
the Points files of postobs) as one SVG picture: zones filled in their FillColor, lines in their
LineColor with their labels, points with their markers and texts, and a frame with coordinate
ticks spanning the data. Several files are layered in the order given, the first at the bottom.

With files as arguments nothing is asked: the picture is written to OUT.svg, by default the
first file's name with ".svg" added; "--" ends the options. Without arguments it asks (one
answer a line on standard input; an empty answer, or one beginning with a blank, takes the
default):
  Enter plot-attribute file .......            l001_sp0001_ts0001_hds.ci; asked until it opens
  Enter file to draw over it, blank after last ...  one file an answer (at most 64 files)
  Enter SVG picture file .......               the first file's name with ".svg" added

Exit status: 0 when the picture is written; 1 for a file that cannot be opened (named as an
argument), a line that is not a plot-attribute line, a coordinate beyond the single-precision
range, more than 64 files, 5,000,000 vertices or 1,000,000 points, or an unknown option
(the message on standard error); 2 for a run-time error (end of standard input, a picture
that cannot be written).
)"};

} // namespace gw
