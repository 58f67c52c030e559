/*
 * Compares what the print functions write with the exact text expected. Listing opens a file on
 * unit 6, the print functions write to it, and text() closes the unit and reads the file back, so
 * a Listing is printed to first and read once. Most tests spell out the expected text. The last
 * two build it with format_integers, which makes the layout engine the measure for integer rows
 * written without it.
 */
#include "flowinput/array_print.hpp"

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

// A listing file on unit 6 in a temporary folder.
struct Listing {
    // Declared before `files` and so destroyed after it, as members go in reverse order.
    gw::testing::TempDir dir;
    FlowFiles files;
    Listing() {
        open_unit_or_raise(files.units, 6, (dir / "listing").string(), FileMode::WriteText);
        files.LIST_UNIT = 6;
    }
    std::string text() {
        // Closed before the file is read, so that no written text is still held back.
        close_unit(files.units, 6);
        return gw::testing::read_file(dir / "listing");
    }
};

std::string repeat(std::string_view piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// 1000 ends 4 + 12 = 16 columns after the leading blank, which leaves 12 blanks before its four
// digits. The last case would need 4 + 20 * 12 = 244 columns.
TEST(ColumnHeader, FourDigitsAndTheXRule) {
    EXPECT_EQ(column_header_text(1000, 1000, 4, 10, 12),
              " \n " + std::string(12, ' ') + "1000\n " + std::string(16, '.') + "\n");
    EXPECT_EQ(column_header_text(12345, 12345, 4, 10, 12),
              " \n " + std::string(12, ' ') + "X345\n " + std::string(16, '.') + "\n");
    // Wider than 130 columns: only the dots, 130 of them.
    EXPECT_EQ(column_header_text(1, 20, 4, 20, 12), " \n " + std::string(130, '.') + "\n");
}

// 25 columns fill the line of 15 and the line of 10 exactly, so no row line ends with the blank of
// a missing value.
TEST(IntegerPrintout, CodeEightWrapsFifteenThenTen) {
    Listing listing;
    const std::vector<std::int32_t> values(75, 7);
    print_integer_array(listing.files, values, 3, 25, 8, 6);
    // The units digit of each number stands above the last digit of its values.
    std::string header = " \n     ";
    std::string second = "     ";
    // 4 blanks before one digit and 3 before two, so each number takes the 5 characters of a
    // value's field.
    for (int j = 1; j <= 15; ++j) header += std::string(j < 10 ? 4 : 3, ' ') + std::to_string(j);
    for (int j = 16; j <= 25; ++j) second += std::string(3, ' ') + std::to_string(j);
    // 79 dots are the 4 blanks and 15 columns of 5.
    header += "\n" + second + "\n " + std::string(79, '.') + "\n";
    std::string rows;
    for (int i = 1; i <= 3; ++i)
        rows += "   " + std::to_string(i) + " " + repeat("    7", 15) + "\n     " +
                repeat("    7", 10) + "\n";
    EXPECT_EQ(listing.text(), header + rows);
}

// Three printouts share one listing, so the expected text is theirs in order. `k` is 0 in the
// first two, and only the third has a page header.
TEST(RealPrintout, TabSeparatedCodeAndTheGeneralLayouts) {
    Listing listing;
    const std::vector<float> values{1.5f, -2.0f};
    print_real_array(listing.files, values, "X", 0, 0, 2, 1, 0, 22, 6);
    print_real_array(listing.files, std::vector<float>{1234.5f}, "X", 0, 0, 1, 1, 0, 21, 6);
    // Layer 4, time step 2, period 1. Code 3 makes the header 3 + 8 = 11 columns wide.
    print_real_array(listing.files, std::vector<float>{3.0f}, "HEAD", 2, 1, 1, 1, 4, 3, 6);
    EXPECT_EQ(listing.text(),
              "\t  1.500000    \t -2.000000    \n"
              " \n          1\n ..........\n"
              "   1   1.23E+03 \n" // the blank before the next value's field
              "1\n  HEAD             IN LAYER   4 AT END OF TIME STEP   2 IN STRESS PERIOD    1\n"
              "  " +
                  std::string(75, '-') + "\n \n           1\n " + std::string(11, '.') +
                  "\n   1      3.0 \n");
}

// The text of a page header always takes its 16 columns: a short one is padded, a long one cut.
TEST(RealPrintout, PageHeaderTextsTakeSixteenColumns) {
    Listing listing;
    // A negative `k` gives the cross-section page header, which does not show its value.
    print_real_array(listing.files, std::vector<float>{3.0f}, "DRAWDOWN", 7, 12, 1, 1, -1, 3, 6);
    // Code -1 is not skipped by print_real_array but falls to layout 12. The text is cut after its
    // 16th character, the O of FLOW.
    print_real_array(listing.files, std::vector<float>{3.0f}, "CELL-BY-CELL FLOW TERMS", 1, 2, 1, 1,
                     10, -1, 6);
    // Kept in a string because two checks search it and text() closes the unit.
    const std::string listing_text = listing.text();
    EXPECT_NE(listing_text.find("1\n DRAWDOWN         FOR CROSS SECTION AT END OF TIME STEP  7 IN "
                                "STRESS PERIOD   12\n " +
                                std::string(79, '-') + "\n"),
              std::string::npos)
        << listing_text;
    EXPECT_NE(listing_text.find("1\n  CELL-BY-CELL FLO IN LAYER  10 AT END OF TIME STEP   1 IN "
                                "STRESS PERIOD    2\n"),
              std::string::npos)
        << listing_text;
}

TEST(RealPrintout, AnArrayOfEqualElementsIsOneLine) {
    Listing listing;
    // `k` is 0, 3 and -1 in turn, for the three endings of the label line. 2.5 takes 14 columns,
    // with four blanks where an exponent would stand.
    print_real_array_or_constant(listing.files, std::vector<float>(6, 2.5f), 3, 2, 0, 6, 0,
                                 " MULT. ARRAY: A         ");
    print_real_array_or_constant(listing.files, std::vector<float>(2, 2.5f), 2, 1, 3, 6, 0, "B");
    // The elements differ, so the title is written, and code -1 keeps the array itself from
    // following.
    print_real_array_or_constant(listing.files, std::vector<float>{1.0f, 2.0f}, 2, 1, -1, 6, -1,
                                 "C");
    EXPECT_EQ(listing.text(), " \n  MULT. ARRAY: A          =   2.50000    \n"
                              " \n B =   2.50000     FOR LAYER   3\n"
                              " \n\n           C FOR CROSS SECTION\n");
}

// Integer rows are written straight, not through the layout engine: they must be the text the
// layout of their code writes, for every code, for rows with and without continuation lines,
// for values that do not fit their field and for row numbers beyond three digits.
TEST(IntegerPrintout, RowsAreTheTextOfTheCodesLayout) {
    // A copy, because INTEGER_LAYOUTS is local to its own source file; a changed layout must be
    // changed in both places.
    const char* const layouts[9] = {
        "(1X,I3,1X,60(1X,I1):/(5X,60(1X,I1)))", "(1X,I3,1X,40(1X,I2):/(5X,40(1X,I2)))",
        "(1X,I3,1X,30(1X,I3):/(5X,30(1X,I3)))", "(1X,I3,1X,25(1X,I4):/(5X,25(1X,I4)))",
        "(1X,I3,1X,20(1X,I5):/(5X,20(1X,I5)))", "(1X,I3,1X,10(1X,I11):/(5X,10(1X,I11)))",
        "(1X,I3,1X,25(1X,I2):/(5X,25(1X,I2)))", "(1X,I3,1X,15(1X,I4):/(5X,10(1X,I4)))",
        "(1X,I3,1X,10(1X,I6):/(5X,10(1X,I6)))"};
    // The smallest value is spelled as a difference because 2147483648 does not fit an int.
    const std::int32_t samples[] = {0,     7,      -7,     10,         -10,        99,
                                    -99,   12345,  -12345, 999999,     2147483647, -2147483647 - 1,
                                    10000, -10000, 100000, -999999999, 5,          -1};
    struct Shape {
        int rows, cols;
    };
    // Many of these sit at the end of a line: 10 and 11, 25 and 26, 60 and 61 columns fill a line
    // and then start another. {1, 0} is a row number alone, and 1002 rows take the number past I3.
    const Shape shapes[] = {{1, 0},  {2, 1},  {1, 9},  {1, 10}, {1, 11},  {1, 15},  {1, 25},
                            {1, 26}, {1, 60}, {1, 61}, {1, 20}, {1, 120}, {2, 131}, {1002, 1}};
    for (int code = 1; code <= 9; ++code) {
        const Layout layout = compile_layout(layouts[code - 1]);
        for (const Shape& shape : shapes) {
            std::vector<std::int32_t> values(static_cast<std::size_t>(shape.rows) * shape.cols);
            // 7 shares no factor with the 18 samples, so 18 elements in a row take each sample
            // once, and `code` shifts the start. Code 1 begins with samples 1 and 8, which are 7
            // and -12345, and the second does not fit its one column.
            for (std::size_t i = 0; i < values.size(); ++i)
                values[i] = samples[(i * 7 + static_cast<std::size_t>(code)) % std::size(samples)];
            Listing listing;
            print_integer_array(listing.files, values, shape.rows, shape.cols, code, 6);
            std::string expected;
            std::vector<std::int32_t> row(static_cast<std::size_t>(shape.cols) + 1);
            for (int i = 0; i < shape.rows; ++i) {
                row[0] = i + 1;
                std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(i) * shape.cols,
                            shape.cols, row.begin() + 1);
                format_integers(layout, row, expected);
            }
            const std::string text = listing.text();
            // Even with no columns the dots number 4, so the search finds their line, and the rows
            // start after its newline. If the dots are missing, the outer search fails as well and
            // the next line stops the test.
            const std::size_t rows_start = text.find('\n', text.find(" ..."));
            ASSERT_NE(rows_start, std::string::npos);
            EXPECT_EQ(text.substr(rows_start + 1), expected)
                << "code " << code << ", " << shape.rows << " x " << shape.cols;
        }
    }
}

