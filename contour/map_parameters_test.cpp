/*
 * Checks how contour.def lines turn into map parameters, and how corners turn into a window of
 * columns and rows. Most reading cases go through DefRun, which starts from the defaults of a 10 x
 * 10 grid, feeds lines to read_map_parameter_lines and keeps console output and notes in separate
 * streams, so that echoes and warnings can be compared as whole texts. Other cases call
 * apply_map_parameter, section_name_matches or window_from_corners directly, without a console.
 * Input that must be refused is run inside rethrow_as_stop, which lets the test catch the stop and
 * compare its status and text.
 */
#include "contour/map_parameters.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <sstream>

#include "cli/program_stop.hpp"

namespace gw {
namespace {

// A grid of `ncol` x `nrow` cells of 100 with its south-west corner at (0, 0).
Grid2D square_grid(int ncol, int nrow) {
    Grid2D g;
    g.NCOL = ncol;
    g.NROW = nrow;
    for (int i = 0; i <= ncol; ++i) g.XEDGE.push_back(100.0f * i);
    for (int i = 0; i < ncol; ++i) g.XCEN.push_back(100.0f * i + 50.0f);
    // Rows are stored from the north: three rows give the edges 300, 200, 100, 0.
    // default_map_parameters takes YEDGE.back() as the south corner and YEDGE.front() as the north
    // one, and window_from_corners counts rows from the end of YCEN, so an ascending order here
    // would swap south and north.
    for (int j = 0; j <= nrow; ++j) g.YEDGE.push_back(100.0f * (nrow - j));
    for (int j = 0; j < nrow; ++j) g.YCEN.push_back(100.0f * (nrow - j) - 50.0f);
    g.DX.assign(static_cast<std::size_t>(ncol), 100.0f);
    g.DY.assign(static_cast<std::size_t>(nrow), 100.0f);
    return g;
}

// The streams are declared before the console because members are initialised in declaration order
// and the console is built from them. Parameters live as long as the run, so a second read on the
// same run starts from what the first one left.
struct DefRun {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream notes;
    Console console{in, out};
    MapParameters params;

