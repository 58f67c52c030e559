/*
 * Turns a text grid of integer codes into text arrays, in one of two modes chosen by whether any
 * unit arrays were given. Without them, each distinct positive code gets a 0/1 map of the cells
 * where it occurs in some layer. With them, each layer gets an array whose cells take their value
 * from the unit array named for the cell's code, times an optional multiplier. The modes share one
 * HsuarraysState, and the code map must be read first because its dimensions size the unit arrays
 * and the multiplier. Cells are held in file order, columns fastest, then rows, then layers;
 * file_row and file_layer pick the stored row and layer for each one written.
 */
#include "arraytools/hsuarrays.hpp"
#include "arraytools/output_affix.hpp"

#include <cerrno>
#include <cmath>
#include <span>
#include <unordered_map>

#include "system/errors.hpp"
#include "textio/field_format.hpp"
#include "textio/field_read.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// Formatted rows are written out in pieces of about this size.
constexpr std::size_t TEXT_FLUSH_BYTES = std::size_t{1} << 20;

// The returned source refers to the file and does not own it, so it must not be used after the
// unit is closed.
LineSource lines_of(UnitFile& file) {
    return [&file](std::string& line) { return read_text_line(file, line); };
}

// Blanks at the front stay part of the name.
std::string trimmed_name(std::string answer) {
    trim_trailing_blanks(answer);
    return answer;
}

// An empty answer counts as blank too, since the search then finds nothing. Only spaces are passed
// over: an answer holding a tab is not blank.
bool is_blank_answer(std::string_view answer) {
    return answer.find_first_not_of(' ') == std::string_view::npos;
}

// Cells of one layer. Both factors are widened first, so the product is not formed in int; the
// dimensions must already have passed check_dimension, as a negative one would turn into a huge
// count.
std::size_t cell_count(const UnitCodeMap& map) {
    return static_cast<std::size_t>(map.ncol) * static_cast<std::size_t>(map.nrow);
}

void check_dimension(std::string_view what, int value, int capacity, const UnitFile& file) {
    if (value < 1 || value > capacity) {
        refuse_input(file.name + ", line " + std::to_string(file.lines_read) +
                     ": the code file gives " + std::string(what) + " = " + std::to_string(value) +
                     ": it must lie between 1 and " + std::to_string(capacity));
    }
}

// Clearing after the write keeps a piece from being written twice and lets the next file start
// from an empty buffer.
void flush_text(HsuarraysState& state, std::string& text) {
    UnitFile* file = find_unit(state.units, HSU_OUTPUT_UNIT);
    if (file != nullptr && !text.empty()) write_text(*file, text);
    text.clear();
}

} // namespace

// The last ".txt" counts, so one earlier in the path does no harm: in "kh/v0107.txt" it stands at
// position 8, and the four characters from position 4 give code 107. The test for fewer than four
// characters must come before the substr, where dot - 4 would wrap round.
std::int32_t unit_code_from_name(std::string_view name) {
    const std::size_t dot = name.rfind(".txt");
    if (dot == std::string_view::npos || dot < 4) {
        refuse_input("the unit code of the array file " + std::string(name) +
                     " cannot be read: the name must hold the code in the four characters "
                     "just before \".txt\" (as in k_hsu0012.txt)");
    }
    std::int32_t code = 0;
    if (!parse_integer_field(name.substr(dot - 4, 4), code)) {
        refuse_input("the unit code of the array file " + std::string(name) +
                     " cannot be read: the four characters before \".txt\" are not an integer");
    }
    return code;
}

// Serves both modes: the number is a unit code for extents and a layer for arrays. Prefix "K",
// number 12 and suffix ".dat" give K0012.dat.
std::string hsu_output_name(std::string_view prefix, std::int32_t number, std::string_view suffix) {
    std::string name(prefix);
    append_integer_field(name, number, 4, 4);
    name += suffix;
    return name;
}

