/*
 * Loads the zone and multiplier arrays of a grid into one flat buffer per kind and hands out
 * single arrays as views into them. The counts of both files are read first, so that too large a
 * total can be refused before the buffers are allocated; the multiplier arrays follow, then the
 * zone arrays. A multiplier array is either read as values or computed by compute_multiplier from
 * arrays already in the buffer, so their order in the file matters.
 */
#include "flowinput/zone_multiplier.hpp"

#include <algorithm>

#include "flowinput/array_print.hpp"
#include "flowinput/array_read.hpp"
#include "flowinput/words.hpp"
#include "system/errors.hpp"
#include "textio/field_read.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// A name compared without regard to case or trailing blanks.
std::string name_key(std::string_view name) {
    std::string key = blank_padded(name, NAME_LENGTH);
    to_upper_case(key);
    return key;
}

// The array count of the first line after the comments, echoed between the option's line and
// the count's line; a negative count is no array.
int read_array_count(FlowFiles& files, int unit, const Layout& option_line,
                     const Layout& count_line) {
    write_listing(files, layout_lines(option_line, {int_value(unit)}));
    std::string line;
    skip_comment_lines(files, unit, files.LIST_UNIT, line);
    int cursor = 1;
    const int count =
        next_word(files, line, cursor, WordCode::Integer, files.LIST_UNIT, unit).integer;
    // The count is echoed as it stands in the file; the clamp to 0 comes after.
    write_listing(files, layout_lines(count_line, {int_value(count)}));
    return std::max(count, 0);
}

// Evaluates one expression line for array m, left to right and without precedence, accumulating in
// the array's own place in the buffer. With A = 2, the line a * A + A gives 0 + 2 = 2, then 2 * 2
// = 4, then 4 + 2 = 6. The name of array m must already be stored, because the line may refer to
// it.
void compute_multiplier(FlowFiles& files, ZoneMultiplierArrays& arrays, std::size_t m,
                        std::size_t cells, int rows, int cols, int unit) {
    static const Layout CALCULATED = compile_layout("1X,/1X,'Calculated multiplier array: ',A");
    static const Layout OPERAND = compile_layout("1X,'                        ',A,' ARRAY ',A");
    static const Layout UNDEFINED =
        compile_layout("1X,'ARRAY OPERAND HAS NOT BEEN PREVIOUSLY DEFINED:',A");
    write_listing(files, layout_lines(CALCULATED, {text_value(arrays.MULTIPLIER_NAMES[m])}));
    float* target = arrays.MULTIPLIER_ARRAYS.data() + m * cells;
    // The first operator is a blank, which the switch treats as an addition, so the total has to
    // start from 0.
    std::fill(target, target + cells, 0.0f);
    std::string line;
    read_required_line(input_file(files, unit), line, CONTROL_LINE_LENGTH);
    int cursor = 1;
    char op = ' ';
    Word word;
    while (true) {
        word = next_word(files, line, cursor, WordCode::Plain, files.LIST_UNIT, unit);
        const std::string operand(word_text(line, word));
        write_listing(files, layout_lines(OPERAND, {text_value(std::string_view(&op, 1)),
                                                    text_value(operand)}));
        const std::string key = name_key(operand);
        // m + 1 stands for not found. The search ends at m, so later arrays, whose names are still
        // blank, are out of reach; the first of several equal names wins.
        std::size_t found = m + 1;
        for (std::size_t j = 0; j <= m && found > m; ++j)
            if (name_key(arrays.MULTIPLIER_NAMES[j]) == key) found = j;
        if (found > m) {
            write_listing(files, layout_lines(UNDEFINED, {text_value(operand)}));
            refuse_with_message(files, "");
        }
        // When found is m, source and target are the same array and the operand is the partial
        // result: once B holds 1, adding B gives 2.
        const float* source = arrays.MULTIPLIER_ARRAYS.data() + found * cells;
        for (std::size_t i = 0; i < cells; ++i) {
            switch (op) {
            case '-':
                target[i] = target[i] - source[i];
                break;
            case '*':
                target[i] = target[i] * source[i];
                break;
            case '/':
                target[i] = target[i] / source[i];
                break;
            default:
                target[i] = target[i] + source[i];
            }
        }
        word = next_word(files, line, cursor, WordCode::Plain, files.LIST_UNIT, unit);
        const std::string_view next = word_text(line, word);
        // An operator is a word of exactly one character, so it needs separators around it: A*B is
        // looked up as one name, and -1 ends the expression as a print code.
        if (next.size() == 1 && std::string_view("+-*/").find(next[0]) != std::string_view::npos) {
            op = next[0];
            continue;
        }
        break;
    }
    // The word that ended the expression is the print code, read as I20.
    std::int32_t print_code = 0;
    const std::string_view code_word = word_text(line, word);
    // The word is padded to 20 columns, so 5 becomes 19 blanks and 5. A word of 20 or more
    // characters, or one that does not parse, leaves the code at 0 instead of stopping the run.
    if (code_word.size() < 20) {
        std::int32_t value = 0;
        if (parse_integer_field(std::string(20 - code_word.size(), ' ') + std::string(code_word),
                                value))
            print_code = value;
    }
    // A negative code keeps the computed array off the listing.
    if (print_code >= 0)
        print_real_array_or_constant(files, std::span<const float>(target, cells), cols, rows, 0,
                                     files.LIST_UNIT, print_code,
                                     " MULT. ARRAY: " + arrays.MULTIPLIER_NAMES[m]);
}

