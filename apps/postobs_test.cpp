// Program tests of postobs that a program case (apps/cases/postobs/) cannot say: the dialogue
// at a terminal, and a run at the full capacity of periods and records, whose point file would
// be a case's file of 15,000 points.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "testsupport/program_runner.hpp"
#include "testsupport/terminal_runner.hpp"

namespace {

using gw::testing::read_file;
using gw::testing::TempDir;
using gw::testing::write_file;

const std::string COORDINATES_Q = "   Enter PEST file w/ observation coordinates...\n";
const std::string RESIDUALS_Q = "    Enter PEST file w/ optimization residuals...\n";

// The instruction lines after the period lines: the residuals of the group heads, two places.
const std::string SETTINGS = "Suffix:res\nKind:RESI\nSelect:heads\nPost CIRCLE 0.08 2 6 -100 "
                             "style:CIRCLE\nWeight: 1 0.5\nOffsets: 0.1 3.0\n";

std::string laymax(int layer, int count) {
    std::string a = std::to_string(layer), b = std::to_string(count);
    return "    laymax = " + std::string(12 - a.size(), ' ') + a + std::string(12 - b.size(), ' ') +
           b + "\n";
}

std::string many_lines(const std::string& line, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += line;
    return text;
}

// The names of the point files in `dir`.
std::set<std::string> point_files(const TempDir& dir) {
    std::set<std::string> names;
    for (const std::string& name : gw::testing::file_names(dir.path))
        if (name.rfind("l", 0) == 0 && name.find("_sp") != std::string::npos) names.insert(name);
    return names;
}

// Typed at a terminal, a coordinates or residual file that does not open (a missing file, a
// folder) is asked for again; what the terminal shows holds the warnings too.
TEST(PostobsFiles, AskedAgainAtATerminalUntilTheyOpen) {
    TempDir dir;
    write_file(dir / "Get_post.PP-K1.txt", "1.0\n\n" + SETTINGS);
    write_file(dir / "PEST_HSKT.Hcond01.PP.txt",
               "w1 1000.0 2000.0 1\nw2 1500.5 2500.26 2\nw3 1100 2100 1\n");
    write_file(dir / "pest_hskt.res", " header\n w1 heads      10.0 10.25 -0.25 1.0\n");
    std::filesystem::create_directory(dir / "folder");
    const gw::testing::TerminalRun r = gw::testing::run_program_at_terminal(
        dir.path, TOOLKIT_PROGRAM, "\nnone.txt\nfolder\n\nmissing.res\n\n");
    ASSERT_EQ(r.status, 0) << r.screen;
    EXPECT_NE(r.screen.find(COORDINATES_Q + COORDINATES_Q + COORDINATES_Q + laymax(2, 3) +
                            RESIDUALS_Q + RESIDUALS_Q + laymax(2, 1)),
              std::string::npos)
        << r.screen;
    // The residual file ends early: the records read so far are posted, and that is said.
    EXPECT_NE(r.screen.find("postobs: warning: pest_hskt.res ends after line 2: 2 observations of "
                            "PEST_HSKT.Hcond01.PP.txt, from w2 on line 2, have no residual line "
                            "and are not posted\n"),
              std::string::npos)
        << r.screen;
    EXPECT_EQ(point_files(dir), (std::set<std::string>{"l001_sp0001.res.txt"}));
}

TEST(PostobsLimits, FullCapacityOfPeriodsAndRecords) {
    TempDir dir;
    write_file(dir / "Get_post.PP-K1.txt", "1.0\n" + many_lines("0.5\n", 14999) + "\n" + SETTINGS);
    std::string coordinates;
    for (int i = 0; i < 15000; ++i) coordinates += "o" + std::to_string(i) + " 1 2 1\n";
    write_file(dir / "PEST_HSKT.Hcond01.PP.txt", coordinates);
    write_file(dir / "pest_hskt.res", "header\n" + many_lines(" o heads      1 2 3 4\n", 15000));
    const auto r = gw::testing::run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("   There are       15000 time periods.\n"), std::string::npos);
    EXPECT_NE(r.out.find(laymax(1, 15000) + RESIDUALS_Q + laymax(1, 15000)), std::string::npos);
    EXPECT_EQ(point_files(dir), (std::set<std::string>{"l001_sp0001.res.txt"}));
    const std::string file = read_file(dir / "l001_sp0001.res.txt");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 12 + 15000 + 1);
}

} // namespace
