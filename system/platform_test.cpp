#include "system/platform.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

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

} // namespace
} // namespace gw
