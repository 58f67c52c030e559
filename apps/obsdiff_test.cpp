// Program tests of obsdiff: answers on standard input, files compared byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "testsupport/observation_file_fixture.hpp"
#include "testsupport/program_runner.hpp"

namespace {

using gw::testing::obs_line;
using gw::testing::read_file;
using gw::testing::run_program_in;
using gw::testing::TempDir;
using gw::testing::write_file;

const char* const INS = "Pcomp_JP8-11_.WL.ins.txt";
const char* const OBSERVATIONS = "Pcomp_JP8-11_.WLsimulated.txt";
const char* const DEFINITIONS = "Pcomp_JP8-11_.WLdiffOBSdefine.txt";
const char* const OUTPUT = "Pcomp_JP8-11_.WL-DIFFsimulated.txt";
const std::string INSTRUCTIONS = "pif #\nl1 [HEAD01]21:40\n";
const std::string DIALOGUE = "\n Enter Instruction file (*.INS) ...  \n"
                             "\n Enter file w/ measured or simulated measurements ....\n"
                             "\n  Enter file with difference observations ....\n"
                             "\n  Enter OUTPUT file for differences ....\n";

// An output line: the name in 20 columns, then the 16 columns of G16.9.
std::string out_line(std::string name, const std::string& g16) {
    name.resize(20, ' ');
    return name + g16 + "\n";
}

struct Files {
    std::string observations;
    std::string definitions;
};

void put(const TempDir& dir, const Files& files) {
    write_file(dir / INS, INSTRUCTIONS);
    write_file(dir / OBSERVATIONS, files.observations);
    write_file(dir / DEFINITIONS, files.definitions);
}

TEST(Obsdiff, WritesTheNamedDifferences) {
    TempDir dir;
    put(dir,
        {obs_line("WELL 1", "101.5") + obs_line("WELL2", "99.0") + obs_line("big", "1.0E10") +
             obs_line("WELL9", "1.0E9"),
         "SEPARATOR:;\ndw12 ; well1 ; well2\n W21;WELL2;WELL1\nBIG;big;WELL2\nNINE;well9;WELL1\n"});
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, DIALOGUE);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(dir / OUTPUT),
              out_line("DW12", "  2.50000000    ") + out_line("W21", " -2.50000000    ") +
                  out_line("BIG", " 0.100000000E+11") + out_line("NINE", "  999999872.    "));
}

TEST(Obsdiff, NamesMatchWithoutBlanksOrCaseAndByTheirBeginning) {
    TempDir dir;
    // WELL10 comes first, so WELL1 finds it; blanks inside names count on neither side.
    put(dir, {obs_line("well10", "5.0") + obs_line("WELL1", "3.0") + obs_line("W E L L 2", "1.25") +
                  obs_line("WELL3", "0.5"),
              "sep:;\n"
              "a_name_longer_than_twenty;WELL1;WELL2\n"
              "\n"
              "     \n"
              "D2;W ELL2;well 3\n"});
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / OUTPUT), out_line("A_NAME_LONGER_THAN_T", "  3.75000000    ") +
                                           out_line("D2", " 0.750000000    "));
}

TEST(Obsdiff, GeneralFormOfZeroAndSmallDifferences) {
    TempDir dir;
    // Values are read after the line is put in capitals, so a small d is an exponent too. In
    // single precision 1.01 - 1.0 is 0.00999999046, written in exponent form. The separator may
    // be a colon itself. ZZ is a line shorter than the value field: its value reads as zero.
    put(dir, {obs_line("A", "1.01") + obs_line("B", "1.0") + obs_line("C", "1.5d1") +
                  obs_line("D", "1.5e1") + obs_line("E", "0.1") + "zz\n",
              "sep::\nsmall:a:b\nzero:b:b\nsame:c:d\nlow:b:c\ntenth:e:zz\n"});
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / OUTPUT),
              out_line("SMALL", " 0.999999046E-02") + out_line("ZERO", "  0.00000000    ") +
                  out_line("SAME", "  0.00000000    ") + out_line("LOW", " -14.0000000    ") +
                  out_line("TENTH", " 0.100000001    "));
}

TEST(Obsdiff, NamesAreHeldIn64Characters) {
    TempDir dir;
    const std::string long_name(70, 'N');
    write_file(dir / INS, "pif #\nl1 [HEAD01]101:120\n");
    write_file(dir / OBSERVATIONS, long_name + std::string(30, ' ') + "                 3.0\n" +
                                       "B" + std::string(99, ' ') + "                 1.0\n");
    // Both the observation name and the names in the definitions keep their first 64
    // characters, so a name that differs only after them still finds the observation.
    write_file(dir / DEFINITIONS,
               "sep:;\nfull;" + long_name + ";b\nlonger;" + long_name + "XYZ;b\n");
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / OUTPUT),
              out_line("FULL", "  2.00000000    ") + out_line("LONGER", "  2.00000000    "));
}

