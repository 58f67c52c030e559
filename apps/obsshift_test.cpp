// Program tests of obsshift: answers on standard input, files compared byte for byte.

#include <gtest/gtest.h>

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

// Empty answers make the program take these three names, so tests that feed bare newlines write
// their files under them.
const char* const INS = "Pcomp_YF52-KW.WL.ins.txt";
const char* const MEASURED = "Pcomp_YF52-KW.WLmeasured_PLUS.txt";
const char* const SIMULATED = "Pcomp_YF52-KW.WLsimulated.txt";
const std::string INSTRUCTIONS = "pif #\nl1 [HEAD01]21:40\n";
const std::string DIALOGUE = "\n Enter Instruction file (*.INS) ...  \n"
                             "\n  Enter file with measurements PLUS...... \n"
                             "\n  Enter file with simulated values to Shift... \n";

struct Files {
    std::string instructions = INSTRUCTIONS;
    std::string measured;
    std::string simulated;
};

// Writes the three files even when a text is empty; a test that needs a file to be missing removes
// it afterwards.
void put(const TempDir& dir, const Files& files) {
    write_file(dir / INS, files.instructions);
    write_file(dir / MEASURED, files.measured);
    write_file(dir / SIMULATED, files.simulated);
}

// W1 is the reference: offset 100.0 - 98.5 = 1.5. W2 becomes 97.0 + 1.5 = 98.5, and its measured
// 95.0 plays no part. W3 has no mark and keeps its text.
TEST(Obsshift, ShiftsDifferLinesByTheReferenceOffset) {
    TempDir dir;
    Files files;
    files.measured = obs_line("W1", "100.0", "  SET_HEAD") + obs_line("W2", "95.0", "  DIFFER") +
                     obs_line("W3", "80.0");
    files.simulated = obs_line("W1", "98.5") + obs_line("W2", "97.0") + obs_line("W3", "90.0");
    put(dir, files);
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, DIALOGUE);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read_file(dir / SIMULATED), value_line("W1", "     100.000000    ") +
                                              value_line("W2", "     98.5000000    ") +
                                              held_line(obs_line("W3", "90.0")));
    EXPECT_EQ(read_file(dir / MEASURED), files.measured);
}

// B sets the offset 10.0 - 8.0 = 2, so C becomes 5.0 + 2 = 7. E sets a new one, 20.0 - 25.0 = -5,
// so F becomes 1.25 - 5 = -3.75. F counts as a DIFFER line because the mark is found inside the
// word DIFFERENCE.
TEST(Obsshift, EachReferenceSetsTheOffsetForTheLinesAfterIt) {
    TempDir dir;
    Files files;
    // Marks in any case, inside longer words; a line with both words is a reference; a DIFFER
    // line before the first reference gets nothing added but is rewritten in the write layout.
    files.measured = obs_line("A", "0.0", " xdifferx") + obs_line("B", "10.0", " set_head") +
                     obs_line("C", "0.0", " Differ") + obs_line("D", "0.0") +
                     obs_line("E", "20.0", " DIFFER SET_HEAD") +
                     obs_line("F", "0.0", " DIFFERENCE");
    // D has no mark, so its simulated field is not converted; if it were, this text would end the
    // run with status 2.
    files.simulated = obs_line("A", "97.0") + obs_line("B", "8.0") + obs_line("C", "5.0") +
                      obs_line("D", "not a number") + obs_line("E", "25.0") + obs_line("F", "1.25");
    put(dir, files);
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / SIMULATED),
              value_line("A", "     97.0000000    ") + value_line("B", "     10.0000000    ") +
                  value_line("C", "     7.00000000    ") +
                  held_line(obs_line("D", "not a number")) +
                  value_line("E", "     20.0000000    ") + value_line("F", "    -3.75000000    "));
}