// Array n (from 1) of the arrays of `rows` x `cols` held one after another.
template <typename T>
std::span<const T> nth_array(const std::vector<T>& all, int n, int rows, int cols) {
    // On a 2 x 3 grid array 2 starts at element 6 and ends at element 11. n must lie between 1 and
    // the count, and the grid must be the one the arrays were read for.
    const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    return std::span<const T>(all).subspan(static_cast<std::size_t>(n - 1) * cells, cells);
}

} // namespace

// The view points into arrays and is valid until those are read again or destroyed.
std::span<const std::int32_t> zone_array(const ZoneMultiplierArrays& arrays, int z, int rows,
                                         int cols) {
    return nth_array<std::int32_t>(arrays.ZONE_ARRAYS, z, rows, cols);
}

std::span<const float> multiplier_array(const ZoneMultiplierArrays& arrays, int m, int rows,
                                        int cols) {
    return nth_array<float>(arrays.MULTIPLIER_ARRAYS, m, rows, cols);
}

void read_zone_and_multiplier_arrays(FlowFiles& files, ZoneMultiplierArrays& arrays, int rows,
                                     int cols, int zone_unit, int mult_unit,
                                     const FlowLimits& limits) {
    static const Layout ZONE_OPTION =
        compile_layout("1X,/1X,'ZONE OPTION, INPUT READ FROM UNIT ',I4");
    static const Layout ZONE_COUNT = compile_layout("1X,I5,' ZONE ARRAYS'");
    static const Layout MULT_OPTION =
        compile_layout("1X,/1X,'MULTIPLIER OPTION, INPUT READ FROM UNIT ',I4");
    static const Layout MULT_COUNT = compile_layout("1X,I3,' MULTIPLIER ARRAYS'");
    // Drops what an earlier read left, so a unit of 0 yields a count of 0 and no arrays of that
    // kind.
    arrays = ZoneMultiplierArrays{};
    if (zone_unit > 0)
        arrays.ZONE_COUNT = read_array_count(files, zone_unit, ZONE_OPTION, ZONE_COUNT);
    if (mult_unit > 0)
        arrays.MULTIPLIER_COUNT = read_array_count(files, mult_unit, MULT_OPTION, MULT_COUNT);
    const std::size_t cells =
        static_cast<std::size_t>(std::max(rows, 0)) * static_cast<std::size_t>(std::max(cols, 0));
    // Every array has a name as well as its values, so an array of no cells still counts one.
    const double total = static_cast<double>(std::max<std::size_t>(cells, 1)) *
                         (static_cast<double>(arrays.ZONE_COUNT) + arrays.MULTIPLIER_COUNT);
    // The total is formed in double, so two huge counts cannot overflow an integer on the way to
    // this test, and it is checked before the names and values are allocated.
    if (total > static_cast<double>(limits.max_cells))
        refuse_input(std::to_string(arrays.ZONE_COUNT) + " zone and " +
                     std::to_string(arrays.MULTIPLIER_COUNT) +
                     " multiplier arrays are more values than the " +
                     std::to_string(limits.max_cells) + " the input layer holds");
    arrays.ZONE_NAMES.assign(static_cast<std::size_t>(arrays.ZONE_COUNT),
                             std::string(NAME_LENGTH, ' '));
    arrays.MULTIPLIER_NAMES.assign(static_cast<std::size_t>(arrays.MULTIPLIER_COUNT),
                                   std::string(NAME_LENGTH, ' '));
    arrays.ZONE_ARRAYS.assign(cells * static_cast<std::size_t>(arrays.ZONE_COUNT), 0);
    arrays.MULTIPLIER_ARRAYS.assign(cells * static_cast<std::size_t>(arrays.MULTIPLIER_COUNT),
                                    0.0f);
    std::string line;
    for (std::size_t m = 0; m < static_cast<std::size_t>(arrays.MULTIPLIER_COUNT); ++m) {
        read_required_line(input_file(files, mult_unit), line, CONTROL_LINE_LENGTH);
        int cursor = 1;
        const Word name =
            next_word(files, line, cursor, WordCode::Plain, files.LIST_UNIT, mult_unit);
        // Stored before the array is filled, because compute_multiplier looks this name up and
        // prints it.
        arrays.MULTIPLIER_NAMES[m] = blank_padded(word_text(line, name), NAME_LENGTH);
        const Word kind =
            next_word(files, line, cursor, WordCode::Upper, files.LIST_UNIT, mult_unit);
        // The word was changed to capitals, so function in small letters counts too; a missing
        // word takes the other branch.
        if (word_text(line, kind) == "FUNCTION") {
            compute_multiplier(files, arrays, m, cells, rows, cols, mult_unit);
        } else {
            read_real_array(files,
                            std::span<float>(arrays.MULTIPLIER_ARRAYS).subspan(m * cells, cells),
                            " MULT. ARRAY: " + arrays.MULTIPLIER_NAMES[m], rows, cols, 0, mult_unit,
                            files.LIST_UNIT);
        }
    }
    for (std::size_t z = 0; z < static_cast<std::size_t>(arrays.ZONE_COUNT); ++z) {
        read_required_line(input_file(files, zone_unit), line, CONTROL_LINE_LENGTH);
        // The name is the start of the line as it stands, not a word, so blanks in front of it or
        // inside it are kept.
        arrays.ZONE_NAMES[z] = line.substr(0, NAME_LENGTH);
        read_integer_array(
            files, std::span<std::int32_t>(arrays.ZONE_ARRAYS).subspan(z * cells, cells),
            "  ZONE ARRAY: " + arrays.ZONE_NAMES[z], rows, cols, 0, zone_unit, files.LIST_UNIT);
    }
}

} // namespace gw
