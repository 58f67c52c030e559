// Program tests of gridbuild: head-array series converted into a binary head file, and the
// model file set, compared byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "testsupport/gridbuild_fixture.hpp"

namespace {

using gw::testing::head_file_bytes;
using gw::testing::HeadRecord;
using gw::testing::ProgramFolder;
using namespace gw::testing::gridbuild;

ProgramFolder gridbuild() {
    return ProgramFolder(TOOLKIT_PROGRAM);
}

TEST(Gridbuild, ConvertsASeriesAndWritesTheModelFiles) {
    ProgramFolder run = gridbuild();
    run.file("EX.GR3.txt", EXAMPLE_GRID);
    run.file("EX1", series_file(1.0f, false));
    run.file("EX2", series_file(101.0f, true));
    run.file("EX3", series_file(201.0f, false));
    run.file("EX5", series_file(501.0f, true)); // after the gap: not part of the series
    run.run("EX\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.result.out, QUESTION + EXAMPLE_REPORT + EXAMPLE_REPORT);
    EXPECT_EQ(run.result.err, "");

    std::vector<HeadRecord> expected;
    for (int k = 1; k <= 3; ++k) {
        const auto records = series_records(static_cast<float>(k * 100 - 99), k == 2, k);
        expected.insert(expected.end(), records.begin(), records.end());
    }
    EXPECT_EQ(run.read("EX.BINARY.heads"), head_file_bytes(expected));
    EXPECT_NE(run.read("EX.DIS.txt")
                  .find("  1.00             1     1.000     TR\n"
                        "  1.00             1     1.000     TR\n"
                        "  1.00             1     1.000     TR\n"),
              std::string::npos);
    const std::string oc = run.read("EX.OC.txt");
    EXPECT_NE(oc.find("PERIOD  0003  STEP    1\nSAVE  HEAD      \n"), std::string::npos);
    EXPECT_EQ(oc.find("PERIOD  0004"), std::string::npos);
}

TEST(Gridbuild, TheSpecExampleOfTwoByTwoByTwoValues) {
    // Values 1 to 8: from the lower left, layer 1 of the model is the file's layer 2 read from
    // its last row; the word in small letters is not recognised.
    struct Case {
        std::string line1;
        std::vector<float> layer1, layer2;
    };
    const Case cases[] = {
        {"2 2 2", {7, 8, 5, 6}, {3, 4, 1, 2}},
        {"2 2 2 UPPER-LEFT", {1, 2, 3, 4}, {5, 6, 7, 8}},
        {"2 2 2 upper-left", {7, 8, 5, 6}, {3, 4, 1, 2}},
        {"2 2 2 heads as written from the UPPER-LEFT corner", {1, 2, 3, 4}, {5, 6, 7, 8}},
        {"2\n2\n2 UPPER-LEFT on line 3 does not count", {7, 8, 5, 6}, {3, 4, 1, 2}},
    };
    for (const Case& c : cases) {
        ProgramFolder run = gridbuild();
        run.file("EX.GR3.txt", level_grid(2, 2, 2));
        run.file("EX1", c.line1 + "\n1 2 3 4\n5,6\n7 8 9 10\n");
        run.run("EX\n");
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        EXPECT_EQ(run.read("EX.BINARY.heads"),
                  head_file_bytes({{2, 2, 1, c.layer1}, {2, 2, 2, c.layer2}}))
            << c.line1;
    }
}

TEST(Gridbuild, WithoutTheFirstFileTheHeadFileIsEmptyAndThereIsNoPeriod) {
    ProgramFolder run = gridbuild();
    run.file("EX.GR3.txt", EXAMPLE_GRID);
    run.file("EX2", series_file(1.0f, false));
    run.file("EX.BINARY.heads", "an older head file");
    run.run("EX\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.read("EX.BINARY.heads"), "");
    EXPECT_EQ(run.read("EX.OC.txt"), "HEAD SAVE UNIT   18\n");
    EXPECT_EQ(run.read("EX.DIS.txt").substr(0, 20), "    2    3    4    0");
    // Said on standard error, once the model files are written.
    EXPECT_EQ(run.result.err, "gridbuild: warning: EX1: cannot be opened (No such file or "
                              "directory): the head series has no first file, so "
                              "EX.BINARY.heads holds no record and the model files describe no "
                              "stress period (NPER 0)\n");
}

TEST(Gridbuild, AHeadArrayOfAnotherSizeThanTheGridIsRefused) {
    // The second file of the series differs from the example grid (4 x 3 x 2) in one size.
    const std::string other_sizes[] = {"3 3 2\n18*1\n", "4 2 2\n16*1\n", "4 3 1\n12*1\n",
                                       "4 3 3\n36*1\n"};
    const std::string sizes[] = {"3 columns, 3 rows and 2 layers", "4 columns, 2 rows and 2 layers",
                                 "4 columns, 3 rows and 1 layer", "4 columns, 3 rows and 3 layers"};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        ProgramFolder run = gridbuild();
        run.file("EX.GR3.txt", EXAMPLE_GRID);
        run.file("EX1", series_file(1.0f, true));
        run.file("EX2", other_sizes[i]);
        run.run("EX\n");
        EXPECT_EQ(run.result.status, 1) << sizes[i];
        EXPECT_EQ(run.result.out, QUESTION + EXAMPLE_REPORT + EXAMPLE_REPORT);
        EXPECT_EQ(run.result.err, "gridbuild: EX2: the head array has " + sizes[i] +
                                      ", but the grid file EX.GR3.txt has 4 columns, 3 rows and "
                                      "2 layers: the head file would not fit the model\n");
        EXPECT_FALSE(run.exists("EX.NAME"));
        EXPECT_FALSE(run.exists("EX.DIS.txt"));
    }
}

TEST(Gridbuild, AnEmptyRootIsRefusedBeforeAnyFile) {
    // The root ends before its first pair of blanks: these answers give none.
    for (const std::string answer : {"\n", "  EX\n", " \n", "   \n"}) {
        ProgramFolder run = gridbuild();
        run.file(".GR3.txt", EXAMPLE_GRID);
        run.file("1", "4 3 2\n24*1\n");
        run.run(answer);
        EXPECT_EQ(run.result.status, 1) << answer;
        EXPECT_EQ(run.result.out, QUESTION);
        EXPECT_EQ(run.result.err,
                  "gridbuild: standard input: the root name answered is empty (an empty answer, "
                  "or one that begins with two blanks); every file name is made from it, such as "
                  "ROOT.GR3.txt\n");
        EXPECT_EQ(gw::testing::file_names(run.dir.path), (std::set<std::string>{".GR3.txt", "1"}));
    }
}

TEST(Gridbuild, ASeriesFileThatExistsButDoesNotOpenEndsTheSeriesAndIsSaid) {
    ProgramFolder run = gridbuild();
    run.file("EX.GR3.txt", EXAMPLE_GRID);
    run.file("EX1", series_file(1.0f, true));
    std::filesystem::create_directory(run.dir.path / "EX2");
    run.file("EX3", series_file(1.0f, true));
    run.run("EX\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.read("EX.BINARY.heads"), head_file_bytes(series_records(1.0f, true, 1)));
    EXPECT_EQ(run.result.err, "gridbuild: warning: EX2: cannot be opened (Is a directory): the "
                              "head series ends before it, at EX1\n");
}

TEST(Gridbuild, NinetyNineFilesAtMost) {
    ProgramFolder run = gridbuild();
    run.file("EX.GR3.txt", level_grid(1, 1, 1));
    std::vector<HeadRecord> expected;
    for (int k = 1; k <= 100; ++k) {
        run.file("EX" + std::to_string(k), "1 1 1 UPPER-LEFT\n" + std::to_string(k) + "\n");
        if (k <= 99) {
            HeadRecord record{1, 1, 1, {static_cast<float>(k)}};
            record.simtime = static_cast<float>(k);
            expected.push_back(record);
        }
    }
    run.run("EX\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.read("EX.BINARY.heads"), head_file_bytes(expected));
    EXPECT_EQ(run.read("EX.DIS.txt").substr(0, 20), "    1    1    1   99");
    EXPECT_EQ(run.result.err, "gridbuild: warning: EX100: not converted: a head series holds at "
                              "most 99 files, EX1 to EX99\n");
}

TEST(Gridbuild, ARootKeepsASingleBlankAndEndsAtAPairOfBlanks) {
    ProgramFolder run = gridbuild();
    run.file("my run.GR3.txt", level_grid(1, 1, 1));
    run.file("my run1", "1 1 1\n5\n");
    run.run("my run  and a remark\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.read("my run.BINARY.heads"), head_file_bytes({{1, 1, 1, {5}}}));
    EXPECT_NE(run.read("my run.NAME").find("DATA(BINARY)     18  my run.BINARY.heads "),
              std::string::npos);
}

// A run that stops: its status, what standard output ends with, what standard error holds, the
// head file it leaves (the records of EX1) and no model file.
TEST(Gridbuild, StopsKeepTheRecordsOfTheFilesBefore) {
    struct Case {
        std::string ex2;  // the second series file
        std::string grid; // the grid file
        int status;
        std::string out;   // the end of standard output
        std::string error; // a part of standard error
    };
    const Case cases[] = {
        {"0 2 2\n", EXAMPLE_GRID, 1, QUESTION,
         "EX2: 0 columns, 2 rows and 2 layers: a head array needs at least one of each"},
        {"3 -2 2\n", EXAMPLE_GRID, 1, QUESTION, "EX2: 3 columns, -2 rows and 2 layers"},
        {"300 415 198\n", EXAMPLE_GRID, 1, QUESTION,
         "EX2: 300 columns, 415 rows and 198 layers are more than the 24600000 values"},
        {"3 2 2\n1 2 3\n", EXAMPLE_GRID, 2, QUESTION,
         "end of file on unit 10, file EX2 (the file ends after 3 of its 12 values)"},
        {"3 2 2\n1 2 3 x\n", EXAMPLE_GRID, 2, QUESTION, "conversion error on unit 10, file EX2"},
        {"3 2 two\n", EXAMPLE_GRID, 2, QUESTION, "conversion error on unit 10, file EX2"},
        {"3 2\n", EXAMPLE_GRID, 2, QUESTION, "end of file on unit 10, file EX2"},
        {"", "", 1, "  TERVIK_3D halted in subroutine GRID. \n",
         "gridbuild: EX.GR3.txt: the 3-D grid file cannot be opened (No such file or directory)\n"},
        {"", "NCOL= 4\nDX= 100\nNROW= 3\nDY= 50\nNLAY= 1 TOP BOT\n50 T\n80 B\n", 1,
         "     Error in vertical discretization. \n", ""},
    };
    for (const Case& c : cases) {
        ProgramFolder run = gridbuild();
        if (!c.grid.empty()) run.file("EX.GR3.txt", c.grid);
        run.file("EX1", series_file(1.0f, true));
        if (!c.ex2.empty()) run.file("EX2", c.ex2);
        run.run("EX\n");
        EXPECT_EQ(run.result.status, c.status) << c.ex2 << c.grid;
        const std::string& out = run.result.out;
        EXPECT_EQ(out.substr(out.size() - std::min(out.size(), c.out.size())), c.out) << out;
        EXPECT_NE(run.result.err.find(c.error), std::string::npos) << run.result.err;
        EXPECT_EQ(run.read("EX.BINARY.heads"), head_file_bytes(series_records(1.0f, true, 1)));
        EXPECT_TRUE(run.files_ending(".txt").size() == (c.grid.empty() ? 0u : 1u)) << c.ex2;
        EXPECT_FALSE(run.exists("EX.NAME"));
    }
}

TEST(Gridbuild, RunTimeErrorsOfTheDialogueAndTheHeadFile) {
    ProgramFolder run = gridbuild();
    run.run("");
    EXPECT_EQ(run.result.status, 2);
    EXPECT_NE(run.result.err.find("end of file on unit 5, file standard input"), std::string::npos)
        << run.result.err;

    run.file("EX.GR3.txt", EXAMPLE_GRID);
    std::filesystem::create_directory(run.dir.path / "EX.BINARY.heads");
    run.run("EX\n");
    EXPECT_EQ(run.result.status, 2);
    EXPECT_NE(run.result.err.find("open error on unit 30, file EX.BINARY.heads"), std::string::npos)
        << run.result.err;
    EXPECT_FALSE(run.exists("EX.NAME"));

    // A model file that cannot be written: the files before it stay, the name file is not
    // written, and no temporary file is left.
    std::filesystem::remove(run.dir.path / "EX.BINARY.heads");
    std::filesystem::create_directory(run.dir.path / "EX.DIS.txt");
    run.run("EX\n");
    EXPECT_EQ(run.result.status, 2);
    EXPECT_NE(run.result.err.find("open error on unit 8, file EX.DIS.txt"), std::string::npos)
        << run.result.err;
    EXPECT_TRUE(run.exists("EX.BAS6.txt"));
    EXPECT_FALSE(run.exists("EX.BCF6.txt"));
    EXPECT_FALSE(run.exists("EX.NAME"));
    EXPECT_EQ(run.files_ending(".txt"),
              (std::set<std::string>{"EX.BAS6.txt", "EX.DIS.txt", "EX.GR3.txt", "EX.LIST.txt",
                                     "TEMP_GridFile.txt"}));
}

TEST(Gridbuild, AnOutputThatIsALinkWritesItsTarget) {
    ProgramFolder run = gridbuild();
    run.file("EX.GR3.txt", level_grid(1, 1, 1));
    run.file("EX1", "1 1 1\n5\n");
    run.file("saved.heads", "old");
    std::filesystem::create_symlink("saved.heads", run.dir.path / "EX.BINARY.heads");
    run.run("EX\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(std::filesystem::is_symlink(run.dir.path / "EX.BINARY.heads"));
    EXPECT_EQ(run.read("saved.heads"), head_file_bytes({{1, 1, 1, {5}}}));
}

TEST(Gridbuild, TheExampleWithTwoPeriodsHasTheTwentyLineDisFile) {
    ProgramFolder run = gridbuild();
    run.file("EX.GR3.txt", EXAMPLE_GRID);
    run.file("EX1", "4 3 2\n24*1\n");
    run.file("EX2", "4 3 2\n24*2\n");
    run.run("EX\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    const std::string control = "INTERNAL       1.00 (500G14.6)          \n";
    const auto row = [](const char* value, int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += std::string(value) + "    ";
        return text + "\n";
    };
    const std::string period = "  1.00             1     1.000     TR\n";
    EXPECT_EQ(run.read("EX.DIS.txt"),
              "    2    3    4    2    4    0  NLAY,NROW,NCOL,NPER,ITMUNI,LENUNI" +
                  std::string(29, ' ') + "\n 0 0\n" + control + row("   100.000", 4) + control +
                  row("   50.0000", 3) + control + row("   100.000", 4) + row("   100.000", 4) +
                  row("   100.000", 4) + control + row("   80.0000", 4) + row("   80.0000", 4) +
                  row("   80.0000", 4) + control + row("   50.0000", 4) + row("   50.0000", 4) +
                  row("   50.0000", 4) + period + period);
}

TEST(Gridbuild, ASeriesLineBeyondTheCeilingIsRefused) {
    ProgramFolder run = gridbuild();
    run.file("EX.GR3.txt", EXAMPLE_GRID);
    run.file("EX1", "1 1 2\n" + std::string((std::size_t{64} << 20) + 10, ' ') + "5 6\n");
    run.run("EX\n");
    EXPECT_EQ(run.result.status, 1);
    EXPECT_NE(run.result.err.find("file EX1, line 2: longer than 67108864 characters"),
              std::string::npos)
        << run.result.err;
    EXPECT_EQ(run.read("EX.BINARY.heads"), "");
}

} // namespace