// Guards against computing the reference line as simulated value plus offset, which would lose the
// last digits to rounding.
TEST(Obsshift, ReferenceTakesItsMeasuredValueExactly) {
    // In single precision (10.1 - (-120.3)) + (-120.3) is 10.1000061, not 10.1.
    TempDir dir;
    Files files;
    files.measured = obs_line("R", "10.1", " SET_HEAD");
    files.simulated = obs_line("R", "-120.3");
    put(dir, files);
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // 10.1 has no exact single-precision form; the nearest one shows as 10.1000004 in nine
    // significant digits.
    EXPECT_EQ(read_file(dir / SIMULATED), value_line("R", "     10.1000004    "));
}

// Two measurement lines mean two output lines, so W3 and W4 drop out. W1 takes its measured 1.0;
// W2 is unmarked and keeps its text, cut after column 128.
TEST(Obsshift, SimulatedFileTakesTheMeasurementLineCountAnd128Columns) {
    TempDir dir;
    Files files;
    files.measured = obs_line("W1", "1.0", " SET_HEAD") + obs_line("W2", "0.0");
    const std::string long_line = obs_line("W2", "3.0", std::string(100, 'z'));
    files.simulated =
        obs_line("W1", "2.0") + long_line + obs_line("W3", "4.0") + obs_line("W4", "5.0");
    put(dir, files);
    const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / SIMULATED),
              value_line("W1", "     1.00000000    ") + long_line.substr(0, 128) + "\n");
}

// The fields use Fortran number forms: 1.01d1 is 10.1, 2.5-1 is 0.25 with the exponent letter left
// out, and 1d-2 is 0.01. The offset is 10.1 - 0.0 = 10.1, and D and E each add it to their
// simulated value.
TEST(Obsshift, OffsetIsAddedInSinglePrecisionAndEveryMeasurementLineCounts) {
    TempDir dir;
    Files files;
    // 10.1 + 0.2 in single precision is 10.3000002, and 10.1 + 0.01 is 10.1100006. The empty
    // measurement line is an unmarked observation of its own (its blank field reads as zero),
    // the last line needs no line end, and exponents may be written in small letters.
    files.measured = obs_line("R", "1.01d1", " SET_HEAD") + obs_line("D", "0.0", " differ") + "\n" +
                     obs_line("E", "2.5-1", " Differ");
    files.measured.pop_back();
    // Lines pair by position: "xx" meets the empty measurement line, and "extra" is the fifth line
    // against four measurements.
    files.simulated = obs_line("R", "0.0") + obs_line("D", "2.0e-1") + "xx\n" +
                      obs_line("E", "1d-2") + obs_line("extra", "1.0");
    put(dir, files);
    auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / SIMULATED),
              value_line("R", "     10.1000004    ") + value_line("D", "     10.3000002    ") +
                  held_line("xx") + value_line("E", "     10.1100006    "));
    // An empty measurement file leaves an empty simulated file, and says so.
    write_file(dir / MEASURED, "");
    run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // The count is 4, not 5, because this run reads the file as the first run rewrote it, already
    // without the "extra" line.
    EXPECT_EQ(run.err, "obsshift: warning: " + std::string(SIMULATED) +
                           ": 4 lines left out of the rewritten file, which is empty: the "
                           "measurements hold no line\n");
    EXPECT_EQ(read_file(dir / SIMULATED), "");
}

// The write field starts one column after c1. For 5:9 it is columns 6 to 9, four asterisks; for
// 5:7 it is columns 6 and 7, so "1.0" turns into "1**". The zero case shows that zero gets no
// shorter form.
TEST(Obsshift, WriteFieldTooNarrowForTheValueIsFilledWithAsterisks) {
    // Nine significant digits need at least 14 columns; column c1 keeps its character.
    struct NarrowCase {
        const char* range;
        const char* measured;
        const char* simulated;
        const char* rewritten;
    };
    const NarrowCase cases[] = {
        {"5:9", "W1   50.0 SET_HEAD\n", "W1    1.0 tail\n", "W1   **** tail"},
        {"5:9", "W1    0.0 SET_HEAD\n", "W1    1.0 tail\n", "W1   **** tail"},
        {"5:7", "W1  0.0 SET_HEAD\n", "W1  1.0 tail\n", "W1  1** tail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.range) + " " + c.measured);
        TempDir dir;
        put(dir, {"pif #\nl1 [H]" + std::string(c.range) + "\n", c.measured, c.simulated});
        const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "\n\n\n");
        // A number that does not fit is no failure: the run ends with status 0 and without a
        // warning.
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(read_file(dir / SIMULATED), held_line(c.rewritten));
    }
}

