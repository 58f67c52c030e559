// Replacing a file on Windows: the file itself is replaced through the system's replace call,
// and a file marked read-only or held open by another program is refused, saying so, with the
// original kept and nothing left beside it.
#include "system/replace_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <windows.h>

#include "testsupport/program_runner.hpp"
#include "testsupport/stop_outcome.hpp"

namespace gw {
namespace {

namespace fs = std::filesystem;
using testing::file_names;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

constexpr IoPlace PLACE{13, "out.txt"};

// The console text of the run-time error that `body` raises, or empty when it raises none.
std::string error_of(const std::function<void()>& body) {
    const testing::Stop stop = testing::outcome_of(body);
    if (stop.status < 0) return {};
    EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR) << stop.error_text;
    return stop.error_text;
}

void replace_in_pieces(const fs::path& path, const std::string& text) {
    FileReplacement out;
    begin_replacement(out, path.string(), PLACE);
    write_replacement(out, text);
    finish_replacement(out);
}

TEST(ReplaceFileOnWindows, AnExistingFileGetsTheExactBytes) {
    TempDir dir;
    write_file(dir / "out.txt", "old\r\n");
    std::string bytes("a\r\nb\0c\n", 7);
    bytes += std::string(3 * REPLACEMENT_BUFFER_BYTES + 5, 'x');
    replace_file_contents((dir / "out.txt").string(), bytes, PLACE);
    EXPECT_EQ(read_file(dir / "out.txt"), bytes);
    replace_in_pieces(dir / "out.txt", "b\nc\n");
    EXPECT_EQ(read_file(dir / "out.txt"), "b\nc\n");
    // A Windows name, with back slashes and blanks.
    fs::create_directory(dir / "run 1");
    const std::string windows_name = dir.path.string() + "\\run 1\\new file.txt";
    replace_file_contents(windows_name, "new\n", PLACE);
    EXPECT_EQ(read_file(dir / "run 1" / "new file.txt"), "new\n");
    EXPECT_EQ(file_names(dir.path), (std::set<std::string>{"out.txt", "run 1"}));
    EXPECT_EQ(file_names(dir / "run 1"), std::set<std::string>{"new file.txt"});
}

TEST(ReplaceFileOnWindows, AReadOnlyFileIsRefusedSayingSo) {
    TempDir dir;
    const fs::path locked = dir / "out.txt";
    write_file(locked, "old\n");
    ASSERT_TRUE(SetFileAttributesW(locked.wstring().c_str(), FILE_ATTRIBUTE_READONLY));
    const std::function<void()> attempts[] = {
        [&] { replace_file_contents(locked.string(), "new\n", PLACE); },
        [&] { check_output_writable(locked.string(), PLACE); },
        [&] { replace_in_pieces(locked, std::string(2 * REPLACEMENT_BUFFER_BYTES, 'y')); },
    };
    for (const auto& attempt : attempts) {
        const std::string error = error_of(attempt);
        EXPECT_NE(error.find("open error on unit 13, file out.txt"), std::string::npos) << error;
        EXPECT_NE(error.find("the file is read-only"), std::string::npos) << error;
        EXPECT_EQ(read_file(locked), "old\n");
        EXPECT_EQ(file_names(dir.path), std::set<std::string>{"out.txt"});
    }
    ASSERT_TRUE(SetFileAttributesW(locked.wstring().c_str(), FILE_ATTRIBUTE_NORMAL));
}

TEST(ReplaceFileOnWindows, AFileOpenInAnotherProgramIsRefusedSayingSo) {
    TempDir dir;
    const fs::path held = dir / "out.txt";
    write_file(held, "old\n");
    // Held as a program holds a file it shares with nobody.
    const HANDLE other = CreateFileW(held.wstring().c_str(), GENERIC_READ, 0, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    for (const bool in_pieces : {false, true}) {
        const std::string error = error_of([&] {
            if (in_pieces)
                replace_in_pieces(held, "new\n");
            else
                replace_file_contents(held.string(), "new\n", PLACE);
        });
        EXPECT_NE(error.find("open error on unit 13, file out.txt"), std::string::npos) << error;
        EXPECT_NE(error.find("it is open in another program"), std::string::npos) << error;
        EXPECT_EQ(file_names(dir.path), std::set<std::string>{"out.txt"});
    }
    CloseHandle(other);
    EXPECT_EQ(read_file(held), "old\n");
    replace_file_contents(held.string(), "new\n", PLACE);
    EXPECT_EQ(read_file(held), "new\n");
}

TEST(ReplaceFileOnWindows, AFolderIsTheOpenError) {
    TempDir dir;
    fs::create_directory(dir / "out.txt");
    const std::string error =
        error_of([&] { replace_file_contents((dir / "out.txt").string(), "new\n", PLACE); });
    EXPECT_NE(error.find("open error on unit 13, file out.txt"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir / "out.txt"));
    EXPECT_EQ(file_names(dir.path), std::set<std::string>{"out.txt"});
}

// A replacement left unfinished (a stop) leaves the original and no temporary file.
TEST(ReplaceFileOnWindows, AnUnfinishedReplacementLeavesTheOriginal) {
    TempDir dir;
    write_file(dir / "out.txt", "old\n");
    {
        FileReplacement out;
        begin_replacement(out, (dir / "out.txt").string(), PLACE);
        write_replacement(out, std::string(2 * REPLACEMENT_BUFFER_BYTES, 'y'));
        EXPECT_EQ(file_names(dir.path).size(), 2u); // the text waits beside the original
    }
    EXPECT_EQ(read_file(dir / "out.txt"), "old\n");
    EXPECT_EQ(file_names(dir.path), std::set<std::string>{"out.txt"});
}

} // namespace
} // namespace gw
