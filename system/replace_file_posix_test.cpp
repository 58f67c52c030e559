#include "system/replace_file.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <csignal>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr IoPlace PLACE{13, "out.txt"};

std::set<std::string> names_in(const TempDir& dir) {
    return testing::file_names(dir.path);
}

// How `body` ends: status 0 when it throws nothing.
gw::testing::Stop stop_of(const std::function<void()>& body) {
    gw::testing::Stop stop = gw::testing::outcome_of(body);
    if (stop.status < 0) stop.status = EXIT_NORMAL;
    return stop;
}

bool is_error(const gw::testing::Stop& stop, std::string_view kind) {
    return stop.status == EXIT_RUNTIME_ERROR &&
           stop.error_text.find(std::string(kind) + " on unit 13, file out.txt") !=
               std::string::npos;
}

// Exit statuses of a child run by in_child().
constexpr int CHILD_NO_STOP = 0;
constexpr int CHILD_OPEN_ERROR = 10;
constexpr int CHILD_WRITE_ERROR = 11;
constexpr int CHILD_OTHER_STOP = 12;
constexpr int CHILD_NO_USER = 13;

// Runs `body` in a child process, after `setup` there (a failed setup: CHILD_NO_USER), and
// returns how it ended.
int in_child(const std::function<bool()>& setup, const std::function<void()>& body) {
    const pid_t child = fork();
    if (child == 0) {
        if (!setup()) _exit(CHILD_NO_USER);
        const gw::testing::Stop stop = stop_of(body);
        if (stop.status == EXIT_NORMAL) _exit(CHILD_NO_STOP);
        if (stop.error_text.find("open error") != std::string::npos) _exit(CHILD_OPEN_ERROR);
        if (stop.error_text.find("write error") != std::string::npos) _exit(CHILD_WRITE_ERROR);
        _exit(CHILD_OTHER_STOP);
    }
    int raw = 0;
    if (child < 0 || waitpid(child, &raw, 0) != child || !WIFEXITED(raw)) return -1;
    return WEXITSTATUS(raw);
}

// In the child: become the unprivileged user "nobody" when running as the superuser, whom
// permissions do not stop.
bool as_ordinary_user() {
    if (geteuid() != 0) return true;
    return setgroups(0, nullptr) == 0 && setresgid(65534, 65534, 65534) == 0 &&
           setresuid(65534, 65534, 65534) == 0;
}

