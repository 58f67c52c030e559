/*
 * Runs the output-control reader on short texts and checks both the state it leaves in
 * OutputControl and the text it writes to the listing. A case builds an OcFile, reads the header,
 * and then reads time steps in ascending order, because each read goes on from where the one
 * before stopped in the file. The expected listings are compared character for character, so
 * blanks and column widths count. The cases cover no file, the word form, the numeric form in free
 * and fixed fields, and input that stops the run.
 */
#include "flowinput/output_control.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "testsupport/flow_files_fixture.hpp"

namespace gw {
namespace {

using testing::stop_of;
using testing::WorkFolder;

// Members are destroyed in reverse order, so `files` goes before the `work` folder that its units
// were opened for.
struct OcFile {
    WorkFolder work;
    FlowFiles files;
    OutputControl oc;
    // The text has to be written before unit 12 is opened for reading. Unit 6 is the listing, and
    // the cases pass the same number to the header reader as listing unit.
    explicit OcFile(std::string_view text) {
        work.write("oc", text);
        open_unit_or_raise(files.units, 6, "listing", FileMode::WriteText);
        open_unit_or_raise(files.units, 12, "oc", FileMode::ReadText);
        files.LIST_UNIT = 6;
    }
    // Closing the unit brings buffered text to the file before it is read. The lookup allows a
    // second call, but nothing can be listed after the first one.
    std::string listing() {
        if (find_unit(files.units, 6) != nullptr) close_unit(files.units, 6);
        return work.read("listing");
    }
};

// Both forms end their header with these lines when heads go to unit 30 and drawdowns are not
// saved.
const std::string CODES_AND_UNITS_30 =
    " HEAD PRINT FORMAT CODE IS   0    DRAWDOWN PRINT FORMAT CODE IS   0\n"
    " HEADS WILL BE SAVED ON UNIT   30    DRAWDOWNS WILL BE SAVED ON UNIT    0\n";

// An `oc_unit` of 0 selects the default, so the empty file opened on unit 12 is not read.
TEST(OutputControl, NoFileIsTheDefault) {
    OcFile f("");
    read_output_control_header(f.files, f.oc, 2, 0, 6, false);
    EXPECT_EQ(f.oc.IOFLG.size(), 2u);
    // Looking at the last layer shows that the print-head flag is set beyond the first row.
    EXPECT_EQ(f.oc.IOFLG[1], (std::array<std::int32_t, 5>{1, 0, 0, 0, 0}));
    EXPECT_EQ(f.oc.BUDGET_TERM_NAMES.size(), 100u);
    EXPECT_EQ(f.listing(), " \n DEFAULT OUTPUT CONTROL\n THE FOLLOWING OUTPUT COMES AT THE END OF "
                           "EACH STRESS PERIOD:\n TOTAL VOLUMETRIC BUDGET\n           HEAD\n");
}

// The header ends at the first PERIOD line, whose step is kept until that step is read. Words in
// lower case count the same as upper case, and the blank line is passed over.
TEST(OutputControl, WordFormHeaderAndSteps) {
    OcFile f("# comment\nHEAD SAVE UNIT 30\n\nhead save format (10G12.4) label\n"
             "COMPACT BUDGET AUX\nIBOUND SAVE UNIT 40\nPERIOD 1 STEP 1 ddreference\n"
             "SAVE HEAD 1 3 x\nprint budget\nSAVE BUDGET\nPERIOD 1 STEP 3\nPRINT HEAD\n");
    read_output_control_header(f.files, f.oc, 3, 12, 6, false);
    EXPECT_TRUE(f.oc.word_form);
    EXPECT_EQ(f.oc.HEAD_SAVE_UNIT, 30);
    EXPECT_EQ(f.oc.HEAD_SAVE_LAYOUT, "(10G12.4)           ");
    EXPECT_TRUE(f.oc.HEAD_LABELS);
    EXPECT_EQ(f.oc.BUDGET_OPTION, 2);
    EXPECT_TRUE(f.oc.SAVE_AUXILIARY);
    EXPECT_EQ(f.oc.IBOUND_SAVE_UNIT, 40);
    EXPECT_EQ(f.oc.OC_PERIOD, 1);
    EXPECT_EQ(f.oc.OC_STEP, 1);
    // The word stands on the PERIOD line that ended the header, so it is held in the NEXT flag
    // until step 1 is read.
    EXPECT_TRUE(f.oc.RESET_DRAWDOWN_REFERENCE_NEXT);
    read_step_output_control(f.files, f.oc, 1, 1);
    // "SAVE HEAD 1 3 x" names layers 1 and 3, and the word x ends the list, so layer 2 keeps 0.
    EXPECT_EQ(f.oc.IOFLG[0][2], 1);
    EXPECT_EQ(f.oc.IOFLG[1][2], 0);
    EXPECT_EQ(f.oc.IOFLG[2][2], 1);
    EXPECT_TRUE(f.oc.print_budget);
    // SAVE BUDGET takes the value of BUDGET_OPTION, which COMPACT BUDGET set to 2.
    EXPECT_EQ(f.oc.save_cell_by_cell, 2);
    // The pending block is for step 3, so step 2 only lists that it has no output control and
    // leaves the block waiting.
    read_step_output_control(f.files, f.oc, 1, 2);
    read_step_output_control(f.files, f.oc, 1, 3);
    EXPECT_EQ(f.oc.IOFLG[1][0], 1);
    // After the last block the file is at its end, and 9999 stands in place of a next period.
    EXPECT_EQ(f.oc.OC_PERIOD, 9999);
    EXPECT_EQ(f.listing(),
              " # comment\n \n OUTPUT CONTROL IS SPECIFIED ONLY AT TIME STEPS FOR WHICH OUTPUT IS "
              "DESIRED\n HEADS WILL BE SAVED WITH FORMAT: (10G12.4)           \n SAVED HEADS "
              "WILL BE LABELED\n COMPACT CELL-BY-CELL BUDGET FILES WILL BE WRITTEN\n AUXILIARY "
              "DATA WILL BE SAVED IN CELL-BY-CELL BUDGET FILES\n IBOUND WILL BE SAVED ON UNIT   "
              "40\n" +
                  CODES_AND_UNITS_30 +
                  " \n OUTPUT CONTROL FOR STRESS PERIOD    1   TIME STEP   1\n"
                  " Drawdown Reference will be reset at the end of this time step\n"
                  "    SAVE HEAD FOR LAYERS:   1  3\n    PRINT BUDGET\n    SAVE BUDGET\n"
                  " \n NO OUTPUT CONTROL FOR STRESS PERIOD    1   TIME STEP   2\n"
                  " \n OUTPUT CONTROL FOR STRESS PERIOD    1   TIME STEP   3\n"
                  "    PRINT HEAD FOR ALL LAYERS\n");
}

TEST(OutputControl, NumericFormFreeAndFixed) {
    {
        // The first record is the header. Step 1 takes "0 1 0 1" and one flag record for all
        // layers, step 2 takes "1 0 0 0" and one record for each of the two layers, and step 3
        // takes "-1 0 0 0" alone.
        OcFile f("  0   0,30 0\n0 1 0 1\n1 0 1 0\n1 0 0 0\n0 1 0 0\n1 1 0 0\n-1 0 0 0\n");
        read_output_control_header(f.files, f.oc, 2, 12, 6, true);
        EXPECT_FALSE(f.oc.word_form);
        EXPECT_EQ(f.oc.HEAD_SAVE_UNIT, 30);
        // The numeric form has a record for every step, so no next step is looked up and the
        // default stays.
        EXPECT_EQ(f.oc.OC_PERIOD, -1);
        read_step_output_control(f.files, f.oc, 1, 1);
        EXPECT_EQ(f.oc.IOFLG[1], (std::array<std::int32_t, 5>{1, 0, 1, 0, 0}));
        // Flushing instead of calling listing() keeps unit 6 open for steps 2 and 3.
        std::fflush(find_unit(f.files.units, 6)->handle.get());
        EXPECT_EQ(f.work.read("listing"),
                  " \n OUTPUT CONTROL IS SPECIFIED EVERY TIME STEP\n" + CODES_AND_UNITS_30 +
                      " \n HEAD/DRAWDOWN PRINTOUT FLAG = 1     TOTAL BUDGET PRINTOUT FLAG = 0\n"
                      " CELL-BY-CELL FLOW TERM FLAG = 1\n \n OUTPUT FLAGS FOR ALL LAYERS ARE THE "
                      "SAME:\n   HEAD    DRAWDOWN  HEAD  DRAWDOWN\n PRINTOUT  PRINTOUT  SAVE    "
                      "SAVE\n " +
                      std::string(34, '-') + "\n     1         0       1       0\n");
        read_step_output_control(f.files, f.oc, 1, 2);
        EXPECT_EQ(f.oc.IOFLG[1], (std::array<std::int32_t, 5>{1, 1, 0, 0, 0}));
        read_step_output_control(f.files, f.oc, 1, 3);
        EXPECT_EQ(f.oc.IOFLG[0], (std::array<std::int32_t, 5>{0, 1, 0, 0, 0})); // reused
        const std::string listing = f.listing();
        EXPECT_NE(listing.find(" \n OUTPUT FLAGS FOR EACH LAYER:\n          HEAD    DRAWDOWN  "
                               "HEAD  DRAWDOWN\n LAYER  PRINTOUT  PRINTOUT  SAVE    SAVE\n " +
                               std::string(41, '-') +
                               "\n    1       0         1       0       0\n"
                               "    2       1         1       0       0\n"),
                  std::string::npos)
            << listing;
        EXPECT_TRUE(listing.ends_with(" REUSING PREVIOUS VALUES OF IOFLG\n"));
    }
    {
        // Without free format each number fills ten columns, so 30 must end in column 30.
        OcFile f("         0         0        30         0\n");
        read_output_control_header(f.files, f.oc, 1, 12, 6, false);
        EXPECT_EQ(f.oc.HEAD_SAVE_UNIT, 30);
    }
}

TEST(OutputControl, Failures) {
    // Each text breaks one rule of the word form; in the fifth, SAVE HEAD comes before any PERIOD
    // line.
    const char* bad[] = {"HEAD PRINT 5\n", "HEAD SAVE UNITS 3\n",           "COMPACT\n",
                         "IBOUND PRINT\n", "HEAD SAVE UNIT 3\nSAVE HEAD\n", "PERIOD 1 STP 1\n"};
    for (const char* text : bad) {
        OcFile f(text);
        const gw::testing::Stop stop =
            stop_of([&] { read_output_control_header(f.files, f.oc, 1, 12, 6, false); });
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP) << text;
        const std::string listing = f.listing();
        const std::size_t message =
            listing.rfind(" \n ERROR READING OUTPUT CONTROL INPUT DATA:\n ");
        ASSERT_NE(message, std::string::npos) << text;
        // The three parts are the blank line with its newline, the heading with its newline, and
        // the refused line as one blank, 80 columns and a newline.
        EXPECT_EQ(listing.size() - message, 2u + 42u + 82u) << text; // the line in 80 columns
    }
    OcFile f("HEAD PRINT 5\n");
    stop_of([&] { read_output_control_header(f.files, f.oc, 1, 12, 6, false); });
    // "HEAD PRINT 5" has 12 characters, so 68 blanks fill the 80 columns.
    EXPECT_EQ(f.listing(), " \n OUTPUT CONTROL IS SPECIFIED ONLY AT TIME STEPS FOR WHICH OUTPUT "
                           "IS DESIRED\n \n ERROR READING OUTPUT CONTROL INPUT DATA:\n HEAD PRINT "
                           "5" +
                               std::string(68, ' ') + "\n");
    OcFile ends("         0         0         0         0\n");
    read_output_control_header(ends.files, ends.oc, 1, 12, 6, false);
    EXPECT_EQ(stop_of([&] { read_step_output_control(ends.files, ends.oc, 1, 1); }).status,
              EXIT_RUNTIME_ERROR); // the numeric form ends before the step's record
    // The first word is a number, which selects the numeric form; the x then fails as a number
    // field and gives the runtime status, not the input stop of the word form.
    OcFile numeric("         0         x\n");
    const gw::testing::Stop stop =
        stop_of([&] { read_output_control_header(numeric.files, numeric.oc, 1, 12, 6, false); });
    EXPECT_EQ(stop.status, EXIT_RUNTIME_ERROR);
}

} // namespace
} // namespace gw
