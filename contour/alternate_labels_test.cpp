/*
 * Checks the splitting rules on short literal texts.
 */
#include "contour/alternate_labels.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gw {
namespace {

TEST(AlternateLabels, ItemsSeparatedByTwoOrMoreBlanks) {
    // The leading "=" alone decides; what follows it is not looked at.
    EXPECT_TRUE(split_alternate_labels("======????????????????????").empty());
    EXPECT_EQ(split_alternate_labels("low  mid  high"),
              (std::vector<std::string>{"low", "mid", "high"}));
    // Outer blanks and a gap of three must not produce empty items.
    EXPECT_EQ(split_alternate_labels("  very low   high  "),
              (std::vector<std::string>{"very low", "high"}));
}

} // namespace
} // namespace gw
