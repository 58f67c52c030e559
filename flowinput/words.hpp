#pragma once
// The word parser of the flow-model input files, the comment reader at the head of a package
// file, and the conversion messages.
//
//   std::string line = ...;            // one line, blank-padded to its buffer length L
//   int cursor = 1;
//   Word type = next_word(files, line, cursor, WordCode::Upper, files.LIST_UNIT, unit);
//   Word count = next_word(files, line, cursor, WordCode::Integer, files.LIST_UNIT, unit);
//
// Columns count from 1. The last column of the buffer is made a blank on every call, so only
// columns 1 to L - 1 hold words. Words are separated by blanks, commas and tabs; a word in
// apostrophes may hold them. A word that is not found is the blank column L.

#include <cstdint>
#include <string>
#include <string_view>

#include "flowinput/flow_files.hpp"

namespace gw {

enum class WordCode {
    Plain = 0,   // the word as written
    Upper = 1,   // the word's letters changed to capitals in the buffer
    Integer = 2, // the word read as an integer (I30)
    Real = 3,    // the word read as a single-precision real (F30.0)
};

struct Word {
    int first = 0; // first column of the word
    int last = 0;  // last column
    std::int32_t integer = 0;
    float real = 0.0f;
};

// The word's text within the buffer.
inline std::string_view word_text(const std::string& line, const Word& word) {
    return std::string_view(line).substr(static_cast<std::size_t>(word.first - 1),
                                         static_cast<std::size_t>(word.last - word.first + 1));
}

// The longest word that is converted to a number.
inline constexpr int CONVERTED_WORD_LENGTH = 30;

// Finds the next word from `cursor` and advances the cursor past it. A conversion error is
// reported on the file of `message_unit` when it is positive, on the console when it is 0,
// and the run stops; with a negative `message_unit` the results are 0 and column L of the
// buffer holds "E". `input_unit` is the unit the line came from (0 or less: the keyboard).
Word next_word(FlowFiles& files, std::string& line, int& cursor, WordCode code, int message_unit,
               int input_unit);

// Whether the last call marked a conversion error (message unit negative).
inline bool conversion_marked(const std::string& line) {
    return !line.empty() && line.back() == 'E';
}

// Reads lines of `input_unit` into the buffer (`length` columns) until one does not begin with
// "#"; that line is left in the buffer. Each comment is copied to the listing file without its
// trailing blanks when `listing_unit` is positive. The end of the file is a run-time error.
void skip_comment_lines(FlowFiles& files, int input_unit, int listing_unit, std::string& line,
                        std::size_t length = CONTROL_LINE_LENGTH);

} // namespace gw
