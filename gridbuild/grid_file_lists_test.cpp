#include "cli/console.hpp"
#include "gridbuild/grid_file_lists.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/program_stop.hpp"
#include "gridbuild/gridbuild_limits_and_units.hpp"
#include "testsupport/program_runner.hpp"

namespace gw {
namespace {

using testing::TempDir;

// A grid file open through the grid file's line reader.
struct ListFile {
    TempDir dir;
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    UnitTable units;
    std::unique_ptr<LineReader> reader;
    std::unique_ptr<GridLines> lines;
    ValueList list;

    // `aux`, when given, is written as more.txt, and "@AUX@" in `text` stands for its path.
    explicit ListFile(std::string text, const std::string& aux = {}) {
        if (!aux.empty()) {
            const std::string path = dir.write("more.txt", aux);
            text.replace(text.find("@AUX@"), 5, path);
        }
        UnitFile* file =
            open_unit(units, GRID_UNIT, dir.write("grid.txt", text), FileMode::ReadText);
        reader = std::make_unique<LineReader>(shown_on(console), *file, gridbuild_line_reader());
        lines = std::make_unique<GridLines>(*reader);
    }
    std::vector<float> read(std::size_t n) {
        read_grid_file_list(*lines, n, list);
        return std::vector<float>(list.VALUES.begin(),
                                  list.VALUES.begin() + static_cast<std::ptrdiff_t>(list.count));
    }
    std::string next_line() {
        std::string line;
        next_grid_line(*lines, line);
        return line;
    }
};

TEST(ValueList, LinesOfNumbersEndAtTheCountAWordOrALineWithoutNumbers) {
    struct Case {
        const char* text;
        std::size_t n;
        std::vector<float> values;
        const char* next; // the line the next reader gets
    };
    const Case cases[] = {
        {"5\n6 7\nNROW= 3\n", 3, {5, 6, 7}, "NROW= 3"}, // the count reached: next line kept
        {"5\n6 7\nNROW= 3\n", 4, {5, 6, 7, 3}, "EOF"},  // a plain number goes on
        {"DX= 100.0\nNROW= 3\n", 4, {100}, "NROW= 3"},  // a label ends the list
        {"1 2\n\n3\n", 4, {1, 2}, "3"},                 // an empty line ends it, used up
        {"1 2 3\nnext\n", 2, {1, 2, 3}, "next"},        // a line may go beyond the count
        {"1 2 <END> 3\n4\n", 5, {1, 2}, "4"},           // a marker ends the list
        {"# comment\n1 ! 2\n3\n", 2, {1, 3}, "EOF"},    // comments are not read
        {"first\n", 0, {}, "first"},                    // nothing wanted: nothing read
        {"free\n1 2,3\n4 5 6 7\n8\n",
         5,
         {1, 2, 3, 4, 5},
         "8"}, // FREE: the rest of a line is passed over
        {"  FREE block\n1\n2\n3\nTOP\n", 3, {1, 2, 3}, "TOP"},
    };
    for (const Case& c : cases) {
        ListFile file(c.text);
        EXPECT_EQ(file.read(c.n), c.values) << c.text;
        EXPECT_EQ(file.next_line(), c.next) << c.text;
    }
}

TEST(ValueList, ALineGivesAtMost218Numbers) {
    std::string line;
    for (int i = 1; i <= 250; ++i) line += std::to_string(i) + " ";
    ListFile file(line + "\n1000 1001\nEND\n");
    const std::vector<float> values = file.read(300);
    ASSERT_EQ(values.size(), 220u);
    EXPECT_EQ(values[217], 218.0f);
    EXPECT_EQ(values[218], 1000.0f);
}

TEST(ValueList, CurrentLineIsTheLastLineRead) {
    ListFile file("1\nBOTTOM\n2 3\n4\nnext\n");
    file.read(12);
    EXPECT_EQ(file.list.current_line, "BOTTOM");
    file.read(3);
    EXPECT_EQ(file.list.current_line, "next"); // looked at and put back
    EXPECT_EQ(file.next_line(), "next");
}

TEST(ValueList, FreeBlockWithAWordThatIsNoNumberHasNoValues) {
    ListFile file("Free\n1 2 x 4\n5\n");
    EXPECT_TRUE(file.read(4).empty());
    EXPECT_EQ(file.list.current_line, "FREE");
}

TEST(ValueList, FreeBlockCutByTheEndOfTheFileIsARunTimeError) {
    ListFile file("FREE\n1 2\n3\n");
    try {
        gw::testing::rethrow_as_stop([&] {
            file.read(4);
            ADD_FAILURE() << "no stop";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
        EXPECT_NE(stop.error_text.find("end of file"), std::string::npos) << stop.error_text;
        EXPECT_NE(stop.error_text.find("grid.txt"), std::string::npos) << stop.error_text;
    }
}

TEST(ValueList, TheGridFileReaderHasNoSkiplinesDirective) {
    ListFile file("REDIRECT:@AUX@  SKIPLINES=1\n5 6\n", "1 2\n3 4\n");
    EXPECT_EQ(file.read(6), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(file.out.str(), ""); // no skipping message
}

TEST(ValueList, WhereAListBeginsFollowsPutBackLinesAndRedirection) {
    // A list that reaches its count puts the next line back; that line, the first of a
    // redirected file here, is where the next list begins.
    ListFile file("# comment\n1 2 3\nREDIRECT:@AUX@\n10 11\n12 TOP\n", "7 8\n9\n");
    const std::string grid = (file.dir / "grid.txt").string();
    const std::string aux = (file.dir / "more.txt").string();
    file.read(3);
    EXPECT_EQ(list_place(file.list), grid + ", line 2");
    EXPECT_EQ(file.read(5), (std::vector<float>{7, 8, 9, 10, 11}));
    EXPECT_EQ(list_place(file.list), aux + ", line 1");
    EXPECT_EQ(file.read(2), (std::vector<float>{12}));
    EXPECT_EQ(list_place(file.list), grid + ", line 5");
}

} // namespace
} // namespace gw
