// Program tests of gridbuild that a case folder cannot hold: an output that is a symbolic link.
// The runs on files are the cases in apps/cases/gridbuild.
#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/gridbuild_fixture.hpp"

namespace {

using gw::testing::head_file_bytes;
using gw::testing::ProgramFolder;
using gw::testing::gridbuild::level_grid;

TEST(Gridbuild, AnOutputThatIsALinkWritesItsTarget) {
    ProgramFolder run(TOOLKIT_PROGRAM);
    run.file("EX.GR3.txt", level_grid(1, 1, 1));
    run.file("EX1", "1 1 1\n5\n");
    run.file("saved.heads", "old");
    std::filesystem::create_symlink("saved.heads", run.dir.path / "EX.BINARY.heads");
    run.run("EX\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(std::filesystem::is_symlink(run.dir.path / "EX.BINARY.heads"));
    EXPECT_EQ(run.read("saved.heads"), head_file_bytes({{1, 1, 1, {5}}}));
}

} // namespace
