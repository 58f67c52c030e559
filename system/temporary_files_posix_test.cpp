#include "system/temporary_files.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "system/replace_file.hpp"
#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

using testing::file_names;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// An interrupt in the middle of a replacement leaves the original as it was and no temporary
// file, and the process still ends by the signal it got.
TEST(TemporaryFiles, AnInterruptRemovesTheTemporaryFilesAndEndsBySignal) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        TempDir dir;
        write_file(dir / "map.ci", "original\n");
        const pid_t child = fork();
        if (child == 0) {
            name_temporary_files("conarc");
            FileReplacement map;
            begin_replacement(map, (dir / "map.ci").string(), IoPlace{69, "map.ci"});
            write_replacement(map, std::string(200000, 'x')); // reaches the temporary file
            FileReplacement other;
            begin_replacement(other, (dir / "new.ci").string(), IoPlace{70, "new.ci"});
            write_replacement(other, "y\n");
            if (file_names(dir.path).size() != 3) _exit(3); // the original and two temporaries
            std::raise(signal_number);
            _exit(4);
        }
        int raw = 0;
        ASSERT_EQ(waitpid(child, &raw, 0), child);
        ASSERT_TRUE(WIFSIGNALED(raw)) << "signal " << signal_number << ", exit " << raw;
        EXPECT_EQ(WTERMSIG(raw), signal_number);
        EXPECT_EQ(file_names(dir.path), std::set<std::string>{"map.ci"});
        EXPECT_EQ(read_file(dir / "map.ci"), "original\n");
    }
}

} // namespace
} // namespace gw
