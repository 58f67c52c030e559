// Program tests of hsuarrays that a program case (apps/cases/hsuarrays/) cannot say: the
// dialogue at a terminal, and a grid of the full size, whose arrays would be a case's files of
// several megabytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testsupport/program_runner.hpp"
#include "testsupport/terminal_runner.hpp"

namespace {

using gw::testing::read_file;
using gw::testing::TempDir;
using gw::testing::write_file;

const std::string CODE_Q = "  Enter file name dimensions & string of geocodes...\n";
const std::string ARRAY_Q = "  Enter a 2D Real array for a HSU, blank after last...\n";

// G15.8 of 1.0E-30.
const std::string TINY = " 0.10000000E-29";

// Typed at a terminal, a code file that does not open is asked for again, and a unit array
// that does not open ends the list, which is said. (Read from a pipe, both stop the run: the
// program cases code_file_missing_from_piped_answers and unit_array_name_mistyped.)
TEST(HsuarraysAtATerminal, CodeFileAskedAgainAndAUnitArrayThatDoesNotOpenEndsTheList) {
    TempDir dir;
    write_file(dir / "codes.txt", "2 1 1\n1 2\n");
    write_file(dir / "u0001.txt", "7 8\n");
    std::filesystem::create_directory(dir / "codes.d");
    const gw::testing::TerminalRun r = gw::testing::run_program_at_terminal(
        dir.path, TOOLKIT_PROGRAM,
        "missing.txt\n\ncodes.d\ncodes.txt\nu0001.txt\nu0002.txt\np\n.txt\n\n");
    ASSERT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(r.screen, CODE_Q + CODE_Q + CODE_Q + CODE_Q +
                            "  Blank first entry to print 2D HSU extents instead...\n" + ARRAY_Q +
                            ARRAY_Q +
                            "hsuarrays: warning: u0002.txt: cannot be opened (No such file or "
                            "directory): the list of unit arrays ends here, as a blank answer "
                            "ends it\n"
                            "  Enter prefix output arrays ...\n"
                            "  Enter suffix output arrays ...\n"
                            " Enter 2D multiplier array, ALL, blank if skipped...\n");
    EXPECT_EQ(read_file(dir / "p0001.txt"), "  7.0000000    " + TINY + "\n");
}

TEST(HsuarraysLimits, FullSizeGridInBothModes) {
    TempDir dir;
    std::string codes = "300 410 2 UPPER-LEFT\n";
    codes.reserve(300 * 410 * 2 * 3);
    for (int k = 0; k < 2; ++k)
        for (int r = 0; r < 410; ++r) {
            for (int c = 0; c < 300; ++c) codes += (c < 150 + k) ? "1 " : "2 ";
            codes += '\n';
        }
    write_file(dir / "codes.txt", codes);
    std::string array;
    for (int r = 0; r < 410; ++r) array += "300*0.5\n";
    write_file(dir / "v0002.txt", array);
    {
        const auto r =
            gw::testing::run_program_in(dir.path, TOOLKIT_PROGRAM, "codes.txt\n\ne\n.txt\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string extent = read_file(dir / "e0001.txt");
        EXPECT_EQ(extent.size(), 410u * 601u);
        EXPECT_EQ(extent.substr(298, 8), " 1 1 0 0");
    }
    {
        const auto r = gw::testing::run_program_in(dir.path, TOOLKIT_PROGRAM,
                                                   "codes.txt\nv0002.txt\n\na\n.txt\n\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string layer = read_file(dir / "a0002.txt");
        EXPECT_EQ(layer.size(), 410u * 4501u);
        EXPECT_EQ(layer.substr(150 * 15, 30), TINY + " 0.50000000    ");
    }
}

} // namespace