// A null (minor 3) or full (minor 7) device: a node of its own in `dir` where this process may
// make one (the superuser), so that a fault cannot replace the system's device; otherwise the
// system's, which an ordinary user cannot replace. Empty when neither is there.
std::string device_path(const TempDir& dir, const std::string& name, unsigned minor) {
    const fs::path own = dir / name;
    if (mknod(own.c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0) return own.string();
    if (geteuid() == 0 || !fs::is_character_file("/dev/" + name)) return {};
    return "/dev/" + name;
}

TEST(ReplaceFileContents, RegularFileGetsTheExactBytesAndKeepsItsPermissions) {
    TempDir dir;
    write_file(dir / "out.txt", "old\n");
    fs::permissions(dir / "out.txt",
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    std::string bytes("a\r\nb\0c\n", 7);
    bytes += std::string(300000, 'x'); // more than one write
    replace_file_contents((dir / "out.txt").string(), bytes, PLACE);
    EXPECT_EQ(read_file(dir / "out.txt"), bytes);
    EXPECT_EQ(fs::status(dir / "out.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names_in(dir), std::set<std::string>{"out.txt"});
}

// The superuser can give the new file the original's owner and group; so the test needs it.
TEST(ReplaceFileContents, RegularFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file another owner";
    TempDir dir;
    for (const bool in_pieces : {false, true}) {
        write_file(dir / "out.txt", "old\n");
        ASSERT_EQ(::chown((dir / "out.txt").c_str(), 65534, 65534), 0);
        if (in_pieces) {
            FileReplacement out;
            begin_replacement(out, (dir / "out.txt").string(), PLACE);
            write_replacement(out, "new\n");
            finish_replacement(out);
        } else {
            replace_file_contents((dir / "out.txt").string(), "new\n", PLACE);
        }
        struct stat info {};
        ASSERT_EQ(::stat((dir / "out.txt").c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, 65534u) << in_pieces;
        EXPECT_EQ(info.st_gid, 65534u) << in_pieces;
        EXPECT_EQ(read_file(dir / "out.txt"), "new\n");
    }
}

TEST(ReplaceFileContents, LinkChainRewritesItsFinalTargetAndStaysALink) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    write_file(dir / "sub" / "real.txt", "old\n");
    fs::permissions(dir / "sub" / "real.txt", fs::perms::owner_read | fs::perms::owner_write);
    // Each relative target counts from the folder of its own link.
    fs::create_symlink("real.txt", dir / "sub" / "inner");
    fs::create_symlink("sub/inner", dir / "out.txt");
    replace_file_contents((dir / "out.txt").string(), "new\n", PLACE);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "out.txt")));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "sub" / "inner")));
    EXPECT_EQ(read_file(dir / "sub" / "real.txt"), "new\n");
    EXPECT_EQ(fs::status(dir / "sub" / "real.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"out.txt", "sub"}));
    EXPECT_EQ(testing::file_names(dir / "sub"), (std::set<std::string>{"inner", "real.txt"}));
}

// A link whose target is missing creates the target, as opening the name for writing does
// for the programs that write through units; a target in a missing folder is the open error.
TEST(ReplaceFileContents, DanglingLinkCreatesItsTargetInAnExistingFolder) {
    TempDir dir;
    fs::create_symlink("made.txt", dir / "out.txt");
    replace_file_contents((dir / "out.txt").string(), "new\n", PLACE);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "out.txt")));
    EXPECT_EQ(read_file(dir / "made.txt"), "new\n");

    TempDir other;
    fs::create_symlink("nofolder/made.txt", other / "out.txt");
    EXPECT_TRUE(is_error(
        stop_of([&] { replace_file_contents((other / "out.txt").string(), "new\n", PLACE); }),
        "open error"));
    EXPECT_EQ(names_in(other), std::set<std::string>{"out.txt"});

    TempDir loop;
    fs::create_symlink("out.txt", loop / "out.txt");
    EXPECT_TRUE(is_error(
        stop_of([&] { replace_file_contents((loop / "out.txt").string(), "new\n", PLACE); }),
        "open error"));
}

TEST(ReplaceFileContents, FifoIsWrittenDirectly) {
    TempDir dir;
    const fs::path fifo = dir / "out.txt";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string received;
    std::thread reader([&] { received = read_file(fifo); });
    const gw::testing::Stop stop =
        stop_of([&] { replace_file_contents(fifo.string(), "through the pipe\n", PLACE); });
    if (stop.status != EXIT_NORMAL) write_file(fifo, ""); // lets the reader go
    reader.join();
    EXPECT_EQ(stop.status, EXIT_NORMAL) << stop.error_text;
    EXPECT_EQ(received, "through the pipe\n");
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(names_in(dir), std::set<std::string>{"out.txt"});
}

TEST(ReplaceFileContents, DevicesAreWrittenDirectlyAndAFullOneIsTheWriteError) {
    TempDir dir;
    const std::string null_device = device_path(dir, "null", 3);
    const std::string full_device = device_path(dir, "full", 7);
    if (null_device.empty() || full_device.empty()) GTEST_SKIP() << "no device nodes here";
    const gw::testing::Stop to_null =
        stop_of([&] { replace_file_contents(null_device, "anything\n", PLACE); });
    EXPECT_EQ(to_null.status, EXIT_NORMAL) << to_null.error_text;
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(null_device)));

    EXPECT_TRUE(is_error(stop_of([&] { replace_file_contents(full_device, "x\n", PLACE); }),
                         "write error"));
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(full_device)));

    // A link to a device reaches the device.
    fs::create_symlink(full_device, dir / "out.txt");
    EXPECT_TRUE(
        is_error(stop_of([&] { replace_file_contents((dir / "out.txt").string(), "x\n", PLACE); }),
                 "write error"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "out.txt")));
    EXPECT_TRUE(fs::is_character_file(fs::symlink_status(full_device)));
}

TEST(ReplaceFileContents, FolderIsTheOpenError) {
    TempDir dir;
    fs::create_directory(dir / "out.txt");
    write_file(dir / "out.txt" / "inside", "kept\n");
    EXPECT_TRUE(is_error(
        stop_of([&] { replace_file_contents((dir / "out.txt").string(), "new\n", PLACE); }),
        "open error"));
    EXPECT_TRUE(fs::is_directory(dir / "out.txt"));
    EXPECT_EQ(read_file(dir / "out.txt" / "inside"), "kept\n");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"out.txt"});
}