TEST(Obsdiff, SeparatorIsUpToFourCharactersAfterTheColon) {
    const std::pair<std::string, std::string> cases[] = {
        {"separator:--  (two minus signs)\n", "d--well1--well2\n"},
        {"x:%%%%%\n", "d%%%%well1%%%%well2\n"},
        {"sep:ab cd\n", "dABwell1abwell2\n"},
    };
    for (const auto& [first, definition] : cases) {
        SCOPED_TRACE(first);
        TempDir dir;
        put(dir, {obs_line("WELL1", "2.0") + obs_line("WELL2", "0.5"), first + definition});
        const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n\n");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(read_file(dir / OUTPUT), out_line("D", "  1.50000000    "));
    }
}

TEST(Obsdiff, OutputFileIsReplacedAndMayBeEmpty) {
    TempDir dir;
    put(dir, {obs_line("WELL1", "2.0"), "sep:;\n"});
    write_file(dir / "out.txt", "old contents\n");
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\nout.txt\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / "out.txt"), "");
}

struct FailureCase {
    const char* what;
    Files files;
    std::string input;
    int status;
    std::string error_fragments[4];
};

TEST(Obsdiff, FailuresLeaveTheOutputFileAlone) {
    const std::string observations = obs_line("WELL1", "2.0") + obs_line("WELL2", "1.0");
    std::string too_many;
    for (int i = 0; i < 90001; ++i) too_many += obs_line("W", "1.0");
    const FailureCase cases[] = {
        {"no observation file",
         {observations, "sep:;\n"},
         "\nabsent.txt\n\n\n",
         1,
         {"absent.txt", "cannot be opened", "", ""}},
        {"observation value does not read",
         {observations + obs_line("W3", "x"), "sep:;\n"},
         "\n\n\n\n",
         2,
         {"conversion", "unit 11", OBSERVATIONS, ""}},
        {"too many observation lines",
         {too_many, "sep:;\n"},
         "\n\n\n\n",
         1,
         {OBSERVATIONS, "90000", "", ""}},
        {"no definition file",
         {observations, "sep:;\n"},
         "\n\nabsent.txt\n\n",
         1,
         {"absent.txt", "cannot be opened", "", ""}},
        {"empty definition file",
         {observations, ""},
         "\n\n\n\n",
         1,
         {DEFINITIONS, "empty", "", ""}},
        {"no colon on line 1",
         {observations, "separator ;\nd;well1;well2\n"},
         "\n\n\n\n",
         1,
         {DEFINITIONS, "line 1", "no separator", ""}},
        {"empty separator",
         {observations, "separator: ;\nd;well1;well2\n"},
         "\n\n\n\n",
         1,
         {DEFINITIONS, "line 1", "empty separator", ""}},
        {"separator once",
         {observations, "sep:;\nd;well1;well2\nd2;well1 well2\n"},
         "\n\n\n\n",
         1,
         {DEFINITIONS, "line 3", "twice", "d2;well1 well2"}},
        {"no separator",
         {observations, "sep:;\nd2 well1 well2\n"},
         "\n\n\n\n",
         1,
         {DEFINITIONS, "line 2", "twice", ""}},
        {"empty observation name",
         {observations, "sep:;\nd;;well2\n"},
         "\n\n\n\n",
         1,
         {DEFINITIONS, "line 2", "observation name", ""}},
        {"empty difference name",
         {observations, "sep:;\n;well1;well2\n"},
         "\n\n\n\n",
         1,
         {DEFINITIONS, "line 2", "difference name", ""}},
        {"unknown observation",
         {observations, "sep:;\nd;well1;well2\nd9;well1;well9\n"},
         "\n\n\n\n",
         1,
         {"definition D9", "WELL9", OBSERVATIONS, "line 3"}},
        {"output file cannot be created",
         {observations, "sep:;\nd;well1;well2\n"},
         "\n\n\nabsent/out.txt\n",
         2,
         {"run-time error", "unit 13", "absent/out.txt", ""}},
        {"standard input ends",
         {observations, "sep:;\nd;well1;well2\n"},
         "\n\n\n",
         2,
         {"end of file", "standard input", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool output_exists : {false, true}) {
            TempDir dir;
            put(dir, c.files);
            if (output_exists) write_file(dir / OUTPUT, "earlier output\n");
            const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, c.input);
            EXPECT_EQ(run.status, c.status);
            for (const auto& fragment : c.error_fragments)
                EXPECT_NE(run.err.find(fragment), std::string::npos) << run.err;
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
            if (output_exists)
                EXPECT_EQ(read_file(dir / OUTPUT), "earlier output\n");
            else
                EXPECT_FALSE(std::filesystem::exists(dir / OUTPUT));
            int entries = 0;
            for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path))
                ++entries;
            EXPECT_EQ(entries, 3 + output_exists);
        }
    }
}

} // namespace
