/*
 * Reads a list of grid cells with their values into a caller's table of floats, echoing the
 * entries when asked. The first line decides where the entries come from, and a scale factor line
 * may follow in that source. Throughout, one line buffer is read ahead: whatever line turns out
 * not to be a control line is the first entry. Each entry is then parsed, stored, scaled,
 * completed with its auxiliary values, printed and finally checked against the grid. A request
 * that does not fit the table is refused before any input is read.
 */
#include "flowinput/cell_list.hpp"

#include <array>
#include <stdexcept>

#include "flowinput/words.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// The table must hold the entries, each of a size one printed line shows.
void check_request(const CellListForm& form, std::size_t held, int count, int first_entry) {
    if (form.fields < 3 || form.fields > 3 + MAX_LIST_VALUES)
        throw std::invalid_argument("a cell list of fewer than 3 or more than 29 fields");
    if (static_cast<int>(form.auxiliary_names.size()) > form.fields - 3)
        throw std::invalid_argument("a cell list of more auxiliary values than fields");
    // Must come before the size is worked out: the sum below is unsigned, and a negative count
    // would wrap to a huge number.
    if (count < 0 || first_entry < 1) throw std::invalid_argument("a cell list of no place");
    // Entries ahead of first_entry count as well: first entry 3, count 2 and 5 fields need (3 - 1
    // + 2) * 5 = 20 reals.
    const std::size_t need =
        (static_cast<std::size_t>(first_entry) - 1 + count) * static_cast<std::size_t>(form.fields);
    if (need > held) throw std::invalid_argument("a cell list larger than its table");
}

void write_label(FlowFiles& files, const CellListForm& form, int out) {
    std::string line(form.label);
    // Names are padded to 16, the same width as a printed value, so that headings keep step with
    // the columns.
    for (const std::string& name : form.auxiliary_names)
        line += blank_padded(name, AUXILIARY_NAME_LENGTH);
    // Cut before the underline is made, so that the dashes are as long as the label.
    if (line.size() > LIST_LABEL_LENGTH) line.resize(LIST_LABEL_LENGTH);
    write_on_unit(files, out, " \n " + line + "\n " + std::string(line.size(), '-') + "\n");
}

void write_scale_factor(FlowFiles& files, const CellListForm& form, float factor, int out) {
    static const Layout FACTOR = compile_layout("1X,'LIST SCALING FACTOR=',1P,G12.5");
    static const Layout FIELD =
        compile_layout("1X,'(THE SCALE FACTOR WAS APPLIED TO FIELD',I2,')'");
    static const Layout FIELDS =
        compile_layout("1X,'(THE SCALE FACTOR WAS APPLIED TO FIELDS',I2,'-',I2,')'");
    std::string text = layout_lines(FACTOR, {single_value(factor)});
    // Fields 4 to 4 print as "FIELD 4", fields 4 to 6 as "FIELDS 4- 6".
    text += form.first_scaled == form.last_scaled
                ? layout_lines(FIELD, {int_value(form.first_scaled)})
                : layout_lines(FIELDS, {int_value(form.first_scaled), int_value(form.last_scaled)});
    write_on_unit(files, out, text);
}

// The stop for a layer, row or column outside the grid.
void check_in_grid(FlowFiles& files, const CellListForm& form, int layer, int row, int col,
                   int out) {
    const char* what = nullptr;
    // The first fault found is the one named: an entry with both layer and row outside reports the
    // layer.
    if (layer < 1 || layer > form.layers)
        what = " Layer number in list is outside of the grid";
    else if (row < 1 || row > form.rows)
        what = " Row number in list is outside of the grid";
    else if (col < 1 || col > form.cols)
        what = " Column number in list is outside of the grid";
    if (what == nullptr) return;
    write_on_unit(files, out, free_form_line({text_value(what)}));
    // The message text is empty because the reason has just been written on the listing.
    refuse_with_message(files, "");
}

} // namespace

