#include "system/temporary_files.hpp"

#include <gtest/gtest.h>

namespace gw {
namespace {

// A Windows name's folder ends at its last '\' or '/'.
TEST(TemporaryFiles, OnWindowsTheNameIsBesideTheTargetAfterEitherSeparator) {
    name_temporary_files("conarc");
    EXPECT_EQ(temporary_name_beside("C:\\study\\run 1\\map.ci", 42),
              "C:\\study\\run 1\\.conarc.map.ci.tmp000042");
    EXPECT_EQ(temporary_name_beside("..\\maps/l001.ci", 7), "..\\maps/.conarc.l001.ci.tmp000007");
}

} // namespace
} // namespace gw
