// Program tests of obstrim: answers on standard input, files compared byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "testsupport/observation_file_fixture.hpp"
#include "testsupport/program_runner.hpp"

namespace {

using gw::testing::held_line;
using gw::testing::obs_line;
using gw::testing::read_file;
using gw::testing::run_program_in;
using gw::testing::TempDir;
using gw::testing::value_line;
using gw::testing::write_file;

// Names taken for empty answers to the second, third and fourth questions; the first question asks
// for the identifier, which defaults to LS.
const char* const INS = "Pcomp_HSKT.WL.ins.txt";
const char* const MEASURED = "Pcomp_HSKT.WLmeasured.txt";
const char* const SIMULATED = "Pcomp_HSKT.WLsimulated.txt";
const std::string INSTRUCTIONS = "pif #\nl1 [HEAD01]21:40\n";
const std::string DIALOGUE = "\n Enter Observation identifier for trimming SIM...\n"
                             "\n Enter Template file (*.INS) ...  \n"
                             "\n  Enter file with measurements...... \n"
                             "\n  Enter file with simulated values to shave... \n";

// The instruction file is the same for each call, with the value in columns 21 to 40. A row that
// needs it missing names another file in its answers instead.
void put(const TempDir& dir, const std::string& measured, const std::string& simulated) {
    write_file(dir / INS, INSTRUCTIONS);
    write_file(dir / MEASURED, measured);
    write_file(dir / SIMULATED, simulated);
}

TEST(Obstrim, RaisesSelectedValuesBelowTheirMeasurement) {
    TempDir dir;
    put(dir,
        obs_line("LS_1", "50.0") + obs_line("LS_2", "50.0") + obs_line("XLS_1 LS", "50.0") +
            obs_line("ls_3", "50.0") + obs_line("OB LS", "50.0") + obs_line("LS_5", "50.0") +
            obs_line("NOT_ME", "50.0"),
        obs_line("LS_1", "48.2") + obs_line("LS_2", "51.0") + obs_line("XLS_1 LS", "10.0") +
            obs_line("ls_3", "10.0") + obs_line("OB LS", "49.99") + obs_line("LS_5", "50.0") +
            obs_line("NOT_ME", "a value"));
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, DIALOGUE);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(dir / SIMULATED),
              value_line("LS_1", "     50.0000000    ") + held_line(obs_line("LS_2", "51.0")) +
                  held_line(obs_line("XLS_1 LS", "10.0")) + held_line(obs_line("ls_3", "10.0")) +
                  value_line("OB LS", "     50.0000000    ") + held_line(obs_line("LS_5", "50.0")) +
                  held_line(obs_line("NOT_ME", "a value")));
}

// "AB CD" searches for AB alone: CD1 stays at 1.0 although it lies below 5.0, and so does LS1,
// since an answer replaces the default. The fourth simulated line has no measurement to pair with.
TEST(Obstrim, IdentifierIsTheFirstWordOfTheAnswer) {
    TempDir dir;
    put(dir, obs_line("AB1", "5.0") + obs_line("LS1", "5.0") + obs_line("CD1", "5.0"),
        obs_line("AB1", "1.0") + obs_line("LS1", "1.0") + obs_line("CD1", "1.0") +
            obs_line("extra", "1.0"));
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "AB CD\n\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The extra simulated line is lost.
    EXPECT_EQ(read_file(dir / SIMULATED), value_line("AB1", "     5.00000000    ") +
                                              held_line(obs_line("LS1", "1.0")) +
                                              held_line(obs_line("CD1", "1.0")));
    // An answer beginning with a blank selects LS.
    put(dir, obs_line("AB1", "5.0") + obs_line("LS1", "5.0"),
        obs_line("AB1", "1.0") + obs_line("LS1", "1.0"));
    // Had AB been taken as the identifier, AB1 would rise instead of LS1.
    const auto blank = run_program_in(dir.path, TOOLKIT_PROGRAM, " AB\n\n\n\n");
    EXPECT_EQ(blank.status, 0) << blank.err;
    EXPECT_EQ(read_file(dir / SIMULATED),
              held_line(obs_line("AB1", "1.0")) + value_line("LS1", "     5.00000000    "));
}