// A read-only file is refused for a user whom permissions stop (checked as "nobody" when the
// tests run as the superuser), in a folder that user may write; the superuser replaces it, as
// opening it for writing would let him, and it stays read-only.
TEST(ReplaceFileContents, ReadOnlyFileIsRefusedWhereOpeningItForWritingIsRefused) {
    TempDir dir;
    fs::permissions(dir.path, fs::perms::all);
    const fs::path locked = dir / "out.txt";
    write_file(locked, "old\n");
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const int replaced =
        in_child(as_ordinary_user, [&] { replace_file_contents(locked.string(), "new\n", PLACE); });
    const int checked =
        in_child(as_ordinary_user, [&] { check_output_writable(locked.string(), PLACE); });
    if (replaced == CHILD_NO_USER) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(replaced, CHILD_OPEN_ERROR);
    EXPECT_EQ(checked, CHILD_OPEN_ERROR);
    EXPECT_EQ(read_file(locked), "old\n");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"out.txt"});

    // Through a link, the same.
    fs::create_symlink("out.txt", dir / "link.txt");
    EXPECT_EQ(in_child(as_ordinary_user,
                       [&] { replace_file_contents((dir / "link.txt").string(), "new\n", PLACE); }),
              CHILD_OPEN_ERROR);
    EXPECT_EQ(read_file(locked), "old\n");

    if (geteuid() == 0) {
        replace_file_contents(locked.string(), "new\n", PLACE);
        EXPECT_EQ(read_file(locked), "new\n");
        EXPECT_EQ(fs::status(locked).permissions(),
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_NO_THROW(check_output_writable(locked.string(), PLACE));
    }
}

// A name that does not exist, a device and a FIFO pass the check (a FIFO is not opened, so a
// reader waiting on it sees no writer come and go); a folder does not.
TEST(ReplaceFileContents, CheckPassesWhatOpeningReportsItselfButNotAFolder) {
    TempDir dir;
    EXPECT_NO_THROW(check_output_writable((dir / "new.txt").string(), PLACE));
    const std::string null_device = device_path(dir, "null", 3);
    if (!null_device.empty()) {
        EXPECT_NO_THROW(check_output_writable(null_device, PLACE));
    }
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0644), 0);
    EXPECT_NO_THROW(check_output_writable((dir / "fifo").string(), PLACE));
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(dir / "fifo")));
    fs::create_directory(dir / "folder");
    EXPECT_TRUE(is_error(stop_of([&] { check_output_writable((dir / "folder").string(), PLACE); }),
                         "open error"));
}

TEST(ReplaceFileContents, FolderThatCannotTakeTheTemporaryFileKeepsTheOriginal) {
    TempDir dir;
    fs::create_directory(dir / "locked");
    fs::permissions(dir.path, fs::perms::all);
    write_file(dir / "locked" / "out.txt", "old\n");
    fs::permissions(dir / "locked" / "out.txt", fs::perms::all);
    fs::permissions(dir / "locked", fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    const int status = in_child(as_ordinary_user, [&] {
        replace_file_contents((dir / "locked" / "out.txt").string(), "new\n", PLACE);
    });
    if (status == CHILD_NO_USER) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(status, CHILD_OPEN_ERROR);
    EXPECT_EQ(read_file(dir / "locked" / "out.txt"), "old\n");
    EXPECT_EQ(testing::file_names(dir / "locked"), std::set<std::string>{"out.txt"});
}

// A write that fails half-way (here the file size limit) leaves the original and no
// temporary file.
TEST(ReplaceFileContents, FailedWriteKeepsTheOriginalAndRemovesTheTemporary) {
    TempDir dir;
    write_file(dir / "out.txt", "old\n");
    const int status = in_child(
        [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100, 100};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        [&] { replace_file_contents((dir / "out.txt").string(), std::string(1000, 'x'), PLACE); });
    EXPECT_EQ(status, CHILD_WRITE_ERROR);
    EXPECT_EQ(read_file(dir / "out.txt"), "old\n");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"out.txt"});
}

// ---- A replacement written in pieces ------------------------------------------------------