void read_unit_code_map(UnitFile& file, UnitCodeMap& map) {
    const IoPlace place = place_of(file);
    const LineSource source = lines_of(file);
    std::int32_t ncol = 0, nrow = 0, nlay = 0;
    const FieldTarget dims[] = {int_target(ncol), int_target(nrow), int_target(nlay)};
    if (read_free_form(source, dims, place) == ReadStatus::End) {
        raise_io_error(IoErrorKind::EndOfFile, place, "the file ends before NCOL, NROW and NLAY");
    }
    check_dimension("NCOL", ncol, HSU_MAX_COLUMNS, file);
    check_dimension("NROW", nrow, HSU_MAX_ROWS, file);
    check_dimension("NLAY", nlay, HSU_MAX_LAYERS, file);
    map.file = file.name;
    map.ncol = ncol;
    map.nrow = nrow;
    map.nlay = nlay;

    // Line 1 again, as text.
    rewind_unit(file);
    std::string first;
    if (!read_text_line(file, first)) {
        raise_io_error(IoErrorKind::EndOfFile, place, "the first line cannot be read again");
    }
    // The marker may stand anywhere in the line but must be in capitals.
    map.upper_left = first.find("UPPER-LEFT") != std::string::npos;

    // With 3 columns, 2 rows and 4 layers this is 24 codes; layer 2, row 1, column 3 is then at
    // index 6 + 0 + 2 = 8. Both writers rely on this order.
    const std::size_t count = cell_count(map) * static_cast<std::size_t>(nlay);
    map.codes.assign(count, 0);
    if (read_free_form_integers(source, map.codes, place) == ReadStatus::End) {
        raise_io_error(IoErrorKind::EndOfFile, place,
                       "the file holds fewer than the " + std::to_string(count) +
                           " codes its dimensions require");
    }
}

// Reads one layer's worth of values, for a unit array or for the multiplier. Each row is a read of
// its own that takes whole lines from the source, so a row must start on a new line, though it may
// run over several. The codes of the map are read in one call and need no such breaks.
void read_unit_array(UnitFile& file, const UnitCodeMap& map, std::vector<float>& values) {
    const IoPlace place = place_of(file);
    const LineSource source = lines_of(file);
    const std::size_t ncol = static_cast<std::size_t>(map.ncol);
    values.assign(cell_count(map), 0.0f);
    for (int row = 0; row < map.nrow; ++row) {
        const std::span<float> row_values(values.data() + static_cast<std::size_t>(row) * ncol,
                                          ncol);
        if (read_free_form_singles(source, row_values, place) == ReadStatus::End) {
            raise_io_error(IoErrorKind::EndOfFile, place,
                           "the file ends in row " + std::to_string(row + 1) + " of " +
                               std::to_string(map.nrow) + " (" + std::to_string(ncol) +
                               " values a row)");
        }
    }
}

// Codes come back in the order they first occur, which is also the order of the extent files: 3 0
// 3 7 -1 7 gives 3, 7. Both limits are checked here, before write_unit_extents opens a file, so a
// refused map leaves no extent files behind.
std::vector<std::int32_t> distinct_unit_codes(const UnitCodeMap& map) {
    std::vector<std::int32_t> found;
    std::unordered_map<std::int32_t, std::size_t> seen;
    for (const std::int32_t code : map.codes) {
        if (code <= 0 || seen.contains(code)) continue;
        // Repeated codes have been skipped by now, so a map with exactly HSU_MAX_CODES distinct
        // codes passes and only a further new one is refused.
        if (found.size() == HSU_MAX_CODES) {
            refuse_input(map.file + ": the code map holds more than " +
                         std::to_string(HSU_MAX_CODES) + " distinct unit codes (the " +
                         std::to_string(HSU_MAX_CODES + 1) + "th is " + std::to_string(code) +
                         "), one extent map each at most");
        }
        if (code > HSU_MAX_NAMED_CODE) {
            refuse_input(map.file + ": the unit code " + std::to_string(code) +
                         " cannot name an output file: codes above " +
                         std::to_string(HSU_MAX_NAMED_CODE) + " do not fit its four digits");
        }
        seen.emplace(code, found.size());
        found.push_back(code);
    }
    return found;
}

// One pass over the codes marks the presence maps of all units, then each map is written to its
// own file. This takes one byte per code and cell of a layer.
void write_unit_extents(HsuarraysState& state) {
    const UnitCodeMap& map = state.map;
    const std::vector<std::int32_t> codes = distinct_unit_codes(map);
    const std::size_t cells = cell_count(map);
    const std::size_t ncol = static_cast<std::size_t>(map.ncol);

    // presence[u * cells + cell] = 1 when code u occurs at that file cell in any layer.
    std::unordered_map<std::int32_t, std::size_t> index;
    for (std::size_t u = 0; u < codes.size(); ++u) index.emplace(codes[u], u);
    std::vector<std::uint8_t> presence(codes.size() * cells, 0);
    // Neighbouring cells often share a code, so the last lookup is kept. Zero is a fit starting
    // value because only positive codes get as far as the comparison.
    std::int32_t last_code = 0;
    std::size_t last_index = 0;
    for (std::size_t i = 0; i < map.codes.size(); ++i) {
        const std::int32_t code = map.codes[i];
        if (code <= 0) continue;
        if (code != last_code) {
            last_code = code;
            last_index = index.at(code);
        }
        // The remainder drops the layer: with 6 cells a layer, i = 10 lies in layer 2 and marks
        // cell 4, the same cell that i = 4 marks for layer 1.
        presence[last_index * cells + i % cells] = 1;
    }

    const Layout layout = compile_layout(HSU_EXTENT_LAYOUT);
    std::vector<std::int32_t> row_values(ncol);
    std::string text;
    for (std::size_t u = 0; u < codes.size(); ++u) {
        open_unit_or_raise(state.units, HSU_OUTPUT_UNIT,
                           hsu_output_name(state.prefix, codes[u], state.suffix),
                           FileMode::WriteText);
        for (int row = 1; row <= map.nrow; ++row) {
            const std::uint8_t* source = presence.data() + u * cells +
                                         static_cast<std::size_t>(file_row(map, row) - 1) * ncol;
            // Widens the bytes to the 32-bit integers that the row formatter is given.
            for (std::size_t c = 0; c < ncol; ++c) row_values[c] = source[c];
            format_integers(layout, row_values, text);
            if (text.size() >= TEXT_FLUSH_BYTES) flush_text(state, text);
        }
        // Writes what is left below the flush size; it must come before the unit is closed.
        flush_text(state, text);
        close_unit(state.units, HSU_OUTPUT_UNIT);
    }
}

