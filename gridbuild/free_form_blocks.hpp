#pragma once
// A whole file of free-form reals read in large blocks, for arrays of millions of values (the
// head arrays of a head series). The blocks are cut after a separator and fed to the
// free-form reader (textio/free_form_lines.hpp) in its Numbers dialect, so they give the
// values a read of the lines gives.
//
//   FreeFormFeed feed(values.size());
//   if (read_free_form_blocks(file, feed, values, block) == FreeFormBlocks::End) ...

#include <cstddef>
#include <span>
#include <vector>

#include "textio/free_form_lines.hpp"
#include "textio/unit_table.hpp"

namespace gw {

// How a read of a file ended.
enum class FreeFormBlocks {
    Done,     // every value read, or a slash ended the read
    End,      // the file ended first (feed.next values were read)
    BadValue, // a word that is not a real: feed.bad_word holds its first 64 characters
};

// Reads values[feed.next ...] from the rest of `file`; the file is left at an undefined place
// (the caller closes it). `buffer` is the block, kept by the caller between files. A line
// longer than TEXT_LINE_CEILING is refused, and a word longer than the block is a bad value.
FreeFormBlocks read_free_form_blocks(UnitFile& file, FreeFormFeed& feed, std::span<float> values,
                                     std::vector<char>& buffer);

// The block size read_free_form_blocks reads with.
inline constexpr std::size_t FREE_FORM_BLOCK_BYTES = std::size_t{1} << 20;

} // namespace gw
