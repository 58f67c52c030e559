// Program tests of postobs: the answers on standard input, the point files compared byte for
// byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "testsupport/program_runner.hpp"
#include "testsupport/terminal_runner.hpp"

namespace {

using gw::testing::ProgramRun;
using gw::testing::read_file;
using gw::testing::run_program_in;
using gw::testing::TempDir;
using gw::testing::write_file;

const std::string INSTRUCTIONS_Q = "    Enter file with posting instructions ......\n";
const std::string COORDINATES_Q = "   Enter PEST file w/ observation coordinates...\n";
const std::string RESIDUALS_Q = "    Enter PEST file w/ optimization residuals...\n";
const std::string CLOSING = " See files .... l#sp##.<suffix>. \n";

const std::string COORDINATES = "w1 1000.0 2000.0 1\n"
                                "w2 1500.5 2500.26 2\n"
                                "w3 1100 2100 1\n";
const std::string RESIDUALS =
    " Name                 Group          Measured       Modelled       Residual       Weight\n"
    " w1                   heads          10.0000        10.2500        -0.25000       1.000\n"
    " w2                   heads          12.0000        11.7500         0.25000       2.000\n"
    " w3                   other          13.0000        13.5000        -0.50000       1.000\n";

// The instruction lines after the period lines, with the given kind, selection and style-line
// numbers and words; the marker style CIRCLE ends the style line (the style is the text after
// "STYLE:").
std::string settings_lines(const std::string& kind, const std::string& selection,
                           const std::string& style) {
    return "Suffix:res\nKind:" + kind + "\nSelect:" + selection + "\nPost" + style +
           " style:CIRCLE\nWeight: 1 0.5\nOffsets: 0.1 3.0\n";
}

std::string laymax(int layer, int count) {
    std::string a = std::to_string(layer), b = std::to_string(count);
    return "    laymax = " + std::string(12 - a.size(), ' ') + a + std::string(12 - b.size(), ' ') +
           b + "\n";
}

std::string periods_report(int n) {
    const std::string t = std::to_string(n);
    return "   There are" + std::string(12 - t.size(), ' ') + t + " time periods.\n";
}

std::string file_report(const std::string& name) {
    return " " + name + std::string(66 - name.size(), ' ') + "\n";
}

// The header a point file gets from settings_lines() with style CIRCLE, height 0.08 and
// marker size 6, with or without the title block.
std::string header(const std::string& name, bool title) {
    std::string h = "      DataType:Points         \n";
    if (title) {
        h += "    MarkerSize:0 pts          \n"
             "    TextHeight:12 pts         \n"
             "  TextPostXoff:0.25 in        \n"
             "  TextPostYoff:0.2 in         \n"
             "         0.0         0.0      IN    :" +
             name + std::string(32 - name.size(), ' ') + "\n";
    }
    h += "   MarkerStyle:CIRCLE      \n"
         "  MarkerWeight:    0.50 pts\n"
         "  TextPostXoff:    0.10 pts\n"
         "  TextPostYoff:    3.00 pts\n"
         "    TextHeight: 0.1 pts       \n"
         "    MarkerSize: 6.0 pts       \n";
    return h;
}

std::string point(const std::string& xy, const std::string& label, const std::string& name) {
    return xy + "      :" + label + std::string(16 - label.size(), ' ') + "        !!  " +
           std::string(6, ' ') + name + std::string(10 - name.size(), ' ') + "\n";
}

const std::string W1 = "      1000.0      2000.0";
const std::string W2 = "      1500.5      2500.3";
const std::string W3 = "      1100.0      2100.0";
const std::string END = "  End Of File  \n";

std::set<std::string> point_files(const TempDir& dir) {
    std::set<std::string> names;
    for (const std::string& name : gw::testing::file_names(dir.path))
        if (name.rfind("l", 0) == 0 && name.find("_sp") != std::string::npos) names.insert(name);
    return names;
}

struct Study {
    TempDir dir;
    Study(const std::string& instructions, const std::string& coordinates = COORDINATES,
          const std::string& residuals = RESIDUALS) {
        if (!instructions.empty()) write_file(dir / "Get_post.PP-K1.txt", instructions);
        write_file(dir / "PEST_HSKT.Hcond01.PP.txt", coordinates);
        write_file(dir / "pest_hskt.res", residuals);
    }
    ProgramRun run(const std::string& answers = "\n\n\n") {
        return run_program_in(dir.path, TOOLKIT_PROGRAM, answers);
    }
    std::string file(const std::string& name) { return read_file(dir / name); }
};

TEST(PostobsResiduals, OneFilePerLayerWithTheSelectedObservations) {
    Study study("# posting instructions\n1/15/2000\nend of periods\n" +
                settings_lines("RESI", "heads     ", " CIRCLE  0.08 2 6.0 -100.0"));
    const ProgramRun r = study.run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, INSTRUCTIONS_Q + periods_report(1) + "  Look for <res     > suffix. \n" +
                         " Post height and places...  0.8000000E-01           2   6.000000    "
                         "  -100.0000    \n" +
                         COORDINATES_Q + laymax(2, 3) + RESIDUALS_Q + laymax(2, 2) +
                         file_report("l001_sp0001.res.txt") + file_report("l002_sp0001.res.txt") +
                         CLOSING);
    // The residual is posted with its sign reversed (modelled minus measured).
    EXPECT_EQ(study.file("l001_sp0001.res.txt"),
              header("l001_sp0001.res.txt", true) + point(W1, "0.25", "w1") + END);
    EXPECT_EQ(study.file("l002_sp0001.res.txt"),
              header("l002_sp0001.res.txt", true) + point(W2, "-0.25", "w2") + END);
    EXPECT_EQ(point_files(study.dir).size(), 2u);
}

