/*
 * Reads the output control input and keeps in OutputControl what is printed and saved at a time
 * step. The header is read once and settles, from its first word, whether the file is in word or
 * numeric form; the step reader follows that choice afterwards. The word form reads ahead: the
 * PERIOD line that ends one block is held in OC_PERIOD and OC_STEP until the model reaches that
 * step. The numeric form takes its records strictly in turn, so it needs one call for each step,
 * in order.
 */
#include "flowinput/output_control.hpp"

#include "flowinput/words.hpp"
#include "system/errors.hpp"
#include "textio/field_read.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// Only the space character counts as blank, so a line holding a tab is text. An empty line is
// blank, since the search then finds nothing.
bool is_blank(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

// The listing gets the message with the first 80 characters of the line, so the refusal itself
// carries an empty text. As this does not return, callers need no way out after it.
[[noreturn]] void grammar_error(FlowFiles& files, const std::string& line) {
    static const Layout ERROR =
        compile_layout("1X,/1X,'ERROR READING OUTPUT CONTROL INPUT DATA:',/1X,A80");
    write_listing(files, layout_lines(ERROR, {text_value(std::string_view(line).substr(0, 80))}));
    refuse_with_message(files, "");
}

// Reads the next line that is not blank; false at the end of the file.
bool next_nonblank_line(UnitFile& file, std::string& line) {
    while (read_buffer_line(file, line, CONTROL_LINE_LENGTH))
        if (!is_blank(line)) return true;
    return false;
}

// The words of a line being read, with the messages of the listing file.
struct LineWords {
    FlowFiles& files;
    std::string& line;
    int unit;
    // Column where the search for the next word starts. Each call moves it on, so the order of
    // calls must be the order of the words on the line.
    int cursor = 1;
    std::string upper() {
        const Word w = next_word(files, line, cursor, WordCode::Upper, files.LIST_UNIT, unit);
        return std::string(word_text(line, w));
    }
    std::string plain() {
        const Word w = next_word(files, line, cursor, WordCode::Plain, files.LIST_UNIT, unit);
        return std::string(word_text(line, w));
    }
    int integer() {
        return next_word(files, line, cursor, WordCode::Integer, files.LIST_UNIT, unit).integer;
    }
};

// The word form calls this at the PERIOD line that ends the header, when the codes and units are
// final; a header that runs to the end of the file prints none of them.
void write_codes_and_units(FlowFiles& files, const OutputControl& oc) {
    static const Layout CODES =
        compile_layout("1X,'HEAD PRINT FORMAT CODE IS',I4,'    DRAWDOWN PRINT FORMAT CODE IS',I4");
    static const Layout UNITS = compile_layout(
        "1X,'HEADS WILL BE SAVED ON UNIT ',I4,'    DRAWDOWNS WILL BE SAVED ON UNIT ',I4");
    write_listing(files, layout_lines(CODES, {int_value(oc.HEAD_PRINT_CODE),
                                              int_value(oc.DRAWDOWN_PRINT_CODE)}));
    write_listing(files, layout_lines(UNITS, {int_value(oc.HEAD_SAVE_UNIT),
                                              int_value(oc.DRAWDOWN_SAVE_UNIT)}));
}

// The rest of a PERIOD line: the step, and the drawdown reset of that step.
void read_period_line(FlowFiles& files, OutputControl& oc, LineWords& words) {
    // Expects the cursor just after the word PERIOD and leaves it after the step number, so the
    // caller can take the optional last word. "PERIOD 2 STEP 5 DDREFERENCE" gives 2 and 5 here,
    // and DDREFERENCE to the caller.
    oc.OC_PERIOD = words.integer();
    if (words.upper() != "STEP") grammar_error(files, words.line);
    oc.OC_STEP = words.integer();
}

// Four integers of a numeric-form record: free-form words, or 4I10.
std::array<std::int32_t, 4> numeric_record(FlowFiles& files, OutputControl& oc, UnitFile& file,
                                           std::string& line) {
    std::array<std::int32_t, 4> v{};
    if (oc.free_format) {
        // Starts again at column 1, so the first word counts as a value even though the header has
        // already looked at it as a possible keyword.
        LineWords words{files, line, oc.unit};
        for (auto& x : v) x = words.integer();
        return v;
    }
    // Value i takes the ten characters from offset 10 * i, so the third one comes from offsets 20
    // to 29. The line must hold at least 30 characters, as substr throws when its start lies past
    // the end.
    for (std::size_t i = 0; i < 4; ++i)
        if (!parse_integer_field(std::string_view(line).substr(10 * i, 10), v[i]))
            raise_io_error(IoErrorKind::Conversion, place_of(file),
                           "cannot read \"" + line.substr(10 * i, 10) + "\"");
    return v;
}

// Works through the header one line at a time. The first keyword and the cursor behind it come
// from the caller; later passes read both from the next line that is not blank. It returns at a
// PERIOD line or at the end of the file.
void read_word_header(FlowFiles& files, OutputControl& oc, UnitFile& file, std::string& line,
                      std::string keyword, int cursor) {
    static const Layout HEAD_FORMAT = compile_layout("1X,'HEADS WILL BE SAVED WITH FORMAT: ',A");
    static const Layout DRAWDOWN_FORMAT =
        compile_layout("1X,'DRAWDOWN WILL BE SAVED WITH FORMAT: ',A");
    static const Layout IBOUND_FORMAT = compile_layout("1X,'IBOUND WILL BE SAVED WITH FORMAT: ',A");
    static const Layout IBOUND_UNIT = compile_layout("1X,'IBOUND WILL BE SAVED ON UNIT ',I4");
    while (true) {
        LineWords words{files, line, oc.unit, cursor};
        if (keyword == "HEAD" || keyword == "DRAWDOWN") {
            const bool head = keyword == "HEAD";
            const std::string what = words.upper();
            if (what == "PRINT") {
                if (words.upper() != "FORMAT") grammar_error(files, line);
                (head ? oc.HEAD_PRINT_CODE : oc.DRAWDOWN_PRINT_CODE) = words.integer();
            } else if (what == "SAVE") {
                const std::string item = words.upper();
                if (item == "UNIT") {
                    (head ? oc.HEAD_SAVE_UNIT : oc.DRAWDOWN_SAVE_UNIT) = words.integer();
                } else if (item == "FORMAT") {
                    std::string& layout = head ? oc.HEAD_SAVE_LAYOUT : oc.DRAWDOWN_SAVE_LAYOUT;
                    layout = blank_padded(words.plain(), LAYOUT_TEXT_LENGTH);
                    write_listing(files, layout_lines(head ? HEAD_FORMAT : DRAWDOWN_FORMAT,
                                                      {text_value(layout)}));
                    // LABEL is optional, and another word in its place is passed over without an
                    // error.
                    if (words.upper() == "LABEL") {
                        (head ? oc.HEAD_LABELS : oc.DRAWDOWN_LABELS) = true;
                        write_listing(files, head ? " SAVED HEADS WILL BE LABELED\n"
                                                  : " SAVED DRAWDOWN WILL BE LABELED\n");
                    }
                } else {
                    grammar_error(files, line);
                }
            } else {
                grammar_error(files, line);
            }
        } else if (keyword == "COMPACT") {
            if (words.upper() != "BUDGET") grammar_error(files, line);
            // Has to be set before the first step is read: SAVE BUDGET copies this value into
            // save_cell_by_cell.
            oc.BUDGET_OPTION = 2;
            write_listing(files, " COMPACT CELL-BY-CELL BUDGET FILES WILL BE WRITTEN\n");
            const std::string aux = words.upper();
            if (aux == "AUXILIARY" || aux == "AUX") {
                oc.SAVE_AUXILIARY = true;
                write_listing(files,
                              " AUXILIARY DATA WILL BE SAVED IN CELL-BY-CELL BUDGET FILES\n");
            }
        } else if (keyword == "IBOUND") {
            if (words.upper() != "SAVE") grammar_error(files, line);
            const std::string item = words.upper();
            if (item == "UNIT") {
                oc.IBOUND_SAVE_UNIT = words.integer();
                // Written at once, because write_codes_and_units covers heads and drawdown only.
                write_listing(files, layout_lines(IBOUND_UNIT, {int_value(oc.IBOUND_SAVE_UNIT)}));
            } else if (item == "FORMAT") {
                oc.IBOUND_SAVE_LAYOUT = blank_padded(words.plain(), LAYOUT_TEXT_LENGTH);
                write_listing(files,
                              layout_lines(IBOUND_FORMAT, {text_value(oc.IBOUND_SAVE_LAYOUT)}));
                if (words.upper() == "LABEL") {
                    oc.IBOUND_LABELS = true;
                    write_listing(files, " SAVED IBOUND WILL BE LABELED\n");
                }
            } else {
                grammar_error(files, line);
            }
        } else if (keyword == "PERIOD") {
            read_period_line(files, oc, words);
            write_codes_and_units(files, oc);
            // Kept in the NEXT field because it belongs to the step just named, which the model
            // may reach only many steps later. read_word_step moves it over when that step comes.
            oc.RESET_DRAWDOWN_REFERENCE_NEXT = words.upper() == "DDREFERENCE";
            return;
        } else {
            grammar_error(files, line);
        }
        if (!next_nonblank_line(file, line)) {
            // Stands for "no more blocks": a model step below 9999 neither matches it nor counts
            // as later than it.
            oc.OC_PERIOD = oc.OC_STEP = 9999;
            return;
        }
        cursor = 1;
        const Word first =
            next_word(files, line, cursor, WordCode::Upper, files.LIST_UNIT, oc.unit);
        keyword = std::string(word_text(line, first));
    }
}

} // namespace