TEST(Obsshift, NamedFilesAndAnswersBeginningWithABlank) {
    TempDir dir;
    // 5:20 leaves columns 6 to 20 for the number, 15 in all: a blank, the ten characters of
    // 50.0000000 and four blanks.
    write_file(dir / "my.ins", "pif #\nl1 [H]5:20\n");
    write_file(dir / "meas.txt", "W1              50.0 SET_HEAD\n");
    write_file(dir / "sim.txt", "W1               1.0\n");
    // A decoy under the default name: it must still hold this text after the runs that name
    // another file.
    write_file(dir / SIMULATED, "untouched\n");
    // A file name keeps inner blanks; trailing blanks do not count.
    write_file(dir / "my sim.txt", "W1               2.0\n");
    auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, "my.ins  \nmeas.txt\nsim.txt\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / "sim.txt"), held_line("W1    50.0000000    "));
    run = run_program_in(dir.path, TOOLKIT_PROGRAM, "my.ins\nmeas.txt\nmy sim.txt \n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / "my sim.txt"), held_line("W1    50.0000000    "));
    EXPECT_EQ(read_file(dir / SIMULATED), "untouched\n");
    // " sim.txt" begins with a blank and selects the default simulated file.
    write_file(dir / MEASURED, obs_line("W1", "3.0", " SET_HEAD"));
    write_file(dir / SIMULATED, obs_line("W1", "1.0"));
    write_file(dir / INS, INSTRUCTIONS);
    // Each answer begins with a blank, so the run uses the default files just written, not my.ins,
    // meas.txt and sim.txt; the 3.0 from MEASURED in the result proves it.
    run = run_program_in(dir.path, TOOLKIT_PROGRAM, " my.ins\n meas.txt\n sim.txt\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(read_file(dir / SIMULATED), value_line("W1", "     3.00000000    "));
}

// Rows are filled by position, so they must spell out the flags and the input to reach status.
// Unused fragments are empty strings, which are found in any text and so check nothing.
struct FailureCase {
    const char* what;
    Files files;
    bool remove_instructions = false;
    bool remove_measured = false;
    std::string input = "\n\n\n";
    int status;
    std::string error_fragments[3];
};

std::string many_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += obs_line("W", "1.0");
    return text;
}

// Each row breaks one thing in a set-up that is otherwise valid. The program must report it on one
// line of standard error, keep the simulated file byte for byte and leave no other file behind.
TEST(Obsshift, FailuresLeaveTheSimulatedFileUnchanged) {
    const std::string measured =
        obs_line("W1", "100.0", " SET_HEAD") + obs_line("W2", "1.0", " DIFFER");
    // A successful run would turn W1 into 100.0 and W2 into 98.5, so a file written too early
    // cannot pass as unchanged.
    const std::string simulated = obs_line("W1", "98.5") + obs_line("W2", "97.0");
    const auto files = [&](std::string ins, std::string meas, std::string sim) {
        return Files{std::move(ins), std::move(meas), std::move(sim)};
    };
    // Status 1 marks input the program refuses, status 2 a run-time error, where a file is named
    // with its unit: 10 for instructions, 11 for measurements, 12 for simulated values. Columns
    // 40:40 are refused because writing starts after c1, which leaves no column. In the row with
    // the unreadable measured value W3 carries no mark, so measured fields are converted on
    // unmarked lines too. The last row answers two of the three questions.
    const FailureCase cases[] = {
        {"no instruction file",
         files("", measured, simulated),
         true,
         false,
         "\n\n\n",
         1,
         {INS, "cannot be opened", ""}},
        {"one instruction line",
         files("pif #\n", measured, simulated),
         false,
         false,
         "\n\n\n",
         1,
         {INS, "fewer than two lines", ""}},
        {"no ]",
         files("pif #\nl1 21:40\n", measured, simulated),
         false,
         false,
         "\n\n\n",
         1,
         {INS, "\"]\"", ""}},
        {"no :",
         files("pif #\nl1 [H]21-40\n", measured, simulated),
         false,
         false,
         "\n\n\n",
         1,
         {INS, "\":\"", ""}},
        {": before ]",
         files("pif #\nl1 21:40 [H]\n", measured, simulated),
         false,
         false,
         "\n\n\n",
         1,
         {INS, "before", ""}},
        {"c1 > c2",
         files("pif #\nl1 [H]40:21\n", measured, simulated),
         false,
         false,
         "\n\n\n",
         1,
         {INS, "40:21", ""}},
        {"no room to write",
         files("pif #\nl1 [H]40:40\n", measured, simulated),
         false,
         false,
         "\n\n\n",
         1,
         {INS, "40:40", ""}},
        {"columns do not read",
         files("pif #\nl1 [H]2o:40\n", measured, simulated),
         false,
         false,
         "\n\n\n",
         2,
         {"conversion", "unit 10", INS}},
        {"no measurement file",
         files(INSTRUCTIONS, "", simulated),
         false,
         true,
         "\n\n\n",
         1,
         {MEASURED, "cannot be opened", ""}},
        {"measured value does not read",
         files(INSTRUCTIONS, measured + obs_line("W3", "1.0.0"), simulated),
         false,
         false,
         "\n\n\n",
         2,
         {"conversion", "unit 11", MEASURED}},
        {"too many measurement lines",
         files(INSTRUCTIONS, many_lines(90001), simulated),
         false,
         false,
         "\n\n\n",
         1,
         {MEASURED, "90000", ""}},
        {"no simulated file",
         files(INSTRUCTIONS, measured, simulated),
         false,
         false,
         "\n\nabsent.txt\n",
         1,
         {"absent.txt", "cannot be opened", ""}},
        {"simulated value does not read",
         files(INSTRUCTIONS, measured, obs_line("W1", "98.5") + obs_line("W2", "9?.0")),
         false,
         false,
         "\n\n\n",
         2,
         {"conversion", "unit 12", SIMULATED}},
        {"simulated file too short",
         files(INSTRUCTIONS, measured, obs_line("W1", "98.5")),
         false,
         false,
         "\n\n\n",
         2,
         {"end of file", "unit 12", SIMULATED}},
        {"standard input ends",
         files(INSTRUCTIONS, measured, simulated),
         false,
         false,
         "\n\n",
         2,
         {"end of file", "standard input", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        put(dir, c.files);
        if (c.remove_instructions) std::filesystem::remove(dir / INS);
        if (c.remove_measured) std::filesystem::remove(dir / MEASURED);
        const auto run = run_program_in(dir.path, TOOLKIT_PROGRAM, c.input);
        EXPECT_EQ(run.status, c.status);
        for (const auto& fragment : c.error_fragments)
            EXPECT_NE(run.err.find(fragment), std::string::npos) << run.err;
        // Exactly one newline: the error message alone, without a warning beside it.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(read_file(dir / SIMULATED), c.files.simulated);
        EXPECT_FALSE(std::filesystem::exists(dir / "absent.txt"));
        // Nothing but the three files (no temporary file left behind).
        int entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path))
            ++entries;
        // The flags count as 0 or 1: with the instruction file removed, 3 - 1 - 0 = 2 entries must
        // remain.
        EXPECT_EQ(entries, 3 - c.remove_instructions - c.remove_measured);
    }
}

} // namespace
