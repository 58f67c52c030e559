/*
 * Checks the file naming in both directions: a code read from a name, a number written into one.
 */
#include "arraytools/hsuarrays.hpp"

#include <gtest/gtest.h>

namespace gw {
namespace {

TEST(HsuarraysNames, UnitCodeFromTheFourCharactersBeforeTxt) {
    EXPECT_EQ(unit_code_from_name("k_hsu0012.txt"), 12);
    EXPECT_EQ(unit_code_from_name("0007.txt"), 7);
    // The .txt inside the folder name is passed over; the final one marks the field.
    EXPECT_EQ(unit_code_from_name("dir.txt.d/h   3.txt"), 3); // blanks in the field are ignored
    // The field is -001: the sign counts among the four characters.
    EXPECT_EQ(unit_code_from_name("a-001.txt"), -1);
}

TEST(HsuarraysNames, OutputName) {
    EXPECT_EQ(hsu_output_name("hsu_", 7, ".txt"), "hsu_0007.txt");
    EXPECT_EQ(hsu_output_name("", 12, ""), "0012");
}

} // namespace
} // namespace gw
