#include "system/platform.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

TEST(Platform, FilesAndPipesAreNoTerminal) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(is_terminal(file));
    std::fclose(file);
    EXPECT_FALSE(is_terminal(nullptr));
    EXPECT_EQ(system_error_text(ENOENT), "No such file or directory");
}

// A file's own name follows its last '/' or '\\', on every system: Windows answers give the
// same data types and output names as on Linux.
TEST(Platform, FileNamePartFollowsTheLastSeparatorOfEitherKind) {
    const struct {
        std::string_view path;
        std::string_view name;
    } cases[] = {
        {"heads.hds", "heads.hds"},
        {"run1/heads.hds", "heads.hds"},
        {"C:\\study\\run1\\heads.hds", "heads.hds"},
        {"..\\grids\\model.gr2.txt", "model.gr2.txt"},
        {"C:\\my study/run 1\\l001 heads.ci", "l001 heads.ci"},
        {"folder\\", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(file_name_part(c.path), c.name) << c.path;
}

// Two names of one file share its identity; two files, even of the same bytes, do not (on
// Windows, where st_ino is 0 for every file, too).
TEST(Platform, FileIdentityTellsFilesApart) {
    testing::TempDir dir;
    dir.write("a.txt", "same\n");
    dir.write("b.txt", "same\n");
    const FileIdentity a = file_identity((dir / "a.txt").string());
    EXPECT_TRUE(a.exists);
    EXPECT_EQ(a, file_identity((dir.path / "." / "a.txt").string()));
    EXPECT_NE(a, file_identity((dir / "b.txt").string()));
    EXPECT_TRUE(file_identity(dir.path.string()).exists);
    EXPECT_FALSE(file_identity((dir / "missing.txt").string()).exists);
}

} // namespace
} // namespace gw
