/*
 * Checks that reading free-form numbers in large blocks gives the same floats as reading them line
 * by line, and that each way a read can end is reported. The first test writes a file larger than
 * one block and compares both readers value by value. The second feeds short texts through one
 * helper and looks at the status, the count of values read and the reported word.
 */
#include "gridbuild/free_form_blocks.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

using testing::TempDir;

// A file of `count` values i / 8 for i = 1, 2, ..., one line per 50 values.
std::string numbered_values(std::size_t count) {
    // Value i is written as "i.125", which a float holds exactly for the counts used here, so the
    // tests can compare without a tolerance.
    std::string text;
    for (std::size_t i = 1; i <= count; ++i) {
        text += std::to_string(i) + ".125";
        text += i % 50 == 0 ? "\n" : "  ";
    }
    return text;
}

TEST(FreeFormBlocks, BlocksGiveTheValuesOfTheLines) {
    TempDir dir;
    const std::size_t count = 200000; // about 2 MB: words cross block boundaries
    // The count is a multiple of 50, so "tail words" stands on a line of its own; both readers
    // must stop before they take it as a value.
    const std::string name = dir.write("values.txt", numbered_values(count) + "tail words\n");
    UnitTable units;
    std::vector<float> blocks(count);
    std::vector<float> lines(count);
    std::vector<char> buffer;
    {
        FreeFormFeed read(count);
        EXPECT_EQ(read_free_form_blocks(*open_unit(units, 10, name, FileMode::ReadText), read,
                                        blocks, buffer),
                  FreeFormBlocks::Done);
    }
    {
        FreeFormFeed read(count);
        UnitFile& file = *open_unit(units, 11, name, FileMode::ReadText);
        std::string line;
        while (!read.ended() && read_text_line(file, line))
            feed_free_form(read, lines, line, FreeFormDialect::Numbers);
        EXPECT_TRUE(read.complete());
    }
    EXPECT_EQ(blocks, lines);
    EXPECT_EQ(blocks[0], 1.125f);
    EXPECT_EQ(blocks[count - 1], static_cast<float>(count) + 0.125f);
}

TEST(FreeFormBlocks, BlocksReportTheEndAndBadWords) {
    TempDir dir;
    UnitTable units;
    std::vector<char> buffer;
    std::vector<float> values(4);
    const auto status = [&](const std::string& text, FreeFormFeed& read) {
        const std::string name = dir.write("v.txt", text);
        return read_free_form_blocks(*open_unit(units, 10, name, FileMode::ReadText), read, values,
                                     buffer);
    };
    {
        FreeFormFeed read(values.size());
        // No separator follows the "3", so it is held back until a read gives no more bytes and is
        // fed then as the third value.
        EXPECT_EQ(status("1 2\n3", read), FreeFormBlocks::End);
        EXPECT_EQ(read.next, 3u);
    }
    {
        FreeFormFeed read(values.size());
        EXPECT_EQ(status("1 2 3 4", read), FreeFormBlocks::Done); // no line end after the last
    }
    {
        FreeFormFeed read(values.size());
        EXPECT_EQ(status("1 2 three 4\n", read), FreeFormBlocks::BadValue);
        EXPECT_EQ(read.bad_word, "three");
    }
    {
        FreeFormFeed read(values.size());
        EXPECT_EQ(status("1 " + std::string(80, '8') + "x 3 4\n", read), FreeFormBlocks::BadValue);
        EXPECT_EQ(read.bad_word, std::string(64, '8')); // its first 64 characters
    }
    {
        FreeFormFeed read(values.size());
        // The word cannot fit even after it is moved to the start of the block, so no separator is
        // found in a full block.
        EXPECT_EQ(status("1 " + std::string(FREE_FORM_BLOCK_BYTES + 10, '7') + " 3 4\n", read),
                  FreeFormBlocks::BadValue); // a word longer than the block
    }
}

} // namespace
} // namespace gw
