/*
 * Builds the grid of a model from its input files. setup_model_grid clears the model, opens the
 * files of the name file, and then reads the discretization, the basic package, output control,
 * the zone and multiplier arrays and the parameter values, in that order. The order matters: the
 * discretization gives the counts that size the cell arrays, and the basic package gives the
 * free-format and cross-section flags that later steps use. Bad input leaves by an exception, so a
 * refused model may be partly filled.
 */
#include "flowinput/model_grid.hpp"

#include <algorithm>

#include "flowinput/array_read.hpp"
#include "flowinput/words.hpp"
#include "system/errors.hpp"
#include "textio/field_read.hpp"
#include "textio/free_form_lines.hpp"

namespace gw {

namespace {

// The code in the file is the index, so 4 is DAYS. The range checks in read_discretization, 0 to 5
// for time and 0 to 3 for length, must be kept in step with these two tables.
const std::string_view TIME_UNITS[] = {"UNDEFINED", "SECONDS", "MINUTES", "HOURS", "DAYS", "YEARS"};
const std::string_view LENGTH_UNITS[] = {"UNDEFINED", "FEET", "METERS", "CENTIMETERS"};

std::size_t layer_cells(const ModelGrid& g) {
    return static_cast<std::size_t>(g.ROW_COUNT) * static_cast<std::size_t>(g.COLUMN_COUNT);
}

// Surface s of ELEVATIONS, counted from 0 at the top of layer 1. Surfaces lie one after another,
// so with 2 rows and 3 columns surface 2 starts at value 12. ELEVATIONS must have its full size
// before this is called.
std::span<float> surface(ModelGrid& g, int s) {
    return std::span<float>(g.ELEVATIONS)
        .subspan(static_cast<std::size_t>(s) * layer_cells(g), layer_cells(g));
}

// The returned reader holds a reference to the file and must not outlive it. It asks for
// LongLine::Refuse where control lines use Cut, because a value line cut short would lose values.
LineSource lines_of(UnitFile& file) {
    return [&file](std::string& line) {
        return read_text_line(file, line, ARRAY_LINE_KEEP, LongLine::Refuse);
    };
}

// The message goes to the listing, and the empty text passed on makes the stop name the listing
// file as its reason.
[[noreturn]] void period_error(FlowFiles& files, std::string_view message) {
    write_listing(files, " \n " + std::string(message) + "\n");
    refuse_with_message(files, "");
}

// Reads the file strictly forwards: the counts and units, the confining bed flags, DELR, DELC, the
// top of layer 1, the bottoms layer by layer, and one line for each stress period. The sizes of
// the arrays come from the first of these lines, so the checks on it stand ahead of every
// allocation.
void read_discretization(FlowModel& model) {
    static const Layout READ_FROM =
        compile_layout("1X,/1X,'DISCRETIZATION INPUT DATA READ FROM UNIT ',I4");
    static const Layout SIZES = compile_layout("1X,I4,' LAYERS',I10,' ROWS',I10,' COLUMNS'");
    static const Layout PERIODS = compile_layout("1X,I4,' STRESS PERIOD(S) IN SIMULATION'");
    static const Layout FLAGS = compile_layout("(20I4)");
    static const Layout TABLE = compile_layout(
        "1X,//1X,'STRESS PERIOD     LENGTH       TIME STEPS','     MULTIPLIER FOR DELT    SS "
        "FLAG',/1X,76('-')");
    static const Layout SS_FLAG = compile_layout(
        "' SSFLAG MUST BE EITHER \"SS\" OR \"TR\"',' -- STOP EXECUTION (SGWF2BAS7ARDIS)'");
    static const Layout PERIOD_ROW = compile_layout("1X,I8,1P,G21.7,I7,0P,F25.3,A11");
    FlowFiles& files = model.files;
    ModelGrid& g = model.grid;
    const int dis = package_unit(files, SLOT_DIS);
    if (dis == 0) {
        write_listing(
            files, free_form_line({text_value(" DIS file must be specified for VELDRAK to run")}));
        refuse_with_message(files, "");
    }
    write_listing(files, layout_lines(READ_FROM, {int_value(dis)}));
    std::string line;
    skip_comment_lines(files, dis, files.LIST_UNIT, line);
    int cursor = 1;
    // Takes the next word at the cursor, which counts columns from 1 and moves on with each call.
    // The order of the six calls below is therefore the order of the numbers in the file.
    auto integer = [&] {
        return next_word(files, line, cursor, WordCode::Integer, files.LIST_UNIT, dis).integer;
    };
    g.LAYER_COUNT = integer();
    g.ROW_COUNT = integer();
    g.COLUMN_COUNT = integer();
    g.PERIOD_COUNT = integer();
    g.TIME_UNIT = integer();
    g.LENGTH_UNIT = integer();
    write_listing(files, layout_lines(SIZES, {int_value(g.LAYER_COUNT), int_value(g.ROW_COUNT),
                                              int_value(g.COLUMN_COUNT)}));
    write_listing(files, layout_lines(PERIODS, {int_value(g.PERIOD_COUNT)}));
    // The counts are listed first, so a refused file still shows what was read. Past this point
    // they are cast to unsigned sizes, where a negative count would become enormous.
    if (g.LAYER_COUNT < 0 || g.ROW_COUNT < 0 || g.COLUMN_COUNT < 0 || g.PERIOD_COUNT < 0)
        refuse_input("discretization file " + input_file(files, dis).name +
                     ": a negative count of layers, rows, columns or stress periods");
    // A count of 0 must not let the others pass unchecked: the widths and the surfaces are
    // sized by them.
    const auto at_least_one = [](int n) { return static_cast<double>(std::max(n, 1)); };
    // Multiplied as doubles, since three large counts can overflow even a 64-bit integer. With 0
    // layers, 50000 rows and 50000 columns the product is 2.5e9, which is refused under the
    // default limit of 1e8.
    const double cells =
        at_least_one(g.LAYER_COUNT) * at_least_one(g.ROW_COUNT) * at_least_one(g.COLUMN_COUNT);
    if (cells > static_cast<double>(model.limits.max_cells))
        refuse_input("discretization file " + input_file(files, dis).name + ": " +
                     std::to_string(g.LAYER_COUNT) + " layers of " + std::to_string(g.ROW_COUNT) +
                     " rows and " + std::to_string(g.COLUMN_COUNT) +
                     " columns are more cells than the " + std::to_string(model.limits.max_cells) +
                     " the input layer holds");
    // A unit code out of range is not an error: 7 becomes 0 and is listed as UNDEFINED. This must
    // come before the code is used as an index.
    if (g.TIME_UNIT < 0 || g.TIME_UNIT > 5) g.TIME_UNIT = 0;
    write_listing(files, " MODEL TIME UNIT IS " +
                             std::string(TIME_UNITS[static_cast<std::size_t>(g.TIME_UNIT)]) + "\n");
    if (g.LENGTH_UNIT < 0 || g.LENGTH_UNIT > 3) g.LENGTH_UNIT = 0;
    write_listing(files, " MODEL LENGTH UNIT IS " +
                             std::string(LENGTH_UNITS[static_cast<std::size_t>(g.LENGTH_UNIT)]) +
                             "\n");

    UnitFile& file = input_file(files, dis);
    const std::size_t L = static_cast<std::size_t>(g.LAYER_COUNT);
    g.CONFINING_BED.assign(L, 0);
    if (read_free_form_integers(lines_of(file), g.CONFINING_BED, place_of(file)) == ReadStatus::End)
        raise_io_error(IoErrorKind::EndOfFile, place_of(file));
    // The lowest layer has no confining bed below it, whatever the file says. It is cleared before
    // the flags are listed and numbered, so the listing shows 0 too.
    if (L > 0) g.CONFINING_BED[L - 1] = 0;
    write_listing(files, free_form_line({text_value(" Confining bed flag for each layer:")}));
    std::string flags;
    format_integers(FLAGS, g.CONFINING_BED, flags);
    write_listing(files, flags);
    g.BOTTOM_INDEX.assign(L, 0);
    int beds = 0;
    // Finds the surface that is the bottom of each layer, leaving one extra surface for each bed
    // above it. Flags 1, 0, 0 give the indexes 1, 3 and 4: surface 0 is the top, 1 the bottom of
    // layer 1, 2 the bottom of its bed, and 3 and 4 the bottoms of layers 2 and 3.
    for (std::size_t k = 0; k < L; ++k) {
        g.BOTTOM_INDEX[k] = static_cast<std::int32_t>(k + 1) + beds;
        // The flag is replaced by the number of the bed, counted from 1 downwards, so flags 1, 1,
        // 0 become 1, 2, 0. Later tests against 0 still work.
        if (g.CONFINING_BED[k] != 0) g.CONFINING_BED[k] = ++beds;
    }
    g.BED_COUNT = beds;

    const int C = g.COLUMN_COUNT;
    const int R = g.ROW_COUNT;
    // DELR has one value for each column and DELC one for each row.
    g.DELR.assign(static_cast<std::size_t>(C), 0.0f);
    g.DELC.assign(static_cast<std::size_t>(R), 0.0f);
    read_real_vector(files, g.DELR, "                    DELR", C, dis, files.LIST_UNIT);
    read_real_vector(files, g.DELC, "                    DELC", R, dis, files.LIST_UNIT);
    // One surface for the top, one for the bottom of each layer and one for the bottom of each
    // bed: 3 layers with 1 bed need 5.
    g.ELEVATIONS.assign(layer_cells(g) * (L + static_cast<std::size_t>(beds) + 1), 0.0f);
    read_real_array(files, surface(g, 0), "TOP ELEVATION OF LAYER 1", R, C, 0, dis,
                    files.LIST_UNIT);
    for (std::size_t k = 0; k < L; ++k) {
        const int layer = static_cast<int>(k) + 1;
        read_real_array(files, surface(g, g.BOTTOM_INDEX[k]), "  MODEL LAYER BOTTOM EL.", R, C,
                        layer, dis, files.LIST_UNIT);
        // The bed's bottom follows its layer's bottom both in the file and in ELEVATIONS, which is
        // why the index is one higher.
        if (g.CONFINING_BED[k] != 0)
            read_real_array(files, surface(g, g.BOTTOM_INDEX[k] + 1), "BOT. EL. OF QUASI-3D BED", R,
                            C, layer, dis, files.LIST_UNIT);
    }

    write_listing(files, layout_lines(TABLE));
    bool any_transient = false;
    bool any_steady = false;
    for (int n = 1; n <= g.PERIOD_COUNT; ++n) {
        read_required_line(file, line, CONTROL_LINE_LENGTH);
        cursor = 1;
        const float length =
            next_word(files, line, cursor, WordCode::Real, files.LIST_UNIT, dis).real;
        const int steps =
            next_word(files, line, cursor, WordCode::Integer, files.LIST_UNIT, dis).integer;
        const float multiplier =
            next_word(files, line, cursor, WordCode::Real, files.LIST_UNIT, dis).real;
        const std::string flag(
            word_text(line, next_word(files, line, cursor, WordCode::Upper, files.LIST_UNIT, dis)));
        if (flag != "TR" && flag != "SS") {
            write_listing(files, layout_lines(SS_FLAG));
            refuse_with_message(files, "");
        }
        const bool transient = flag == "TR";
        (transient ? any_transient : any_steady) = true;
        // The period is listed before its values are checked, so that the row at fault stands
        // above the message.
        write_listing(
            files, layout_lines(PERIOD_ROW, {int_value(n), single_value(length), int_value(steps),
                                             single_value(multiplier), text_value(flag)}));
        if (steps <= 0)
            period_error(files, "THERE MUST BE AT LEAST ONE TIME STEP IN EVERY STRESS PERIOD");
        // A length of 0 is allowed for a steady-state period only. The checks stop at the first
        // failure, so a line with 0 steps and a negative length reports just the steps.
        if (length == 0.0f && transient)
            period_error(files, "PERLEN MUST NOT BE 0.0 FOR TRANSIENT STRESS PERIODS");
        if (multiplier <= 0.0f) period_error(files, "TSMULT MUST BE GREATER THAN 0.0");
        if (length < 0.0f)
            period_error(files, "PERLEN CANNOT BE LESS THAN 0.0 FOR ANY STRESS PERIOD");
        // The four lists grow together, so entry n - 1 of each belongs to period n. They are
        // appended to, not assigned, and rely on setup_model_grid having started from an empty
        // grid.
        g.PERLEN.push_back(length);
        g.STEP_COUNT.push_back(steps);
        g.TSMULT.push_back(multiplier);
        g.STEADY_FLAG.push_back(transient ? 0 : 1);
    }
    // SIMULATION_KIND is 1 when all periods are transient, 0 when all are steady-state and -1 when
    // both kinds occur.
    if (any_transient && !any_steady) {
        g.SIMULATION_KIND = 1;
        write_listing(files, "\n TRANSIENT SIMULATION\n");
    } else if (any_steady && !any_transient) {
        g.SIMULATION_KIND = 0;
        write_listing(files, "\n STEADY-STATE SIMULATION\n");
    } else {
        g.SIMULATION_KIND = -1;
        write_listing(files, "\n COMBINED STEADY-STATE AND TRANSIENT SIMULATION\n");
    }
}

// Layer arrays of IBOUND or the starting heads: one per layer, or for a cross section one
// array of L rows whose row k is layer k.
template <typename T, typename Read>
void read_layers(ModelGrid& g, std::vector<T>& cells, Read&& read) {
    const std::size_t per_layer = layer_cells(g);
    const int L = g.LAYER_COUNT;
    // The callback gets the values to fill, their number of rows, and the layer counted from 1. A
    // layer of -1 tells it that one array stands for the whole cross section.
    if (!g.CROSS_SECTION) {
        for (int k = 1; k <= L; ++k)
            read(
                std::span<T>(cells).subspan(static_cast<std::size_t>(k - 1) * per_layer, per_layer),
                g.ROW_COUNT, k);
        return;
    }
    const std::size_t C = static_cast<std::size_t>(g.COLUMN_COUNT);
    std::vector<T> section(static_cast<std::size_t>(L) * C);
    read(std::span<T>(section), L, -1);
    // Without rows the cell array is empty, and the copies below would write past its end.
    if (g.ROW_COUNT < 1) return;
    // Row k of the section goes to the first row of layer k. With 3 layers and 4 columns, values 4
    // to 7 of the section start layer 2.
    for (std::size_t k = 0; k < static_cast<std::size_t>(L); ++k)
        std::copy_n(section.begin() + static_cast<std::ptrdiff_t>(k * C), C,
                    cells.begin() + static_cast<std::ptrdiff_t>(k * per_layer));
}

// Reads the headings, the options, IBOUND, the no-flow head and the starting heads in file order,
// then makes HEAD from them. IBOUND and START_HEAD must already have one value for each cell,
// because read_layers hands out parts of them to be filled.
void read_basic(FlowModel& model) {
    static const Layout NOFLOW = compile_layout(
        "1X,/1X,'AQUIFER HEAD WILL BE SET TO ',1P,G12.5,' AT ALL NO-FLOW NODES (IBOUND=0).'");
    FlowFiles& files = model.files;
    ModelGrid& g = model.grid;
    const int bas = files.BASIC_UNIT;
    UnitFile& file = input_file(files, bas);
    write_listing(files, free_form_line({}));
    std::string line;
    read_required_line(file, line, CONTROL_LINE_LENGTH);
    // Up to two leading # lines are kept as headings, cut to 80 columns. On every path `line` ends
    // up holding the option line: a line without # is left as it is, and after a second heading
    // the remaining comments are skipped.
    if (line[0] == '#') {
        g.MODEL_HEADING[0] = line.substr(0, HEADING_LENGTH);
        write_listing(files, " " + g.MODEL_HEADING[0] + "\n");
        read_required_line(file, line, CONTROL_LINE_LENGTH);
        if (line[0] == '#') {
            g.MODEL_HEADING[1] = line.substr(0, HEADING_LENGTH);
            write_listing(files, " " + g.MODEL_HEADING[1] + "\n");
            skip_comment_lines(files, bas, files.LIST_UNIT, line);
        }
    }
    const int L = static_cast<int>(line.size());
    int cursor = 1;
    // Options may stand in any order, and words that match none of them are passed over without a
    // message.
    while (cursor < L) {
        const Word w = next_word(files, line, cursor, WordCode::Upper, files.LIST_UNIT, bas);
        const std::string_view option = word_text(line, w);
        if (option == "XSECTION") {
            g.CROSS_SECTION = true;
        } else if (option == "CHTOCH") {
            g.CH_TO_CH = true;
        } else if (option == "FREE") {
            g.FREE_FORMAT = true;
            write_listing(files, " THE FREE FORMAT OPTION HAS BEEN SELECTED\n");
        } else if (option == "PRINTTIME") {
            g.PRINT_TIME = true;
            write_listing(files, " THE PRINTTIME OPTION HAS BEEN SELECTED\n");
        }
    }
    // Written after the loop, so a word given twice is reported once. The flag must also be
    // settled before read_layers, which picks its way of reading by it.
    if (g.CROSS_SECTION) write_listing(files, " CROSS SECTION OPTION IS SPECIFIED\n");
    if (g.CH_TO_CH) write_listing(files, " CALCULATE FLOW BETWEEN ADJACENT CONSTANT-HEAD CELLS\n");
    g.TOTAL_TIME = 0.0f;

    g.IBOUND_FILES.clear();
    read_layers(g, g.IBOUND, [&](std::span<std::int32_t> values, int rows, int k) {
        const std::string source =
            read_integer_array(files, values, "          BOUNDARY ARRAY", rows, g.COLUMN_COUNT, k,
                               bas, files.LIST_UNIT);
        // A cross section's one array holds every layer.
        g.IBOUND_FILES.resize(
            k < 0 ? static_cast<std::size_t>(g.LAYER_COUNT) : static_cast<std::size_t>(k), source);
    });
    if (g.FREE_FORMAT) {
        const FieldTarget target[] = {single_target(g.NOFLOW_HEAD)};
        if (read_free_form(lines_of(file), target, place_of(file)) == ReadStatus::End)
            raise_io_error(IoErrorKind::EndOfFile, place_of(file));
    } else {
        // In fixed form the head is taken from columns 1 to 10 and the rest of the line is
        // ignored.
        read_required_line(file, line, CONTROL_LINE_LENGTH);
        if (!parse_real_field(std::string_view(line).substr(0, 10), 0, 0, g.NOFLOW_HEAD))
            raise_io_error(IoErrorKind::Conversion, place_of(file),
                           "cannot read \"" + line.substr(0, 10) + "\"");
    }
    write_listing(files, layout_lines(NOFLOW, {single_value(g.NOFLOW_HEAD)}));
    read_layers(g, g.START_HEAD, [&](std::span<float> values, int rows, int k) {
        read_real_array(files, values, "            INITIAL HEAD", rows, g.COLUMN_COUNT, k, bas,
                        files.LIST_UNIT);
    });
    // Made here, not zero-filled first: its pages are touched once.
    g.HEAD.reserve(g.IBOUND.size());
    // A cell with IBOUND 0 gets the no-flow head whatever starting head was read for it: with a
    // starting head of 10 and a no-flow head of -999, HEAD holds -999 while START_HEAD keeps 10.
    // HEAD must be empty here, as values are appended.
    for (std::size_t i = 0; i < g.IBOUND.size(); ++i)
        g.HEAD.push_back(g.IBOUND[i] == 0 ? static_cast<double>(g.NOFLOW_HEAD)
                                          : static_cast<double>(g.START_HEAD[i]));
}

} // namespace

// Surfaces are numbered as in BOTTOM_INDEX, with 0 for the top of layer 1. The result is a view
// into the grid and ends with any change to the size of ELEVATIONS.
std::span<const float> elevation_surface(const ModelGrid& grid, int s) {
    return std::span<const float>(grid.ELEVATIONS)
        .subspan(static_cast<std::size_t>(s) * layer_cells(grid), layer_cells(grid));
}

void setup_model_grid(FlowModel& model, UnitFile& name_file, const FileTypeTable& file_types,
                      std::string_view version, std::string_view suffix) {
    static const Layout BASIC =
        compile_layout("1X,/1X,'BAS -- BASIC PACKAGE, VERSION ',A,' INPUT READ FROM UNIT ',I4");
    // Starting from fresh objects matters when a model is set up again: the period lists are
    // appended to, and the option flags are only ever switched on by the readers.
    model.grid = ModelGrid{};
    model.output_control = OutputControl{};
    model.zones = ZoneMultiplierArrays{};
    create_parameter_tables(model.parameters);
    FlowFiles& files = model.files;
    // Must come before the readers, since the listing, basic-package and package units they use
    // are taken from `files` after this call.
    SGWF2BAS7OPEN(files, name_file, file_types, version, suffix);
    write_listing(files, layout_lines(BASIC, {text_value(BASIC_PACKAGE_VERSION),
                                              int_value(files.BASIC_UNIT)}));
    read_discretization(model);
    ModelGrid& g = model.grid;
    // The first factor is widened so that the whole product is formed in 64 bits.
    // read_discretization has already held it to max_cells, which bounds the arrays made below.
    g.CELL_COUNT = static_cast<std::int64_t>(g.COLUMN_COUNT) * g.ROW_COUNT * g.LAYER_COUNT;
    const std::size_t cells = static_cast<std::size_t>(g.CELL_COUNT);
    g.IBOUND.assign(cells, 0);
    g.START_HEAD.assign(cells, 0.0f);
    g.HEAD.clear();                 // made by read_basic from IBOUND and the starting heads
    write_listing(files, "\n\n\n"); // (//)
    read_basic(model);
    // Comes after read_basic because the free-format flag passed here is set by the option line of
    // the basic package.
    read_output_control_header(files, model.output_control, g.LAYER_COUNT,
                               package_unit(files, SLOT_OC), files.LIST_UNIT, g.FREE_FORMAT);
    model.output_control.cross_section = g.CROSS_SECTION;
    read_zone_and_multiplier_arrays(files, model.zones, g.ROW_COUNT, g.COLUMN_COUNT,
                                    package_unit(files, SLOT_ZONE), package_unit(files, SLOT_MULT),
                                    model.limits);
    read_parameter_values(files, model.parameters, package_unit(files, SLOT_PVAL));
}

} // namespace gw
