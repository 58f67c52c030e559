/*
 * Holds the texts plotview prints about itself as one compile-time constant. plotview.cpp passes
 * it to usage_line when it refuses an argument, so the wording of the usage has a single home.
 */
#pragma once
// What plotview --help says, and its usage line.
#include "cli/program_arguments.hpp"

namespace gw {

// The long text repeats facts that live in the code: 64 is PLOTVIEW_FILE_CAPACITY, the default
// input is PLOTVIEW_DEFAULT_FILE, the questions are those run_plotview asks, and the rules on file
// names are those of check_plot_layer. Nothing ties them together, so a change there needs the
// same change here. It is a raw string: line breaks and quotes appear as typed, and a closing
// bracket directly followed by a double quote would end it early.
inline constexpr ProgramHelp PLOTVIEW_HELP{
    "plotview", "[-o OUT.svg] [-t TITLE] [FILE...] | -h | --help | --version",
    R"(Draws plot-attribute files (the Polygon files of confill, the Arc and label files of conarc,
the Points files of postobs) as one SVG map for a report: zones filled in their FillColor, lines
in their LineColor with their labels, points with their markers and texts, in a frame with
coordinate ticks and axis titles, the title above it, and beside it a north arrow, a scale bar
in map units and a legend (each fill colour with its range in the order of the levels, each line
style with its level step, what the markers mean). Several files are layered in the order
given, the first at the bottom.

Labels that are numbers are drawn in their shortest form (99.6, not 99.5999985); a label that
would lie on another is left out, so the labels of an Arc file and its label file are drawn
once. A Points file that sets no colour of its own and posts numbers (residuals) is drawn as a
bubble map: circle areas in proportion to the values' magnitudes, red for 0 and above, blue
below.

With files as arguments nothing is asked: the picture is written to OUT.svg, by default the
first file's name with ".svg" added, under the title TITLE, by default the first file's name
without its folder; "--" ends the options. Without arguments it asks (one answer a line on
standard input; an empty answer, or one beginning with a blank, takes the default):
  Enter plot-attribute file .......            l001_sp0001_ts0001_hds.ci; asked until it opens
  Enter file to draw over it, blank after last ...  one file an answer (at most 64 files)
  Enter SVG picture file .......               the first file's name with ".svg" added

Exit status: 0 when the picture is written; 1 for a file that cannot be opened (named as an
argument), a file with no line, polygon or point, a file whose first line gives another kind
than its name (NAME.ARC.ci a label file, another NAME.ci a Polygon or Arc file,
lNNN_spNNNN.SUFFIX.txt a Points file), a line that is not a plot-attribute line, a coordinate
beyond the single-precision range, more than 64 files, 5,000,000 vertices or 1,000,000 points,
a picture name ending .png or .pdf (this build writes SVG), or an unknown option (the message
on standard error); 2 for a run-time error (end of standard input, a picture that cannot be
written).
)"};

} // namespace gw
