/*
 * Exercises unit files and whole-file replacement against real files in temporary folders,
 * checking the text that was read or written and the run-time stops. Where a stop is expected, the
 * call runs inside rethrow_as_stop, which turns it into a Stop whose status and error text can be
 * compared. Each table is declared after its TempDir and so is destroyed first, closing its files
 * while the folder object still exists.
 */
#include "textio/unit_table.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "system/replace_file.hpp"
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
    // After this call `first` no longer stands for an open file, so only `second` is written to.
    UnitFile* second = open_unit(table, 20, (dir / "b.txt").string(), FileMode::WriteText);
    ASSERT_NE(second, nullptr);
    write_text(*second, "two\n");
    EXPECT_EQ(contents(dir / "a.txt"), "one\n"); // flushed and closed
    // Closing comes before the check of b.txt because written text may stay buffered until then.
    close_unit(table, 20);
    EXPECT_EQ(find_unit(table, 20), nullptr);
    EXPECT_EQ(contents(dir / "b.txt"), "two\n");
}

TEST(UnitTable, ReadsLinesWithoutTheirEnds) {
    testing::TempDir dir;
    // Four lines: one ended by a carriage return and line feed, one by a line feed alone, an empty
    // one, and a last one with no line end.
    testing::write_file(dir / "in.txt", "a\r\nb\n\nlast");
    UnitTable table;
    UnitFile* file = open_unit(table, 10, (dir / "in.txt").string(), FileMode::ReadText);
    ASSERT_NE(file, nullptr);
    std::string line;
    std::vector<std::string> lines;
    while (read_text_line(*file, line)) lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "", "last"}));
    // The reads above ran to the end of the file, so this also shows that reading can start again
    // from there.
    rewind_unit(*file);
    ASSERT_TRUE(read_text_line(*file, line));
    EXPECT_EQ(line, "a");
}

