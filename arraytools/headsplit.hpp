#pragma once
// headsplit: splits a binary layer-array (head) file into one text array file per layer.
// Each record's rows are written with layout (300G15.7) to the file named prefix + layer
// number + suffix; consecutive records for the same file are appended to it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cli/console.hpp"
#include "cli/progress.hpp"
#include "formats/layer_array.hpp"
#include "textio/unit_table.hpp"

namespace gw {

inline constexpr std::size_t HEADSPLIT_CAPACITY = 172500;  // values of one record
inline constexpr std::size_t HEADSPLIT_AFFIX_LENGTH = 127; // prefix and suffix
inline constexpr int HEADSPLIT_HEAD_UNIT = 10;             // the binary file
inline constexpr int HEADSPLIT_TEXT_UNIT = 20;             // the text array being written
inline constexpr std::string_view HEADSPLIT_ROW_LAYOUT = "(300G15.7)";
// Its fields, which the row writer places straight into the text buffer.
inline constexpr std::size_t HEADSPLIT_LINE_VALUES = 300;
inline constexpr int HEADSPLIT_FIELD_WIDTH = 15;
inline constexpr int HEADSPLIT_FIELD_DIGITS = 7;

struct HeadsplitState {
    std::string prefix;
    std::string suffix;
    unsigned threads = 1; // that format rows, the reading thread among them (at least 1)
    LayerArrayReader heads;
    LayerArrayRecord record;
    Progress progress; // the bytes of the head file split; shown only on a terminal
    // Set by the split when the file ends inside a record header (the bytes there are not
    // read): what the program says about it on standard error.
    std::string end_note;
};

// prefix + layer (at least two digits: 3 gives 03, 100 gives 100) + suffix. The layer is not
// negative (the split refuses a record of a negative layer, naming the record).
std::string headsplit_output_name(std::string_view prefix, std::int32_t layer,
                                  std::string_view suffix);

// Appends one row as HEADSPLIT_ROW_LAYOUT writes it: lines of at most 300 fields, each ended
// by '\n' (a row of no values is an empty line).
void append_head_row(std::string& text, std::span<const float> row);

// Asks for the binary file until one opens; with answers that are not typed, a file that does
// not open stops the run (ask_again_or_stop).
void open_head_file(Console& console, HeadsplitState& state);

// What to say about the end of the file: bytes after the last whole record (the split stops
// there as at its end), or no record at all; empty when the file ended after a record.
std::string head_file_end_note(const LayerArrayReader& heads);

// Writes every record of the open head file into its text array file, then closes the files.
// The rows are formatted by state.threads threads.
void split_head_file(HeadsplitState& state);

// The whole program: the three questions, then the split with `threads` threads, on a state of
// its own.
void run_headsplit(Console& console, unsigned threads);

} // namespace gw