TEST(PostobsResiduals, WithoutInstructionsEverySettingKeepsItsDefault) {
    Study study("", COORDINATES,
                " Name                 Group          Measured  Modelled  Residual  Weight\n"
                " w1                   heads          10.0      10.34     -0.34     1.0\n"
                " w2                   heads          12.0      11.74      0.26     2.0\n"
                " w3                   other          13.0      13.51     -0.51     1.0\n");
    const ProgramRun r = study.run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, INSTRUCTIONS_Q + COORDINATES_Q + laymax(2, 3) + RESIDUALS_Q + laymax(2, 3) +
                         file_report("l001_sp0001..txt") + file_report("l002_sp0001..txt") +
                         CLOSING);
    const std::string defaults = "      DataType:Points         \n"
                                 "   MarkerStyle:CIRCLE      \n"
                                 "  MarkerWeight:   -1.00 pts\n"
                                 "  TextPostXoff:    0.00 pts\n"
                                 "  TextPostYoff:    4.00 pts\n"
                                 "    TextHeight: 0.1 pts       \n"
                                 "    MarkerSize: 5.0 pts       \n";
    // Blank group key: every line with ten blanks in a row is selected; one decimal.
    EXPECT_EQ(study.file("l001_sp0001..txt"),
              defaults + point(W1, "0.3", "w1") + point(W3, "0.5", "w3") + END);
    EXPECT_EQ(study.file("l002_sp0001..txt"), defaults + point(W2, "-0.3", "w2") + END);
}

TEST(PostobsResiduals, BlankCoordinateLineKeepsItsResidualLine) {
    // Residual line i + 1 belongs to coordinates line i, also past a blank line, which holds
    // no observation.
    Study study("1.0\n\n" + settings_lines("RESI", "heads", " CIRCLE 0.08 2 6 -100"),
                "w1 1000.0 2000.0 1\n\nw2 1500.5 2500.26 2\n",
                " Name                 Group          Measured  Modelled  Residual  Weight\n"
                " w1                   heads          10.0      10.25     -0.25     1.0\n"
                " --                   heads          99.0      90.0       9.0      1.0\n"
                " w2                   heads          12.0      11.75      0.25     2.0\n");
    const ProgramRun r = study.run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(laymax(2, 2) + RESIDUALS_Q + laymax(2, 2)), std::string::npos) << r.out;
    EXPECT_EQ(study.file("l002_sp0001.res.txt"),
              header("l002_sp0001.res.txt", true) + point(W2, "-0.25", "w2") + END);
}