// Every line of `bytes` read with `keep` and `beyond`, or the refusal that ends the reading.
struct BoundedReads {
    std::vector<std::string> lines;
    // Empty when reading reached the end of the file.
    std::string refusal;
};
// Lines read before a refusal are kept, since `reads` lives outside the try block; the refused
// line itself is not among them.
BoundedReads read_bounded(std::string_view bytes, std::size_t keep, LongLine beyond) {
    testing::TempDir dir;
    UnitTable table;
    UnitFile& file = open_unit_or_raise(table, 10, dir.write("in.txt", bytes), FileMode::ReadText);
    BoundedReads reads;
    std::string line;
    try {
        gw::testing::rethrow_as_stop([&] {
            while (read_text_line(file, line, keep, beyond)) reads.lines.push_back(line);
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        // The message starts with the file's path, which depends on the temporary folder, so only
        // the part from the line number on is compared.
        reads.refusal = stop.error_text.substr(stop.error_text.find(", line"));
    }
    return reads;
}

TEST(UnitTable, BoundedReadsKeepTheirBufferAndReadOnToTheLineEnd) {
    using Lines = std::vector<std::string>;
    // With `keep` 3, "abcdef" gives "abc", while "xy\rz" gives "xy\r" because a carriage return
    // inside a line is an ordinary character. Under Refuse a tab is not a blank, so "abc \t" is
    // refused although "abc   " passes. The bytes holding NULs are built with an explicit length,
    // as a plain literal would end at the first NUL.
    const struct Case {
        std::string bytes;
        std::size_t keep;
        LongLine beyond;
        Lines lines;
        std::string refusal;
    } cases[] = {
        // Cut: the rest of a longer line is dropped and the next line is read whole.
        {"abcdef\r\nab\r\n\nxy\rz\nlast\r", 3, LongLine::Cut, {"abc", "ab", "", "xy\r", "las"}, ""},
        {"abc\r\r\n", 10, LongLine::Cut, {"abc\r"}, ""}, // only the last carriage return goes
        {"one\ntwo", 0, LongLine::Cut, {"", ""}, ""},    // lines read over
        {std::string("a\0b\n\0", 5), 10, LongLine::Cut, {std::string("a\0b", 3), {"\0", 1}}, ""},
        // Refuse: blanks beyond the buffer are dropped; other text is refused at its line.
        {"abc   \r\nabc\n", 3, LongLine::Refuse, {"abc", "abc"}, ""},
        {"abc\nabcd\nnever read\n",
         3,
         LongLine::Refuse,
         {"abc"},
         ", line 2: longer than 3 characters"},
        {"abc \t\n", 3, LongLine::Refuse, {}, ", line 1: longer than 3 characters"},
        // The default keeps whole lines.
        {std::string(5000, 'x') + "\n",
         TEXT_LINE_CEILING,
         LongLine::Refuse,
         {std::string(5000, 'x')},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        const BoundedReads reads = read_bounded(c.bytes, c.keep, c.beyond);
        EXPECT_EQ(reads.lines, c.lines);
        EXPECT_EQ(reads.refusal, c.refusal);
    }
}

TEST(UnitTable, TheLineCeilingEndsEndlessLines) {
    // A line of exactly the ceiling is read, whatever the buffer; one character more is not.
    testing::TempDir dir;
    std::string bytes(TEXT_LINE_CEILING, 'x');
    // The carriage return belongs to the line end and does not count, so this line has exactly
    // 67108864 characters.
    bytes += "\r\nnext\n";
    UnitTable table;
    UnitFile& file = open_unit_or_raise(table, 10, dir.write("in.txt", bytes), FileMode::ReadText);
    bytes = {};
    std::string line;
    // The ceiling applies to the whole line, not to the 4 characters kept.
    ASSERT_TRUE(read_text_line(file, line, 4, LongLine::Cut));
    EXPECT_EQ(line, "xxxx");
    ASSERT_TRUE(read_text_line(file, line));
    EXPECT_EQ(line, "next");

    // A device that never ends a line, with every way of reading it.
    UnitFile& endless = open_unit_or_raise(table, 11, "/dev/zero", FileMode::ReadText);
    // The sizes rise because `line` is shared: room grown for the ceiling could otherwise outlast
    // that pass and break the smaller bounds checked below.
    for (const std::size_t keep : {std::size_t{0}, std::size_t{128}, TEXT_LINE_CEILING}) {
        try {
            gw::testing::rethrow_as_stop([&] {
                read_text_line(endless, line, keep, LongLine::Cut);
                FAIL() << "no stop";
            });
        } catch (const gw::testing::Stop& stop) {
            EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
            // The same file is read on in each pass, so the line number is taken from lines_read,
            // which already counts the refused line.
            EXPECT_EQ(stop.error_text, "file /dev/zero, line " +
                                           std::to_string(endless.lines_read) +
                                           ": longer than 67108864 characters, the longest "
                                           "line that is read");
        }
        EXPECT_LE(line.capacity(), std::max<std::size_t>(keep, 256)); // no more room than kept
    }
}

TEST(UnitTable, ALineHeadLeavesTheRestToItsCaller) {
    testing::TempDir dir;
    UnitTable table;
    UnitFile& file = open_unit_or_raise(table, 10, dir.write("in.txt", "abc   \nabcdef\r\nnext"),
                                        FileMode::ReadText);
    std::string line;
    EXPECT_EQ(read_text_line_head(file, line, 3), LineHead::Whole);
    EXPECT_EQ(line, "abc");
    // The "d" is read and dropped here, leaving "ef" and the line end for read_rest_of_line.
    EXPECT_EQ(read_text_line_head(file, line, 3), LineHead::Longer);
    EXPECT_EQ(line, "abc");
    read_rest_of_line(file);
    EXPECT_EQ(read_text_line_head(file, line, 3), LineHead::Longer); // the last line
    EXPECT_EQ(line, "nex");
    read_rest_of_line(file); // up to the end of the file
    // Reading over a rest does not count as another line.
    EXPECT_EQ(file.lines_read, 3);
    EXPECT_EQ(read_text_line_head(file, line, 3), LineHead::End);
}

TEST(UnitTable, MissingFilesAndOpenErrors) {
    testing::TempDir dir;
    UnitTable table;
    EXPECT_EQ(open_unit(table, 10, (dir / "none.txt").string(), FileMode::ReadText), nullptr);
    // A folder is not a file to read from.
    EXPECT_EQ(open_unit(table, 10, dir.path.string(), FileMode::ReadText), nullptr);
    EXPECT_EQ(open_unit(table, 10, dir.path.string(), FileMode::ReadBinary), nullptr);
    try {
        gw::testing::rethrow_as_stop([&] {
            // The folder "no" does not exist, so even a mode that creates files fails.
            open_unit_or_raise(table, 30, (dir / "no" / "such.txt").string(), FileMode::WriteText);
            FAIL() << "no stop";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
        EXPECT_NE(stop.error_text.find("open error on unit 30"), std::string::npos);
    }
}

TEST(ReplaceFile, ReplacesWholeOrLeavesTheOriginal) {
    testing::TempDir dir;
    const auto path = dir / "sim.txt";
    testing::write_file(path, "old\n");
    replace_file_contents(path.string(), "new\n", IoPlace{12, "sim.txt"});
    EXPECT_EQ(contents(path), "new\n");
    // Counts the folder's entries, so it has to run before "locked" is created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path),
                            std::filesystem::directory_iterator()),
              1); // no temporary file is left behind
    // A file in a folder that cannot be written to keeps its content.
    const auto locked = dir / "locked";
    std::filesystem::create_directory(locked);
    testing::write_file(locked / "sim.txt", "old\n");
    // Only the folder loses write permission; sim.txt itself could still be written in place. The
    // stop expected below therefore depends on the replacement needing to change the folder.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    if (std::FILE* probe = std::fopen((locked / "probe").string().c_str(), "w")) {
        std::fclose(probe); // running as a user whom permissions do not stop
        std::filesystem::remove(locked / "probe");
    } else {
        EXPECT_THROW(gw::testing::rethrow_as_stop([&] {
                         replace_file_contents((locked / "sim.txt").string(), "new\n", {});
                     }),
                     gw::testing::Stop);
        EXPECT_EQ(contents(locked / "sim.txt"), "old\n");
    }
    // Gives write permission back so that the folder's entries can be removed. The checks above
    // are non-fatal, so a failed one still reaches this line.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

} // namespace
} // namespace gw