// The rows are formatted and written a chunk at a time; a large array goes in many chunks and
// several writes, and its text must be the rows one after another all the same.
TEST(IntegerPrintout, AnArrayOfManyChunksIsItsRowsInOrder) {
    // A row is estimated at 8 + 1000 * 12 = 12008 bytes, so a chunk has 1048576 / 12008 = 87 rows
    // and 400 rows make 5 chunks. A row really takes 12600 bytes, so each full chunk passes the
    // block size and is written at once.
    constexpr int R = 400, C = 1000;
    std::vector<std::int32_t> values(static_cast<std::size_t>(R) * C);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int32_t>((i * 7919) % 20011) - 10000;
    Listing listing;
    print_integer_array(listing.files, values, R, C, 6, 6);
    // 4, 10 and 12 are the header numbers of code 6.
    std::string expected = column_header_text(1, C, 4, 10, 12);
    const Layout layout = compile_layout("(1X,I3,1X,10(1X,I11):/(5X,10(1X,I11)))");
    std::vector<std::int32_t> row(C + 1);
    for (int i = 0; i < R; ++i) {
        row[0] = i + 1;
        std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(i) * C, C, row.begin() + 1);
        format_integers(layout, row, expected);
    }
    // Compared inside EXPECT_TRUE, so a failure does not print two texts of about five million
    // characters.
    EXPECT_TRUE(listing.text() == expected);
}

} // namespace
} // namespace gw