TEST(PostobsResiduals, KeyWithAllItsTrailingBlanksSelects) {
    // The key HEADS must be followed by five blanks; the name is cut to ten characters; the
    // highest layer reported is that of the coordinates file even when no observation of it is
    // selected, and that layer gets no file.
    Study study("1.0\n\n" + settings_lines("RESI", "heads", " CIRCLE 0.08 2 6 -100"),
                "averyverylongname 1000.0 2000.0 1\nw2 1500.5 2500.26 1\nw3 1100 2100 3\n",
                " header\n"
                " x HEADS      10.0 10.5 -0.5 1.0\n"
                " x heads 12.0 11.5 0.5 1.0\n"
                " x headsx     13.0 13.5 -0.5 1.0\n");
    const ProgramRun r = study.run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(laymax(3, 3) + RESIDUALS_Q + laymax(3, 1) +
                         file_report("l001_sp0001.res.txt") + CLOSING),
              std::string::npos)
        << r.out;
    EXPECT_EQ(study.file("l001_sp0001.res.txt"),
              header("l001_sp0001.res.txt", true) + point(W1, "0.50", "averyveryl") + END);
    EXPECT_EQ(point_files(study.dir), (std::set<std::string>{"l001_sp0001.res.txt"}));
}

TEST(PostobsPeriods, PeriodEndsOutOfOrder) {
    // Period 2 runs from 2.0 to 0.5 and holds nothing; period 3 (above 0.5 to 3.0) holds
    // time 1.0 again. Files follow period by period, layer by layer.
    Study study("2.0\n0.5\n3.0\n\n" + settings_lines("RESI", "heads", " CIRCLE 0.08 2 6"));
    const ProgramRun r = study.run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(file_report("l001_sp0001.res.txt") + file_report("l002_sp0001.res.txt") +
                         file_report("l001_sp0003.res.txt") + file_report("l002_sp0003.res.txt") +
                         CLOSING),
              std::string::npos)
        << r.out;
    EXPECT_EQ(point_files(study.dir).size(), 4u);
    EXPECT_EQ(study.file("l002_sp0003.res.txt"),
              header("l002_sp0003.res.txt", true) + point(W2, "-0.25", "w2") + END);
}

TEST(PostobsPeriods, PointsFallIntoThePeriodHoldingTimeOne) {
    {
        // No period line at all: no period and no file.
        Study study("no periods here\n" + settings_lines("RESI", "heads", " CIRCLE 0.08 2 6"));
        const ProgramRun r = study.run();
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(periods_report(0)), std::string::npos) << r.out;
        EXPECT_TRUE(point_files(study.dir).empty());
    }
    {
        Study study("0.5\n2.0\n\n" + settings_lines("RESI", "heads", " CIRCLE 0.08 2 6"));
        const ProgramRun r = study.run();
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(periods_report(2)), std::string::npos) << r.out;
        EXPECT_EQ(point_files(study.dir),
                  (std::set<std::string>{"l001_sp0002.res.txt", "l002_sp0002.res.txt"}));
    }
    {
        // A date before 1968 is day 0 or less: time 1.0 lies beyond it; 1.0 exactly is in.
        Study study("-5\n1.0\n<END>\n" + settings_lines("RESI", "heads", " CIRCLE 0.08 2 6"));
        const ProgramRun r = study.run();
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(point_files(study.dir),
                  (std::set<std::string>{"l001_sp0002.res.txt", "l002_sp0002.res.txt"}));
    }
}

TEST(PostobsKinds, KindDirectlyAfterTheColon) {
    struct Case {
        std::string kind;
        std::string w1_label;
    } cases[] = {{"MEAS", "10.00"},
                 {" MEAS", "0.25"},
                 {"SIMU", "10.25"},
                 {"WEIG", "1.00"},
                 {"meas", "10.00"}};
    for (const Case& c : cases) {
        Study study("1.0\n\n" + settings_lines(c.kind, "heads", " CIRCLE 0.08 2 6 -100"));
        const ProgramRun r = study.run();
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(study.file("l001_sp0001.res.txt"),
                  header("l001_sp0001.res.txt", true) + point(W1, c.w1_label, "w1") + END)
            << "kind " << c.kind;
    }
}