void read_output_control_header(FlowFiles& files, OutputControl& oc, int layers, int oc_unit,
                                int listing_unit, bool free_format, int table_size) {
    // Everything set in oc before this call is lost. That includes cross_section, which
    // read_numeric_step uses but which is not set here.
    oc = OutputControl{};
    oc.layers = std::max(layers, 0);
    oc.unit = oc_unit;
    oc.free_format = free_format;
    // One row for each layer. Columns 0 to 3 are head print, drawdown print, head save and
    // drawdown save; column 4 is IBOUND save.
    oc.IOFLG.assign(static_cast<std::size_t>(oc.layers), {0, 0, 0, 0, 0});
    oc.BUDGET_VOLUMES.assign(static_cast<std::size_t>(std::max(table_size, 0)), {0, 0, 0, 0});
    oc.BUDGET_TERM_NAMES.assign(static_cast<std::size_t>(std::max(table_size, 0)),
                                std::string(16, ' '));
    if (oc_unit <= 0) {
        write_on_unit(files, listing_unit,
                      " \n DEFAULT OUTPUT CONTROL\n THE FOLLOWING OUTPUT COMES AT THE END OF EACH "
                      "STRESS PERIOD:\n TOTAL VOLUMETRIC BUDGET\n" +
                          std::string(11, ' ') + "HEAD\n");
        // Only the head print flag is set. read_step_output_control returns at once for such a
        // unit, so these flags stay as they are from step to step.
        for (auto& flags : oc.IOFLG) flags = {1, 0, 0, 0, 0};
        return;
    }
    UnitFile& file = input_file(files, oc_unit);
    std::string line;
    skip_comment_lines(files, oc_unit, listing_unit, line);
    int cursor = 1;
    const Word first = next_word(files, line, cursor, WordCode::Upper, files.LIST_UNIT, oc_unit);
    const std::string keyword(word_text(line, first));
    // Any other first word, a misspelt keyword included, sends the line to numeric_record to be
    // read as four integers.
    if (keyword == "PERIOD" || keyword == "HEAD" || keyword == "DRAWDOWN" || keyword == "COMPACT" ||
        keyword == "IBOUND") {
        oc.word_form = true;
        write_on_unit(files, listing_unit,
                      " \n OUTPUT CONTROL IS SPECIFIED ONLY AT TIME STEPS FOR WHICH OUTPUT IS "
                      "DESIRED\n");
        oc.OC_PERIOD = oc.OC_STEP = 9999;
        read_word_header(files, oc, file, line, keyword, cursor);
        return;
    }
    write_on_unit(files, listing_unit, " \n OUTPUT CONTROL IS SPECIFIED EVERY TIME STEP\n");
    const auto v = numeric_record(files, oc, file, line);
    oc.HEAD_PRINT_CODE = v[0];
    oc.DRAWDOWN_PRINT_CODE = v[1];
    oc.HEAD_SAVE_UNIT = v[2];
    oc.DRAWDOWN_SAVE_UNIT = v[3];
    write_codes_and_units(files, oc);
    oc.OC_PERIOD = oc.OC_STEP = -1;
}

