/*
 * Builds the two presets that the shared contour code reads its limits, file-reading options and
 * level rule from. Each preset is filled once, during static initialisation, by a lambda that
 * starts from the struct's defaults and overrides them, so a static object elsewhere that reads a
 * preset in its own constructor may find it unfilled. The text-reader options come from a helper
 * and are then copied into the grid options, so both kinds of file are read alike.
 */
#include "contour/contour_program.hpp"

namespace gw {

namespace {

// The preset keeps only a span over this table, so the table needs static storage and must not
// become a local of the lambda.
constexpr ParameterKey CONARC_KEYS[] = {
    {"LO", "  Are contours to be log or non-log................."},
    {"PL", "  Enter lower left, SW, and upper right, NE, corners. "},
    {"MA", "  Enter maximum z value to be retained ............."},
    {"CO", "  Enter the contour levels, up to 355..............."},
    {"LA", "  Enter average label distance in model units (feet)."},
    {"ST", "  Enter fraction of label distance for first tag."},
    {"HE", "  Height of lettering in inches .................."},
    {"AL", "  Alternate labels for contour intervals ? ........."},
};

constexpr ParameterKey CONFILL_KEYS[] = {
    {"SH", "  Enter the shade pattern (solid, Dash, DOT, Candy) ."},
    {"PL", "  Enter lower left, SW, and upper right, NE, corners. "},
    {"MA", "  Enter maximum z value to be retained ............."},
    {"CO", "  Enter the contour levels, up to 25 ..............."},
    {"RE", "  Integer or real numbers for Z values  ?      "},
    {"ST", "  Enter fraction of label distance for first tag."},
    {"LI", "  Weight of outline  in pts or inches ............."},
    {"AL", "  Alternate labels for contour intervals ? ........."},
};

LineReaderOptions conarc_line_reader() {
    LineReaderOptions o;
    o.upper_case_columns = 200;
    o.auxiliary_name_length = 1024;
    return o;
}

LineReaderOptions confill_line_reader() {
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

} // namespace

const ContourProgram ContourProgram::Conarc = [] {
    ContourProgram p;
    p.kind = ContourKind::Conarc;
    p.line_reader = conarc_line_reader();
    p.grid.default_file = "INPUT_HSKT.gr2.txt";
    p.grid.max_columns = 419;
    p.grid.max_rows = 411;
    p.grid.max_values_per_line = 397;
    // This is a copy: it has to follow the assignment of line_reader, and a later change to
    // line_reader would not reach the grid reader.
    p.grid.reader = p.line_reader;
    p.project_name = "HSKT";
    p.data_unit = 8;
    p.scaled_values = true;
    p.work_space = 960000;
    // Equals max_columns times max_rows above, 172209 values; change them together so that the
    // largest accepted grid still fits.
    p.matrix_capacity = 419 * 411;
    p.selection_capacity = 355;
    p.free_form = FreeFormReading::Stream;
    p.values_per_line = 354;
    p.automatic_name_to_double_blank = true;
    p.repeat_selection = false;
    p.keys = CONARC_KEYS;
    p.default_zret = 1.0e6f;
    p.max_listed_levels = 355;
    // An interval is coded as 100 plus the number of listed values, so the limit is 100 + 355: 455
    // is accepted, 456 stops the run.
    p.max_level_code = 455;
    p.max_interval_levels = 355;
    p.alternate_label_capacity = 28;
    p.level_rule = LevelRule::RoundedRange;
    p.rows_from_south = true;
    // Larger than any expected value, so the first value read replaces both extremes; a window
    // without data leaves zmin at 1.0e23 and zmax at -1.0e23, which the rounding of the range must
    // survive.
    p.extreme_start = 1.0e23f;
    p.open_echo_width = 40;
    p.label_file = true;
    p.done_message = "        Contours are in file t.cnt   ........";
    return p;
}();

const ContourProgram ContourProgram::Confill = [] {
    ContourProgram p;
    p.kind = ContourKind::Confill;
    p.line_reader = confill_line_reader();
    p.grid.default_file = "INPUT_WXLM.gr2.txt";
    p.grid.max_columns = 550;
    p.grid.max_rows = 550;
    p.grid.max_values_per_line = 598;
    p.grid.reader = p.line_reader;
    p.project_name = "WXLM";
    p.data_unit = 66;
    p.scaled_values = false;
    p.work_space = 0;
    p.matrix_capacity = 550 * 550;
    p.selection_capacity = 35;
    p.free_form = FreeFormReading::Rows;
    p.values_per_line = 0;
    p.automatic_name_to_double_blank = false;
    p.repeat_selection = true;
    p.keys = CONFILL_KEYS;
    p.default_zret = 1.0e16f;
    p.max_listed_levels = 35;
    p.max_level_code = 135;
    // Caps generated levels only: interval 1 over 0 to 100 ends at level 25, while a listed set
    // may hold up to 35.
    p.max_interval_levels = 25;
    p.alternate_label_capacity = 0;
    // Data from 0 to 100 without a CO key give the levels 25, 50, 75 and 100.
    p.level_rule = LevelRule::Quarters;
    p.rows_from_south = false;
    p.extreme_start = 1.0e30f;
    p.open_echo_width = 60;
    p.label_file = false;
    p.done_message = "     Contours are in file t.cnt   ........";
    return p;
}();

} // namespace gw