TEST(PostobsSelection, LogNonameAndScale) {
    // The group key fills the ten columns after the colon; the scale is looked for from the
    // fifth column after the colon on. w2 posts 0.5 before the scale.
    struct Case {
        std::string selection;
        std::string w2_label;
        bool title;
    } cases[] = {
        {"HEAD      2.0", "1.00", true},
        {"HEAD      LOG 2.0", "-0.30", true}, // a word before the number: scale 1; log10(0.5)
        {"HEAD      2.0 LOG", "-0.60", true}, // scale 2 and the logarithm
        {"head      2.0 noname", "1.00", false},
        {"HEAD", "0.50", true},
    };
    for (const Case& c : cases) {
        Study study("1.0\n\n" + settings_lines("RESI", c.selection, " CIRCLE 0.08 2 6 -100"),
                    COORDINATES,
                    " header\n"
                    " w1 head       10.0 10.25 -0.25 1.0\n"
                    " w2 head       12.0 11.5 -0.5 2.0\n");
        const ProgramRun r = study.run();
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(study.file("l002_sp0001.res.txt"),
                  header("l002_sp0001.res.txt", c.title) + point(W2, c.w2_label, "w2") + END)
            << "selection " << c.selection;
    }
}

TEST(PostobsLabels, ThresholdPlacesSignificantDigitsAndTeen) {
    struct Case {
        std::string style;
        std::string residual; // residual-file value; the posted value is its negative
        std::string label;
    } cases[] = {
        {" CIRCLE 0.08 2 6 0.01", "-0.001", "<0.01"},
        {" CIRCLE 0.08 2 6 -100", "-3.14159", "3.14"},
        {" CIRCLE SIGFIG 0.08 3 6 -100", "-3.14159", "3.14"},
        {" CIRCLE SIGFIG 0.08 3 6 -100", "-1534", "1530"},
        {" CIRCLE SIGFIG TEEN 0.08 3 6 -100", "-1534", "1534"},
        {" CIRCLE 0.08 0 6 -100", "-1234.6", "1235"},
        {" CIRCLE 0.08 2", "-1.5", "1.50"}, // marker size 5 and threshold 1.0E31 missing
        {" CIRCLE 0.08 1 6 -100", "-1e20", std::string(16, '*')}, // 20 asterisks, cut to 16
    };
    for (const Case& c : cases) {
        Study study("1.0\n\n" + settings_lines("RESI", "heads", c.style), COORDINATES,
                    " header\n w1 heads      0 0 " + c.residual + " 1\n");
        const ProgramRun r = study.run();
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string file = study.file("l001_sp0001.res.txt");
        EXPECT_NE(file.find(point(W1, c.label, "w1")), std::string::npos)
            << c.style << " / " << c.residual << "\n"
            << file;
    }
}

TEST(PostobsLabels, WithoutAThresholdNoValueIsBelowIt) {
    // Height and places only: the marker size is 5.0 and no threshold applies (the report
    // shows the threshold as 1.0E31).
    Study study("1.0\n\n" + settings_lines("RESI", "heads", " CIRCLE 0.08 2"));
    const ProgramRun r = study.run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(" Post height and places...  0.8000000E-01           2   5.000000    "
                         "  0.1000000E+32\n"),
              std::string::npos)
        << r.out;
    const std::string file = study.file("l001_sp0001.res.txt");
    EXPECT_NE(file.find(point(W1, "0.25", "w1")), std::string::npos) << file;
    EXPECT_NE(file.find("    MarkerSize: 5.0 pts"), std::string::npos) << file;
}

TEST(PostobsSettings, SuffixWithBlankAfterColonGivesEmptySuffixWord) {
    Study study("1.0\n\nSuffix: res\nKind:RESI\nSelect:heads\n");
    const ProgramRun r = study.run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("  Look for < res    > suffix. \n"), std::string::npos) << r.out;
    EXPECT_EQ(point_files(study.dir),
              (std::set<std::string>{"l001_sp0001..txt", "l002_sp0001..txt"}));
}

