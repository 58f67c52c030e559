#pragma once
// Array printouts in the listing file: the column-number header, integer and real arrays in
// the layouts of their print codes, and the one-line report of an array whose elements are
// all equal. Rows are written as they are formatted, a block at a time, from one buffer that
// the run keeps.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "flowinput/flow_files.hpp"

namespace gw {

// The header lines: an empty line, the column numbers first to last (units digit under the
// column; a thousands digit above 9 is X), and a line of dots.
std::string column_header_text(int first, int last, int blanks_before, int per_line,
                               int chars_per_column);
void print_column_header(FlowFiles& files, int first, int last, int blanks_before, int per_line,
                         int chars_per_column, int unit);

// Appends the text of rows `first` to `end` - 1 (counted from 0) to `text`.
using RowFormatter = std::function<void(std::size_t first, std::size_t end, std::string& text)>;

// Writes `head` and then rows 0 to `rows` - 1 on `unit`, in row order, formatted by
// `format_rows` a chunk of rows at a time; `row_bytes` (about the text of one row) sets the
// chunks' size. The text goes to the file about a megabyte at a time.
void print_rows(FlowFiles& files, int unit, std::string_view head, std::size_t rows,
                std::size_t row_bytes, const RowFormatter& format_rows);

// The integer layout of a print code: 1 to 9; 0 or a code above 9 is 6.
int integer_print_layout(int print_code);
// The real layout of a print code: 1 to 22; 0, a negative code or one above 22 is 12.
int real_print_layout(int print_code);

// An integer array of `rows` x `cols` with the header and the rows of the code's layout
// (the caller skips a negative code).
void print_integer_array(FlowFiles& files, std::span<const std::int32_t> values, int rows, int cols,
                         int print_code, int unit);

// A real array with the page header of the layer indicator `k` (none for 0); the header
// shows `text` in 16 columns, cut or blank-padded.
void print_real_array(FlowFiles& files, std::span<const float> values, std::string_view text,
                      int time_step, int period, int cols, int rows, int k, int print_code,
                      int unit);

// One line with the value when every element equals the first; otherwise the label line and,
// for a print code not negative, the array.
void print_real_array_or_constant(FlowFiles& files, std::span<const float> values, int cols,
                                  int rows, int k, int unit, int print_code,
                                  std::string_view label);

} // namespace gw