// 48C tests rounding as well: -5.00000001 is -5.0 in single precision, so it is not below its
// bound. P holds 148.0 against 150.0 and would be raised if it were selected.
TEST(Obstrim, ComparesInSinglePrecisionAndSearchesTheValueFieldToo) {
    TempDir dir;
    // 10.09999999 and 10.1 are the same single-precision value, so that line stays; 10.0999 is
    // below it and gets 10.1 as single precision writes it. The identifier 48 is first found in
    // the value field of OBS, behind a blank, so that line is selected; in 148 it follows a digit.
    put(dir,
        obs_line("48A", "10.1") + obs_line("48B", "10.1") + obs_line("OBS", "50.0") +
            obs_line("P", "150.0") + obs_line("48C", "-5.0"),
        obs_line("48A", "10.09999999") + obs_line("48B", "10.0999") + obs_line("OBS", "48.2") +
            obs_line("P", "148.0") + obs_line("48C", "-5.00000001"));
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "48\n\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / SIMULATED),
              held_line(obs_line("48A", "10.09999999")) + value_line("48B", "     10.1000004    ") +
                  value_line("OBS", "     50.0000000    ") + held_line(obs_line("P", "148.0")) +
                  held_line(obs_line("48C", "-5.00000001")));
}

// Fragments a row does not need stay empty, and an empty string is found in any text.
struct FailureCase {
    const char* what;
    std::string measured;
    std::string simulated;
    std::string input;
    int status;
    std::string error_fragments[3];
};

TEST(Obstrim, FailuresLeaveTheSimulatedFileUnchanged) {
    const std::string measured = obs_line("LS1", "5.0") + obs_line("LS2", "5.0");
    // A successful run would raise LS1 from 1.0 to 5.0, so a rewrite before the failure would
    // show.
    const std::string simulated = obs_line("LS1", "1.0") + obs_line("LS2", "9.0");
    std::string too_many;
    // One line more than the 90,000 the program accepts.
    for (int i = 0; i < 90001; ++i) too_many += obs_line("LS", "1.0");
    // The long identifier has 21 letters, one above the limit. The measured "five" stands on a
    // third line that the simulated file does not have, yet the error is the conversion on unit
    // 11, not the end of file on unit 12: a bad measurement is reported first. The 9..0 fails
    // because LS2 is selected. Three newlines answer three of the four questions.
    const FailureCase cases[] = {
        {"identifier too long",
         measured,
         simulated,
         "ABCDEFGHIJKLMNOPQRSTU\n\n\n\n",
         1,
         {"ABCDEFGHIJKLMNOPQRSTU", "20 characters", ""}},
        {"no instruction file",
         measured,
         simulated,
         "\nabsent.ins\n\n\n",
         1,
         {"absent.ins", "cannot be opened", ""}},
        {"no measurement file",
         measured,
         simulated,
         "\n\nabsent.txt\n\n",
         1,
         {"absent.txt", "cannot be opened", ""}},
        {"measured value does not read",
         measured + obs_line("LS3", "five"),
         simulated,
         "\n\n\n\n",
         2,
         {"conversion", "unit 11", MEASURED}},
        {"too many measurement lines", too_many, simulated, "\n\n\n\n", 1, {MEASURED, "90000", ""}},
        {"no simulated file",
         measured,
         simulated,
         "\n\n\nabsent.txt\n",
         1,
         {"absent.txt", "cannot be opened", ""}},
        {"selected value does not read",
         measured,
         obs_line("LS1", "1.0") + obs_line("LS2", "9..0"),
         "\n\n\n\n",
         2,
         {"conversion", "unit 12", SIMULATED}},
        {"simulated file too short",
         measured,
         obs_line("LS1", "1.0"),
         "\n\n\n\n",
         2,
         {"end of file", "unit 12", SIMULATED}},
        {"standard input ends",
         measured,
         simulated,
         "\n\n\n",
         2,
         {"end of file", "standard input", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        put(dir, c.measured, c.simulated);
        const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, c.input);
        EXPECT_EQ(run.status, c.status);
        for (const auto& fragment : c.error_fragments)
            EXPECT_NE(run.err.find(fragment), std::string::npos) << run.err;
        // Warnings go to standard error too, so a count of one also rules out a warning beside the
        // error.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(read_file(dir / SIMULATED), c.simulated);
        int entries = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path))
            ++entries;
        // Just the files put() wrote: the absent names were not created and no temporary file
        // remains.
        EXPECT_EQ(entries, 3);
    }
}

} // namespace