TEST(PostobsSettings, FailingLineLeavesTheRestAtDefaults) {
    // The style line has only one number: it and the following lines are not used.
    Study study("1.0\n\nSuffix:res\nKind:RESI\nSelect:heads     noname\nStyle:SQUARE 0.08\n"
                "Weight: 1 0.5\nOffsets: 0.1 3.0\n",
                COORDINATES, " header\n w1 heads      10.0 10.34 -0.34 1.0\n");
    const ProgramRun r = study.run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.find("Post height"), std::string::npos);
    EXPECT_EQ(study.file("l001_sp0001.res.txt"), "      DataType:Points         \n"
                                                 "   MarkerStyle:CIRCLE      \n"
                                                 "  MarkerWeight:   -1.00 pts\n"
                                                 "  TextPostXoff:    0.00 pts\n"
                                                 "  TextPostYoff:    4.00 pts\n"
                                                 "    TextHeight: 0.1 pts       \n"
                                                 "    MarkerSize: 5.0 pts       \n" +
                                                     point(W1, "0.3", "w1") + END);
}

TEST(PostobsPilotPoints, PilotFilePostedOnThePilotLayerWithoutResiduals) {
    Study study("1.0\n\n" + settings_lines("PILO", "3      2.0", " CIRCLE 0.08 1 6 -100"),
                "pp1 1000.0 2000.0 1 3.5\npp2 1500.5 2500.26 2 0.25\n\n", "");
    const ProgramRun r = study.run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, INSTRUCTIONS_Q + periods_report(1) + "  Look for <res     > suffix. \n" +
                         " Post height and places...  0.8000000E-01           1   6.000000    "
                         "  -100.0000    \n" +
                         COORDINATES_Q + laymax(3, 2) + file_report("l003_sp0001.res.txt") +
                         CLOSING);
    EXPECT_EQ(study.file("l003_sp0001.res.txt"), header("l003_sp0001.res.txt", true) +
                                                     point(W1, "7.0", "pp1") +
                                                     point(W2, "0.5", "pp2") + END);
}

// Typed at a terminal, a coordinates or residual file that does not open (a missing file, a
// folder) is asked for again; what the terminal shows holds the warnings too.
TEST(PostobsFiles, AskedAgainAtATerminalUntilTheyOpen) {
    Study study("1.0\n\n" + settings_lines("RESI", "heads", " CIRCLE 0.08 2 6 -100"), COORDINATES,
                " header\n w1 heads      10.0 10.25 -0.25 1.0\n");
    std::filesystem::create_directory(study.dir / "folder");
    const gw::testing::TerminalRun r = gw::testing::run_program_at_terminal(
        study.dir.path, TOOLKIT_PROGRAM, "\nnone.txt\nfolder\n\nmissing.res\n\n");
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
    EXPECT_EQ(point_files(study.dir), (std::set<std::string>{"l001_sp0001.res.txt"}));
}

