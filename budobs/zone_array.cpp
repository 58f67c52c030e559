/*
 * Turns the model's boundary array into numbered budget zones, in steps that hand one ZoneArray
 * along. The name file gives the packages, and IZONE starts as the boundary array without its
 * signs; a modifier file may then overwrite cells, number_zones replaces zone numbers by ordinals,
 * and list_zones reports the ordinals present. The order matters: the package count bounds the
 * zone numbers accepted by the first two steps, and IZONE changes its meaning in number_zones, so
 * modifications must come before it and the listing after it. Unusable input stops the run with a
 * refusal, while a modifier file that does not open gives a warning.
 */
#include "budobs/zone_array.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>

#include "budobs/budobs_limits_and_units.hpp"
#include "budobs/budobs_questions.hpp"
#include "budobs/name_search.hpp"
#include "flowinput/array_print.hpp"
#include "flowinput/name_file.hpp"
#include "formats/line_reader.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// The file types whose packages write a budget term of their own.
constexpr std::array<std::pair<std::string_view, std::string_view>, 19> PACKAGE_LABELS = {{
    {"WEL", "           WELLS"},  {"DRN", "          DRAINS"},  {"RIV", "   RIVER LEAKAGE"},
    {"EVT", "              ET"},  {"GHB", " HEAD DEP BOUNDS"},  {"RCH", "        RECHARGE"},
    {"FHB", " SPECIFIED FLOWS"},  {"RES", " RESERV. LEAKAGE"},  {"STR", "  STREAM LEAKAGE"},
    {"IBS", "INTERBED STORAGE"},  {"CHD", "   CONSTANT HEAD"},  {"LAK", "   LAKE  SEEPAGE"},
    {"ETS", "     ET SEGMENTS"},  {"DRT", "    DRAINS (DRT)"},  {"MNW2", "             MNW"},
    {"MNWI", "             MNW"}, {"MNW1", "             MNW"}, {"SUB", "INST. IB STORAGE"},
    {"UZF", "    INFILTRATION"},
}};

// Takes numbers counted from 1 and checks none of them, so the caller must have tested the ranges.
// Columns vary fastest, then rows, then layers: with 2 rows and 3 columns, layer 2, row 1, column
// 1 is (1 * 2 + 0) * 3 + 0 = 6. The casts come before the products so that a large grid is not
// multiplied in int.
std::size_t cell_index(const ModelGrid& grid, int layer, int row, int column) {
    return (static_cast<std::size_t>(layer - 1) * static_cast<std::size_t>(grid.ROW_COUNT) +
            static_cast<std::size_t>(row - 1)) *
               static_cast<std::size_t>(grid.COLUMN_COUNT) +
           static_cast<std::size_t>(column - 1);
}

// Callers count on this not returning: the code after a call takes the zone number or the cell as
// valid.
[[noreturn]] void refuse_line(const UnitFile& file, long line, std::string_view reason) {
    refuse_input(file.name + ", line " + std::to_string(line) + ": " + std::string(reason));
}

// The largest magnitude of a zone number: the packages' pseudo-zone numbers, counted on from
// the largest zone number, must stay integers.
std::int64_t largest_zone_number(const ZoneArray& zones) {
    // With 2 packages the limit is 2147483647 - 2 = 2147483645, so the second pseudo-zone number
    // can still be 2147483647.
    return std::int64_t{std::numeric_limits<std::int32_t>::max()} -
           static_cast<std::int64_t>(zones.packages.size());
}

// The limit as the refusals say it.
std::string zone_limit_text(const ZoneArray& zones) {
    // Worded to follow both "must be" in the boundary array's refusal and "whose magnitude is" in
    // that of a ZONE: line.
    return "at most " + std::to_string(largest_zone_number(zones)) + " (the " +
           std::to_string(zones.packages.size()) +
           " packages of the name file are numbered after the zones)";
}

// Widens before negating, since -2147483648 has no positive counterpart in 32 bits and its
// negation there would overflow.
bool beyond_zone_limit(const ZoneArray& zones, std::int32_t value) {
    const std::int64_t magnitude = value < 0 ? -std::int64_t{value} : std::int64_t{value};
    return magnitude > largest_zone_number(zones);
}

