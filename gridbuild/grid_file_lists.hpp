#pragma once
// The lists of numbers of the 3-D grid file (widths, heights, tops, bottoms, surfaces,
// thicknesses and elevations), read from a run of the grid file's lines. A list is either
//   - a "FREE" line (in any case) followed by exactly N values in free form (the Numbers
//     dialect of textio/free_form_lines.hpp), on as many lines as they take; or
//   - lines of numbers picked out among labels (textio/numbers_in_line.hpp, at most
//     VALUE_LIST_LINE_NUMBERS from one line) until N values are there, a line without a number
//     (used up), or a line with a word that is not a number, a marker or the end of the file
//     (its numbers still count; a line may bring the count above N).
// When N values are there, or after a FREE block, the next line is looked at and put back, so
// that it is the next list's first line.
//
//   GridLines lines(reader);
//   ValueList list;
//   read_grid_file_list(lines, ncol, list);   // list.VALUES[0 .. list.count-1]
//
// The grid file is read through GridLines, the input-line reader with one line of put-back.

#include <cstddef>
#include <string>
#include <vector>

#include "formats/line_reader.hpp"

namespace gw {

struct GridLines {
    LineReader& reader;
    bool held = false; // a line was put back
    std::string held_line;
    LineStatus held_status = LineStatus::Ok;
    // Where the line last returned came from (the grid file or a redirected file), for messages.
    std::string last_file;
    long last_number = 0;
    std::string held_file;
    long held_number = 0;

    explicit GridLines(LineReader& reader_) : reader(reader_) {}
};

// The next line: the one put back, or the next from the line reader.
LineStatus next_grid_line(GridLines& lines, std::string& line);
void put_back_grid_line(GridLines& lines, const std::string& line, LineStatus status);

inline bool is_end_status(LineStatus status) {
    return status != LineStatus::Ok;
}

struct ValueList {
    std::vector<float> VALUES; // VALUES[0 .. count-1] are the list
    std::size_t count = 0;
    std::string current_line; // the last line read (capitals after a FREE line)
    std::string first_file;   // where the list begins, for messages
    long first_number = 0;
};

// "FILE, line N" of the line where `list` begins.
std::string list_place(const ValueList& list);

// Reads one list of at most N values (see above). A FREE block that holds a word that is not a
// number gives the count 0; a FREE block that reaches the end of the file is the run-time
// end-of-file error of the file.
void read_grid_file_list(GridLines& lines, std::size_t N, ValueList& list);

} // namespace gw
