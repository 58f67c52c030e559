/*
 * Runs read_cell_list on small package texts held on unit 11 and compares what comes out: the
 * values in a flat float table, the text of the listing, and the line of unit 11 that is next to
 * be read. river_form gives the shape of a seven-value entry, and the tests change their own copy
 * of it for free-form input, fewer fields or no printing. Lists that cannot be read are run inside
 * stop_of, which gives back the exit status to compare.
 */
#include "flowinput/cell_list.hpp"

#include <vector>

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "testsupport/parameters_fixture.hpp"

namespace gw {
namespace {

using testing::PackageFiles;
using testing::stop_of;

// Kept at namespace scope so that a view of it, such as the std::span of its first name taken
// below, stays valid as long as the form that holds it.
const std::vector<std::string> AUX = {"IFACE", "CONC"};

CellListForm river_form() {
    CellListForm form;
    form.fields = 7; // layer, row, column, stage, conductance and two auxiliary values
    form.label = "LAYER   ROW   COL   STAGE   COND";
    form.auxiliary_names = AUX;
    form.layers = 2;
    form.rows = 2;
    form.cols = 3;
    // Field numbers count from 1 and include both ends, so 4 to 5 scales stage and conductance and
    // leaves the cell indices and the auxiliary values alone.
    form.first_scaled = 4;
    form.last_scaled = 5;
    return form;
}

// The label takes 32 columns and each auxiliary name is padded to 16, which gives 64 dashes here
// and 48 in the test with one name.
const std::string RIVER_LABEL =
    " LAYER   ROW   COL   STAGE   CONDIFACE           CONC            \n " + std::string(64, '-') +
    "\n";

TEST(CellList, FixedEntriesScaledWithAuxiliaryWords) {
    // The first five fields are ten columns wide and the auxiliary words follow in free form. The
    // second entry stops after its conductance, so both of its auxiliary values are expected as 0.
    PackageFiles p({{11, "SFAC 2.0\n"
                         "         1         2         3       1.5      10.0   4  7.5\n"
                         "         2         1         1      -2.0       0.5\n"
                         "next\n"}});
    std::vector<float> table(7 * 3, -1.0f);
    // Two entries are stored from entry 2 on, so they begin at indexes 7 and 14 of the table. The
    // listing still numbers them 1 and 2, by their place in the list.
    read_cell_list(p.files, 2, table, 2, river_form(), 11, 6);
    EXPECT_EQ(table, (std::vector<float>{-1, -1, -1, -1, -1, -1, -1, // entry 1 untouched
                                         1,  2,  3,  3,  20, 4,  7.5, 2, 1, 1, -4, 1, 0, 0}));
    EXPECT_EQ(p.next_line(11), "next");
    EXPECT_EQ(p.listing(), " LIST SCALING FACTOR=  2.0000    \n"
                           " (THE SCALE FACTOR WAS APPLIED TO FIELDS 4- 5)\n \n" +
                               RIVER_LABEL +
                               "      1      1      2      3       3.000           20.00    "
                               "       4.000           7.500    \n"
                               "      2      2      1      1      -4.000           1.000    "
                               "       0.000           0.000    \n");
}

TEST(CellList, ExternalUnitFreeFormOneScaledField) {
    // The list, with its own scale factor line, sits on unit 12, so unit 11 must stand just after
    // the control line when the read is over. The keywords are in lower and mixed case, and commas
    // and blanks both part the values.
    PackageFiles p({{11, "external 12\nnext\n"}, {12, "SFac 0.5\n1,2 3 4.0 8.0 9\n"}});
    CellListForm form = river_form();
    form.fields = 6;
    form.auxiliary_names = std::span(AUX).first(1);
    form.FREE_FORMAT = true;
    // With one scaled field the conductance 8.0 becomes 4.0 while the stage stays 4.0, and the
    // listing names a single field.
    form.first_scaled = form.last_scaled = 5;
    std::vector<float> table(6);
    read_cell_list(p.files, 1, table, 1, form, 11, 6);
    EXPECT_EQ(table, (std::vector<float>{1, 2, 3, 4, 4, 9}));
    EXPECT_EQ(p.next_line(11), "next");
    EXPECT_EQ(p.listing(), " Reading list on unit   12\n LIST SCALING FACTOR= 0.50000    \n"
                           " (THE SCALE FACTOR WAS APPLIED TO FIELD 5)\n \n"
                           " LAYER   ROW   COL   STAGE   CONDIFACE           \n " +
                               std::string(48, '-') +
                               "\n      1      1      2      3       4.000           4.000    "
                               "       9.000    \n");
}

TEST(CellList, OpenCloseFileIsClosedAfterTheList) {
    // The quotes keep the blank inside the file name.
    PackageFiles p({{11, "OPEN/CLOSE 'my list.txt'\nnext\n"}});
    p.work.write("my list.txt", "2 2 3 1 1 5 6\n");
    CellListForm form = river_form();
    form.FREE_FORMAT = true;
    std::vector<float> table(7);
    read_cell_list(p.files, 1, table, 1, form, 11, 6);
    EXPECT_EQ(table, (std::vector<float>{2, 2, 3, 1, 1, 5, 6}));
    EXPECT_EQ(find_unit(p.files.own, OPEN_CLOSE_UNIT), nullptr);
    EXPECT_EQ(p.next_line(11), "next");
    EXPECT_EQ(p.listing(), " \n OPENING FILE ON UNIT   99:\n my list.txt\n \n" + RIVER_LABEL +
                               "      1      2      2      3       1.000           1.000    "
                               "       5.000           6.000    \n");
    // Without printing nothing is written, and the file is read again from its start.
    PackageFiles q({{11, "OPEN/CLOSE 'my list.txt'\n"}});
    q.work.write("my list.txt", "1 1 1 1 1 1 1\n");
    form.print = false;
    read_cell_list(q.files, 1, table, 1, form, 11, 6);
    // The value 1 can only come from the second file, as the first read left 5 in this place.
    EXPECT_EQ(table[5], 1.0f);
    EXPECT_EQ(q.listing(), "");
}

TEST(CellList, Stops) {
    struct Case {
        const char* entries;
        int count;
        int status;
        std::string listing_end;
    };
    const std::string layer = "  Layer number in list is outside of the grid\n";
    const std::string column = "  Column number in list is outside of the grid\n";
    // The grid has 2 layers, 2 rows and 3 columns, so layer 3, row 3 and column 4 are each one
    // past the end and layer 0 is one before the start. In the first case the entry is echoed
    // ahead of the message, so its line is part of the expected text.
    const Case cases[] = {
        {"1 1 1 0 0\n3 1 1 0 0\n", 2, EXIT_INPUT_STOP,
         "      2      3      1      1       0.000           0.000    \n" + layer},
        {"0 1 1 0 0\n", 1, EXIT_INPUT_STOP, layer},
        {"1 3 1 0 0\n", 1, EXIT_INPUT_STOP, "  Row number in list is outside of the grid\n"},
        {"1 1 4 0 0\n", 1, EXIT_INPUT_STOP, column},
        {"1 1\n", 1, EXIT_INPUT_STOP, column}, // a missing word reads as 0
        {"1 1 x 0 0\n", 1, EXIT_INPUT_STOP,
         " \n FILE UNIT   11 : ERROR CONVERTING \"x\" TO AN INTEGER IN LINE:\n 1 1 x 0 0"},
        {"", 1, EXIT_RUNTIME_ERROR, ""},            // the file ends before the list
        {"1 1 1 0 0\n", 2, EXIT_RUNTIME_ERROR, ""}, // and inside it
    };
    for (const Case& c : cases) {
        PackageFiles p({{11, c.entries}});
        CellListForm form = river_form();
        form.fields = 5;
        form.auxiliary_names = {};
        form.FREE_FORMAT = true;
        // Room for two entries of five values, the largest count among the cases.
        std::vector<float> table(10);
        const gw::testing::Stop stop =
            stop_of([&] { read_cell_list(p.files, c.count, table, 1, form, 11, 6); });
        EXPECT_EQ(stop.status, c.status) << c.entries;
        const std::string listing = p.listing();
        // Only an input stop explains itself in the listing; for a run-time error the status alone
        // is compared.
        if (c.status == EXIT_INPUT_STOP) {
            EXPECT_NE(listing.find(c.listing_end), std::string::npos) << listing;
            EXPECT_TRUE(listing.ends_with("\n")) << listing;
        }
    }
}

TEST(CellList, AFixedFieldThatDoesNotReadIsARunTimeError) {
    // The word abc fills the second ten-column field. In free form a bad word is an input stop
    // with a message in the listing, but in fixed form it is a run-time error.
    PackageFiles p({{11, "         1       abc\n"}});
    CellListForm form = river_form();
    std::vector<float> table(7);
    EXPECT_EQ(stop_of([&] { read_cell_list(p.files, 1, table, 1, form, 11, 6); }).status,
              EXIT_RUNTIME_ERROR);
}

} // namespace
} // namespace gw