// Checks all products first and only then opens the first output, so a product out of range leaves
// no partial set of files.
void write_layer_arrays(HsuarraysState& state) {
    const UnitCodeMap& map = state.map;
    const std::size_t cells = cell_count(map);
    const std::size_t ncol = static_cast<std::size_t>(map.ncol);
    // Zeros stand for no multiplier, as in run_hsuarrays when that answer is blank.
    if (state.multiplier.size() != cells) state.multiplier.assign(cells, 0.0f);

    // The first array given for each code.
    std::unordered_map<std::int32_t, const UnitArray*> array_of;
    // emplace leaves an existing entry alone, so a later array with the same code is ignored. The
    // map points into state.arrays, which must not grow or move while it is in use.
    for (const UnitArray& array : state.arrays) array_of.emplace(array.code, &array);

    // A product beyond single precision would be written as Infinity: refused before any file.
    std::int32_t checked_code = 0;
    const UnitArray* checked_array = nullptr;
    for (std::size_t i = 0; i < map.codes.size(); ++i) {
        // The first cell is looked up whatever its code, since that code may equal the starting
        // value 0.
        if (i == 0 || map.codes[i] != checked_code) {
            checked_code = map.codes[i];
            const auto found = array_of.find(checked_code);
            checked_array = found == array_of.end() ? nullptr : found->second;
        }
        const std::size_t cell = i % cells;
        const float factor = state.multiplier[cell];
        // Written as a negated comparison so that a NaN factor is skipped as well, matching the
        // test in the writing loop below. The two conditions must stay in step, or products could
        // be written that were not checked.
        if (checked_array == nullptr || !(factor > HSU_NO_UNIT_VALUE)) continue;
        // For example, 3.0e38 times 2 passes the largest float, about 3.4e38. A product that is
        // NaN is refused too.
        if (!std::isfinite(checked_array->values[cell] * factor)) {
            // With 3 columns, cell 7 is reported as column 2, row 3. The row is counted as in the
            // code file, which may differ from its place in the output.
            refuse_input("the unit array " + checked_array->name +
                         " times the multiplier is beyond the single-precision range at column " +
                         std::to_string(cell % ncol + 1) + ", row " +
                         std::to_string(cell / ncol + 1) + " of the code file");
        }
    }

    const Layout layout = compile_layout(HSU_ARRAY_LAYOUT);
    std::vector<float> row_values(ncol);
    std::string text;
    for (int layer = 1; layer <= map.nlay; ++layer) {
        open_unit_or_raise(state.units, HSU_OUTPUT_UNIT,
                           hsu_output_name(state.prefix, layer, state.suffix), FileMode::WriteText);
        const std::size_t layer_start =
            static_cast<std::size_t>(file_layer(map, layer) - 1) * cells;
        std::int32_t last_code = 0;
        const UnitArray* last_array = nullptr;
        // A flag is needed here because zero and negative codes are looked up too, unlike in the
        // extent maps, so no code is free to mean "none yet".
        bool have_last = false;
        for (int row = 1; row <= map.nrow; ++row) {
            const std::size_t row_start = static_cast<std::size_t>(file_row(map, row) - 1) * ncol;
            const std::int32_t* codes = map.codes.data() + layer_start + row_start;
            for (std::size_t c = 0; c < ncol; ++c) {
                if (!have_last || codes[c] != last_code) {
                    last_code = codes[c];
                    const auto found = array_of.find(last_code);
                    last_array = found == array_of.end() ? nullptr : found->second;
                    have_last = true;
                }
                if (last_array == nullptr) {
                    row_values[c] = HSU_NO_UNIT_VALUE;
                    continue;
                }
                // A unit array covers a single layer and serves them all, so the index leaves out
                // layer_start, which applies only to the codes.
                float value = last_array->values[row_start + c];
                const float factor = state.multiplier[row_start + c];
                if (factor > HSU_NO_UNIT_VALUE) value *= factor;
                row_values[c] = value;
            }
            format_singles(layout, row_values, text);
            if (text.size() >= TEXT_FLUSH_BYTES) flush_text(state, text);
        }
        flush_text(state, text);
        close_unit(state.units, HSU_OUTPUT_UNIT);
    }
}

