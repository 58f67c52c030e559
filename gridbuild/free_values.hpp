#pragma once
// Free-form reading of long lists of single-precision reals (a head array, a FREE block of
// the grid file), with the rules of the toolkit's free-form input: values separated by blanks,
// commas or line ends, r*v for r copies of v, r* for r values left unchanged, two commas
// around nothing leaving one value unchanged, and a slash ending the read. A quoted text, or a
// word that does not read as a real, is a bad value.
//
//   FreeValues read{values};
//   while (feed_free_values(read, line)) { ... next line ... }   // or read_free_values_*
//
// Plain numbers take a direct path; every other word goes to the toolkit's field reader, so
// both give the same value.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "textio/unit_table.hpp"

namespace gw {

struct FreeValues {
    std::span<float> values;
    std::size_t next = 0;     // values filled (or left unchanged) so far
    bool after_value = false; // a value stood since the last comma
    bool slash = false;       // a slash ended the read
    bool bad = false;         // a bad value ended the read
    std::string bad_word;     // that value, as written

    explicit FreeValues(std::span<float> targets) : values(targets) {}
    bool complete() const { return slash || next >= values.size(); }
};

// Takes the values of `text`, which must end at a separator or at a line end (a word never
// continues into the next call). Returns true while more values are wanted.
bool feed_free_values(FreeValues& read, std::string_view text);

// How a read from a file ended.
enum class FreeValuesStatus {
    Done,     // every value read, or a slash ended the read
    End,      // the file ended first
    BadValue, // a word that is not a real (read.bad_word)
};

// Reads from the next lines of `file` (the rest of the last line read is passed over); each
// line is read as the toolkit reads text lines.
FreeValuesStatus read_free_values_from_lines(UnitFile& file, FreeValues& read);

// Reads from the rest of `file` in large blocks, for arrays of millions of values; the file is
// left at an undefined place (the caller closes it). `buffer` is the block, kept by the caller
// between files. A line longer than TEXT_LINE_CEILING is refused, and a word longer than the
// block is a bad value.
FreeValuesStatus read_free_values_in_blocks(UnitFile& file, FreeValues& read,
                                            std::vector<char>& buffer);

// The block size read_free_values_in_blocks reads with.
inline constexpr std::size_t FREE_VALUES_BLOCK_BYTES = std::size_t{1} << 20;

} // namespace gw
