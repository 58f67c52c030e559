#pragma once
// Forms of the input-line reader and of the grid-file reader for the tests of the shared
// readers: the defaults and the variations the readers offer, each in one set of options.

#include "formats/grid2d.hpp"
#include "formats/line_reader.hpp"

namespace gw::testing {

// "SKIPLINES=n" honoured on a REDIRECT line.
inline LineReaderOptions skipping_reader() {
    LineReaderOptions o;
    o.skiplines = true;
    return o;
}

// Auxiliary file names of up to 1024 characters.
inline LineReaderOptions long_name_reader() {
    LineReaderOptions o;
    o.auxiliary_name_length = 1024;
    return o;
}

// Keywords looked for in columns 1 to 200 only, auxiliary names of up to 1024 characters.
inline LineReaderOptions keyword_column_reader() {
    LineReaderOptions o;
    o.upper_case_columns = 200;
    o.auxiliary_name_length = 1024;
    return o;
}

// Tabs kept, the in-line marker "!!" outside quotes within columns 1 to 254 blanking to column
// 256, 256-column keyword search and auxiliary names, text after "<END>" kept and a
// blank-padded end line.
inline LineReaderOptions quote_aware_reader() {
    LineReaderOptions o;
    o.tabs_to_blanks = false;
    o.inline_marker = "!!";
    o.inline_marker_quote_aware = true;
    o.inline_search_columns = 254;
    o.inline_blank_to_column = 256;
    o.upper_case_columns = 256;
    o.auxiliary_name_length = 256;
    o.auxiliary_name_columns = 256;
    o.blank_after_end_marker = false;
    o.end_line = EndLineForm::EofPadded;
    return o;
}

// Lines of 256 columns, tabs kept, no redirection.
inline LineReaderOptions short_line_reader() {
    LineReaderOptions o;
    o.line_length = 256;
    o.tabs_to_blanks = false;
    o.redirection = false;
    return o;
}

// A grid of up to 550 x 550 cells, 598 numbers per line, read with quote_aware_reader().
inline Grid2DOptions large_grid() {
    Grid2DOptions o;
    o.default_file = "INPUT_WXLM.gr2.txt";
    o.max_columns = 550;
    o.max_rows = 550;
    o.max_values_per_line = 598;
    o.reader = quote_aware_reader();
    return o;
}

// A grid of up to 419 x 411 cells, 397 numbers per line, read with keyword_column_reader().
inline Grid2DOptions small_grid() {
    Grid2DOptions o;
    o.default_file = "INPUT_HSKT.gr2.txt";
    o.max_columns = 419;
    o.max_rows = 411;
    o.max_values_per_line = 397;
    o.reader = keyword_column_reader();
    return o;
}

} // namespace gw::testing
