/*
 * Pins the format of temporary names: the target's folder is kept and the number is zero-padded to
 * six digits.
 */
#include "system/temporary_files.hpp"

#include <gtest/gtest.h>

#include <string>

namespace gw {
namespace {

TEST(TemporaryFiles, NamesCarryALeadingDotTheProgramAndTheTargetsName) {
    name_temporary_files("conarc");
    EXPECT_EQ(temporary_name_beside("map_layer1.ci", 42), ".conarc.map_layer1.ci.tmp000042");
    // A longer number keeps its last six digits: 1234567 gives 234567.
    EXPECT_EQ(temporary_name_beside("runs/a/heads.txt", 1234567),
              "runs/a/.conarc.heads.txt.tmp234567");
    EXPECT_EQ(temporary_name_beside("/out", 7), "/.conarc.out.tmp000007");
}

} // namespace
} // namespace gw