    // Pass the same program here and to read: the constructor sets its retained maximum, while
    // read decides which keys are known. On this grid the starting corners are 0, 0, 1000, 1000.
    explicit DefRun(const ContourProgram& program, std::string answers = "")
        : in(std::move(answers)), params(default_map_parameters(program, square_grid(10, 10))) {
        // Warnings go to their own stream; the tests on the echo can then compare `out` exactly
        // even when a case also warns.
        console.notes = &notes;
    }
    void read(const ContourProgram& program, const std::vector<std::string>& lines,
              std::string_view data_type) {
        // Only key values are applied on this path. The window is not recomputed from the corners
        // afterwards, as read_map_parameters does, so a PL line read here changes params.corners
        // but not params.window.
        read_map_parameter_lines(console, program, lines, data_type, params);
    }
    void read_from(const ContourProgram& program, const ParameterLineSource& source,
                   std::string_view data_type) {
        read_map_parameter_lines(console, program, source, data_type, params);
    }
};

TEST(MapParameters, Defaults) {
    const MapParameters conarc = default_map_parameters(ContourProgram::Conarc, square_grid(4, 3));
    EXPECT_EQ(conarc.corners, (std::array<float, 4>{0, 0, 400, 300}));
    EXPECT_FLOAT_EQ(conarc.zret, 1.0e6f);
    EXPECT_FLOAT_EQ(conarc.cilog, -1.0f);
    EXPECT_EQ(conarc.nlevs, 0);
    EXPECT_EQ(conarc.alternate_labels, "======????????????????????");
    // Corner x = 0 gives column 1, and one column further west is held at 1. No centre lies east
    // of 400 or north of 300, so the upper limits fall back to the column and row counts, 4 and 3.
    EXPECT_EQ(conarc.window.i1, 1);
    EXPECT_EQ(conarc.window.i2, 4);
    EXPECT_EQ(conarc.window.j1, 1);
    EXPECT_EQ(conarc.window.j2, 3);
    EXPECT_FLOAT_EQ(default_map_parameters(ContourProgram::Confill, square_grid(4, 3)).zret,
                    1.0e16f);
}

TEST(MapParameters, SectionsAppliedInOrder) {
    // The two lists differ only in the blank line before [HDS]. With it, the blank is the line
    // used up as the end of the first section and the header is still there to be read.
    const std::vector<std::string> with_blank = {"[]", "SH = DOT", "", "[HDS]", "MA = 500"};
    const std::vector<std::string> without_blank = {"[]", "SH = DOT", "[HDS]", "MA = 500"};
    {
        DefRun run(ContourProgram::Confill);
        // Both sections apply: the empty name matches any type and does not stop the reading, then
        // [HDS] matches "hds". Each echo is one blank plus the value, filled to 80 characters: \"
        // DOT\" takes 5 with that blank, leaving 75.
        run.read(ContourProgram::Confill, with_blank, "hds");
        EXPECT_EQ(run.params.fill_pattern, 3);
        EXPECT_FLOAT_EQ(run.params.zret, 500.0f);
        // Echo 1X,A79 of the value as written (with its leading blank).
        EXPECT_EQ(run.out.str(),
                  "  DOT" + std::string(75, ' ') + "\n  500" + std::string(75, ' ') + "\n");
    }
    {
        DefRun run(ContourProgram::Confill);
        // For "bin" the [HDS] section is still read but its MA line is neither applied nor echoed,
        // so the default maximum stays.
        run.read(ContourProgram::Confill, with_blank, "bin");
        EXPECT_EQ(run.params.fill_pattern, 3);
        EXPECT_FLOAT_EQ(run.params.zret, 1.0e16f);
    }
    {
        // The header line ends the first section and is used up: MA is never read.
        DefRun run(ContourProgram::Confill);
        run.read(ContourProgram::Confill, without_blank, "hds");
        EXPECT_EQ(run.params.fill_pattern, 3);
        EXPECT_FLOAT_EQ(run.params.zret, 1.0e16f);
    }
    {
        // Reading stops after the first matching named section; keys of the other program and
        // unknown keys are passed over (conarc has no SH).
        DefRun run(ContourProgram::Conarc);
        // HDS matches "hdsx" because only the characters of the section name are compared. SHADE
        // is reduced to SH, which conarc lacks, and an unknown key returns before the echo, so
        // only the 7 is printed. The blank line ends the matching section and the second [HDS] is
        // not reached.
        run.read(ContourProgram::Conarc,
                 {"[HDS]", "MA = 7", "SHADE = DASH", "XX = 1", "", "[HDS]", "MA = 8"}, "hdsx");
        EXPECT_FLOAT_EQ(run.params.zret, 7.0f);
        EXPECT_EQ(run.params.fill_pattern, 1);
        EXPECT_EQ(run.out.str(), "  7" + std::string(77, ' ') + "\n");
    }
}

// What a run passes over or cuts is said with the line; a correct file says nothing.
TEST(MapParameters, WarningsNameTheLine) {
    const ContourProgram& conarc = ContourProgram::Conarc;
    const ContourProgram& confill = ContourProgram::Confill;
    // The 400 levels exceed both capacities, 355 and 35. Their text is 1492 characters, and the
    // expected notes hold no warning about a value too long to be read, so it must stay within
    // NUMBERS_IN_LINE_LENGTH.
    std::string many = "CO =";
    for (int i = 1; i <= 400; ++i) many += " " + std::to_string(i);
    // `notes` is the complete expected text, and an empty one demands silence. Give `lines` at
    // least two entries, since the failure message below prints lines[1].
    struct Case {
        const ContourProgram* program;
        std::vector<std::string> lines;
        std::string data_type;
        std::string answers;
        std::string notes;
    };
    // In the [D?T] case, [XYZ] is used up as the end of the [] section without a warning because
    // it does not match "dat"; CO = 7 is then skipped as a line outside any section. Where a
    // used-up header would have applied, its own warning replaces the one that no section applies,
    // as the [XYZ] then [] case shows. A file of blank lines gives neither.
    const Case cases[] = {
        // Silent: the sections of the example study, and a used-up header of another type.
        {&conarc,
         {"# one section per type", "[HEADS]", "MA = 1.0E6", "CO = 92.5 93 93.5", "", "[HDS]",
          "CO = 92 93 94"},
         "heads",
         "",
         ""},
        {&confill, {"[HEADS]", "MA = 1.0E6", "", "[HDS]", "CO = 92 93"}, "hds", "", ""},
        {&conarc,
         {"[]", "CO = 5", "[XYZ]", "CO = 7", "", "[D?T]", "AL = x", "", "[DAT]", "CO = 9"},
         "dat",
         "",
         ""},
        {&conarc,
         {"[]", "CO = 5 R", "CO = 25 50 75 %", "PL = 10 10 90 90 %", "CO ="},
         "hds",
         "",
         ""},
        {&confill, {"[]", "LI = 0.01 IN", "SH = DOT", "SH = solid"}, "hds", "", ""},
        {&conarc, {"", "  "}, "hds", "", ""},
        // Unknown keys, including those of the other program.
        {&conarc,
         {"[]", "XX = 1", " SHADE = DOT"},
         "hds",
         "",
         "warning: contour.def, line 2: the key \"XX\" is none of this program's keys (LO PL MA "
         "CO LA ST HE AL); the line is passed over\n"
         "warning: contour.def, line 3: the key \"SHADE\" is none of this program's keys (LO PL "
         "MA CO LA ST HE AL); the line is passed over\n"},
        // Words among the numbers; only R and % are marks of CO ("r" is a word).
        {&conarc,
         {"[]", "CO = 1 2 levels 3", "CO = 5 r"},
         "hds",
         "",
         "warning: contour.def, line 2: \"levels\" in the value of CO is not a number and is "
         "passed over\n"
         "warning: contour.def, line 3: \"r\" in the value of CO is not a number and is passed "
         "over\n"},
        {&conarc,
         {"[]", "MA = big", "MA =", "LO = about 2"},
         "hds",
         "",
         "warning: contour.def, line 2: \"big\" in the value of MA is not a number and is passed "
         "over\n"
         "warning: contour.def, line 2: MA holds no number; it keeps its value\n"
         "warning: contour.def, line 3: MA has no value; it keeps its value\n"
         "warning: contour.def, line 4: \"about\" in the value of LO is not a number and is "
         "passed over\n"},
        {&conarc,
         {"[]", "PL = 1 2 3"},
         "hds",
         "",
         "warning: contour.def, line 2: PL holds 3 of its four numbers; the corners keep their "
         "values\n"},
        {&confill,
         {"[]", "LI = weight 3", "SH = dash"},
         "hds",
         "",
         "warning: contour.def, line 2: \"weight\" stands before the number of LI, which is "
         "therefore not taken; it keeps its value\n"
         "warning: contour.def, line 3: the pattern of SH is compared in capitals as written "
         "(DASH, DOT, CANDY), so \"dash\" gives the SOLID pattern\n"},
        // A level list cut at the capacity.
        {&conarc,
         {"[]", many},
         "hds",
         "",
         "warning: contour.def, line 2: CO lists more than 355 levels; only the first 355 are "
         "kept\n"},
        {&confill,
         {"[]", many},
         "hds",
         "",
         "warning: contour.def, line 2: CO lists more than 35 levels; only the first 35 are "
         "kept\n"},
        // An answer is said with the line that asked for it.
        {&conarc,
         {"[]", "CO = ?"},
         "hds",
         "1 x\n",
         "warning: contour.def, line 2, answered on the console: \"x\" in the value of CO is not "
         "a number and is passed over\n"},
        // A header that applies, used up as the end of the section above it.
        {&confill,
         {"[]", "SH = DOT", "[HDS]", "MA = 500"},
         "hds",
         "",
         "warning: contour.def, line 3: the section header [HDS] ends the section above it and is "
         "used up, so its key lines are not read (a blank line before it starts the section)\n"},
        {&confill,
         {"[XYZ]", "MA = 1", "[]", "MA = 500"},
         "hds",
         "",
         "warning: contour.def, line 3: the section header [] ends the section above it and is "
         "used up, so its key lines are not read (a blank line before it starts the section)\n"},
        // No section applies: a file without headers, or with sections of other types only.
        {&conarc,
         {"MA = 500", "CO = 5 R"},
         "hds",
         "",
         "warning: contour.def: no section applies to the data type \"hds\"; the map parameters "
         "keep their defaults\n"},
        {&conarc,
         {"[HEADS]", "MA = 500"},
         "hds",
         "",
         "warning: contour.def: no section applies to the data type \"hds\"; the map parameters "
         "keep their defaults\n"},
    };
    for (const Case& c : cases) {
        // A new run for each case keeps notes and parameters from carrying over into the next
        // comparison.
        DefRun run(*c.program, c.answers);
        run.read(*c.program, c.lines, c.data_type);
        EXPECT_EQ(run.notes.str(), c.notes) << c.lines[1];
    }
}

TEST(MapParameters, RefusalsNameTheLine) {
    struct Case {
        const ContourProgram* program;
        std::vector<std::string> lines;
        std::string answers;
        std::string message;
    };
    const Case cases[] = {
        {&ContourProgram::Conarc,
         {"[]", "MA = 5", "CO = 0 R"},
         "",
         "contour.def, line 3: the level interval of CO is 0; it must be above 0"},
        {&ContourProgram::Confill,
         {"[]", "CO = -2.5 R %"},
         "",
         "contour.def, line 2: the level interval of CO is -2.5; it must be above 0"},
        {&ContourProgram::Conarc,
         {"[]", "CO = ?"},
         "0 R\n",
         "contour.def, line 2, answered on the console: the level interval of CO is 0; it must "
         "be above 0"},
        {&ContourProgram::Confill,
         {"", "[]", "RE = -1"},
         "",
         "contour.def, line 3: RE = -1 is negative; use 0 for integer zones or a positive value "
         "for ranges between levels"},
    };
    for (const Case& c : cases) {
        DefRun run(*c.program, c.answers);
        try {
            // The failure line is reached only when read returns, that is when nothing was
            // refused. ADD_FAILURE does not leave the test, so the remaining cases still run.
            gw::testing::rethrow_as_stop([&] {
                run.read(*c.program, c.lines, "hds");
                ADD_FAILURE() << "no stop: " << c.message;
            });
        } catch (const gw::testing::Stop& stop) {
            EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
            EXPECT_EQ(stop.error_text, c.message);
        }
    }
    // A list of levels may hold 0 and negative values; only an interval must be above 0.
    DefRun run(ContourProgram::Conarc);
    // Without an R the sign of the first number is not looked at, and the three values are simply
    // counted.
    run.read(ContourProgram::Conarc, {"[]", "CO = -5 0 5"}, "hds");
    EXPECT_EQ(run.params.nlevs, 3);
}

// The file is read a line at a time, and no further than the reading needs.
TEST(MapParameters, LinesAreTakenOneAtATime) {
    DefRun run(ContourProgram::Conarc);
    int taken = 0;
    // The first call gives a header, the following ones key lines, and call 1000000 reports the
    // end. The section does not match "bin", so none of the key lines is applied or echoed.
    const ParameterLineSource source = [&](std::string& line) {
        ++taken;
        line = taken == 1 ? "[HDS]" : "MA = 5";
        return taken < 1000000;
    };
    run.read_from(ContourProgram::Conarc, source, "bin");
    // An exact count also shows that the source is not called again once it has returned false.
    EXPECT_EQ(taken, 1000000);
    EXPECT_FLOAT_EQ(run.params.zret, 1.0e6f);
    taken = 0;
    const ParameterLineSource matching = [&](std::string& line) {
        ++taken;
        line = taken == 1 ? "[HDS]" : taken == 3 ? "" : "MA = 5";
        return true; // endless: reading stops after the first matching section
    };
    run.read_from(ContourProgram::Conarc, matching, "hds");
    EXPECT_EQ(taken, 3);
    EXPECT_FLOAT_EQ(run.params.zret, 5.0f);
}

TEST(MapParameters, SectionNames) {
    EXPECT_TRUE(section_name_matches("H?S", "hds"));
    // The data type is converted to capitals before the comparison; the section name is taken as
    // it is and must already be in capitals.
    EXPECT_TRUE(section_name_matches("H?S", "HxS"));
    EXPECT_TRUE(section_name_matches("HDS", "hds.more"));
    EXPECT_TRUE(section_name_matches("", "anything"));
    EXPECT_FALSE(section_name_matches("HDS", "bin"));
    // The data type is filled with blanks to 8 characters, so the X is compared with a blank and
    // fails. A name longer than the type therefore matches only where the extra characters are "?"
    // or blanks.
    EXPECT_FALSE(section_name_matches("HDSX", "hds"));
    // Only 8 characters of the data type count.
    EXPECT_TRUE(section_name_matches("ABCDEFGH", "abcdefghij"));
    EXPECT_FALSE(section_name_matches("ABCDEFGHI", "abcdefghij"));
}

TEST(MapParameters, QuestionsReplaceTheValue) {
    // One answer is enough, because only CO asks. Its value is a blank followed by "?", so the
    // mark stands after the first character; in "LO=?" it is the first character and is kept as an
    // ordinary value without a number.
    DefRun run(ContourProgram::Conarc, "3 4 R\n");
    run.read(ContourProgram::Conarc, {"[]", "CO = ?", "LO=?"}, "hds");
    EXPECT_EQ(run.out.str(), "  Enter the contour levels, up to 355...............\n"
                             " 3 4 R" +
                                 std::string(74, ' ') +
                                 "\n"
                                 " ?" +
                                 std::string(78, ' ') + "\n");
    // Two numbers plus 100 for the interval mark give 102.
    EXPECT_EQ(run.params.nlevs, 102);
    EXPECT_EQ(run.params.levels, (std::vector<float>{3, 4}));
    EXPECT_FLOAT_EQ(run.params.cilog, -1.0f); // a "?" in the first column is not a question
}

// One parameter set is carried through all the steps, so their order matters: a step that must
// leave a value unchanged is compared with the result of the step before it.
TEST(MapParameters, ApplyingValues) {
    const ContourProgram& conarc = ContourProgram::Conarc;
    const ContourProgram& confill = ContourProgram::Confill;
    MapParameters p = default_map_parameters(conarc, square_grid(10, 10));
    const auto expect_corners = [&](std::array<float, 4> expected) {
        for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(p.corners[i], expected[i]) << i;
    };
    // Percentages are taken of the current corners, not of the grid: 0 + 10 * 0.01 * 1000 = 100
    // and 0 + 90 * 0.01 * 1000 = 900. Applying the same line again would shrink the map within 100
    // to 900.
    apply_map_parameter(conarc, "PL", " 10 10 90 90 %", p);
    expect_corners({100, 100, 900, 900});
    apply_map_parameter(conarc, "PL", " 1 2 3", p); // too few numbers: unchanged
    expect_corners({100, 100, 900, 900});
    apply_map_parameter(conarc, "PL", " 1 2 3 4", p);
    EXPECT_EQ(p.corners, (std::array<float, 4>{1, 2, 3, 4}));

    apply_map_parameter(conarc, "CO", " 25 50 75 %", p);
    EXPECT_EQ(p.nlevs, -3);
    // One number with R gives 101, and the percent mark then makes it negative.
    apply_map_parameter(conarc, "CO", " 5 R %", p);
    EXPECT_EQ(p.nlevs, -101);
    // A value without numbers sets the code to 0 but leaves the old entries in params.levels, so
    // nlevs, not the size of the list, tells whether levels are set.
    apply_map_parameter(conarc, "CO", " none", p);
    EXPECT_EQ(p.nlevs, 0);
    std::string many;
    for (int i = 0; i < 400; ++i) many += " " + std::to_string(i);
    apply_map_parameter(conarc, "CO", many, p);
    EXPECT_EQ(p.nlevs, 355);
    apply_map_parameter(confill, "CO", many, p);
    EXPECT_EQ(p.nlevs, 35);

    // IN converts inches to points at 72 to the inch: 0.01 * 72 = 0.72.
    apply_map_parameter(confill, "LI", " 0.01 IN", p);
    EXPECT_FLOAT_EQ(p.line_weight, 0.72f);
    // LI is stricter than the other single-number keys: MA or LO would pass over the word and take
    // the 3.
    apply_map_parameter(confill, "LI", " weight 3", p); // a word before the number
    EXPECT_FLOAT_EQ(p.line_weight, 0.72f);
    // The value is rounded to the nearest integer before the test for a negative mode, so 0.4
    // becomes 0, the integer-zone mode.
    apply_map_parameter(confill, "RE", " 0.4", p);
    EXPECT_EQ(p.zone_mode, 0);
    apply_map_parameter(confill, "SH", " CANDY", p);
    EXPECT_EQ(p.fill_pattern, 4);
    apply_map_parameter(confill, "SH", " dash", p); // compared as written
    EXPECT_EQ(p.fill_pattern, 1);
    apply_map_parameter(conarc, "LO", " 0.001", p);
    EXPECT_FLOAT_EQ(p.cilog, 0.001f);
}

TEST(MapParameters, TooManyAlternateLabelsAreRefused) {
    MapParameters p = default_map_parameters(ContourProgram::Conarc, square_grid(2, 2));
    std::string labels;
    // These 28 labels are exactly the capacity and must be accepted. The two blanks after each one
    // also separate "extra" below, which makes it the 29th item.
    for (int i = 0; i < 28; ++i) labels += "a" + std::to_string(i) + "  ";
    apply_map_parameter(ContourProgram::Conarc, "AL", labels, p);
    EXPECT_EQ(p.alternate_labels, labels);
    try {
        gw::testing::rethrow_as_stop([&] {
            apply_map_parameter(ContourProgram::Conarc, "AL", labels + "extra", p);
            // FAIL returns from the enclosing function, which must return void; here that is the
            // lambda, not the test.
            FAIL() << "no stop";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        // The message gives both the count, 29, and the limit, 28; the search is for the limit.
        EXPECT_NE(stop.error_text.find("28"), std::string::npos);
    }
}

TEST(MapParameters, WindowFromCorners) {
    const Grid2D g = square_grid(10, 10);
    // One column beyond each x corner, rows only between the y corners.
    MapWindow w = window_from_corners(g, {260, 260, 640, 640});
    // The first centre east of 260 is 350, column 4, and one column west of it is 3. For 640 it is
    // 650, column 7, kept as it is. Rows start at the first centre north of 260, row 4, and end
    // one before the first centre north of 640, row 7, hence 6.
    EXPECT_EQ(w.i1, 3);
    EXPECT_EQ(w.i2, 7);
    EXPECT_EQ(w.j1, 4);
    EXPECT_EQ(w.j2, 6);
    // Corners west and south of every centre, east and north of every centre.
    w = window_from_corners(g, {-500, -500, 5000, 5000});
    EXPECT_EQ(w.i1, 1);
    EXPECT_EQ(w.i2, 10);
    EXPECT_EQ(w.j1, 1);
    EXPECT_EQ(w.j2, 10);
    // North-east corner west and south of the first centres.
    w = window_from_corners(g, {0, 0, 10, 10});
    // Column 1 is already east of x = 10, and the upper limit is raised to 2 so that the window
    // spans two columns. For rows the same position gives the full row count instead.
    EXPECT_EQ(w.i2, 2);
    EXPECT_EQ(w.j2, 10);
    // R is row 2: the window keeps two rows.
    w = window_from_corners(g, {0, 0, 100, 100});
    // The first centre north of 100 is 150, row 2. Taking one off, as is done from row 3 on, would
    // leave a single row, so 2 is kept when the grid has at least three rows.
    EXPECT_EQ(w.j2, 2);
}

} // namespace
} // namespace gw