namespace {

void read_word_step(FlowFiles& files, OutputControl& oc, int period, int step) {
    static const Layout NONEXISTENT = compile_layout(
        "1X,/1X,'OUTPUT CONTROL WAS SPECIFIED FOR A NONEXISTENT',' TIME STEP',/1X,'OR OUTPUT "
        "CONTROL DATA ARE NOT ENTERED IN ASCENDING ORDER',/1X,'OUTPUT CONTROL STRESS PERIOD ',"
        "I4,'   TIME STEP ',I3,/1X,'MODEL STRESS PERIOD ',I4,'   TIME STEP ',I3");
    static const Layout FOR_STEP =
        compile_layout("1X,/1X,'OUTPUT CONTROL FOR STRESS PERIOD ',I4,'   TIME STEP ',I3");
    static const Layout NO_STEP =
        compile_layout("1X,/1X,'NO OUTPUT CONTROL FOR STRESS PERIOD ',I4,'   TIME STEP ',I3");
    static const Layout LAYERS = compile_layout("(4X,A,' FOR LAYERS:',(1X,15I3))");
    static const Layout ALL_LAYERS = compile_layout("4X,A,' FOR ALL LAYERS'");
    // The pending block is for a step the model has already passed. With period 1, step 20 pending
    // at period 2, step 1, the message is written, the pending pair becomes 2 and 1, and the block
    // is applied to the current step instead of stopping the run.
    if (oc.OC_PERIOD < period || (oc.OC_PERIOD == period && oc.OC_STEP < step)) {
        write_listing(files,
                      layout_lines(NONEXISTENT, {int_value(oc.OC_PERIOD), int_value(oc.OC_STEP),
                                                 int_value(period), int_value(step)}));
        oc.OC_PERIOD = period;
        oc.OC_STEP = step;
    }
    // Cleared before the test for a matching step, so that a step without a block of its own does
    // not repeat the output of an earlier one.
    oc.print_heads_or_drawdown = oc.print_budget = false;
    oc.save_cell_by_cell = 0;
    for (auto& flags : oc.IOFLG) flags = {0, 0, 0, 0, 0};
    // Nothing is read from the file here, so the pending block waits for its own step.
    if (oc.OC_PERIOD != period || oc.OC_STEP != step) {
        write_listing(files, layout_lines(NO_STEP, {int_value(period), int_value(step)}));
        return;
    }
    // Must be copied before the loop below, which overwrites the NEXT field when it meets the
    // following PERIOD line.
    oc.RESET_DRAWDOWN_REFERENCE = oc.RESET_DRAWDOWN_REFERENCE_NEXT;
    write_listing(files, layout_lines(FOR_STEP, {int_value(period), int_value(step)}));
    if (oc.RESET_DRAWDOWN_REFERENCE)
        write_listing(files, " Drawdown Reference will be reset at the end of this time step\n");
    UnitFile& file = input_file(files, oc.unit);
    std::string line;
    while (true) {
        if (!next_nonblank_line(file, line)) {
            oc.OC_PERIOD = oc.OC_STEP = 9999;
            return;
        }
        LineWords words{files, line, oc.unit};
        const std::string first = words.upper();
        if (first == "PERIOD") {
            // This line opens a later block. Its numbers are stored for a later call, since the
            // line itself is now used up.
            read_period_line(files, oc, words);
            oc.RESET_DRAWDOWN_REFERENCE_NEXT = words.upper() == "DDREFERENCE";
            return;
        }
        const std::string second = words.upper();
        // Column of IOFLG to set. It stays -1 for an unknown first word and for pairs that do not
        // exist, such as PRINT IBOUND, and both end in the grammar error.
        int column = -1;
        if (first == "PRINT") {
            if (second == "BUDGET") {
                oc.print_budget = true;
                write_listing(files, "    PRINT BUDGET\n");
                continue;
            }
            column = second == "HEAD" ? 0 : second == "DRAWDOWN" ? 1 : -1;
        } else if (first == "SAVE") {
            if (second == "BUDGET") {
                oc.save_cell_by_cell = oc.BUDGET_OPTION;
                write_listing(files, "    SAVE BUDGET\n");
                continue;
            }
            column = second == "HEAD" ? 2 : second == "DRAWDOWN" ? 3 : second == "IBOUND" ? 4 : -1;
        }
        if (column < 0) grammar_error(files, line);
        if (column <= 1) oc.print_heads_or_drawdown = true;
        std::vector<FieldValue> listed{text_value("")};
        const std::string what = first + " " + second;
        listed[0] = text_value(what);
        std::vector<int> layers;
        while (true) {
            // Passing -1 in place of the listing unit lets a word that is no integer come back as
            // a mark in the line, tested next, so it ends the list and not the run. A number
            // outside 1 to oc.layers ends it too: with 5 layers, "PRINT HEAD 1 3 9 2" gives layers
            // 1 and 3.
            const Word w = next_word(files, line, words.cursor, WordCode::Integer, -1, oc.unit);
            if (conversion_marked(line) || w.first == static_cast<int>(line.size()) ||
                w.integer < 1 || w.integer > oc.layers)
                break;
            layers.push_back(w.integer);
        }
        // No layers means all layers. This holds for a line without numbers and also for one whose
        // first number is out of range.
        if (layers.empty()) {
            for (auto& flags : oc.IOFLG) flags[static_cast<std::size_t>(column)] = 1;
            write_listing(files, layout_lines(ALL_LAYERS, {text_value(what)}));
        } else {
            for (int k : layers) {
                // Layer numbers start at 1 and rows at 0. The range test above keeps k - 1 inside
                // IOFLG, and a repeated layer just sets the same flag again.
                oc.IOFLG[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(column)] = 1;
                listed.push_back(int_value(k));
            }
            std::string text;
            format_values(LAYERS, listed, text);
            write_listing(files, text);
        }
    }
}

// Takes one record at each call and then, by its first value, none more (negative), one for all
// layers (zero), or one for each layer (positive). "0 1 1 0" prints heads or drawdown and the
// budget, saves no cell-by-cell terms, and is followed by one record of layer flags.
void read_numeric_step(FlowFiles& files, OutputControl& oc) {
    static const Layout FLAGS = compile_layout(
        "1X,/1X,'HEAD/DRAWDOWN PRINTOUT FLAG =',I2,5X,'TOTAL BUDGET PRINTOUT FLAG =',I2,/1X,"
        "'CELL-BY-CELL FLOW TERM FLAG =',I2");
    static const Layout SAME = compile_layout(
        "1X,/1X,'OUTPUT FLAGS FOR ALL LAYERS ARE THE SAME:',/1X,'  HEAD    DRAWDOWN  HEAD  "
        "DRAWDOWN',/1X,'PRINTOUT  PRINTOUT  SAVE    SAVE',/1X,34('-'),/1X,I5,I10,I8,I8");
    static const Layout TABLE = compile_layout(
        "1X,/1X,A,/1X,'         HEAD    DRAWDOWN  HEAD  DRAWDOWN',/1X,A,'  PRINTOUT  PRINTOUT  "
        "SAVE    SAVE',/1X,41('-')");
    static const Layout SECTION_ROW = compile_layout("1X,I12,I10,I8,I8");
    static const Layout LAYER_ROW = compile_layout("1X,I4,I8,I10,I8,I8");
    UnitFile& file = input_file(files, oc.unit);
    std::string line;
    read_required_line(file, line, CONTROL_LINE_LENGTH);
    const auto step = numeric_record(files, oc, file, line);
    oc.print_heads_or_drawdown = step[1] != 0;
    oc.print_budget = step[2] != 0;
    oc.save_cell_by_cell = step[3] != 0 ? oc.BUDGET_OPTION : 0;
    write_listing(
        files, layout_lines(FLAGS, {int_value(step[1]), int_value(step[2]), int_value(step[3])}));
    // A record has four flags, so the fifth column, IBOUND save, is set to 0: the numeric form
    // cannot ask for it.
    auto set = [&](std::size_t k, const std::array<std::int32_t, 4>& f) {
        if (k < oc.IOFLG.size()) oc.IOFLG[k] = {f[0], f[1], f[2], f[3], 0};
    };
    // IOFLG is left alone. If this is the first step, the flags are still the zeros set by the
    // header.
    if (step[0] < 0) {
        write_listing(files, " REUSING PREVIOUS VALUES OF IOFLG\n");
    } else if (step[0] == 0) {
        read_required_line(file, line, CONTROL_LINE_LENGTH);
        const auto f = numeric_record(files, oc, file, line);
        write_listing(files, layout_lines(SAME, {int_value(f[0]), int_value(f[1]), int_value(f[2]),
                                                 int_value(f[3])}));
        for (std::size_t k = 0; k < oc.IOFLG.size(); ++k) set(k, f);
    } else if (oc.cross_section) {
        // For a cross section a single record serves all rows of IOFLG, even though the first
        // value is positive.
        read_required_line(file, line, CONTROL_LINE_LENGTH);
        const auto f = numeric_record(files, oc, file, line);
        write_listing(files, layout_lines(TABLE, {text_value("OUTPUT FLAGS FOR CROSS SECTION:"),
                                                  text_value("     ")}));
        write_listing(files, layout_lines(SECTION_ROW, {int_value(f[0]), int_value(f[1]),
                                                        int_value(f[2]), int_value(f[3])}));
        for (std::size_t k = 0; k < oc.IOFLG.size(); ++k) set(k, f);
    } else {
        write_listing(files, layout_lines(TABLE, {text_value("OUTPUT FLAGS FOR EACH LAYER:"),
                                                  text_value("LAYER")}));
        // The file must hold exactly one record for each layer, in layer order; one too few or too
        // many would shift what the next step reads.
        for (std::size_t k = 0; k < oc.IOFLG.size(); ++k) {
            read_required_line(file, line, CONTROL_LINE_LENGTH);
            const auto f = numeric_record(files, oc, file, line);
            write_listing(files, layout_lines(LAYER_ROW,
                                              {int_value(static_cast<int>(k) + 1), int_value(f[0]),
                                               int_value(f[1]), int_value(f[2]), int_value(f[3])}));
            set(k, f);
        }
    }
}

} // namespace

// Call after the header, once for each time step. A second call for the same step does not repeat
// the result: the word form has already moved on to the next block, and the numeric form would
// take the next step's record.
void read_step_output_control(FlowFiles& files, OutputControl& oc, int period, int step) {
    if (oc.unit <= 0) return;
    if (oc.word_form)
        read_word_step(files, oc, period, step);
    else
        read_numeric_step(files, oc);
}

} // namespace gw
