#include "obstools/obs_columns.hpp"

#include <cstdint>
#include <cstdio>
#include <string>

#include "obstools/obs_questions.hpp"
#include "textio/unit_table.hpp"

namespace gw {

namespace {

// The instruction line is held in this many characters; a line with more text is refused.
constexpr std::size_t INSTRUCTION_LINE_LENGTH = 2048;

// A number written into a layout template zero-padded to `digits` places, as I2.2 or I3.3 do.
std::string zero_padded(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return text;
}

// Reads one integer from `field` with the layout (Iww), ww being the field's width.
std::int32_t read_integer_field(std::string_view field, const IoPlace& place) {
    const Layout layout =
        compile_layout("(I" + zero_padded(static_cast<int>(field.size()), 2) + ")");
    std::int32_t value = 0;
    read_record(layout, field, {int_target(value)}, place);
    return value;
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

} // namespace

ObsColumns obs_columns_from_instruction(std::string_view line, ColumnUse use,
                                        const IoPlace& place) {
    // The first instruction line of the instruction file is its line 2.
    const std::string where = std::string(place.file) + ", line 2: the instruction line";
    const std::size_t p1 = line.find(']');
    const std::size_t p2 = line.find(':');
    if (p1 == std::string_view::npos)
        refuse_input(where + " holds no \"]\" before its column range: " + quoted(line));
    if (p2 == std::string_view::npos)
        refuse_input(where + " holds no \":\" in its column range: " + quoted(line));
    if (p2 < p1) refuse_input(where + " holds \":\" before \"]\": " + quoted(line));
    const std::size_t width = p2 - p1 - 1;
    if (width == 0 || width > 99)
        refuse_input(where + " holds no first column between \"]\" and \":\": " + quoted(line));

    ObsColumns columns;
    columns.c1 = read_integer_field(line.substr(p1 + 1, width), place);
    std::string last(line.substr(p2 + 1, 3));
    last.resize(3, ' ');
    columns.c2 = read_integer_field(last, place);

    const std::string range = std::to_string(columns.c1) + ":" + std::to_string(columns.c2);
    if (columns.c1 < 1)
        refuse_input(where + " gives the column range " + range +
                     ", whose first column is not 1 or more");
    if (columns.c1 > columns.c2)
        refuse_input(where + " gives the column range " + range +
                     ", whose first column lies after its last");
    if (columns.c2 > static_cast<int>(OBS_LINE_LENGTH))
        refuse_input(where + " gives the column range " + range + ", which reaches beyond the " +
                     std::to_string(OBS_LINE_LENGTH) + " columns of an observation line");
    if (use == ColumnUse::ReadWrite && columns.c1 == columns.c2)
        refuse_input(where + " gives the column range " + range +
                     ", which leaves no column after the first to write a value into");

    columns.read_layout_text = "(" + zero_padded(columns.c1 - 1, 3) + "x,F" +
                               zero_padded(columns.c2 - columns.c1 + 1, 3) + ".0)";
    columns.write_layout_text = "(G" + zero_padded(columns.c2 - columns.c1, 3) + ".9)";
    columns.read_layout = compile_layout(columns.read_layout_text);
    // A one-column field leaves no room to write into (columns c1 + 1 to c2 are none).
    if (columns.c2 > columns.c1) columns.write_layout = compile_layout(columns.write_layout_text);
    return columns;
}

ObsColumns read_obs_columns(Console& console, std::string_view question,
                            std::string_view default_name, ColumnUse use, int unit) {
    const std::string name = ask_with_default(console, question, default_name);
    UnitTable table;
    UnitFile& file = open_existing_or_stop(table, unit, name);
    std::string header; // read over: nothing of it is used
    std::string instruction;
    if (!read_text_line(file, header, 0, LongLine::Cut) ||
        !read_text_line(file, instruction, INSTRUCTION_LINE_LENGTH, LongLine::Refuse))
        refuse_file(name, "holds fewer than two lines");
    close_unit(table, unit);
    return obs_columns_from_instruction(instruction, use, IoPlace{unit, name});
}

} // namespace gw