// Makes IBOUND non-negative, refusing first a value whose magnitude cannot be a zone number
// (-2147483648 has no magnitude among the integers at all).
void make_boundary_non_negative(ModelGrid& grid, const ZoneArray& zones) {
    const std::size_t per_layer =
        static_cast<std::size_t>(grid.ROW_COUNT) * static_cast<std::size_t>(grid.COLUMN_COUNT);
    for (std::size_t cell = 0; cell < grid.IBOUND.size(); ++cell) {
        std::int32_t& value = grid.IBOUND[cell];
        if (beyond_zone_limit(zones, value)) {
            // The inverse of cell_index, counted from 0 until the message adds 1. With 1 row and 3
            // columns, cell 5 has layer 5 / 3 = 1, row 5 % 3 / 3 = 0 and column 5 % 3 = 2, and is
            // reported as layer 2, row 1, column 3.
            const std::size_t layer = cell / per_layer;
            const std::size_t row = cell % per_layer / static_cast<std::size_t>(grid.COLUMN_COUNT);
            const std::size_t column = cell % static_cast<std::size_t>(grid.COLUMN_COUNT);
            // The list of files may be shorter than the number of layers; a layer without an entry
            // is reported under the general name.
            const std::string file = layer < grid.IBOUND_FILES.size()
                                         ? grid.IBOUND_FILES[layer]
                                         : std::string("the basic-package file");
            refuse_input(
                file + ": the boundary array (IBOUND) of layer " + std::to_string(layer + 1) +
                " holds " + std::to_string(value) + " at row " + std::to_string(row + 1) +
                ", column " + std::to_string(column + 1) +
                ": its magnitude, the cell's zone number, must be " + zone_limit_text(zones));
        }
        // Changes the grid's own array, so code that needs the sign (a constant-head cell) must
        // look at IBOUND before this runs.
        if (value < 0) value = -value;
    }
}

} // namespace

std::string package_label(std::string_view type) {
    // The types handed in are padded to 4 characters while the table's names are not, so "WEL "
    // must lose its blank to match "WEL".
    const std::string_view wanted = without_trailing_blanks(type);
    for (const auto& [name, label] : PACKAGE_LABELS)
        if (name == wanted) return std::string(label);
    // 12 blanks and the 4 characters of the type keep the label 16 wide like those of the table:
    // "DIS " gives 12 blanks and "DIS ".
    return std::string(12, ' ') + blank_padded(type, PACKAGE_TYPE_LENGTH);
}

void read_package_list(std::string_view path, ModelGrid& grid, ZoneArray& zones) {
    UnitTable units;
    UnitFile& file = open_unit_or_raise(units, PACKAGE_LIST_UNIT, path, FileMode::ReadText);
    // packages and PACKAGE_TYPE are parallel and must be cleared and extended together, so that an
    // index found in one is valid in the other.
    zones.packages.clear();
    zones.PACKAGE_TYPE.clear();
    std::string line;
    while (read_text_line(file, line, PACKAGE_TYPE_LENGTH, LongLine::Cut)) {
        // The unit number falls into the four columns when the type is short: "OC 12 run.oc" is
        // looked up as "OC 1". A line shorter than four characters is filled with blanks.
        std::string type = blank_padded(line, PACKAGE_TYPE_LENGTH);
        to_upper_case(type);
        if (without_trailing_blanks(type).empty()) continue;
        // The search gives a position counted from 1, with 0 for no match, hence the slot - 1
        // below. What is stored is the table's spelling, not the line's.
        const std::size_t slot = find_name(type, FILE_TYPE_NAMES);
        if (slot == 0) continue;
        const std::string table_type = blank_padded(FILE_TYPE_NAMES[slot - 1], PACKAGE_TYPE_LENGTH);
        zones.packages.push_back({table_type, package_label(table_type)});
        zones.PACKAGE_TYPE.push_back(table_type);
    }
    close_unit(units, PACKAGE_LIST_UNIT);
    // Must wait until the packages are counted, because their number sets the largest magnitude
    // accepted here.
    make_boundary_non_negative(grid, zones);
    // A copy, so that later zone modifications and ordinals leave IBOUND as it is.
    zones.IZONE = grid.IBOUND;
}

