// Program tests of hsuarrays: the answers on standard input, the output files compared byte
// for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "testsupport/program_runner.hpp"
#include "testsupport/terminal_runner.hpp"

namespace {

using gw::testing::ProgramRun;
using gw::testing::read_file;
using gw::testing::run_program_in;
using gw::testing::TempDir;
using gw::testing::write_file;

const std::string CODE_Q = "  Enter file name dimensions & string of geocodes...\n";
const std::string NOTICE = "  Blank first entry to print 2D HSU extents instead...\n";
const std::string ARRAY_Q = "  Enter a 2D Real array for a HSU, blank after last...\n";
const std::string PREFIX_Q = "  Enter prefix output arrays ...\n";
const std::string SUFFIX_Q = "  Enter suffix output arrays ...\n";
const std::string MULT_Q = " Enter 2D multiplier array, ALL, blank if skipped...\n";

// G15.8 of 1.0E-30.
const std::string TINY = " 0.10000000E-29";

ProgramRun run(const TempDir& dir, const std::string& input) {
    return run_program_in(dir.path, TOOLKIT_PROGRAM, input);
}

std::size_t count_files(const TempDir& dir) {
    return gw::testing::file_names(dir.path).size();
}

TEST(HsuarraysExtents, UnitColumnsOverAllLayers) {
    TempDir dir;
    write_file(dir / "codes.txt", "2 1 2\n3 0 5 3\n");
    const ProgramRun r = run(dir, "codes.txt\n\nhsu_\n.txt\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, CODE_Q + NOTICE + ARRAY_Q + PREFIX_Q + SUFFIX_Q);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(read_file(dir / "hsu_0003.txt"), " 1 1\n");
    EXPECT_EQ(read_file(dir / "hsu_0005.txt"), " 1 0\n");
    EXPECT_EQ(count_files(dir), 3u);
}

TEST(HsuarraysExtents, RowOrientationFollowsUpperLeft) {
    // File row 1 holds unit 1, file row 2 unit 2, in one layer; codes spread over lines.
    const std::string codes = "1 1\n2\n2\n";
    {
        TempDir dir;
        write_file(dir / "codes.txt", "2 2 1  bottom-left start\n" + codes);
        const ProgramRun r = run(dir, "codes.txt\n \nx\n.a b\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_file(dir / "x0001.a"), " 0 0\n 1 1\n");
        EXPECT_EQ(read_file(dir / "x0002.a"), " 1 1\n 0 0\n");
    }
    {
        TempDir dir;
        write_file(dir / "codes.txt", "2 2 1  UPPER-LEFT\n" + codes);
        const ProgramRun r = run(dir, "codes.txt\n\nx\n.a\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(read_file(dir / "x0001.a"), " 1 1\n 0 0\n");
        EXPECT_EQ(read_file(dir / "x0002.a"), " 0 0\n 1 1\n");
    }
}

// Typed at a terminal, a code file that does not open is asked for again, and a unit array
// that does not open ends the list, which is said. (Read from a pipe, both stop the run: the
// program cases code_file_missing and unit_array_name_mistyped.)
TEST(HsuarraysAtATerminal, CodeFileAskedAgainAndAUnitArrayThatDoesNotOpenEndsTheList) {
    TempDir dir;
    write_file(dir / "codes.txt", "2 1 1\n1 2\n");
    write_file(dir / "u0001.txt", "7 8\n");
    std::filesystem::create_directory(dir / "codes.d");
    const gw::testing::TerminalRun r = gw::testing::run_program_at_terminal(
        dir.path, TOOLKIT_PROGRAM,
        "missing.txt\n\ncodes.d\ncodes.txt\nu0001.txt\nu0002.txt\np\n.txt\n\n");
    ASSERT_EQ(r.status, 0) << r.screen;
    EXPECT_EQ(r.screen, CODE_Q + CODE_Q + CODE_Q + CODE_Q + NOTICE + ARRAY_Q + ARRAY_Q +
                            "hsuarrays: warning: u0002.txt: cannot be opened (No such file or "
                            "directory): the list of unit arrays ends here, as a blank answer "
                            "ends it\n" +
                            PREFIX_Q + SUFFIX_Q + MULT_Q);
    EXPECT_EQ(read_file(dir / "p0001.txt"), "  7.0000000    " + TINY + "\n");
}

TEST(HsuarraysArrays, CellsTakeTheirUnitsValues) {
    TempDir dir;
    write_file(dir / "codes.txt", "2 1 2\n3 0 5 3\n");
    write_file(dir / "k_hsu0003.txt", "10.0 20.0\n");
    const ProgramRun r = run(dir, "codes.txt\nk_hsu0003.txt\n\nout_\n.txt\n\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, CODE_Q + NOTICE + ARRAY_Q + ARRAY_Q + PREFIX_Q + SUFFIX_Q + MULT_Q);
    // Output layer 1 is the file's layer 2 (codes 5 and 3), layer 2 the file's layer 1.
    EXPECT_EQ(read_file(dir / "out_0001.txt"), TINY + "  20.000000    \n");
    EXPECT_EQ(read_file(dir / "out_0002.txt"), "  10.000000    " + TINY + "\n");
}

TEST(HsuarraysArrays, MultiplierFirstArrayOfACodeAndOrientation) {
    TempDir dir;
    // Two columns, two rows, one layer, starting at the upper left.
    write_file(dir / "codes.txt", "2 2 1 UPPER-LEFT\n4 12\n12 0\n");
    write_file(dir / "a_0004.txt", "1.5 2.5\n3.5 4.5\n");
    write_file(dir / "b_0012.txt", "100\n200\n300 400\n"); // a row may run over lines
    write_file(dir / "c_0012.txt", "-1 -1\n-1 -1\n");      // same code: never used
    write_file(dir / "mult.txt", "2.0 2.0\n0.0 5.0\n");
    const ProgramRun r =
        run(dir, "codes.txt\na_0004.txt\nb_0012.txt\nc_0012.txt\n\np\n.dat\nmult.txt\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, CODE_Q + NOTICE + ARRAY_Q + ARRAY_Q + ARRAY_Q + ARRAY_Q + PREFIX_Q + SUFFIX_Q +
                         MULT_Q);
    // Row 1: unit 4 (1.5 x 2) and unit 12 (200 x 2); row 2: unit 12 (300, multiplier 0
    // leaves it) and no unit.
    EXPECT_EQ(read_file(dir / "p0001.dat"), "  3.0000000      400.00000    \n"
                                            "  300.00000    " +
                                                TINY + "\n");
}

TEST(HsuarraysArrays, BottomLeftRows) {
    TempDir dir;
    write_file(dir / "codes.txt", "1 2 1\n1\n2\n");
    write_file(dir / "u0001.txt", "7.0\n8.0\n");
    const ProgramRun r = run(dir, "codes.txt\nu0001.txt\n\np\n.txt\n\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Output row 1 is the file's row 2 (code 2, no array), row 2 the file's row 1.
    EXPECT_EQ(read_file(dir / "p0001.txt"), TINY + "\n  7.0000000    \n");
}

TEST(HsuarraysArrays, FoldersNamedAsFilesDoNotOpen) {
    // From piped answers a folder as the code file or as a unit array stops the run; as the
    // multiplier it means none, and is said.
    TempDir dir;
    std::filesystem::create_directory(dir / "codes.d");
    std::filesystem::create_directory(dir / "d0002.txt");
    std::filesystem::create_directory(dir / "m.txt");
    write_file(dir / "codes.txt", "1 2 1\n1\n2\n");
    write_file(dir / "u0001.txt", "7.0\n8.0\n");
    const ProgramRun code = run(dir, "codes.d\ncodes.txt\nu0001.txt\n\np\n.txt\n\n");
    EXPECT_EQ(code.status, 1);
    EXPECT_EQ(code.out, CODE_Q);
    EXPECT_EQ(code.err, "hsuarrays: codes.d: cannot be opened (Is a directory)\n");
    const ProgramRun array = run(dir, "codes.txt\nu0001.txt\nd0002.txt\np\n.txt\n\n");
    EXPECT_EQ(array.status, 1);
    EXPECT_EQ(array.err, "hsuarrays: d0002.txt: cannot be opened (Is a directory)\n");
    EXPECT_EQ(count_files(dir), 5u); // nothing written
    const ProgramRun multiplier = run(dir, "codes.txt\nu0001.txt\n\np\n.txt\nm.txt\n");
    ASSERT_EQ(multiplier.status, 0) << multiplier.err;
    EXPECT_EQ(multiplier.err, "hsuarrays: warning: m.txt: cannot be opened (Is a directory): the "
                              "arrays are written without a multiplier\n");
    EXPECT_EQ(read_file(dir / "p0001.txt"), TINY + "\n  7.0000000    \n");
}

TEST(HsuarraysArrays, UpperLeftLayersRepeatCountsAndWideValues) {
    // With "UPPER-LEFT" output layer 1 is the file's layer 1; codes of 0 or less are no unit.
    TempDir dir;
    write_file(dir / "codes.txt", "2 1 2 UPPER-LEFT\n2*3 -5 0\n");
    write_file(dir / "k_hsu0003.txt", "0.0 -1.5E10\n");
    const ProgramRun r = run(dir, "codes.txt\nk_hsu0003.txt\n\nul_\n.txt\n\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_file(dir / "ul_0001.txt"), "  0.0000000    -0.15000001E+11\n");
    EXPECT_EQ(read_file(dir / "ul_0002.txt"), TINY + TINY + "\n");
    const ProgramRun extents = run(dir, "codes.txt\n\nx_\n.txt\n");
    ASSERT_EQ(extents.status, 0) << extents.err;
    EXPECT_EQ(read_file(dir / "x_0003.txt"), " 1 1\n");
    EXPECT_EQ(count_files(dir), 5u); // no map for the codes -5 and 0
}

TEST(HsuarraysArrays, MultiplierEndingEarlyIsAReadError) {
    TempDir dir;
    write_file(dir / "codes.txt", "1 2 1\n1\n1\n");
    write_file(dir / "u0001.txt", "1\n2\n");
    write_file(dir / "mult.txt", "2\n");
    const ProgramRun r = run(dir, "codes.txt\nu0001.txt\n\np\n.txt\nmult.txt\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("mult.txt"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "p0001.txt"));
}

struct FailureCase {
    const char* name;
    const char* codes;
    const char* array_name; // written when not empty
    const char* array_text;
    const char* answers;
    int status;
    const char* error_part; // expected in standard error
};

// Shown by name in the test list, not as the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class HsuarraysFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(HsuarraysFailure, StopsWithStatusAndMessage) {
    const FailureCase& c = GetParam();
    TempDir dir;
    write_file(dir / "codes.txt", c.codes);
    if (*c.array_name != '\0') write_file(dir / c.array_name, c.array_text);
    const ProgramRun r = run(dir, c.answers);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE(r.err.find(c.error_part), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HsuarraysFailure,
    ::testing::Values(
        FailureCase{"TooFewCodes", "2 1 2\n3 0 5\n", "", "", "codes.txt\n\np\n.txt\n", 2,
                    "codes.txt"},
        FailureCase{"CodeNotInteger", "2 1 1\n3 1.5\n", "", "", "codes.txt\n\np\n.txt\n", 2,
                    "codes.txt"},
        FailureCase{"TooManyColumns", "301 1 1\n1\n", "", "", "codes.txt\n", 1, "NCOL = 301"},
        FailureCase{"TooManyRows", "1 411 1\n1\n", "", "", "codes.txt\n", 1, "NROW = 411"},
        FailureCase{"NoLayers", "1 1 0\n", "", "", "codes.txt\n", 1, "NLAY = 0"},
        FailureCase{"NameWithoutTxt", "1 1 1\n1\n", "u0001.dat", "1\n", "codes.txt\nu0001.dat\n", 1,
                    "u0001.dat"},
        FailureCase{"NameTooShort", "1 1 1\n1\n", "u1.txt", "1\n", "codes.txt\nu1.txt\n", 1,
                    "u1.txt"},
        FailureCase{"NameCodeNotDigits", "1 1 1\n1\n", "hsu12.txt", "1\n", "codes.txt\nhsu12.txt\n",
                    1, "hsu12.txt"},
        FailureCase{"ArrayEndsEarly", "2 2 1\n1 1 1 1\n", "u0001.txt", "1 2\n3\n",
                    "codes.txt\nu0001.txt\n", 2, "u0001.txt"},
        FailureCase{"ArrayValueNotNumber", "1 1 1\n1\n", "u0001.txt", "abc\n",
                    "codes.txt\nu0001.txt\n", 2, "u0001.txt"},
        FailureCase{"CodeTooLargeForName", "1 1 1\n12345\n", "", "", "codes.txt\n\np\n.txt\n", 1,
                    "12345"},
        FailureCase{"OutputCannotBeCreated", "2 1 2\n3 0 5 3\n", "", "",
                    "codes.txt\n\nnodir/p\n.txt\n", 2, "nodir/p0003.txt"},
        FailureCase{"EndOfAnswers", "1 1 1\n1\n", "", "", "codes.txt\n\np\n", 2, "standard input"},
        FailureCase{"EndOfAnswersWhileAskingForCodes", "1 1 1\n1\n", "", "", "", 2,
                    "standard input"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(HsuarraysLimits, MoreThan99DistinctCodesRefused) {
    TempDir dir;
    std::string codes = "100 1 1\n";
    for (int i = 1; i <= 100; ++i) codes += std::to_string(i) + " ";
    write_file(dir / "codes.txt", codes + "\n");
    const ProgramRun r = run(dir, "codes.txt\n\np\n.txt\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("99"), std::string::npos) << r.err;
}

TEST(HsuarraysLimits, MoreThan99UnitArraysRefused) {
    TempDir dir;
    write_file(dir / "codes.txt", "1 1 1\n1\n");
    std::string answers = "codes.txt\n";
    for (int i = 1; i <= 100; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "u%04d.txt", i);
        write_file(dir / name, "1\n");
        answers += std::string(name) + "\n";
    }
    const ProgramRun r = run(dir, answers + "\np\n.txt\n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("u0100.txt"), std::string::npos) << r.err;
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
        const ProgramRun r = run(dir, "codes.txt\n\ne\n.txt\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string extent = read_file(dir / "e0001.txt");
        EXPECT_EQ(extent.size(), 410u * 601u);
        EXPECT_EQ(extent.substr(298, 8), " 1 1 0 0");
    }
    {
        const ProgramRun r = run(dir, "codes.txt\nv0002.txt\n\na\n.txt\n\n");
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string layer = read_file(dir / "a0002.txt");
        EXPECT_EQ(layer.size(), 410u * 4501u);
        EXPECT_EQ(layer.substr(150 * 15, 30), TINY + " 0.50000000    ");
    }
}

} // namespace