TEST(FileReplacement, PiecesReplaceTheTargetAtTheEndOnly) {
    TempDir dir;
    write_file(dir / "real.txt", "old\n");
    fs::permissions(dir / "real.txt", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink("real.txt", dir / "out.txt");
    std::string expected;
    {
        FileReplacement out;
        begin_replacement(out, (dir / "out.txt").string(), PLACE);
        for (int i = 0; i < 5000; ++i) {
            const std::string piece = "line " + std::to_string(i) + std::string("\0\r\n", 3);
            write_replacement(out, piece);
            expected += piece;
        }
        const std::string large(3 * REPLACEMENT_BUFFER_BYTES + 7, 'x');
        write_replacement(out, large);
        expected += large;
        write_replacement(out, "end\n");
        expected += "end\n";
        // Until the end the target is as it was; the text waits beside it.
        EXPECT_EQ(read_file(dir / "real.txt"), "old\n");
        EXPECT_EQ(names_in(dir).size(), 3u);
        finish_replacement(out);
    }
    EXPECT_EQ(read_file(dir / "real.txt"), expected);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "out.txt")));
    EXPECT_EQ(fs::status(dir / "real.txt").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"out.txt", "real.txt"}));

    // A replacement left unfinished (a stop) leaves the file and no temporary file.
    {
        FileReplacement out;
        begin_replacement(out, (dir / "new.txt").string(), PLACE);
        write_replacement(out, std::string(2 * REPLACEMENT_BUFFER_BYTES, 'y'));
    }
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"out.txt", "real.txt"}));

    // A name that cannot be followed (a loop of links) is reported at the end only.
    fs::create_symlink("loop_b", dir / "loop_a");
    fs::create_symlink("loop_a", dir / "loop_b");
    {
        FileReplacement out;
        begin_replacement(out, (dir / "loop_a").string(), PLACE);
        write_replacement(out, "text\n");
        EXPECT_TRUE(is_error(stop_of([&] { finish_replacement(out); }), "open error"));
    }
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"loop_a", "loop_b", "out.txt", "real.txt"}));

    // A device is written at the end, directly.
    const std::string null_device = device_path(dir, "null", 3);
    if (!null_device.empty()) {
        FileReplacement out;
        begin_replacement(out, null_device, PLACE);
        write_replacement(out, std::string(2 * REPLACEMENT_BUFFER_BYTES, 'z'));
        EXPECT_NO_THROW(finish_replacement(out));
        EXPECT_TRUE(fs::is_character_file(null_device));
    }
}

// The errors come from finish_replacement, as replace_file_contents gives them for the whole
// text: the target that may not be written, the folder that cannot take the temporary file,
// a write that fails half-way. Each leaves the original and no temporary file.
TEST(FileReplacement, FailuresAreRaisedAtTheEndAndKeepTheOriginal) {
    TempDir dir;
    fs::permissions(dir.path, fs::perms::all);
    fs::create_directory(dir / "locked");
    write_file(dir / "locked" / "out.txt", "old\n");
    fs::permissions(dir / "locked" / "out.txt", fs::perms::all);
    fs::permissions(dir / "locked", fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
    write_file(dir / "read_only.txt", "old\n");
    fs::permissions(dir / "read_only.txt", fs::perms::owner_read | fs::perms::others_read);
    write_file(dir / "out.txt", "old\n");
    fs::permissions(dir / "out.txt", fs::perms::all);
    const auto streamed = [](const fs::path& path) {
        return [path] {
            FileReplacement out;
            begin_replacement(out, path.string(), PLACE);
            write_replacement(out, std::string(200000, 'x'));
            finish_replacement(out);
        };
    };
    const int read_only = in_child(as_ordinary_user, streamed(dir / "read_only.txt"));
    if (read_only == CHILD_NO_USER) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(read_only, CHILD_OPEN_ERROR);
    EXPECT_EQ(in_child(as_ordinary_user, streamed(dir / "locked" / "out.txt")), CHILD_OPEN_ERROR);
    const int failed_write = in_child(
        [] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{100, 100};
            return setrlimit(RLIMIT_FSIZE, &limit) == 0;
        },
        streamed(dir / "out.txt"));
    EXPECT_EQ(failed_write, CHILD_WRITE_ERROR);
    for (const char* name : {"read_only.txt", "out.txt"}) EXPECT_EQ(read_file(dir / name), "old\n");
    EXPECT_EQ(read_file(dir / "locked" / "out.txt"), "old\n");
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"locked", "out.txt", "read_only.txt"}));
    EXPECT_EQ(testing::file_names(dir / "locked"), std::set<std::string>{"out.txt"});
}

} // namespace
} // namespace gw