void read_zone_modifications(Console& console, FlowFiles& files, const ModelGrid& grid,
                             ZoneArray& zones) {
    static const Layout CELL = compile_layout("(5I10)");
    const std::string name = file_answer(
        console, "Enter name of list style zone modifier file:", DEFAULT_ZONE_MODIFIER_FILE);
    UnitTable units;
    UnitFile* file = open_unit(units, ZONE_MODIFIER_UNIT, name, FileMode::ReadText);
    // Returns before anything is written, so without a modifier file the listing gets no heading
    // and IZONE keeps the boundary array's values.
    if (file == nullptr) {
        warn(console, name + ": " + cannot_open_reason(errno) +
                          "; the zones are the boundary array's (IBOUND), without modification");
        return;
    }
    std::string echo = "\n" + file_heading(" The zone modification file is:", name) +
                       " _____________________  Zone Modification______\n\n" +
                       "    Layer,   Row,  Column,   OldZone,   NewZone\n";
    write_listing(files, echo);
    echo.clear();
    LineReader reader(shown_on(console), *file, budobs_reader_options());
    std::string line;
    // A zone stays current for the cell lines after it until the next ZONE: line. The flag is
    // separate from new_zone because 0 is a zone number a file may set, meaning no zone.
    bool have_zone = false;
    std::int32_t new_zone = 0;
    // Lines that are neither a ZONE: line nor a cell: the first one and their count.
    std::string first_ignored;
    long ignored = 0;
    while (true) {
        const LineStatus status = read_input_line(reader, line);
        if (status != LineStatus::Ok) break;
        const long line_number = current_input(reader).lines_read;
        const UnitFile& from = current_input(reader);
        // Taken before the line is put in capitals, so that a refusal quotes it as the user wrote
        // it.
        const std::string written(without_trailing_blanks(left_adjusted(line)));
        to_upper_case(line);
        // The mark is accepted anywhere in the line and in any case. Blanking its 5 characters
        // leaves the rest in place for the number search: "zone: 9" becomes six blanks and "9".
        const std::size_t mark = line.find("ZONE:");
        if (mark != std::string::npos) {
            line.replace(mark, 5, 5, ' ');
            float value[1] = {0.0f};
            if (find_numbers_in_line(value, line).missing != 0)
                refuse_line(from, line_number, "a ZONE: line without a zone number");
            new_zone = nearest_int(value[0]);
            if (beyond_zone_limit(zones, new_zone))
                refuse_line(from, line_number,
                            "the zone number of \"" + written +
                                "\" is beyond the zone numbers, whose magnitude is " +
                                zone_limit_text(zones));
            have_zone = true;
            continue;
        }
        float cell[3] = {0.0f, 0.0f, 0.0f};
        // Fewer than three numbers make it no cell line. Blank lines are passed over silently;
        // others are counted for one warning after the loop, which names the first of them.
        if (find_numbers_in_line(cell, line).missing != 0) {
            if (line.find_first_not_of(' ') == std::string::npos) continue;
            if (ignored++ == 0) first_ignored = from.name + ", line " + std::to_string(line_number);
            continue;
        }
        const int layer = nearest_int(cell[0]);
        const int row = nearest_int(cell[1]);
        const int column = nearest_int(cell[2]);
        // Tested after the three numbers are found, so remarks above the first ZONE: line are
        // passed over rather than refused.
        if (!have_zone) refuse_line(from, line_number, "a cell line before any ZONE: line");
        // Must precede cell_index, whose result goes into IZONE without a bounds check.
        if (layer < 1 || layer > grid.LAYER_COUNT || row < 1 || row > grid.ROW_COUNT ||
            column < 1 || column > grid.COLUMN_COUNT)
            refuse_line(from, line_number,
                        "the cell of layer " + std::to_string(layer) + ", row " +
                            std::to_string(row) + ", column " + std::to_string(column) +
                            " is outside the grid of " + std::to_string(grid.LAYER_COUNT) +
                            " layers, " + std::to_string(grid.ROW_COUNT) + " rows and " +
                            std::to_string(grid.COLUMN_COUNT) + " columns");
        std::int32_t& zone = zones.IZONE[cell_index(grid, layer, row, column)];
        // Echoed before the assignment below, while zone still holds the old number. A cell given
        // twice shows the first modification as the old zone of the second.
        format_values(CELL,
                      std::initializer_list<FieldValue>{int_value(layer), int_value(row),
                                                        int_value(column), int_value(zone),
                                                        int_value(new_zone)},
                      echo);
        zone = new_zone;
        // Keeps the echo small for long files. An echo line of five 10-wide fields and its line
        // end takes 51 characters, so about every 1286 cells are written out together.
        if (echo.size() > (1u << 16)) {
            write_listing(files, echo);
            echo.clear();
        }
    }
    echo += std::string(UNDERLINE) + "\n\n";
    write_listing(files, echo);
    if (ignored > 0)
        warn(console, first_ignored + ": a line that is neither a ZONE: line nor the layer, row " +
                          "and column of a cell is passed over" +
                          (ignored > 1 ? " (" + std::to_string(ignored) + " such lines)" : ""));
}

