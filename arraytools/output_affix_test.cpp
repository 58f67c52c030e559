/*
 * Covers the cut at a blank, the cut at a length, and both together.
 */
#include "arraytools/output_affix.hpp"

#include <gtest/gtest.h>

#include <string>

namespace gw {
namespace {

TEST(OutputAffix, CharactersBeforeTheFirstBlankUpToTheLength) {
    EXPECT_EQ(output_affix("out_ trailing words"), "out_");
    // Leading blanks are not skipped, so nothing is left.
    EXPECT_EQ(output_affix(" leading"), "");
    EXPECT_EQ(output_affix(".txt"), ".txt");
    EXPECT_EQ(output_affix(""), "");
    EXPECT_EQ(output_affix("abcdef", 4), "abcd");
    // The blank at index 2 ends the text before the limit of 4 matters.
    EXPECT_EQ(output_affix("ab cdef", 4), "ab");
    EXPECT_EQ(output_affix(std::string(128, 'p'), 127), std::string(127, 'p'));
}

} // namespace
} // namespace gw
