// Every program answers --help and --version on standard output without asking anything, and
// refuses an argument it does not take with its usage line.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/program_runner.hpp"

namespace {

using gw::testing::run_program_in;
using gw::testing::TempDir;

// Both loops below run over this list, so a new program is covered only once it is added here.
const char* const PROGRAMS[] = {"headsplit", "hsuarrays", "obsshift", "obsdiff",
                                "obstrim",   "postobs",   "conarc",   "confill",
                                "budobs",    "gridbuild", "plotview"};

// These tests run many programs from one test binary, so the path comes from the folder and the
// name.
std::string program_path(const std::string& name) {
    return std::string(TOOLKIT_BIN_DIR) + "/" + name;
}

// Standard input is empty in each run, so a program that asked a question would meet the end of
// input instead of exiting with 0 and a silent standard error.
TEST(ProgramHelp, HelpAndVersionAnswerWithoutAQuestion) {
    // The copy into a std::string is needed for the concatenations below, as the array holds plain
    // C strings.
    for (const std::string name : PROGRAMS) {
        TempDir dir;
        const auto help = run_program_in(dir.path, program_path(name), "", {"--help"});
        EXPECT_EQ(help.status, 0) << name;
        EXPECT_TRUE(help.out.starts_with("usage: " + name + " ")) << name << help.out;
        EXPECT_NE(help.out.find("Exit status"), std::string::npos) << name;
        EXPECT_EQ(help.err, "") << name;
        const auto short_help = run_program_in(dir.path, program_path(name), "", {"-h"});
        EXPECT_EQ(short_help.status, 0) << name;
        EXPECT_EQ(short_help.out, help.out) << name;
        const auto version = run_program_in(dir.path, program_path(name), "", {"--version"});
        EXPECT_EQ(version.status, 0) << name;
        // The whole line is compared, so a change of the version number has to be made here too;
        // for headsplit it reads "headsplit (groundwater model toolkit) 1.0".
        EXPECT_EQ(version.out, name + " (groundwater model toolkit) 1.0\n");
        EXPECT_EQ(version.err, "") << name;
        // Nothing was asked for, so nothing was written.
        EXPECT_TRUE(gw::testing::file_names(dir.path).empty()) << name;
    }
}

// The refusal is compared in full, including the argument form from each program's help record. It
// exits with 1, as a stop on bad input does, and leaves standard output empty.
TEST(ProgramHelp, AnArgumentOfNoUseIsRefusedWithTheUsageLine) {
    for (const std::string name : PROGRAMS) {
        // Their usage lines differ from the common form built below; the second argument of budobs
        // has its own test.
        if (name == "plotview" || name == "budobs") continue; // they take files as arguments
        TempDir dir;
        const auto run = run_program_in(dir.path, program_path(name), "", {"-x"});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(run.out, "") << name;
        EXPECT_EQ(run.err, name +
                               ": unknown argument \"-x\" (the program asks its questions on "
                               "the console); usage: " +
                               name + " [-h | --help | --version]\n");
    }
}

// No run.nam exists in the folder, yet the message speaks only of "extra": the arguments are
// refused before a missing name file is reported.
TEST(ProgramHelp, BudobsTakesOneNameFileAndRefusesASecondArgument) {
    TempDir dir;
    const auto run = run_program_in(dir.path, program_path("budobs"), "", {"run.nam", "extra"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "budobs: unknown argument \"extra\" (only the name file is given); usage: "
                       "budobs [-h | --help | --version | NAME_FILE]\n");
}

} // namespace
