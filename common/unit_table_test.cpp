/*
 * Tests the unit table and the file replacement on real files in temporary folders. The unit tests
 * write through one unit and read the result back from disk, or read a prepared file line by line.
 * The replacement test checks both outcomes: new content with nothing left beside it, and old
 * content after a failure.
 */
#include "common/unit_table.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/replace_file.hpp"
#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

std::string contents(const std::filesystem::path& path) {
    return testing::read_file(path);
}

TEST(UnitTable, OpeningAUnitAgainClosesTheEarlierFile) {
    testing::TempDir dir;
    UnitTable table;
    UnitFile* first = open_unit(table, 20, (dir / "a.txt").string(), FileMode::WriteText);
    ASSERT_NE(first, nullptr);
    write_text(*first, "one\n");
    UnitFile* second = open_unit(table, 20, (dir / "b.txt").string(), FileMode::WriteText);
    ASSERT_NE(second, nullptr);
    write_text(*second, "two\n");
    // Read while unit 20 is still open on b.txt, so the text can only be there if the second
    // open_unit closed a.txt. From that call on, `first` must not be used.
    EXPECT_EQ(contents(dir / "a.txt"), "one\n"); // flushed and closed
    close_unit(table, 20);
    EXPECT_EQ(find_unit(table, 20), nullptr);
    EXPECT_EQ(contents(dir / "b.txt"), "two\n");
}

TEST(UnitTable, ReadsLinesWithoutTheirEnds) {
    testing::TempDir dir;
    // Covers four cases at once: a carriage return before the line end, a plain line end, an empty
    // line, and a last line without a line end.
    testing::write_file(dir / "in.txt", "a\r\nb\n\nlast");
    UnitTable table;
    UnitFile* file = open_unit(table, 10, (dir / "in.txt").string(), FileMode::ReadText);
    ASSERT_NE(file, nullptr);
    std::string line;
    std::vector<std::string> lines;
    while (read_text_line(*file, line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "last"}));
    // The loop above ran into the end of the file, so this also checks that reading works again
    // after that.
    rewind_unit(*file);
    ASSERT_TRUE(read_text_line(*file, line));
    EXPECT_EQ(line, "a");
}

TEST(UnitTable, MissingFilesAndOpenErrors) {
    testing::TempDir dir;
    UnitTable table;
    EXPECT_EQ(open_unit(table, 10, (dir / "none.txt").string(), FileMode::ReadText), nullptr);
    // A folder is not a file to read from.
    EXPECT_EQ(open_unit(table, 10, dir.path.string(), FileMode::ReadText), nullptr);
    // On Linux, fopen can open a folder for reading and only the later read fails, so a null
    // result needs more than a successful fopen.
    EXPECT_EQ(open_unit(table, 10, dir.path.string(), FileMode::ReadBinary), nullptr);
    try {
        // Write mode creates a file but not its folder; "no" does not exist, so the open must
        // fail.
        open_unit_or_raise(table, 30, (dir / "no" / "such.txt").string(), FileMode::WriteText);
        FAIL() << "no stop";
    } catch (const ProgramStop& stop) {
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
        EXPECT_NE(stop.error_text.find("open error on unit 30"), std::string::npos);
    }
}

TEST(ReplaceFile, ReplacesWholeOrLeavesTheOriginal) {
    testing::TempDir dir;
    const auto path = dir / "sim.txt";
    testing::write_file(path, "old\n");
    // The file is found by the path alone; the IoPlace only supplies the unit and name for error
    // messages.
    replace_file_contents(path.string(), "new\n", IoPlace{12, "sim.txt"});
    EXPECT_EQ(contents(path), "new\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              1); // no temporary file is left behind
    // A file in a folder that cannot be written to keeps its content.
    const auto locked = dir / "locked";
    std::filesystem::create_directory(locked);
    testing::write_file(locked / "sim.txt", "old\n");
    // Without write permission the folder's files can still be read, but no temporary file can be
    // created in it.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    // The probe finds out whether the permissions bind this user. The superuser can write here
    // anyway, and the failure case is then skipped.
    if (std::FILE* probe = std::fopen((locked / "probe").string().c_str(), "w")) {
        std::fclose(probe); // running as a user whom permissions do not stop
        std::filesystem::remove(locked / "probe");
    } else {
        EXPECT_THROW(replace_file_contents((locked / "sim.txt").string(), "new\n", {}),
                     ProgramStop);
        EXPECT_EQ(contents(locked / "sim.txt"), "old\n");
    }
    // Gives back write permission, without which the folder's content could not be deleted. The
    // checks above are EXPECT, not ASSERT, so a failed one still gets here.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

} // namespace
} // namespace gw