void number_zones(Console& console, FlowFiles& files, const ModelGrid& grid, ZoneArray& zones) {
    static const Layout TABLE_LINE = compile_layout("(2I12,3X,A4)");
    static const Layout ROW = compile_layout("(900I4)");
    zones.ZONE_NUMBERS.clear();
    std::int32_t largest = 0;
    // Ordinals by zone number; neighbouring cells mostly share a zone, so the last one found
    // is tried first.
    std::unordered_map<std::int32_t, std::int32_t> ordinals;
    // The starting 0 cannot match by mistake, because cells of 0 are skipped before ordinal_of is
    // called.
    std::int32_t last_number = 0;
    std::int32_t last_ordinal = 0;
    auto ordinal_of = [&](std::int32_t number) -> std::int32_t {
        if (number == last_number) return last_ordinal;
        const auto found = ordinals.find(number);
        // 0 can stand for "not met yet" because ordinals start at 1.
        if (found == ordinals.end()) return 0;
        last_number = number;
        last_ordinal = found->second;
        return last_ordinal;
    };
    // One pass: a zone's ordinal is known from its first cell on, so each cell takes its
    // ordinal as it is met.
    for (std::int32_t& value : zones.IZONE) {
        // Cells of 0 belong to no zone and keep 0, which no ordinal uses.
        if (value == 0) continue;
        const std::int32_t number = value;
        value = ordinal_of(number);
        if (value != 0) continue;
        // Tested before the zone is added, so exactly MAX_ZONES distinct numbers are accepted and
        // the next new one is refused.
        if (zones.ZONE_NUMBERS.size() == MAX_ZONES)
            refuse_input("more than " + std::to_string(MAX_ZONES) +
                         " distinct zone numbers in the zone array");
        // The ordinal is the list's size after the push: cells 12, 0, 5, 12 become 1, 0, 2, 1 and
        // the list becomes 12, 5.
        zones.ZONE_NUMBERS.push_back(number);
        value = static_cast<std::int32_t>(zones.ZONE_NUMBERS.size());
        ordinals[number] = value;
        if (number > largest) largest = number;
    }
    // Taken before the packages are appended, so that it counts the real zones alone.
    const int z = static_cast<int>(zones.ZONE_NUMBERS.size());
    zones.BUDGET_ZONE_COUNT = z;
    // Pseudo-zones go on from the largest zone number, not from the count: zones 12 and 5 with two
    // packages give 13 and 14. The limit kept on zone numbers makes the sum fit in 32 bits.
    for (std::size_t k = 1; k <= zones.packages.size(); ++k)
        zones.ZONE_NUMBERS.push_back(static_cast<std::int32_t>(static_cast<std::int64_t>(largest) +
                                                               static_cast<std::int64_t>(k)));

    std::string text =
        "\n" + free_form_line({int_value(z), text_value(" is the number of unique zones.")}) +
        "\n ___________________________________________\n    Occurence,         Zone \n";
    for (std::size_t k = 0; k < zones.ZONE_NUMBERS.size(); ++k) {
        // The first z entries are real zones; entry k after them belongs to package k - z.
        const std::string_view kind =
            static_cast<int>(k) < z
                ? std::string_view("ZONE")
                : std::string_view(zones.packages[k - static_cast<std::size_t>(z)].type);
        format_values(TABLE_LINE,
                      std::initializer_list<FieldValue>{int_value(static_cast<std::int64_t>(k + 1)),
                                                        int_value(zones.ZONE_NUMBERS[k]),
                                                        text_value(kind)},
                      text);
    }
    text += std::string(UNDERLINE) + "\n\nmodified IBOUND array is IZONE array\n";
    const std::size_t columns = static_cast<std::size_t>(grid.COLUMN_COUNT);
    const std::size_t rows = static_cast<std::size_t>(grid.ROW_COUNT);
    // A negative layer count would turn into a huge unsigned one without the max.
    const std::size_t layers = static_cast<std::size_t>(std::max(grid.LAYER_COUNT, 0));
    // Without rows there is nothing to print but the layer lines, and the branch below would
    // divide by zero in r % rows.
    if (rows == 0) {
        for (std::size_t layer = 1; layer <= layers; ++layer)
            text +=
                free_form_line({text_value("Layer "), int_value(static_cast<std::int64_t>(layer))});
        write_listing(files, text);
    } else if (files.LIST_UNIT > 0) {
        // The rows of every layer, each layer after its "Layer" line.
        print_rows(
            files, files.LIST_UNIT, text, layers * rows, 1 + 4 * columns,
            [&](std::size_t first, std::size_t end, std::string& out) {
                // r counts rows through all layers, so a chunk may start anywhere and still find
                // its layer from r alone: with 300 rows per layer, r = 300 opens layer 2.
                for (std::size_t r = first; r < end; ++r) {
                    if (r % rows == 0)
                        out += free_form_line({text_value("Layer "),
                                               int_value(static_cast<std::int64_t>(r / rows + 1))});
                    format_integers(
                        ROW,
                        std::span<const std::int32_t>(zones.IZONE.data() + r * columns, columns),
                        out);
                }
            });
    }
    text.clear();
    text += std::string(UNDERLINE) + "\n\n";
    write_listing(files, text);
    say_empty(console);
    console.out << free_form_line({int_value(z), text_value(" is the number of unique zones.")});
}