TEST(PostobsFiles, AFolderNamedAsAFileDoesNotOpen) {
    // As instructions: every setting keeps its default, which is said; as coordinates read from
    // a pipe: the run stops naming it.
    Study study("1.0\n\n" + settings_lines("RESI", "heads", " CIRCLE 0.08 2 6 -100"));
    std::filesystem::create_directory(study.dir / "folder");
    const ProgramRun r = study.run("folder\nfolder\n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, INSTRUCTIONS_Q + COORDINATES_Q);
    EXPECT_EQ(r.err, "postobs: warning: posting instructions folder cannot be opened (Is a "
                     "directory): every posting setting keeps its default (one period covering "
                     "all times, the residuals posted, no name block)\n"
                     "postobs: folder: cannot be opened (Is a directory)\n");
    EXPECT_TRUE(point_files(study.dir).empty());
}

TEST(PostobsFiles, AnswerWithFiveLeadingBlanksTakesTheDefault) {
    Study study("");
    write_file(study.dir / "other.txt", "1.0\n\nSuffix:oth\n");
    {
        const ProgramRun r = study.run("     other.txt\n\n\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("Look for"), std::string::npos); // default (missing) file used
    }
    {
        const ProgramRun r = study.run("other.txt\n\n\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("  Look for <oth     > suffix. \n"), std::string::npos) << r.out;
    }
}

struct FailureCase {
    const char* name;
    std::string instructions;
    std::string coordinates;
    std::string residuals;
    std::string answers;
    int status;
    std::string error_part;
};

// Shown by name in the test list, not as the struct's bytes.
void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class PostobsFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(PostobsFailure, StopsWithStatusAndMessage) {
    const FailureCase& c = GetParam();
    Study study(c.instructions, c.coordinates, c.residuals);
    const ProgramRun r = study.run(c.answers);
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE(r.err.find(c.error_part), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("See files"), std::string::npos);
    EXPECT_TRUE(point_files(study.dir).empty());
}

std::string many_lines(const std::string& line, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += line;
    return text;
}

std::string many_coordinates(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += "o" + std::to_string(i) + " 1 2 1\n";
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PostobsFailure,
    ::testing::Values(
        FailureCase{"LayerZero", "", "w1 1 2 1\nw2 3 4 0\n", RESIDUALS, "\n\n\n", 1,
                    "PEST_HSKT.Hcond01.PP.txt, line 2"},
        FailureCase{"CoordinateLineTooShort", "", "w1 1 2 1\nw2 3 4\n", RESIDUALS, "\n\n\n", 1,
                    "PEST_HSKT.Hcond01.PP.txt, line 2"},
        FailureCase{"CoordinateNumbersBeyondColumn128", "",
                    "w1 1 2" + std::string(130, ' ') + "1\n", RESIDUALS, "\n\n\n", 1,
                    "PEST_HSKT.Hcond01.PP.txt, line 1"},
        FailureCase{"PilotLineTooShort", "1.0\n\nSuffix:p\nKind:PILO\nSelect:2\n", "p1 1 2 3\n", "",
                    "\n\n", 1, "PEST_HSKT.Hcond01.PP.txt, line 1"},
        FailureCase{
            "ResidualLineTooShort", "", COORDINATES,
            " header\n w1 heads          10.0 10.25 -0.25 1.0\n w2 heads          12 11.5\n",
            "\n\n\n", 1, "pest_hskt.res, line 3"},
        FailureCase{"LabelWithMoreThanNineDecimals",
                    "1.0\n\n" + settings_lines("RESI", "heads", " CIRCLE 0.08 10 6 -100"),
                    COORDINATES, RESIDUALS, "\n\n\n", 1, "10 decimals"},
        FailureCase{"TooManyPeriodLines", many_lines("1.0\n", 15001), COORDINATES, RESIDUALS,
                    "\n\n\n", 1, "15000"},
        FailureCase{"TooManyRecords", "", many_coordinates(15001), RESIDUALS, "\n\n\n", 1,
                    "line 15001"},
        FailureCase{"EndOfAnswers", "", COORDINATES, RESIDUALS, "\n", 2, "standard input"},
        FailureCase{"CoordinatesMissingFromPipedAnswers", "", COORDINATES, RESIDUALS, "\nnofile\n",
                    1, "postobs: nofile: cannot be opened (No such file or directory)"},
        FailureCase{"ResidualsMissingFromPipedAnswers", "", COORDINATES, RESIDUALS,
                    "\n\nnone.res\n\n", 1,
                    "postobs: none.res: cannot be opened (No such file or directory)"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(PostobsLimits, FullCapacityOfPeriodsAndRecords) {
    Study study("1.0\n" + many_lines("0.5\n", 14999) + "\n" +
                    settings_lines("RESI", "heads", " CIRCLE 0.08 2 6 -100"),
                many_coordinates(15000), "header\n" + many_lines(" o heads      1 2 3 4\n", 15000));
    const ProgramRun r = study.run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(periods_report(15000)), std::string::npos);
    EXPECT_NE(r.out.find(laymax(1, 15000) + RESIDUALS_Q + laymax(1, 15000)), std::string::npos);
    EXPECT_EQ(point_files(study.dir), (std::set<std::string>{"l001_sp0001.res.txt"}));
    const std::string file = study.file("l001_sp0001.res.txt");
    EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 12 + 15000 + 1);
}

} // namespace