void read_cell_list(FlowFiles& files, int count, std::span<float> table, int first_entry,
                    const CellListForm& form, int input_unit, int listing_unit) {
    // The layouts are compiled on the first call and kept for later ones.
    static const Layout FIXED = compile_layout("3I10,9F10.0");
    static const Layout ENTRY = compile_layout("1X,I6,I7,I7,I7,26G16.4");
    static const Layout EXTERNAL = compile_layout("1X,'Reading list on unit ',I4");
    static const Layout OPENING = compile_layout("1X,/1X,'OPENING FILE ON UNIT ',I4,':',/1X,A");
    check_request(form, table.size(), count, first_entry);
    const int out = listing_unit;
    const int auxiliary = static_cast<int>(form.auxiliary_names.size());
    const int plain = form.fields - auxiliary; // layer, row, column and the values

    int unit = input_unit;
    // The pointer and the unit number change together below, since the word reader is given the
    // number while lines are read through the pointer.
    UnitFile* in = &input_file(files, unit);
    bool opened = false;
    std::string line;
    // Read even when count is 0, so a list always takes at least one line from its input unit.
    read_required_line(*in, line, CONTROL_LINE_LENGTH);
    int cursor = 1;
    Word word = next_word(files, line, cursor, WordCode::Upper, out, unit);
    if (word_text(line, word) == "EXTERNAL") {
        const int from = next_word(files, line, cursor, WordCode::Integer, out, unit).integer;
        if (form.print) write_on_unit(files, out, layout_lines(EXTERNAL, {int_value(from)}));
        // An external unit is not marked as opened, so it stays open after the list for whoever
        // opened it.
        unit = from;
        in = &input_file(files, unit);
        read_required_line(*in, line, CONTROL_LINE_LENGTH);
    } else if (word_text(line, word) == "OPEN/CLOSE") {
        word = next_word(files, line, cursor, WordCode::Plain, out, unit);
        const std::string name(word_text(line, word));
        if (form.print)
            write_on_unit(files, out,
                          layout_lines(OPENING, {int_value(OPEN_CLOSE_UNIT), text_value(name)}));
        in = &open_unit_or_raise(files.own, OPEN_CLOSE_UNIT, name, FileMode::ReadText);
        unit = OPEN_CLOSE_UNIT;
        // Marks the file as this call's own to close once the entries are read.
        opened = true;
        read_required_line(*in, line, CONTROL_LINE_LENGTH);
    }

    float factor = 1.0f;
    // Back to the first column: if no source keyword was found, this is the same line as before
    // and has to be scanned again.
    cursor = 1;
    word = next_word(files, line, cursor, WordCode::Upper, out, unit);
    if (word_text(line, word) == "SFAC") {
        factor = next_word(files, line, cursor, WordCode::Real, out, unit).real;
        if (form.print) write_scale_factor(files, form, factor, out);
        // Replaces the factor line, so that the buffer holds the first entry when the loop starts.
        read_required_line(*in, line, CONTROL_LINE_LENGTH);
    }
    if (form.print) write_label(files, form, out);

    // The fixed layout reads into these; the targets are made once for the whole list.
    std::int32_t layer = 0, row = 0, col = 0;
    std::array<float, MAX_LIST_VALUES> values{};
    std::array<FieldTarget, 3 + MAX_LIST_VALUES> targets{};
    targets[0] = int_target(layer);
    targets[1] = int_target(row);
    targets[2] = int_target(col);
    // Targets cover only the plain fields; auxiliary values are read as free-form words in either
    // format.
    for (int j = 3; j < plain; ++j) targets[j] = single_target(values[j - 3]);
    const std::span<const FieldTarget> fixed_targets(targets.data(),
                                                     static_cast<std::size_t>(plain));
    std::array<FieldValue, 4 + MAX_LIST_VALUES> printed{};
    std::string text;

    for (int n = 1; n <= count; ++n) {
        // The first entry's line is already in the buffer; reading here for n = 1 would lose it.
        if (n > 1) read_required_line(*in, line, CONTROL_LINE_LENGTH);
        if (!form.FREE_FORMAT) {
            read_record(FIXED, line, fixed_targets, place_of(*in));
            // Auxiliary words start behind the fixed columns of width 10: with 5 plain fields, at
            // column 51.
            cursor = 10 * plain + 1;
        } else {
            cursor = 1;
            layer = next_word(files, line, cursor, WordCode::Integer, out, unit).integer;
            row = next_word(files, line, cursor, WordCode::Integer, out, unit).integer;
            col = next_word(files, line, cursor, WordCode::Integer, out, unit).integer;
            for (int j = 3; j < plain; ++j)
                values[j - 3] = next_word(files, line, cursor, WordCode::Real, out, unit).real;
        }
        // Both first_entry and n count from 1: first entry 3 with 5 fields starts at (3 - 2 + 1) *
        // 5 = 10, behind two earlier entries.
        float* entry = table.data() + static_cast<std::size_t>(first_entry - 2 + n) * form.fields;
        entry[0] = static_cast<float>(layer);
        entry[1] = static_cast<float>(row);
        entry[2] = static_cast<float>(col);
        for (int j = 3; j < plain; ++j) entry[j] = values[j - 3];
        // The scaled fields count from 1, so field 4 is entry[3], the first value. Scaling has to
        // precede the auxiliary read below, which overwrites its fields and so leaves those values
        // unscaled even if the range reaches them.
        for (int j = form.first_scaled; j <= form.last_scaled; ++j)
            if (j >= 1 && j <= form.fields) entry[j - 1] *= factor;
        for (int j = plain; j < form.fields; ++j)
            entry[j] = next_word(files, line, cursor, WordCode::Real, out, unit).real;
        if (form.print) {
            // Numbers the entry within this list, not within the table, so numbering starts at 1
            // whatever first_entry is.
            printed[0] = int_value(n);
            printed[1] = int_value(layer);
            printed[2] = int_value(row);
            printed[3] = int_value(col);
            // Shifted by one slot because the entry number comes first; 29 fields thus fill all 30
            // slots.
            for (int j = 3; j < form.fields; ++j) printed[j + 1] = single_value(entry[j]);
            text.clear();
            format_values(ENTRY,
                          std::span<const FieldValue>(printed.data(),
                                                      static_cast<std::size_t>(form.fields + 1)),
                          text);
            write_on_unit(files, out, text);
        }
        // Checked after printing, so that the offending entry stands in the listing just above the
        // message. The integers as read are tested, not the floats in the table.
        check_in_grid(files, form, layer, row, col, out);
    }
    if (opened) close_unit(files.own, OPEN_CLOSE_UNIT);
}

} // namespace gw