// Asks the questions in a fixed order, which matters when the answers come from a file or a pipe.
// The multiplier is asked for only when there are unit arrays, so the extent mode takes one answer
// fewer.
void run_hsuarrays(Console& console) {
    HsuarraysState state;
    // 1. The code file, asked for until it opens (answers that are not typed stop instead).
    for (;;) {
        const std::string name = trimmed_name(
            ask(console, " Enter file name dimensions & string of geocodes...", HSU_ANSWER_LENGTH));
        UnitFile* file = open_unit(state.units, HSU_CODE_UNIT, name, FileMode::ReadText);
        if (file == nullptr) {
            ask_again_or_stop(console, name, errno);
            continue;
        }
        read_unit_code_map(*file, state.map);
        close_unit(state.units, HSU_CODE_UNIT);
        break;
    }

    // 2 and 3. The unit arrays, until a blank answer or a name that does not open. A name that
    // does not open ends the list only for typed answers (and is said): from a file or a pipe
    // the answers after it were meant as further arrays, and would be taken for the prefix,
    // the suffix and the multiplier, so the run stops there.
    say(console, " Blank first entry to print 2D HSU extents instead...");
    for (;;) {
        const std::string answer = ask(
            console, " Enter a 2D Real array for a HSU, blank after last...", HSU_ANSWER_LENGTH);
        if (is_blank_answer(answer)) break;
        const std::string name = trimmed_name(answer);
        UnitFile* file = open_unit(state.units, HSU_ARRAY_UNIT, name, FileMode::ReadText);
        if (file == nullptr) {
            // Copied at once, because later calls may change errno.
            const int error = errno;
            if (!console.answers_typed) refuse_file(name, cannot_open_reason(error));
            warn(console, name + ": " + cannot_open_reason(error) +
                              ": the list of unit arrays ends here, as a blank answer ends it");
            break;
        }
        // Tested only after a name has opened, so a full list can still be ended by a blank
        // answer.
        if (state.arrays.size() == HSU_MAX_ARRAYS) {
            refuse_input("more than " + std::to_string(HSU_MAX_ARRAYS) +
                         " unit arrays were given; " + name + " is one too many");
        }
        UnitArray array;
        array.name = name;
        array.code = unit_code_from_name(name);
        read_unit_array(*file, state.map, array.values);
        close_unit(state.units, HSU_ARRAY_UNIT);
        state.arrays.push_back(std::move(array));
    }

    // 4 and 5. The output names.
    state.prefix = output_affix(ask(console, " Enter prefix output arrays ...", HSU_ANSWER_LENGTH));
    state.suffix = output_affix(ask(console, " Enter suffix output arrays ...", HSU_ANSWER_LENGTH));

    // A typed first name that did not open also leads here, with the list still empty.
    if (state.arrays.empty()) {
        write_unit_extents(state);
        return;
    }

    // 6. The multiplier, in the array mode only.
    state.multiplier.assign(cell_count(state.map), 0.0f);
    const std::string answer =
        ask(console, "Enter 2D multiplier array, ALL, blank if skipped...", HSU_ANSWER_LENGTH);
    if (!is_blank_answer(answer)) {
        const std::string name = trimmed_name(answer);
        // The unit is free again: the loop above closes it after each array.
        UnitFile* file = open_unit(state.units, HSU_ARRAY_UNIT, name, FileMode::ReadText);
        if (file != nullptr) {
            read_unit_array(*file, state.map, state.multiplier);
            close_unit(state.units, HSU_ARRAY_UNIT);
        } else {
            const int error = errno;
            // Unlike a unit array that does not open, this does not stop the run even when answers
            // are not typed: it is the last question, so no later answer can be taken for another.
            // The multiplier keeps its zeros.
            warn(console, name + ": " + cannot_open_reason(error) +
                              ": the arrays are written without a multiplier");
        }
    }
    write_layer_arrays(state);
}

} // namespace gw
