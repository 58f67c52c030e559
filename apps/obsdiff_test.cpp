// Program tests of obsdiff that a case folder cannot hold: an output in a folder that does not
// exist, whose message names a temporary file of a random name. The other runs are the cases in
// apps/cases/obsdiff.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/observation_file_fixture.hpp"
#include "testsupport/program_runner.hpp"

namespace {

using gw::testing::file_names;
using gw::testing::obs_line;
using gw::testing::run_program_in;
using gw::testing::TempDir;

TEST(Obsdiff, AnOutputInAFolderThatDoesNotExistIsTheOpenError) {
    TempDir dir;
    dir.write("Pcomp_JP8-11_.WL.ins.txt", "pif #\nl1 [HEAD01]21:40\n");
    dir.write("Pcomp_JP8-11_.WLsimulated.txt", obs_line("WELL1", "2.0") + obs_line("WELL2", "1.0"));
    dir.write("Pcomp_JP8-11_.WLdiffOBSdefine.txt", "sep:;\nd;well1;well2\n");
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\nabsent/out.txt\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.starts_with("obsdiff: run-time error: open error on unit 13, file "
                                    "absent/out.txt ("))
        << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(file_names(dir.path).size(), 3u);
}

} // namespace