void list_zones(Console& console, FlowFiles& files, const ZoneArray& zones) {
    static const Layout VALUES = compile_layout("(20I5)");
    // One slot per ordinal, with slot 0 left unused. Marking cells and then walking the slots
    // gives the zones in ascending order without a sort, and the range test below keeps an ordinal
    // above the count from writing past the end.
    std::vector<char> present(static_cast<std::size_t>(zones.BUDGET_ZONE_COUNT) + 1, 0);
    for (const std::int32_t ordinal : zones.IZONE)
        if (ordinal > 0 && ordinal <= zones.BUDGET_ZONE_COUNT)
            present[static_cast<std::size_t>(ordinal)] = 1;
    std::vector<std::int32_t> list;
    for (std::size_t k = 1; k < present.size(); ++k)
        if (present[k] != 0) list.push_back(static_cast<std::int32_t>(k));
    const std::string count =
        free_form_line({int_value(static_cast<std::int64_t>(list.size())), text_value(" zones.")});
    say_empty(console);
    console.out << count;
    write_listing(files, count);
    // The count has already gone to the console and the listing, so "0 zones." comes before the
    // stopping message.
    if (list.empty())
        refuse_with_text(
            files, free_form_line({text_value(" Stopping because there are no zones")}),
            "no zones: the zone of every cell is 0 (the boundary array IBOUND, with the zone "
            "modifications)");
    std::string values;
    format_integers(VALUES, list, values);
    console.out << values;
    write_listing(files, values);
}

} // namespace gw
