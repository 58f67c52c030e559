#pragma once
// Numbers picked out of one line of words that mixes them with labels and units (a count
// after its name, the numbers of a dialogue answer), and rounding a real to the nearest
// integer. This is not the free-form grammar (textio/free_form_lines.hpp): there is no r*v,
// no empty value and no slash, a word that is not a number is passed over, and the read
// never goes on to a further line.
//
//   float v[1] = {0.0f};
//   NumbersInLine r = find_numbers_in_line(v, "NCOL= 120");   // v[0] = 120, r.words_passed = 1
//
// Tabs, commas, colons and equals signs count as blanks. Each blank-delimited word is read as
// a real under the field rules of the layouts (a field Fw.0 of the word's own width): signs,
// a decimal point and an exponent (E, D or a bare signed exponent as in 1.5+3) are accepted,
// and a word without a decimal point is a whole number. A word that does not read is passed
// over and counted.

#include <cstddef>
#include <span>
#include <string_view>

namespace gw {

// The parse length most programs use.
inline constexpr std::size_t NUMBERS_IN_LINE_LENGTH = 2048;

struct NumbersInLine {
    int words_passed = 0; // words that were not numbers, met before the parse ended
    int end_column = 0;   // 1-based: last column of the N-th number when N were found,
                          // otherwise the text length
    int missing = 0;      // N minus the count of numbers found
    int found(std::size_t wanted) const { return static_cast<int>(wanted) - missing; }
};

// Fills values[0], values[1], ... with the numbers of `text` in order, at most values.size()
// of them (N). Elements beyond the last number found keep what the caller put there.
// `text` is taken as if blank-padded (or cut) to `text_length` columns; the last of those
// columns never starts a word. Never fails and never changes the caller's text.
NumbersInLine find_numbers_in_line(std::span<float> values, std::string_view text,
                                   std::size_t text_length = NUMBERS_IN_LINE_LENGTH);

// The real rounded to the nearest integer, halves away from zero: the integer part of
// |x| + 0.5 (in single precision) with the sign of x. Values beyond the integer range give
// the largest integer of that sign; NaN gives 0.
int nearest_int(float x);

} // namespace gw
