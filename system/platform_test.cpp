#include "system/platform.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The processors counted are those of the process's affinity: one when it is pinned to one.
TEST(Platform, UsableProcessorsFollowTheAffinity) {
    EXPECT_GE(usable_processors(), 1u);
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu() >= 0 ? sched_getcpu() : 0, &one);
        if (sched_setaffinity(0, sizeof one, &one) != 0) _exit(3);
        _exit(usable_processors() == 1 ? 0 : 1);
    }
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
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
